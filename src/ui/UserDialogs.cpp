#include "UserDialogs.h"

#include "FailureText.h"

namespace ardok {

QString GeneralErrorText(const QString& text) {
    // Texts that already end in punctuation at or below "." (".", "!", ",", a
    // blank, ...) keep their ending.
    if (!text.isEmpty() && text.back().unicode() <= u'.')
        return text;
    return text + u'.';
}

QString GeneralErrorText(const std::exception& failure) {
    return GeneralErrorText(QString::fromStdString(fileio::FailureText(failure)));
}

} // namespace ardok
