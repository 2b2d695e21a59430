#pragma once
// The one clock of the process. Now, Date and Time read it, and with them
// every date the program writes (GETDATE() in SQL reads it too). It follows
// the computer's local time until a test sets it; from then on time is
// virtual: it stands still and moves only when the test advances it. Nothing
// a clerk can do moves it: setTime, advance and Scope are the tests' own.
//
// The user interface's timers (and Timer, which measures their intervals)
// run on the timers' time: the dates' time plus what passForTimers let pass
// for them (a script's "wait"), so that a wait lets a form's timers run
// without dating any operation ahead.
//
// Wake-ups: schedule() asks for a callback at a given time. Under virtual
// time, advance() moves the clock from one due wake-up to the next, running
// each at its own time, so a 100 ms timer fires ten times in advance(1.0).
// Under real time a loop calls runDue() (and may sleep until nextDue()).
// Listeners hear of every move of virtual time.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "automation/Variant.h"

namespace vb {

class Clock {
public:
    using WakeUp = std::function<void()>;
    using Listener = std::function<void(automation::Date now)>;

    static Clock& instance();

    // The current local date and time, to the microsecond.
    automation::Date now() const;
    // Seconds since midnight of the timers' time (VB's Timer).
    double timer() const;

    // Virtual time from `at` on: the clock stands still until advanced.
    void setTime(automation::Date at);
    // Moves virtual time forward (starting virtual time at the current real
    // time when the clock is still real), running the wake-ups that fall due
    // on the way at their own times and telling the listeners.
    void advance(double seconds);
    // Lets `seconds` pass for the timers only, running the wake-ups that fall
    // due on the way at their own times; the dates' time does not move.
    void passForTimers(double seconds);
    // Back to the computer's time; wake-ups stay scheduled.
    void useRealTime();
    bool isVirtual() const;

    // A one-time wake-up at `due` (or after `seconds` from now, on the
    // timers' time); returns its id.
    int64_t schedule(automation::Date due, WakeUp action);
    int64_t scheduleAfter(double seconds, WakeUp action);
    void cancel(int64_t id);
    // When the next wake-up falls due, in the dates' time.
    std::optional<automation::Date> nextDue() const;
    // Runs the wake-ups whose time has come; returns how many ran.
    int runDue();

    int64_t addListener(Listener listener);
    void removeListener(int64_t id);

    // Virtual time for the length of a scope (tests): sets the clock and,
    // when the scope ends, drops the wake-ups and listeners added meanwhile
    // and puts the clock back as it was (real, or the outer scope's time).
    class Scope {
    public:
        explicit Scope(automation::Date at);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        int64_t firstId_;
        bool wasVirtual_;
        int64_t previousMicros_;
        int64_t previousLead_;
    };

private:
    Clock() = default;
    // Time as microseconds since 1899-12-30 00:00, on a straight line
    // (VB's serial dates run backwards within a day before 1899-12-30).
    int64_t realMicros() const;
    int64_t currentMicros() const;  // caller holds the lock
    int64_t timersMicros() const;   // caller holds the lock
    void notify(int64_t micros);
    void dropFrom(int64_t firstId);

    mutable std::mutex mutex_;
    bool virtual_ = false;
    int64_t virtualMicros_ = 0;
    int64_t lead_ = 0;  // how far the timers' time runs ahead of the dates' time
    int64_t nextId_ = 1;
    std::multimap<int64_t, std::pair<int64_t, WakeUp>> wakeUps_;  // due on the timers' time -> (id, action)
    std::vector<std::pair<int64_t, Listener>> listeners_;
};

}  // namespace vb
