#pragma once

#ifndef _WIN32

#include <filesystem>
#include <string>
#include <sys/mount.h>

namespace ardok::test {

// Binds a folder onto itself read-only for the life of the object, where the
// system allows it: as root, chmod binds nothing, so a folder that may not be
// written is made this way.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::filesystem::path& folder) : folder_(folder.string()) {
        mounted_ = ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                                nullptr) != 0) {
            ::umount(folder_.c_str());
            mounted_ = false;
        }
    }
    ~ReadOnlyMount() {
        if (mounted_)
            ::umount(folder_.c_str());
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace ardok::test

#endif
