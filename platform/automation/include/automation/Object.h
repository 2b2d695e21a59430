#pragma once
// Automation objects: reference counted, callable late-bound by member name
// (methods, property get/let/set, a default member, optional and by-reference
// arguments), able to raise events and to be watched by a call monitor.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Error.h"
#include "automation/Events.h"
#include "automation/Variant.h"

namespace automation {

using DispId = int32_t;
constexpr DispId DispIdValue = 0;     // the default member
constexpr DispId DispIdUnknown = -1;  // no member of that name

enum class CallType : uint8_t { Method = 1, Get = 2, Let = 4, Set = 8 };

class ClassInfo;

// Sees entry into and leave from every member called on an object that it
// watches (units of work are built on it). Calls are strictly nested. Calls
// that the monitor itself makes while it handles an entry or a leave (reading
// a property of the called object) are not reported to any monitor.
class CallMonitor {
public:
    virtual ~CallMonitor() = default;
    virtual void methodEnter(class Object& target, std::string_view member) = 0;
    // `failed` is true when the member is left by an error.
    virtual void methodLeave(class Object& target, std::string_view member, bool failed) = 0;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The member table for late binding; classes return a static ClassInfo.
    virtual const ClassInfo& classInfo() const;
    // TypeName() of the object.
    virtual std::string className() const;

    // Late binding. Dynamic objects override these two.
    virtual DispId idOfName(std::string_view name) const;
    virtual Variant invoke(DispId id, CallType type, std::span<Variant> args);

    // By name; error 438 when the member does not exist.
    Variant invokeByName(std::string_view member, CallType type, std::span<Variant> args);
    Variant call(std::string_view member, std::span<Variant> args) {
        return invokeByName(member, CallType::Method, args);
    }
    template <class... A>
    Variant call(std::string_view member, A&&... args);
    template <class... A>
    Variant get(std::string_view property, A&&... indices);
    void let(std::string_view property, const Variant& value);
    void set(std::string_view property, const Variant& object);
    bool hasMember(std::string_view name) const { return idOfName(name) != DispIdUnknown; }

    EventSource& events();
    bool hasEvents() const { return events_ != nullptr; }

    void attachMonitor(std::shared_ptr<CallMonitor> monitor) { monitor_ = std::move(monitor); }
    CallMonitor* monitor() const { return monitor_.get(); }

    template <class T>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    std::unique_ptr<EventSource> events_;
    std::shared_ptr<CallMonitor> monitor_;
};

// Opens a monitored call for the duration of a scope; a no-op for objects
// without a monitor. A typed C++ member of a monitored class opens one
// itself; when it is reached through late binding the dispatcher's scope for
// the same member is already open and the inner one does nothing.
class CallScope {
public:
    CallScope(Object& target, std::string_view member);
    ~CallScope() noexcept(false);
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    Object* target_ = nullptr;
    std::shared_ptr<Object> keep_;  // the target lives until its leave is reported
    std::string_view member_;
    CallScope* outer_ = nullptr;
    int exceptions_ = 0;
    bool active_ = false;
};

// A by-reference argument for Object::call: the callee's change comes back.
struct ByRef {
    Variant& target;
};
inline ByRef byRef(Variant& v) { return ByRef{v}; }

namespace detail {
inline Variant toArg(ByRef r) { return r.target; }
template <class A>
Variant toArg(A&& a) {
    return Variant(std::forward<A>(a));
}
inline void writeBack(Variant& src, ByRef r) { r.target = src; }
template <class A>
void writeBack(Variant&, A&&) {}
}  // namespace detail

template <class... A>
Variant Object::call(std::string_view member, A&&... args) {
    Variant argv[sizeof...(A) + 1] = {detail::toArg(std::forward<A>(args))..., Variant()};
    Variant r = invokeByName(member, CallType::Method, std::span<Variant>(argv, sizeof...(A)));
    size_t i = 0;
    (detail::writeBack(argv[i++], std::forward<A>(args)), ...);
    return r;
}

template <class... A>
Variant Object::get(std::string_view property, A&&... indices) {
    Variant argv[sizeof...(A) + 1] = {Variant(std::forward<A>(indices))..., Variant()};
    return invokeByName(property, CallType::Get, std::span<Variant>(argv, sizeof...(A)));
}

// Late-bound call on a Variant holding an object: error 91 when it holds
// Nothing, 424 when it holds no object.
Object& objectOf(const Variant& v);

// VB's CreateObject: through the registry of programmatic identifiers.
ObjectPtr CreateObject(std::string_view progId);

}  // namespace automation
