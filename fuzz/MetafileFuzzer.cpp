// Feeds arbitrary bytes to the WMF or the EMF path (ARDOK_FUZZ_EMF picks EMF)
// and draws what converts.
#include "FuzzLimits.h"
#include "MetafileRenderer.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ardok::DecodeLimits limits = ardok::fuzz::Limits();
#ifdef ARDOK_FUZZ_EMF
    ardok::DrawEmf(data, size, limits);
#else
    ardok::DrawWmf(data, size, limits);
#endif
    return 0;
}
