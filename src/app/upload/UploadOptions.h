#pragma once

#include <string>
#include <vector>

namespace ardok {

// "ardok-folimar upload --host HOST[:PORT] --user USER [--cwd DIR] [--passive]
//  [--protocol ftp|ftps|sftp] [--trust-fingerprint FP] [--identity FILE]
//  [--known-hosts FILE] [--strip-location] FILE|FOLDER..."
struct UploadOptions {
    std::string Host;
    std::string User;
    std::string RemoteFolder; // empty: the login folder
    bool Passive = false;
    std::string Protocol = "ftp";                 // ftp, ftps (TLS required) or sftp
    std::vector<std::string> TrustedFingerprints; // for this run only
    std::string IdentityFile;                     // sftp; empty: where OpenSSH looks
    std::string KnownHostsFile;                   // sftp; empty: ~/.ssh/known_hosts
    // Pictures that hold the place they were taken go as copies without it.
    bool StripLocation = false;
    bool Help = false;
    std::vector<std::string> Paths;
    // publish only
    bool Delete = false;
    bool DryRun = false;
    int Connections = 4;
};

struct ParsedUploadOptions {
    UploadOptions Options;
    std::string UsageError; // empty when the words made sense
    bool Ok() const { return UsageError.empty(); }
};

ParsedUploadOptions ParseUploadOptions(const std::vector<std::string>& args);
// "ardok-folimar publish FOLDER [--cwd DIR] [--delete] [--dry-run]
//  [--connections N]" with the connection options of upload.
ParsedUploadOptions ParsePublishOptions(const std::vector<std::string>& args);

std::string UploadHelpText();
std::string PublishHelpText();

// The most connections a publish opens at once.
inline constexpr int kMaxPublishConnections = 8;

} // namespace ardok
