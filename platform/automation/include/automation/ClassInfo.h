#pragma once
// The member table of a class for late binding, built once per class from its
// C++ members:
//
//   const ClassInfo& Dictionary::classInfo() const {
//       static const ClassInfo info = ClassInfo::build<Dictionary>("Dictionary", [](auto& c) {
//           c.property("Item", &Dictionary::item, &Dictionary::letItem).asDefault();
//           c.method("Lookup", &Dictionary::lookup);
//       });
//       return info;
//   }
//
// Parameters convert from the caller's Variants: Variant (as given, Missing
// included), Variant& (by reference), std::string, numbers, bool, Currency,
// Date, std::shared_ptr<T> of an object class, std::optional<T> (empty when
// the argument is left out). A typed parameter left out raises error 449.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "automation/Callback.h"
#include "automation/CaseInsensitive.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace automation {

class ClassInfo {
public:
    using CallFn = Callback<Variant(Object&, std::span<Variant>)>;
    using PutFn = Callback<void(Object&, std::span<Variant> indices, const Variant& value)>;

    struct Member {
        std::string name;
        int minArgs = 0;
        int maxArgs = 0;  // arguments of the method / index arguments of the property
        CallFn call;      // method, or property get
        PutFn let;
        PutFn set;
    };

    explicit ClassInfo(std::string name = "Object");
    ClassInfo(const ClassInfo& other);
    ClassInfo(ClassInfo&& other) noexcept;
    ClassInfo& operator=(const ClassInfo& other);
    ClassInfo& operator=(ClassInfo&& other) noexcept;
    ~ClassInfo();

    template <class T, class F>
    static ClassInfo build(std::string name, F&& describe);

    const std::string& name() const { return name_; }
    DispId idOfName(std::string_view name) const;
    const Member* member(DispId id) const;
    const std::vector<Member>& members() const { return members_; }

    // Raw registration (used by the typed builder and by hand-written members).
    Member& add(Member m);
    // Adds a member whose call is `invoke` over a copy of `size` bytes at
    // `state` (see Callback::withBytes): the typed builder's methods and
    // property gets, built here once rather than in each of them.
    Member& addCall(std::string_view name, int minArgs, int maxArgs, CallFn::Invoke invoke, const void* state,
                    size_t size);
    void setDefault(DispId id) { default_ = id; }
    // Members of a base class's table come first (for derived classes).
    void inherit(const ClassInfo& base);

    // Runs a call against this table, filling left-out optional arguments
    // with Missing and passing extra arguments on to the default member of
    // what a parameterless property returns (rs.Fields("x")).
    Variant invoke(Object& self, DispId id, CallType type, std::span<Variant> args) const;

private:
    std::string name_;
    std::vector<Member> members_;
    std::unordered_map<std::string, DispId, CaseInsensitiveHash, CaseInsensitiveEqual> ids_;
    DispId default_ = DispIdUnknown;
};

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using inner = T;
};

[[noreturn]] void raiseArgumentNotOptional();
[[noreturn]] void raiseTypeMismatch();
[[noreturn]] void raiseWrongNumberOfArguments();
// Raises the error in flight again as an ArgumentRefused of `argument` (in a catch block).
[[noreturn]] void raiseArgumentRefused(const Variant& argument);

// Conversion of one by-value parameter.
template <class P>
P convertArg(Variant& v) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, Variant>) {
        return v;
    } else if constexpr (IsOptional<D>::value) {
        if (v.isMissing()) return std::nullopt;
        return convertArg<typename IsOptional<D>::inner>(v);
    } else {
        if (v.isMissing()) raiseArgumentNotOptional();
        if constexpr (std::is_same_v<D, std::string>) {
            return v.toString();
        } else if constexpr (std::is_same_v<D, bool>) {
            return v.toBool();
        } else if constexpr (std::is_same_v<D, uint8_t>) {
            return v.toByte();
        } else if constexpr (std::is_same_v<D, int16_t>) {
            return v.toInteger();
        } else if constexpr (std::is_same_v<D, int32_t>) {
            return v.toLong();
        } else if constexpr (std::is_same_v<D, int64_t>) {
            return v.toLongLong();
        } else if constexpr (std::is_same_v<D, double>) {
            return v.toDouble();
        } else if constexpr (std::is_same_v<D, float>) {
            return static_cast<float>(v.toDouble());
        } else if constexpr (std::is_same_v<D, Currency>) {
            return v.toCurrency();
        } else if constexpr (std::is_same_v<D, Date>) {
            return v.toDate();
        } else if constexpr (IsSharedPtr<D>::value) {
            using E = typename IsSharedPtr<D>::element;
            ObjectPtr o = v.toObject();
            if constexpr (std::is_same_v<E, Object>) {
                return o;
            } else {
                if (!o) return nullptr;
                auto t = std::dynamic_pointer_cast<E>(o);
                if (!t) raiseTypeMismatch();
                return t;
            }
        } else {
            static_assert(sizeof(D) == 0, "parameter type has no Variant conversion");
        }
    }
}

// A parameter slot: holds the converted value, or refers to the caller's
// Variant for Variant& parameters, or writes a typed reference back.
template <class P>
struct ArgSlot {
    using D = std::remove_cvref_t<P>;
    static constexpr bool byRefVariant = std::is_same_v<P, Variant&>;
    static constexpr bool byRefTyped =
        std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !std::is_same_v<D, Variant>;

    // A string_view parameter keeps its text alive in the slot.
    using S = std::conditional_t<std::is_same_v<D, std::string_view>, std::string, D>;

    Variant& source;
    std::conditional_t<byRefVariant, std::monostate, S> value;

    static auto init(Variant& v) {
        if constexpr (byRefVariant) return std::monostate{};
        else if constexpr (byRefTyped) return v.isMissing() ? S{} : converted(v);
        else return converted(v);
    }
    // The argument as the parameter takes it; a plain value (or Nothing) it
    // cannot take is the caller's fault, told apart from the member's own
    // failures (an object's default member, read for its value, may fail in
    // its own way).
    static S converted(Variant& v) {
        if (v.isObject() && !v.isNothing()) return convertArg<S>(v);
        try {
            return convertArg<S>(v);
        } catch (const AutomationError&) {
            raiseArgumentRefused(v);
        }
    }
    explicit ArgSlot(Variant& v) : source(v), value(init(v)) {}

    P get() {
        if constexpr (byRefVariant) return source;
        else if constexpr (std::is_lvalue_reference_v<P>) return value;
        else return std::move(value);
    }
    void finish() {
        if constexpr (byRefTyped) source = Variant(value);
    }
};

template <class P>
constexpr bool isOptionalParam() {
    using D = std::remove_cvref_t<P>;
    return std::is_same_v<D, Variant> || IsOptional<D>::value;
}

template <class... P>
constexpr int requiredCount() {
    constexpr bool optional[] = {isOptionalParam<P>()..., true};
    int last = 0;
    for (int i = 0; i < static_cast<int>(sizeof...(P)); ++i)
        if (!optional[i]) last = i + 1;
    return last;
}

template <class R>
Variant toResult(R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<D, Variant>) return std::forward<R>(r);
    else if constexpr (IsSharedPtr<D>::value) return Variant(ObjectPtr(std::forward<R>(r)));
    else if constexpr (std::is_same_v<D, size_t>) return Variant(static_cast<int32_t>(r));
    else return Variant(std::forward<R>(r));
}

// The converted arguments of one call, converted left to right.
template <size_t I, class P>
struct IndexedSlot : ArgSlot<P> {
    explicit IndexedSlot(Variant& v) : ArgSlot<P>(v) {}
};
template <class Seq, class... P>
struct Slots;
template <size_t... I, class... P>
struct Slots<std::index_sequence<I...>, P...> : IndexedSlot<I, P>... {
    explicit Slots([[maybe_unused]] std::span<Variant> args) : IndexedSlot<I, P>(args[I])... {}
    void finish() { (IndexedSlot<I, P>::finish(), ...); }
};

template <class T, class R, class... P, class Fn, size_t... I>
Variant callWith(T& self, Fn&& fn, std::span<Variant> args, std::index_sequence<I...>) {
    Slots<std::index_sequence<I...>, P...> slots(args);
    if constexpr (std::is_void_v<R>) {
        fn(self, slots.IndexedSlot<I, P>::get()...);
        slots.finish();
        return Variant();
    } else {
        Variant r = toResult(fn(self, slots.IndexedSlot<I, P>::get()...));
        slots.finish();
        return r;
    }
}

// A member function, whose pointer is the bytes at `state`, called with
// converted arguments.
template <class T, class Fn, class R, class... P, size_t... I>
Variant callMember(const void* state, Object& o, std::span<Variant> args, std::index_sequence<I...>) {
    Fn fn;
    std::memcpy(static_cast<void*>(&fn), state, sizeof fn);
    T& self = static_cast<T&>(o);
    Slots<std::index_sequence<I...>, P...> slots(args);
    if constexpr (std::is_void_v<R>) {
        (self.*fn)(slots.IndexedSlot<I, P>::get()...);
        slots.finish();
        return Variant();
    } else {
        Variant r = toResult((self.*fn)(slots.IndexedSlot<I, P>::get()...));
        slots.finish();
        return r;
    }
}

// The thunk of a method or property get: the member pointer is the state.
template <class T, class Fn, class R, class... P>
Variant invokeMethod(const void* state, Object& o, std::span<Variant> args) {
    return callMember<T, Fn, R, P...>(state, o, args, std::index_sequence_for<P...>{});
}

// The thunk of a setter: index arguments first, the value last. Index
// arguments left out arrive as Missing (a typed one raises 449).
template <class T, class Fn, class... Q>
void putMember(const void* state, Object& o, std::span<Variant> all) {
    callMember<T, Fn, void, Q...>(state, o, all, std::index_sequence_for<Q...>{});
}

// Runs `call` over `args`: an argument refused is told with its place when
// it is one of `args`, and as the member's own failure otherwise.
void callTellingArguments(std::span<Variant> args, void (*call)(const void*, Object&, std::span<Variant>),
                          const void* state, Object& o);

template <class T, class Fn, class... Q>
void invokePut(const void* state, Object& o, std::span<Variant> indices, const Variant& value) {
    constexpr size_t indexCount = sizeof...(Q) - 1;
    if (indices.size() > indexCount) raiseWrongNumberOfArguments();
    Variant all[sizeof...(Q)];
    for (size_t i = 0; i < indexCount; ++i) all[i] = i < indices.size() ? indices[i] : Variant::missing();
    all[indexCount] = value;
    callTellingArguments(std::span<Variant>(all, sizeof...(Q)), &putMember<T, Fn, Q...>, state, o);
}

}  // namespace detail

// Member names are taken as views: each registration passes a literal, and a
// std::string made for it at every call would be code in every class.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class R, class... P>
    ClassBuilder& method(std::string_view name, R (T::*fn)(P...)) {
        return addMethod<R, P...>(name, fn);
    }
    template <class R, class... P>
    ClassBuilder& method(std::string_view name, R (T::*fn)(P...) const) {
        return addMethod<R, P...>(name, fn);
    }
    // A member written by hand over the raw arguments.
    template <class F>
    ClassBuilder& raw(std::string_view name, int minArgs, int maxArgs, F fn) {
        ClassInfo::Member m;
        m.name = name;
        m.minArgs = minArgs;
        m.maxArgs = maxArgs;
        m.call = [fn = std::move(fn)](Object& o, std::span<Variant> a) -> Variant { return fn(static_cast<T&>(o), a); };
        last_ = &info_.add(std::move(m));
        return *this;
    }

    // A read-only property, or one with Let (value assignments).
    template <class R, class... P>
    ClassBuilder& property(std::string_view name, R (T::*getter)(P...) const) {
        return method(name, getter);
    }
    template <class R, class... P>
    ClassBuilder& property(std::string_view name, R (T::*getter)(P...)) {
        return method(name, getter);
    }
    template <class G, class... Q>
    ClassBuilder& property(std::string_view name, G getter, void (T::*letter)(Q...)) {
        property(name, getter);
        last_->let = makePut<Q...>(letter);
        return *this;
    }
    // A property that takes objects (Set), optionally also Let.
    template <class G, class... Q>
    ClassBuilder& objectProperty(std::string_view name, G getter, void (T::*setter)(Q...)) {
        property(name, getter);
        last_->set = makePut<Q...>(setter);
        return *this;
    }
    // A write-only property.
    template <class... Q>
    ClassBuilder& writeOnly(std::string_view name, void (T::*letter)(Q...)) {
        ClassInfo::Member m;
        m.name = name;
        m.maxArgs = static_cast<int>(sizeof...(Q)) - 1;
        m.minArgs = m.maxArgs;
        m.let = makePut<Q...>(letter);
        last_ = &info_.add(std::move(m));
        return *this;
    }

    // Makes the member added last the default member.
    ClassBuilder& asDefault() {
        info_.setDefault(last_ ? static_cast<DispId>(last_ - info_.members().data()) + 1 : DispIdValue);
        return *this;
    }

private:
    template <class R, class... P, class Fn>
    ClassBuilder& addMethod(std::string_view name, Fn fn) {
        static_assert(ClassInfo::CallFn::fitsState<Fn>());
        constexpr int minArgs = detail::requiredCount<P...>();
        last_ = &info_.addCall(name, minArgs, static_cast<int>(sizeof...(P)), &detail::invokeMethod<T, Fn, R, P...>,
                               &fn, sizeof fn);
        return *this;
    }

    // Setter members take the index arguments first and the value last.
    template <class... Q>
    ClassInfo::PutFn makePut(void (T::*fn)(Q...)) {
        static_assert(sizeof...(Q) >= 1, "a setter takes the value as its last parameter");
        using Fn = void (T::*)(Q...);
        static_assert(ClassInfo::PutFn::fitsState<Fn>());
        return ClassInfo::PutFn::withBytes(&detail::invokePut<T, Fn, Q...>, &fn, sizeof fn);
    }

    ClassInfo& info_;
    // The member added last: a base class's member that it replaced is not
    // at the end of the table.
    ClassInfo::Member* last_ = nullptr;
};

template <class T, class F>
ClassInfo ClassInfo::build(std::string name, F&& describe) {
    ClassInfo info(std::move(name));
    ClassBuilder<T> builder(info);
    describe(builder);
    return info;
}

}  // namespace automation
