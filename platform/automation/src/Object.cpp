#include "automation/Object.h"

#include <exception>

#include "automation/ClassInfo.h"
#include "automation/Registry.h"

namespace automation {

Object::Object() = default;
Object::~Object() = default;

const ClassInfo& Object::classInfo() const {
    static const ClassInfo empty("Object");
    return empty;
}

std::string Object::className() const { return classInfo().name(); }

DispId Object::idOfName(std::string_view name) const { return classInfo().idOfName(name); }

Variant Object::invoke(DispId id, CallType type, std::span<Variant> args) {
    // As a COM caller does, hold the object for the length of the call: a
    // member may drop the last other reference to it (an event handler
    // releasing the object that raised it).
    auto keep = weak_from_this().lock();
    const auto* m = classInfo().member(id);
    if (monitor_ && m) {
        CallScope scope(*this, m->name);
        return classInfo().invoke(*this, id, type, args);
    }
    return classInfo().invoke(*this, id, type, args);
}

Variant Object::invokeByName(std::string_view member, CallType type, std::span<Variant> args) {
    DispId id = idOfName(member);
    if (id == DispIdUnknown)
        raise(err::MemberNotSupported, className(),
              "Object doesn't support this property or method: " + std::string(member));
    return invoke(id, type, args);
}

void Object::let(std::string_view property, const Variant& value) {
    Variant v = value;
    invokeByName(property, CallType::Let, std::span<Variant>(&v, 1));
}

void Object::set(std::string_view property, const Variant& object) {
    Variant v = object;
    invokeByName(property, CallType::Set, std::span<Variant>(&v, 1));
}

EventSource& Object::events() {
    if (!events_) events_ = std::make_unique<EventSource>();
    return *events_;
}

namespace {
thread_local CallScope* innermostScope = nullptr;
thread_local Object* innermostTarget = nullptr;
thread_local std::string_view innermostMember;
// Set while a monitor handles an entry or a leave: what the monitor itself
// calls (reading the called object's TransMode, say) is not watched, as it
// would otherwise report itself without end.
thread_local bool insideMonitor = false;

struct InsideMonitor {
    bool previous = insideMonitor;
    InsideMonitor() { insideMonitor = true; }
    ~InsideMonitor() { insideMonitor = previous; }
};
}  // namespace

CallScope::CallScope(Object& target, std::string_view member) {
    CallMonitor* monitor = target.monitor();
    if (!monitor || insideMonitor) return;
    if (innermostScope && innermostTarget == &target && iequals(innermostMember, member)) return;
    target_ = &target;
    keep_ = target.weak_from_this().lock();
    member_ = member;
    outer_ = innermostScope;
    exceptions_ = std::uncaught_exceptions();
    {
        InsideMonitor guard;
        monitor->methodEnter(target, member);
    }
    active_ = true;
    innermostScope = this;
    innermostTarget = &target;
    innermostMember = member;
}

CallScope::~CallScope() noexcept(false) {
    if (!active_) return;
    innermostScope = outer_;
    innermostTarget = outer_ ? outer_->target_ : nullptr;
    innermostMember = outer_ ? outer_->member_ : std::string_view();
    bool failed = std::uncaught_exceptions() > exceptions_;
    if (CallMonitor* monitor = target_->monitor()) {
        try {
            InsideMonitor guard;
            monitor->methodLeave(*target_, member_, failed);
        } catch (...) {
            // A monitor that fails while an error is already on its way cannot
            // replace that error; otherwise its own error is what the caller sees.
            if (!failed) throw;
        }
    }
}

Object& objectOf(const Variant& v) {
    if (!v.isObject()) raise(err::ObjectRequired);
    const ObjectPtr& o = v.obj();
    if (!o) raise(err::ObjectNotSet);
    return *o;
}

ObjectPtr CreateObject(std::string_view progId) { return Registry::instance().create(progId); }

}  // namespace automation
