#include "FtpCommandTexts.h"

namespace ardok {

namespace {

constexpr FtpCommandTexts kTexts[] = {
    {"ChangeDir failure", "ChangeDir success", "ChangeDir unsupported"},
    {"MakeDir failure", "MakeDir success", "MakeDir unsupported"},
    {"Delete failure", "Delete success", "Delete unsupported"},
    {"RemoveDir failure", "RemoveDir success", "RemoveDir unsupported"},
    {"List failure", nullptr, "List unsupported"},
    {"Rename failure", "Rename success", "Rename unsupported"},
    {"UploadRestore failure", "UploadRestore success", "UploadRestore unsupported"},
    {"DownloadRestore failure", "DownloadRestore success", "DownloadRestore unsupported"},
    {"Download failure", "Download success", "Download unsupported"},
    {"Upload failure", "Upload success", "Upload unsupported"},
    {"UploadAppend failure", "UploadAppend success", "UploadAppend unsupported"},
    {"ReInit failure", "ReInit success", "ReInit unsupported"},
    {"Allocate failure", "Allocate success", "Allocate unsupported"},
    {"NList failure", "NList success", "NList unsupported"},
    {"DoCommand failure", "DoCommand success", "DoCommand unsupported"},
};

} // namespace

const FtpCommandTexts* TextsOfCommandKind(FtpCommandKind command) {
    const int kind = static_cast<int>(command);
    if (kind < 0 || kind >= static_cast<int>(sizeof kTexts / sizeof kTexts[0]))
        return nullptr;
    return &kTexts[kind];
}

} // namespace ardok
