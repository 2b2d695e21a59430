#pragma once
// Named events raised synchronously to any number of listeners. Arguments
// are passed by reference: a listener may change them and the raiser reads
// them back (Cancel flags, key codes).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Callback.h"
#include "automation/Variant.h"

namespace automation {

class EventSource {
public:
    using Handler = Callback<void(std::span<Variant> args)>;

    EventSource() = default;
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    // A source that goes away while one of its events runs calls no further listener.
    ~EventSource();

    // Listens to one event (name compared without regard to case); returns a
    // cookie for disconnect().
    int connect(std::string_view eventName, Handler handler);
    // Listens to every event of the source through a late-bound sink object:
    // an event named E calls the sink's member E (or prefix + E) when it has one.
    // The sink is held weakly, so a form listening to its own objects does not leak.
    int connectSink(const std::shared_ptr<class Object>& sink, std::string prefix = {});
    void disconnect(int cookie);
    void disconnectAll();

    // Listeners run in the order they connected. One disconnected while the
    // event runs does not run any more; one connected meanwhile runs from the
    // next event on.
    void raise(std::string_view eventName, std::span<Variant> args = {});
    template <class... A>
    void raiseValues(std::string_view eventName, A&&... values) {
        Variant args[] = {Variant(std::forward<A>(values))..., Variant()};
        raise(eventName, std::span<Variant>(args, sizeof...(A)));
    }

    size_t listenerCount() const { return listeners_.size(); }

private:
    struct Listener {
        int cookie;
        std::string eventName;  // empty for sinks
        Handler handler;
        std::weak_ptr<Object> sink;
        std::string prefix;
        bool disconnected = false;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
    int nextCookie_ = 1;
};

}  // namespace automation
