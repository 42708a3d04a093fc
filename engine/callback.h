// A callable held by value, as std::function holds one, for the engine's tasks, posts,
// listeners and motions and the ads' events. A target that fits kInline bytes and copies
// as plain bytes (a lambda over `this`, pointers, numbers) is stored in place, no
// allocation, and costs one function of its own: its call. Anything else costs a second
// one that copies and destroys it, and a larger one lives on the heap. std::function
// spends several functions and a table on every lambda type; in the browser build, where
// hundreds of lambdas meet these few signatures, that was a tenth of the program.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace pt {

template <class Sig>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInline = 6 * sizeof(void*);

    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as std::function
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    Callback(F&& f) {  // NOLINT(google-explicit-constructor): lambdas convert, as to std::function
        Set(std::forward<F>(f));
    }
    Callback(const Callback& o) { CopyFrom(o); }
    Callback(Callback&& o) noexcept { MoveFrom(o); }
    Callback& operator=(const Callback& o) {
        if (this != &o) {
            Callback copy(o);
            Reset();
            MoveFrom(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~Callback() { Reset(); }

    explicit operator bool() const { return call_ != nullptr; }
    friend bool operator==(const Callback& c, std::nullptr_t) { return !c; }

    R operator()(Args... args) const { return call_(Target(), std::forward<Args>(args)...); }

private:
    enum class Op { Copy, Move, Destroy };
    using Call = R (*)(void*, Args&&...);
    using Manage = void (*)(Op, void* to, void* from);

    template <class F>
    void Set(F&& f) {
        using T = std::decay_t<F>;
        if constexpr (sizeof(T) <= kInline && alignof(T) <= alignof(void*) && std::is_trivially_copyable_v<T>) {
            ::new (static_cast<void*>(buf_)) T(std::forward<F>(f));
            call_ = [](void* p, Args&&... a) -> R { return (*static_cast<T*>(p))(std::forward<Args>(a)...); };
        } else if constexpr (sizeof(T) <= kInline && alignof(T) <= alignof(void*) &&
                             std::is_nothrow_move_constructible_v<T>) {
            ::new (static_cast<void*>(buf_)) T(std::forward<F>(f));
            call_ = [](void* p, Args&&... a) -> R { return (*static_cast<T*>(p))(std::forward<Args>(a)...); };
            manage_ = [](Op op, void* to, void* from) {
                T* src = static_cast<T*>(from);
                if (op == Op::Copy) {
                    ::new (to) T(*src);
                } else if (op == Op::Move) {
                    ::new (to) T(std::move(*src));
                    src->~T();
                } else {
                    src->~T();
                }
            };
        } else {
            // Too big or too delicate to move as bytes: on the heap, moved by its pointer.
            heap_ = new T(std::forward<F>(f));
            call_ = [](void* p, Args&&... a) -> R { return (*static_cast<T*>(p))(std::forward<Args>(a)...); };
            manage_ = [](Op op, void* to, void* from) {
                if (op == Op::Copy) {
                    *static_cast<void**>(to) = new T(*static_cast<T*>(from));
                } else if (op == Op::Destroy) {
                    delete static_cast<T*>(from);
                }
            };
        }
    }
    void* Target() const { return heap_ ? heap_ : const_cast<void*>(static_cast<const void*>(buf_)); }
    void CopyFrom(const Callback& o) {
        if (o.heap_) {
            o.manage_(Op::Copy, &heap_, o.heap_);
        } else if (o.manage_) {
            o.manage_(Op::Copy, buf_, o.Target());
        } else {
            std::memcpy(buf_, o.buf_, kInline);
        }
        call_ = o.call_;
        manage_ = o.manage_;
    }
    void MoveFrom(Callback& o) noexcept {
        if (o.heap_) {
            heap_ = o.heap_;
            o.heap_ = nullptr;
        } else if (o.manage_) {
            o.manage_(Op::Move, buf_, o.buf_);
        } else {
            std::memcpy(buf_, o.buf_, kInline);
        }
        call_ = o.call_;
        manage_ = o.manage_;
        o.call_ = nullptr;
        o.manage_ = nullptr;
    }
    // The analyzer does not follow the free through manage_ (tests/unit/lean_test.cpp counts
    // every copy of a heap target made and destroyed).
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    void Reset() {
        if (manage_) manage_(Op::Destroy, nullptr, Target());
        heap_ = nullptr;
        call_ = nullptr;
        manage_ = nullptr;
    }
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

    alignas(void*) unsigned char buf_[kInline]{};
    void* heap_ = nullptr;  // the target, when it does not live in buf_
    Call call_ = nullptr;
    Manage manage_ = nullptr;
};

}  // namespace pt
