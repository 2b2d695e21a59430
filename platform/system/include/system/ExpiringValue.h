#pragma once
// A value that is costly to look up and may change now and then (the
// computer's address), looked up again only once it is older than its
// lifetime. Safe to share between threads.
//
//     sys::ExpiringValue<std::string> address(std::chrono::seconds(10), [] { return lookUp(); });
//     address.get();                        // looks up the first time, then every 10 s at most
//     address.get(someSteadyClockTime);     // the time given, for a test
//
// A lookup that throws leaves nothing kept; the error reaches the caller.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace sys {

template <typename T>
class ExpiringValue {
public:
    using Clock = std::chrono::steady_clock;

    ExpiringValue(Clock::duration lifetime, std::function<T()> lookup)
        : lifetime_(lifetime), lookup_(std::move(lookup)) {}

    T get() { return get(Clock::now()); }
    T get(Clock::time_point now) {
        std::lock_guard lock(mutex_);
        if (!value_ || now - lookedUp_ >= lifetime_ || now < lookedUp_) {
            value_.reset();
            value_ = lookup_();
            lookedUp_ = now;
        }
        return *value_;
    }

private:
    std::mutex mutex_;
    const Clock::duration lifetime_;
    const std::function<T()> lookup_;
    std::optional<T> value_;
    Clock::time_point lookedUp_{};
};

}  // namespace sys
