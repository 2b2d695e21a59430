#pragma once
// A callable that is kept: a late-binding table's member, an event's
// listener. A plain function pointer and a few bytes of state (a
// member-function pointer, a lambda without captures or with small
// trivially copyable ones, such as [this]), or any other callable, kept on
// the heap and shared by copies. Much lighter to compile than std::function,
// which instantiates a manager, an invoker and their helpers for every
// lambda it is given: here a callable type costs one small function (two
// when it is kept on the heap), and the rest is shared by every callable of
// the same signature.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace automation {

template <class Sig>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
public:
    using Invoke = R (*)(const void* state, A...);

    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
    Callback(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;
        }
        invoke_ = &invokeAs<D>;
        if constexpr (fitsState<D>()) {
            ::new (static_cast<void*>(bytes_)) D(static_cast<F&&>(f));
        } else {
            // One shared_ptr instantiation for every type: the pointer is
            // kept as void* with a deleter per type.
            heap_ = std::shared_ptr<void>(static_cast<void*>(new D(static_cast<F&&>(f))), &deleteAs<D>);
        }
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback>>>
    Callback& operator=(F&& f) {
        Callback(static_cast<F&&>(f)).swap(*this);
        return *this;
    }

    // `invoke` called with a copy of the `size` bytes at `state`: the bytes of
    // an object whose type passes fitsState (a member-function pointer). Not a
    // template over that type: it is one function for every member bound.
    static Callback withBytes(Invoke invoke, const void* state, size_t size) {
        Callback f;
        std::memcpy(f.bytes_, state, size);
        f.invoke_ = invoke;
        return f;
    }
    template <class S>
    static constexpr bool fitsState() {
        return std::is_trivially_copyable_v<S> && sizeof(S) <= StateSize && alignof(S) <= alignof(void*);
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(A... a) const { return invoke_(heap_ ? heap_.get() : bytes_, static_cast<A&&>(a)...); }

    void swap(Callback& other) noexcept {
        std::swap(invoke_, other.invoke_);
        unsigned char t[StateSize];
        std::memcpy(t, bytes_, StateSize);
        std::memcpy(bytes_, other.bytes_, StateSize);
        std::memcpy(other.bytes_, t, StateSize);
        heap_.swap(other.heap_);
    }

private:
    static constexpr size_t StateSize = 2 * sizeof(void*);

    template <class D>
    static R invokeAs(const void* state, A... a) {
        if constexpr (std::is_void_v<R>) {
            (*static_cast<D*>(const_cast<void*>(state)))(static_cast<A&&>(a)...);
        } else {
            return (*static_cast<D*>(const_cast<void*>(state)))(static_cast<A&&>(a)...);
        }
    }
    template <class D>
    static void deleteAs(void* p) {
        delete static_cast<D*>(p);
    }

    Invoke invoke_ = nullptr;
    alignas(void*) unsigned char bytes_[StateSize] = {};
    std::shared_ptr<void> heap_;
};

}  // namespace automation
