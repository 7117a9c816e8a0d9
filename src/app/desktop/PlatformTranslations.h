#pragma once

class QLocale;
class QTranslator;

namespace ardok {

// Loads Qt's own translations for locale (the colour and file dialogs, the
// editing menus of text fields) and installs them in the application. The
// program's own windows and boxes set their texts themselves and are not
// affected. Returns the installed translator (owned by the application), or
// nullptr when Qt has none for that language.
QTranslator* InstallPlatformTranslations(const QLocale& locale);

} // namespace ardok
