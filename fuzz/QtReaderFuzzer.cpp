// Feeds arbitrary bytes to Qt's bmp reader, or its ico reader with ARDOK_FUZZ_ICO.
#include "FuzzLimits.h"
#include "QtPictureReader.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef ARDOK_FUZZ_ICO
    const char* format = "ico";
#else
    const char* format = "bmp";
#endif
    ardok::ReadWithQt(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                      format, ardok::fuzz::Limits());
    return 0;
}
