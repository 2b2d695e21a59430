/*
 * Keeps a class's members by name and number and carries out late-bound calls on them. add() gives
 * a new name the next number and inherit() copies in a base's members; invoke() then finds a
 * member by number, picks its call, let or set handler and fits the argument list to it. A refused
 * argument is tracked by its address, which placeRefusal() turns into a position in the list.
 * Short lists are padded with Missing, and surplus arguments go to the value of a member that
 * takes none.
 */
#include "automation/ClassInfo.h"

#include "automation/Enumerator.h"
#include "automation/SafeArray.h"

namespace automation {

namespace detail {
void raiseArgumentNotOptional() { raise(err::ArgumentNotOptional); }
void raiseTypeMismatch() { raise(err::TypeMismatch); }
void raiseWrongNumberOfArguments() { raise(err::WrongNumberOfArguments); }
// Must run inside a catch block, because the bare throw picks up the exception being handled; with
// none there the program would terminate. Exceptions other than AutomationError pass through
// unwrapped.
void raiseArgumentRefused(const Variant& argument) {
    try {
        throw;
    } catch (const AutomationError& e) {
        throw ArgumentRefused(e, &argument);
    }
}
}  // namespace detail

ClassInfo::ClassInfo(std::string name) : name_(std::move(name)) {}
ClassInfo::ClassInfo(const ClassInfo&) = default;
ClassInfo::ClassInfo(ClassInfo&&) noexcept = default;
ClassInfo& ClassInfo::operator=(const ClassInfo&) = default;
ClassInfo& ClassInfo::operator=(ClassInfo&&) noexcept = default;
ClassInfo::~ClassInfo() = default;

DispId ClassInfo::idOfName(std::string_view name) const {
    auto it = ids_.find(name);
    return it == ids_.end() ? DispIdUnknown : it->second;
}

const ClassInfo::Member* ClassInfo::member(DispId id) const {
    if (id == DispIdValue) id = default_;
    // The enumerator member (number -4) is the one named NewEnum.
    else if (id == DispIdNewEnum) id = idOfName("NewEnum");
    // Numbers start at 1, so number 1 is members_[0]. Anything outside the range gives null, which
    // invoke() reports as MemberNotSupported.
    if (id < 1 || id > static_cast<DispId>(members_.size())) return nullptr;
    return &members_[static_cast<size_t>(id - 1)];
}

ClassInfo::Member& ClassInfo::add(Member m) {
    auto it = ids_.find(m.name);
    if (it != ids_.end()) {
        // A derived class replaces a member of its base.
        auto& slot = members_[static_cast<size_t>(it->second - 1)];
        // The slot keeps its number, so a number looked up earlier for this name now reaches the
        // new member. It also means inherit() has to run before the derived class adds its own
        // members, or the base's would replace them.
        slot = std::move(m);
        return slot;
    }
    members_.push_back(std::move(m));
    ids_.emplace(members_.back().name, static_cast<DispId>(members_.size()));
    return members_.back();
}

ClassInfo::Member& ClassInfo::addCall(std::string_view name, int minArgs, int maxArgs, CallFn::Invoke invoke,
                                      const void* state, size_t size) {
    Member m;
    m.name = name;
    m.minArgs = minArgs;
    m.maxArgs = maxArgs;
    m.call = CallFn::withBytes(invoke, state, size);
    return add(std::move(m));
}

void ClassInfo::inherit(const ClassInfo& base) {
    for (const auto& m : base.members_) add(m);
    // The default is carried over by name, since the same member may have another number here than
    // in the base. A default already set is kept.
    if (base.default_ != DispIdUnknown && default_ == DispIdUnknown)
        default_ = idOfName(base.members_[base.default_ - 1].name);
}

namespace {
// Applies left-over arguments to a value: an object's default member or an array element.
Variant applyIndices(Variant value, std::span<Variant> args, CallType type) {
    if (value.isObject()) {
        Object& o = objectOf(value);
        // A method call turns into a read here: Items(3), where Items takes no arguments and
        // returns an object, first calls Items and then reads that object's default member with 3.
        return o.invoke(DispIdValue, type == CallType::Method ? CallType::Get : type, args);
    }
    if (value.isArray()) {
        std::vector<int32_t> idx;
        for (auto& a : args) idx.push_back(a.toLong());
        return value.arr()->at(idx);
    }
    raise(err::WrongNumberOfArguments);
}
}  // namespace

namespace {

// An argument refused, told with its place when it is one of `args`, and as
// the member's own failure when it is an argument of a call the member made.
[[noreturn]] void placeRefusal(const ArgumentRefused& e, std::span<Variant> args) {
    // Addresses are compared, not values, so two equal arguments are told apart. If the second one
    // was refused, i is 1 and the place told is 2.
    for (size_t i = 0; i < args.size(); ++i)
        if (e.argument() == &args[i]) throw ArgumentRefused(e, e.argument(), static_cast<int>(i) + 1);
    throw AutomationError(e);
}

// The member's call with `args`.
Variant callWith(const ClassInfo::Member& m, Object& self, std::span<Variant> args) {
    try {
        return m.call(self, args);
    } catch (const ArgumentRefused& e) {
        placeRefusal(e, args);
    }
}

}  // namespace

namespace detail {

void callTellingArguments(std::span<Variant> args, void (*call)(const void*, Object&, std::span<Variant>),
                          const void* state, Object& o) {
    try {
        call(state, o, args);
    } catch (const ArgumentRefused& e) {
        placeRefusal(e, args);
    }
}

}  // namespace detail

Variant ClassInfo::invoke(Object& self, DispId id, CallType type, std::span<Variant> args) const {
    const Member* m = member(id);
    if (!m) raise(err::MemberNotSupported, self.className());

    if (type == CallType::Let || type == CallType::Set) {
        if (args.empty()) raise(err::WrongNumberOfArguments);
        const Variant& value = args.back();
        auto indices = args.first(args.size() - 1);
        const PutFn* put = nullptr;
        // Set falls back to the let handler for whatever value it has, but Let turns to a set
        // handler just for an object, so a plain value assigned to a set-only member is not handed
        // to it.
        if (type == CallType::Set) put = m->set ? &m->set : (m->let ? &m->let : nullptr);
        else put = m->let ? &m->let : (m->set && value.isObject() ? &m->set : nullptr);
        if (put) {
            if (static_cast<int>(indices.size()) > m->maxArgs) raise(err::WrongNumberOfArguments);
            (*put)(self, indices, value);
            return Variant();
        }
        // obj.Prop(i) = v where Prop returns an object with a default member.
        if (m->call && m->maxArgs == 0 && !indices.empty()) {
            Variant target = m->call(self, {});
            if (target.isObject()) {
                objectOf(target).invoke(DispIdValue, type, args);
                return Variant();
            }
        }
        raise(err::MemberNotSupported, self.className());
    }

    if (!m->call) raise(err::MemberNotSupported, self.className());
    int n = static_cast<int>(args.size());
    if (n > m->maxArgs) {
        if (m->maxArgs == 0) return applyIndices(m->call(self, {}), args, type);
        raise(err::WrongNumberOfArguments);
    }
    if (n < m->minArgs) {
        for (int i = 0; i < n; ++i)
            if (args[static_cast<size_t>(i)].isMissing()) raise(err::ArgumentNotOptional);
        raise(err::ArgumentNotOptional);
    }
    // With a full list the member works on the caller's own slots, so its by-reference changes
    // need no copying back.
    if (n == m->maxArgs) return callWith(*m, self, args);
    // Fill the optional arguments left out with Missing.
    Variant buffer[8];
    std::vector<Variant> heap;
    std::span<Variant> full;
    if (m->maxArgs <= 8) {
        for (int i = 0; i < n; ++i) buffer[i] = std::move(args[static_cast<size_t>(i)]);
        for (int i = n; i < m->maxArgs; ++i) buffer[i] = Variant::missing();
        full = std::span<Variant>(buffer, static_cast<size_t>(m->maxArgs));
    } else {
        heap.assign(args.begin(), args.end());
        heap.resize(static_cast<size_t>(m->maxArgs), Variant::missing());
        full = heap;
    }
    // The padding follows the caller's arguments, so a place found in `full` is also the place in
    // the caller's list.
    Variant r = callWith(*m, self, full);
    // By-reference arguments come back to the caller's slots.
    for (int i = 0; i < n; ++i) args[static_cast<size_t>(i)] = std::move(full[static_cast<size_t>(i)]);
    return r;
}

}  // namespace automation
