#pragma once

#include "WorkThreads.h"

#include <atomic>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace ardok::test {

// Starts the first `allowed` threads it is asked for and refuses every later
// one, as a process limit (ulimit -u) does.
class RefusingThreads : public ThreadFactory {
public:
    explicit RefusingThreads(int allowed) : allowed_(allowed) {}

    std::thread Start(std::function<void()> body) const override {
        if (started_ >= allowed_) {
            ++refused_;
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        ++started_;
        return std::thread(std::move(body));
    }

    int Started() const { return started_; }
    int Refused() const { return refused_; }

private:
    const int allowed_;
    mutable std::atomic<int> started_{0};
    mutable std::atomic<int> refused_{0};
};

} // namespace ardok::test
