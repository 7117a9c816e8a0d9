#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace ardok {

class MemoryBudget;

// Memory held from a budget, given back when the reservation goes.
class MemoryReservation {
public:
    MemoryReservation(const MemoryReservation&) = delete;
    MemoryReservation& operator=(const MemoryReservation&) = delete;
    ~MemoryReservation();

    std::uint64_t Bytes() const { return bytes_; }

private:
    friend class MemoryBudget;
    MemoryReservation(MemoryBudget& budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}

    MemoryBudget& budget_;
    std::uint64_t bytes_;
};

// Reservations shared by what holds the memory (a picture and its copies).
using HeldMemory = std::shared_ptr<const MemoryReservation>;

// A total of memory that work shares out: each piece asks for what it needs
// before it takes it, and waits until that much is free. Requests are served in
// the order they came, so a large one is not passed over for ever by small ones.
// One that exceeds the total can never be served and fails at once.
//
// A thread never asks while it holds a reservation from the same budget: it
// might wait for itself. TryReserve, which never waits, is for that case.
class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t totalBytes) : total_(totalBytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // The one budget of all picture decoding in this process.
    static MemoryBudget& ForDecoding();
    // Its total on a machine of that much physical memory: a quarter of it, at
    // most 2 GiB (256 MiB when the machine's memory is unknown).
    static std::uint64_t DecodingTotal(std::uint64_t physicalBytes);

    // Waits until bytes fit; nothing when they never can (whyNot says so,
    // naming what was asked and what the budget holds).
    HeldMemory Reserve(std::uint64_t bytes, std::string* whyNot = nullptr);
    // The same without waiting: nothing when the bytes do not fit now.
    HeldMemory TryReserve(std::uint64_t bytes);

    std::uint64_t Total() const { return total_; }
    std::uint64_t InUse() const;
    // The most that was ever held at once.
    std::uint64_t Peak() const;

private:
    friend class MemoryReservation;
    HeldMemory Take(std::uint64_t bytes);
    void Give(std::uint64_t bytes);

    const std::uint64_t total_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t inUse_ = 0;
    std::uint64_t peak_ = 0;
    // Tickets in the order of the requests; the oldest waiting one is served first.
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

// The machine's physical memory in bytes; 0 when it cannot be learnt.
std::uint64_t PhysicalMemoryBytes();

// "1.5 GiB", "640 MiB", "12 KiB": a size as a message tells it.
std::string MemoryText(std::uint64_t bytes);

} // namespace ardok
