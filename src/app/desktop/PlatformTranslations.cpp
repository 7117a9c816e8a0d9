#include "PlatformTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ardok {

QTranslator* InstallPlatformTranslations(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
#ifdef _WIN32
    // Built into the program file, as a Windows system has no Qt of its own:
    // the catalogue of Qt's base modules, or for languages without one the
    // whole "qt" catalogue.
    const QString folder = QStringLiteral(":/qt-translations");
    const bool loaded =
        translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder);
#else
    // "qt" is the catalogue of every Qt module; for most languages it only names
    // the per-module files, which load along with it.
    const bool loaded = translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
#endif
    if (!loaded) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace ardok
