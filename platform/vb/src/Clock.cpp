/*
 * Keeps one process-wide time and runs the callbacks waiting on it. Times are counted in
 * microseconds of local time since 1899-12-30, read from the system clock or, once set or
 * advanced, from a stored virtual value. Wake-ups are keyed by the timers' time, which is the
 * dates' time plus lead_. State is read and changed under mutex_, but wake-ups and listeners are
 * called with it released, so they may use the clock themselves.
 */
#include "vb/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "automation/Convert.h"
#include "automation/Error.h"

namespace vb {

namespace {

constexpr int64_t MicrosPerDay = 86400LL * 1000000LL;

int64_t microsOf(automation::Date d) {
    // Straight-line days: the date part plus the time of day, whatever the sign.
    double days = static_cast<double>(automation::datePart(d)) + automation::timePart(d);
    return static_cast<int64_t>(std::llround(days * static_cast<double>(MicrosPerDay)));
}

automation::Date dateOf(int64_t micros) {
    // Rounds the day down for negative times too, so that rest stays within 0 and one day: -1
    // microsecond gives day -1 and a rest of 86399999999.
    int64_t days = micros >= 0 ? micros / MicrosPerDay : -((-micros + MicrosPerDay - 1) / MicrosPerDay);
    int64_t rest = micros - days * MicrosPerDay;
    return automation::combine(days, static_cast<double>(rest) / static_cast<double>(MicrosPerDay));
}

}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

int64_t Clock::realMicros() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t unixMicros = duration_cast<microseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(unixMicros / 1000000);
    std::tm local{};
    // The offset is that of this very instant, so daylight saving time is included where the zone
    // has it.
    localtime_r(&secs, &local);
    // 1970-01-01 is day 25569 of VB's calendar.
    return unixMicros + static_cast<int64_t>(local.tm_gmtoff) * 1000000LL + 25569LL * MicrosPerDay;
}

// Reads shared state without locking; the caller holds mutex_. The same goes for timersMicros.
int64_t Clock::currentMicros() const { return virtual_ ? virtualMicros_ : realMicros(); }

int64_t Clock::timersMicros() const { return currentMicros() + lead_; }

automation::Date Clock::now() const {
    std::lock_guard lock(mutex_);
    return dateOf(currentMicros());
}

double Clock::timer() const {
    int64_t m;
    {
        std::lock_guard lock(mutex_);
        m = timersMicros();
    }
    // The second modulo brings a negative remainder, from a time before the zero date, back into
    // the day.
    int64_t ofDay = ((m % MicrosPerDay) + MicrosPerDay) % MicrosPerDay;
    return static_cast<double>(ofDay) / 1e6;
}

// Jumps without running wake-ups: those passed over stay queued until advance, passForTimers or
// runDue reaches them.
void Clock::setTime(automation::Date at) {
    int64_t m = microsOf(at);
    {
        std::lock_guard lock(mutex_);
        virtual_ = true;
        virtualMicros_ = m;
    }
    notify(m);
}

void Clock::advance(double seconds) {
    // Written as a negation so that NaN is refused as well.
    if (!(seconds >= 0)) automation::raise(automation::err::InvalidCall, "Clock", "Time cannot go backwards");
    int64_t target;
    {
        std::lock_guard lock(mutex_);
        if (!virtual_) {
            virtualMicros_ = realMicros();
            virtual_ = true;
        }
        target = virtualMicros_ + static_cast<int64_t>(std::llround(seconds * 1e6));
    }
    // Step from one due wake-up to the next; a wake-up may schedule another.
    for (;;) {
        WakeUp action;
        int64_t at;
        {
            std::lock_guard lock(mutex_);
            auto it = wakeUps_.begin();
            // Keys are in the timers' time, target in the dates' time. With a lead of 5 s, a
            // wake-up keyed 12:00:10 is due when the dates read 12:00:05.
            if (it == wakeUps_.end() || it->first - lead_ > target) break;
            // An overdue wake-up runs at the present time instead of turning the clock back.
            at = std::max(it->first - lead_, virtualMicros_);
            virtualMicros_ = at;
            // Taken out of the queue before it runs, so it cannot run twice and may freely
            // schedule or cancel others.
            action = std::move(it->second.second);
            wakeUps_.erase(it);
        }
        notify(at);
        if (action) action();
    }
    {
        std::lock_guard lock(mutex_);
        // A wake-up may have moved the clock beyond target by itself.
        virtualMicros_ = std::max(virtualMicros_, target);
    }
    notify(target);
}

void Clock::passForTimers(double seconds) {
    if (!(seconds >= 0)) automation::raise(automation::err::InvalidCall, "Clock", "Time cannot go backwards");
    int64_t target;
    {
        std::lock_guard lock(mutex_);
        target = timersMicros() + static_cast<int64_t>(std::llround(seconds * 1e6));
    }
    // Each wake-up runs at its own time of the timers, as under advance;
    // the dates' time stays where it is.
    for (;;) {
        WakeUp action;
        {
            std::lock_guard lock(mutex_);
            auto it = wakeUps_.begin();
            if (it == wakeUps_.end() || it->first > target) break;
            // Raises the lead just enough for the timers to read this wake-up's time. On a virtual
            // clock at 12:00:00 without a lead, passing 10 s with a wake-up due at 12:00:04 runs
            // it at a lead of 4 s and ends at 10 s.
            lead_ = std::max(lead_, it->first - currentMicros());
            action = std::move(it->second.second);
            wakeUps_.erase(it);
        }
        if (action) action();
    }
    std::lock_guard lock(mutex_);
    lead_ = std::max(lead_, target - currentMicros());
}

void Clock::useRealTime() {
    std::lock_guard lock(mutex_);
    virtual_ = false;
}

bool Clock::isVirtual() const {
    std::lock_guard lock(mutex_);
    return virtual_;
}

int64_t Clock::schedule(automation::Date due, WakeUp action) {
    std::lock_guard lock(mutex_);
    int64_t id = nextId_++;
    // The due date is in the dates' time, so the lead of this moment is added to make a key. A
    // lead that grows later brings the wake-up forward.
    wakeUps_.emplace(microsOf(due) + lead_, std::make_pair(id, std::move(action)));
    return id;
}

int64_t Clock::scheduleAfter(double seconds, WakeUp action) {
    std::lock_guard lock(mutex_);
    int64_t id = nextId_++;
    wakeUps_.emplace(timersMicros() + static_cast<int64_t>(std::llround(seconds * 1e6)),
                     std::make_pair(id, std::move(action)));
    return id;
}

// An id that has already run, or was never given out, is passed over silently.
void Clock::cancel(int64_t id) {
    std::lock_guard lock(mutex_);
    for (auto it = wakeUps_.begin(); it != wakeUps_.end(); ++it)
        if (it->second.first == id) {
            wakeUps_.erase(it);
            return;
        }
}

std::optional<automation::Date> Clock::nextDue() const {
    std::lock_guard lock(mutex_);
    if (wakeUps_.empty()) return std::nullopt;
    return dateOf(wakeUps_.begin()->first - lead_);
}

int Clock::runDue() {
    int ran = 0;
    int64_t now;
    {
        std::lock_guard lock(mutex_);
        // Read once: a wake-up added by an action runs in this call only if it is due by this
        // moment.
        now = timersMicros();
    }
    for (;;) {
        WakeUp action;
        {
            std::lock_guard lock(mutex_);
            auto it = wakeUps_.begin();
            if (it == wakeUps_.end() || it->first > now) break;
            action = std::move(it->second.second);
            wakeUps_.erase(it);
        }
        if (action) action();
        ++ran;
    }
    return ran;
}

int64_t Clock::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    // Ids come from the same counter as those of wake-ups, so dropFrom can clear both with one
    // threshold.
    int64_t id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Clock::removeListener(int64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Clock::notify(int64_t micros) {
    // Works on a copy so that a listener may add or remove listeners; one removed during the round
    // can still get this call.
    std::vector<Listener> copy;
    {
        std::lock_guard lock(mutex_);
        for (const auto& l : listeners_) copy.push_back(l.second);
    }
    automation::Date d = dateOf(micros);
    for (auto& l : copy) l(d);
}

void Clock::dropFrom(int64_t firstId) {
    std::lock_guard lock(mutex_);
    std::erase_if(wakeUps_, [firstId](const auto& w) { return w.second.first >= firstId; });
    std::erase_if(listeners_, [firstId](const auto& l) { return l.first >= firstId; });
}

Clock::Scope::Scope(automation::Date at) {
    Clock& c = instance();
    {
        std::lock_guard lock(c.mutex_);
        firstId_ = c.nextId_;
        wasVirtual_ = c.virtual_;
        previousMicros_ = c.virtualMicros_;
        previousLead_ = c.lead_;
        // Inside the scope the timers start level with the dates.
        c.lead_ = 0;
    }
    c.setTime(at);
}

Clock::Scope::~Scope() {
    Clock& c = instance();
    // Drops what was registered since the scope began. It takes the mutex itself, so it comes
    // before the lock below. Nested scopes have to end in reverse order, or an older state is
    // overwritten.
    c.dropFrom(firstId_);
    std::lock_guard lock(c.mutex_);
    c.virtual_ = wasVirtual_;
    c.virtualMicros_ = previousMicros_;
    c.lead_ = previousLead_;
}

}  // namespace vb
