#pragma once

#include "FtpCommandKind.h"

namespace ardok {

// What the upload window shows for a command kind of the client: the failure
// and success texts of its first status panel and the text of the box for an
// unsupported command. Success is nullptr for a listing, which keeps the
// panel's text.
struct FtpCommandTexts {
    const char* Failure;
    const char* Success;
    const char* Unsupported;
};

// nullptr for a number outside the kinds, which shows nothing.
const FtpCommandTexts* TextsOfCommandKind(FtpCommandKind kind);

} // namespace ardok
