#pragma once

#include <string>

namespace ardok::settings_internal {

// An exclusive advisory lock (flock) on a lock file, held for the object's
// lifetime. The lock file is separate from the data file, because the data file
// is replaced by rename and a lock on the old one would protect nothing.
class FileLock {
public:
    // Creates the lock file when missing and waits for the lock.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // The system's error number when the lock is not held.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

} // namespace ardok::settings_internal
