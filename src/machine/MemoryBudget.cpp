#include "MemoryBudget.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ardok {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;

} // namespace

MemoryReservation::~MemoryReservation() {
    if (bytes_ > 0)
        budget_.Give(bytes_);
}

MemoryBudget& MemoryBudget::ForDecoding() {
    static MemoryBudget budget(DecodingTotal(PhysicalMemoryBytes()));
    return budget;
}

std::uint64_t MemoryBudget::DecodingTotal(std::uint64_t physicalBytes) {
    if (physicalBytes == 0)
        return 256 * kMiB;
    return std::min(physicalBytes / 4, 2 * kGiB);
}

HeldMemory MemoryBudget::Take(std::uint64_t bytes) {
    // Counted once it is held: a failed allocation here gives back nothing.
    auto* reservation = new MemoryReservation(*this, 0);
    HeldMemory held(reservation);
    reservation->bytes_ = bytes;
    inUse_ += bytes;
    peak_ = std::max(peak_, inUse_);
    return held;
}

HeldMemory MemoryBudget::Reserve(std::uint64_t bytes, std::string* whyNot) {
    if (bytes > total_) {
        if (whyNot)
            *whyNot = "decoding it needs " + MemoryText(bytes) + " of memory, more than the " +
                      MemoryText(total_) + " the program may use for decoding on this machine";
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    changed_.wait(lock, [&] { return serving_ == ticket && inUse_ + bytes <= total_; });
    ++serving_;
    HeldMemory held = Take(bytes);
    // The next in line may fit beside this one.
    changed_.notify_all();
    return held;
}

HeldMemory MemoryBudget::TryReserve(std::uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Never ahead of those already waiting.
    if (serving_ != nextTicket_ || inUse_ + bytes > total_)
        return nullptr;
    return Take(bytes);
}

void MemoryBudget::Give(std::uint64_t bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        inUse_ -= bytes;
    }
    changed_.notify_all();
}

std::uint64_t MemoryBudget::InUse() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inUse_;
}

std::uint64_t MemoryBudget::Peak() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
}

std::uint64_t PhysicalMemoryBytes() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#endif
}

std::string MemoryText(std::uint64_t bytes) {
    char text[32];
    if (bytes >= kGiB)
        std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / kGiB);
    else if (bytes >= kMiB)
        std::snprintf(text, sizeof text, "%llu MiB",
                      static_cast<unsigned long long>((bytes + kMiB / 2) / kMiB));
    else
        std::snprintf(text, sizeof text, "%llu KiB",
                      static_cast<unsigned long long>((bytes + 1023) / 1024));
    return text;
}

} // namespace ardok
