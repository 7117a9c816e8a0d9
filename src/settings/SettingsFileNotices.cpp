#include "SettingsFileNotices.h"

#include <mutex>

namespace ardok {

namespace {

std::mutex& NoticesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<SettingsFileNotice>& Pending() {
    static std::vector<SettingsFileNotice> notices;
    return notices;
}

} // namespace

void PostSettingsFileNotice(SettingsFileNotice notice) {
    std::lock_guard<std::mutex> guard(NoticesMutex());
    Pending().push_back(std::move(notice));
}

std::vector<SettingsFileNotice> TakeSettingsFileNotices() {
    std::lock_guard<std::mutex> guard(NoticesMutex());
    std::vector<SettingsFileNotice> taken;
    taken.swap(Pending());
    return taken;
}

} // namespace ardok
