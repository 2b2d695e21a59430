/*
 * Implements an automation object whose members are put together at run time from handlers and
 * stored values. The building calls on, onPut, property and defaultMember go through ensure, which
 * gives a name its entry and id, and invoke later dispatches on that id. A call that reaches an
 * entry is logged before it runs, and callsOf reads the log back by member name.
 */
#include "automation/DynamicObject.h"

namespace automation {

// An id is the entry's position plus one: the first name gets id 1 and sits at index 0, which is
// why callers subtract 1. Names match without regard to ASCII case, and the entry keeps the
// spelling it was first given.
DispId DynamicObject::ensure(std::string_view name) {
    std::string key = asciiLowerCopy(name);
    auto it = ids_.find(key);
    if (it != ids_.end()) return it->second;
    entries_.push_back(Entry{std::string(name), {}, {}, {}, false});
    DispId id = static_cast<DispId>(entries_.size());
    ids_.emplace(std::move(key), id);
    return id;
}

DynamicObject::DynamicObject(std::string className) : className_(std::move(className)) {}
DynamicObject::~DynamicObject() = default;

DynamicObject& DynamicObject::on(std::string_view name, Handler handler) {
    entries_[static_cast<size_t>(ensure(name) - 1)].get = std::move(handler);
    return *this;
}

DynamicObject& DynamicObject::onPut(std::string_view name, PutHandler handler) {
    entries_[static_cast<size_t>(ensure(name) - 1)].put = std::move(handler);
    return *this;
}

DynamicObject& DynamicObject::property(std::string_view name, Variant initial) {
    auto& e = entries_[static_cast<size_t>(ensure(name) - 1)];
    e.stored = std::move(initial);
    e.isStored = true;
    return *this;
}

DynamicObject& DynamicObject::defaultMember(std::string_view name) {
    default_ = ensure(name);
    return *this;
}

std::vector<DynamicObject::Call> DynamicObject::callsOf(std::string_view member) const {
    std::vector<Call> r;
    for (const auto& c : calls_)
        if (iequals(c.member, member)) r.push_back(c);
    return r;
}

DispId DynamicObject::idOfName(std::string_view name) const {
    auto it = ids_.find(asciiLowerCopy(name));
    return it == ids_.end() ? DispIdUnknown : it->second;
}

Variant DynamicObject::invoke(DispId id, CallType type, std::span<Variant> args) {
    if (id == DispIdValue) id = default_;
    if (id < 1 || id > static_cast<DispId>(entries_.size())) raise(err::MemberNotSupported, className_);
    auto& e = entries_[static_cast<size_t>(id - 1)];
    // Logged before dispatch, so a call that then raises is still recorded.
    calls_.push_back(Call{e.name, type, std::vector<Variant>(args.begin(), args.end())});
    CallScope scope(*this, e.name);
    if (type == CallType::Let || type == CallType::Set) {
        if (args.empty()) raise(err::WrongNumberOfArguments);
        if (e.put) {
            // The new value is the last argument and the ones before it are indexes: arguments 1,
            // 2, 9 reach the handler as (1, 2) and 9.
            e.put(args.first(args.size() - 1), args.back());
            return Variant();
        }
        if (e.isStored) {
            e.stored = args.back();
            return Variant();
        }
        raise(err::MemberNotSupported, className_);
    }
    // A get handler wins over a stored value.
    if (e.get) return e.get(args);
    if (e.isStored) return e.stored;
    raise(err::MemberNotSupported, className_);
}

}  // namespace automation
