/*
 * Keeps the counts behind owning and weak handles: an object deletes itself with its last
 * reference, while a separate block, made on first demand, lasts until the last weak handle lets
 * go.
 */
#include "engine/base/Counted.h"

#include <cassert>

#include "engine/base/Log.h"

namespace engine {

namespace detail {
void shareWeak(WeakBlock* block) {
    if (block) ++block->handles;
}
void dropWeak(WeakBlock* block) {
    if (block && --block->handles == 0) delete block;
}
}  // namespace detail

Counted::~Counted() {
    if (weak_) {
        weak_->object = nullptr;
        detail::dropWeak(weak_);  // the object's own share
    }
}

void Counted::retain() {
    assert(refs_ > 0 && "retain of a destroyed object");
    ++refs_;
}

void Counted::release() {
    if (refs_ <= 0) {
        assert(false && "over-release");
        log(LogLevel::Error, "engine", "over-release of a reference-counted object ignored");
        return;
    }
    if (--refs_ == 0) delete this;
}

Counted* Counted::releaseAtFrameEnd() {
    ReleasePool::instance().add(this);
    return this;
}

detail::WeakBlock* Counted::weakBlock() {
    // The 1 is the object's own share; each handle adds its own through shareWeak.
    if (!weak_) weak_ = new detail::WeakBlock{this, 1};
    return weak_;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    std::vector<Counted*> now;
    // Swapped out first, because a release may run a destructor that pools more objects and would
    // disturb the loop.
    now.swap(pending_);
    for (Counted* object : now) object->release();
}

}  // namespace engine
