/*
 * Delivers named events to listeners in the order they were connected. A listener is either a
 * handler for one event name or a sink object, on which the member named prefix plus event name is
 * called. Both kinds draw cookies from one counter, and disconnect finds a listener by its cookie.
 */
#include "automation/Events.h"

#include <algorithm>

#include "automation/CaseInsensitive.h"
#include "automation/Object.h"

namespace automation {

int EventSource::connect(std::string_view eventName, Handler handler) {
    auto l = std::make_shared<Listener>();
    l->cookie = nextCookie_++;
    l->eventName = std::string(eventName);
    l->handler = std::move(handler);
    listeners_.push_back(std::move(l));
    return listeners_.back()->cookie;
}

int EventSource::connectSink(const std::shared_ptr<Object>& sink, std::string prefix) {
    auto l = std::make_shared<Listener>();
    l->cookie = nextCookie_++;
    // Held weakly: connecting a sink does not keep it alive, and raise passes over one that has
    // gone.
    l->sink = sink;
    l->prefix = std::move(prefix);
    listeners_.push_back(std::move(l));
    return listeners_.back()->cookie;
}

EventSource::~EventSource() { disconnectAll(); }

void EventSource::disconnect(int cookie) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [cookie](const auto& l) {
                                        if (l->cookie != cookie) return false;
                                        // A raise in progress still has this listener in its
                                        // snapshot; the flag is what makes it skip the listener.
                                        l->disconnected = true;
                                        return true;
                                    }),
                     listeners_.end());
}

void EventSource::disconnectAll() {
    for (auto& l : listeners_) l->disconnected = true;
    listeners_.clear();
}

void EventSource::raise(std::string_view eventName, std::span<Variant> args) {
    // A listener may connect or disconnect others while the event runs.
    // The snapshot keeps each listener alive; nothing of this source is
    // touched after a handler ran but the listeners' own flags.
    auto snapshot = listeners_;
    for (const auto& l : snapshot) {
        if (l->disconnected) continue;
        if (l->handler) {
            // Listeners share one args span, so a value changed by one handler is what the next
            // one sees.
            if (iequals(l->eventName, eventName)) l->handler(args);
            continue;
        }
        auto sink = l->sink.lock();
        if (!sink) continue;
        // Prefix "Timer1_" and event "Tick" call the member "Timer1_Tick". A sink without that
        // member ignores the event.
        std::string member = l->prefix + std::string(eventName);
        DispId id = sink->idOfName(member);
        if (id != DispIdUnknown) sink->invoke(id, CallType::Method, args);
    }
}

}  // namespace automation
