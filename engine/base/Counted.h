#pragma once
// Intrusive reference counting with end-of-frame release, as the node tree and the game code
// rely on: an object starts with one reference; `releaseAtFrameEnd` hands that reference to
// the release pool, which drops it when the frame ends, unless someone retained it meanwhile.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Counted;

namespace detail {
// Shared by an object and its weak handles, so a handle can see the object has gone.
struct WeakBlock {
    Counted* object;
    int handles;
};
void shareWeak(WeakBlock* block);
void dropWeak(WeakBlock* block);
}  // namespace detail

class Counted {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted();

    void retain();
    void release();
    // Puts one reference into the release pool; returns this for chaining.
    Counted* releaseAtFrameEnd();
    int referenceCount() const { return refs_; }

private:
    template <typename T>
    friend class Weak;
    detail::WeakBlock* weakBlock();

    int refs_ = 1;
    detail::WeakBlock* weak_ = nullptr;
};

// The pool of references to drop at the end of the frame.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Counted* object) { pending_.push_back(object); }
    // Drops every pooled reference; objects pooled while draining wait for the next drain.
    void drain();
    size_t pendingCount() const { return pending_.size(); }

private:
    std::vector<Counted*> pending_;
};

// An owning handle: retains what it holds, releases it when it lets go.
template <typename T>
class Strong {
public:
    Strong() = default;
    Strong(std::nullptr_t) {}
    // Retains `p`: the caller keeps whatever reference it had.
    Strong(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Strong(const Strong& o) : Strong(o.p_) {}
    Strong(Strong&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U>
    Strong(const Strong<U>& o) : Strong(static_cast<T*>(o.get())) {}
    ~Strong() { reset(); }

    Strong& operator=(Strong o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Takes over the reference the caller holds (the one a plain `new` gives).
    static Strong adopt(T* p) {
        Strong s;
        s.p_ = p;
        return s;
    }

    void reset() {
        if (T* old = std::exchange(p_, nullptr)) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Makes an object owned only by the returned handle.
template <typename T, typename... Args>
Strong<T> makeStrong(Args&&... args) {
    return Strong<T>::adopt(new T(std::forward<Args>(args)...));
}

// A non-owning handle that reads null once the object is destroyed.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) { assign(p); }
    Weak(const Weak& o) { share(o.block_); }
    Weak& operator=(const Weak& o) {
        if (this != &o) {
            drop();
            share(o.block_);
        }
        return *this;
    }
    Weak& operator=(T* p) {
        drop();
        assign(p);
        return *this;
    }
    ~Weak() { drop(); }

    T* get() const { return block_ && block_->object ? static_cast<T*>(block_->object) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { drop(); }

private:
    void assign(T* p) {
        if (p) share(static_cast<Counted*>(p)->weakBlock());
    }
    void share(detail::WeakBlock* b) {
        block_ = b;
        detail::shareWeak(block_);
    }
    void drop() { detail::dropWeak(std::exchange(block_, nullptr)); }
    detail::WeakBlock* block_ = nullptr;
};

}  // namespace engine
