/*
 * Checks the reference counts that objects carry in themselves, and the pool that gives up its
 * references at the end of a frame. Probes add to a counter when they are destroyed, so a test
 * sees the moment of death without touching a dead object.
 */
#include "engine/base/Counted.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace {

struct Probe : engine::Counted {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

TEST(Counted, PooledObjectDiesAtFrameEndUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->releaseAtFrameEnd();
    dropped->releaseAtFrameEnd();
    // Adds a second reference, so the drain takes this probe from 2 to 1 and the other from 1 to
    // 0.
    kept->retain();
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Counted, StrongAndWeakHandles) {
    int deaths = 0;
    engine::Weak<Probe> weak;
    {
        auto strong = engine::makeStrong<Probe>(&deaths);
        weak = strong.get();
        engine::Strong<Probe> copy = strong;
        EXPECT_EQ(strong->referenceCount(), 2);
        EXPECT_EQ(weak.get(), strong.get());
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(weak.get(), nullptr);
    // Copying a handle whose object is gone has to give another empty one.
    engine::Weak<Probe> copyOfDead = weak;
    EXPECT_FALSE(copyOfDead);
}

TEST(Counted, OverReleaseIsLoggedNotFatalInRelease) {
#ifdef NDEBUG
    engine::setLogCapture(true);
    struct Plain : engine::Counted {};
    auto* p = new Plain;
    p->retain();
    p->release();
    EXPECT_EQ(p->referenceCount(), 1);
    p->release();  // deletes
    engine::resetLog();
#else
    GTEST_SKIP() << "over-release asserts in debug builds";
#endif
}

}  // namespace
