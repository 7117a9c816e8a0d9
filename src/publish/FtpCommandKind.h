#pragma once

namespace ardok {

// The kinds of command the FTP client reports in Failure, Success and
// Unsupported, numbered as the upload window's texts are; the client itself
// issues only some of them.
enum class FtpCommandKind : int {
    ChangeDir = 0,
    MakeDir = 1,
    Delete = 2,
    RemoveDir = 3,
    List = 4,
    Rename = 5,
    UploadRestore = 6,
    DownloadRestore = 7,
    Download = 8,
    Upload = 9,
    UploadAppend = 10,
    ReInit = 11,
    Allocate = 12,
    NList = 13,
    DoCommand = 14,
};

} // namespace ardok
