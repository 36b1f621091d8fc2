// The Engine: frame order, plug-in hooks, one set of services per run; the harness.
#include "engine/app/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/core/ActionRunner.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"

namespace {

using namespace engine;

// Logs "updates" whenever the node's own per-frame update runs, which places that pass among the
// phases. It borrows the list, so the list has to outlive the node.
struct Recorder : Node {
    explicit Recorder(std::vector<std::string>* order) : order(order) {}
    void onFrame(float) override { order->push_back("updates"); }
    std::vector<std::string>* order;
};

TEST(Engine, OneFrameRunsItsPhasesInOrder) {
    // Declared before the harness so that it is destroyed after it: the node, the looping action,
    // the timers and the hooks all refer to this list.
    std::vector<std::string> order;
    Harness h;
    Engine& e = h.engine();
    Screen* screen = h.runBareScreen();
    auto* node = create<Recorder>(&order);
    screen->addChild(node);
    node->setFrameUpdates(true);
    node->begin(LoopForever::of(Call::of([&] { order.push_back("actions"); })));
    // An interval of 0 makes the timer due in every frame, so a single step is enough to see it.
    Scheduler::instance().every(
        node, "t", [&](float) { order.push_back("timers"); }, 0);
    // Paired by index with the names below, so Physics at index 2 logs "physics". The loop is
    // bounded by this array alone: a phase added here needs its name added at the same place.
    const FramePhase phases[] = {FramePhase::HostReports,  FramePhase::Input, FramePhase::Physics,
                                 FramePhase::ScreenChange, FramePhase::Draw,  FramePhase::Release};
    const char* names[] = {"host", "input", "physics", "change", "draw", "release"};
    for (size_t i = 0; i < std::size(phases); ++i)
        e.addPhaseHook(phases[i], [&order, name = names[i]](double) { order.push_back(name); });
    // A screen request made in the timer pass is applied after it, before drawing.
    Scheduler::instance().after(
        node, "swap",
        [&](float) {
            // The coloured layer marks the new screen. The old screen holds no such layer, so one
            // draw call in this colour shows that the swap came before drawing.
            Screen* next = Screen::create();
            next->addChild(ColorLayer::create({9, 9, 9}, 255, 1, 1));
            h.screens().replace(next);
        },
        0);

    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    // The actions, updates and timers entries come from the node, the other six from the hooks.
    // The "swap" timer logs nothing itself.
    EXPECT_EQ(order, (std::vector<std::string>{"host", "input", "actions", "physics", "updates",
                                               "timers", "change", "draw", "release"}));
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.calls()[0].vertices[0].color, Color(9, 9, 9));  // the new screen is drawn

    // Without a canvas nothing is drawn and draw hooks do not run.
    order.clear();
    h.step();
    // Actions, updates and timers are gone as well, because the node that carried them left with
    // the replaced screen. The hooks belong to the engine and go on.
    EXPECT_EQ(order, (std::vector<std::string>{"host", "input", "physics", "change", "release"}));
    EXPECT_EQ(e.frameNumber(), 2u);
    EXPECT_NEAR(e.totalTime(), 2 * Harness::kFrame, 1e-12);
}

// Nothing adds the node to a parent, so only the release pool holds it. It has to outlive
// start-up, when code may still want to attach it, and die in the first step: deaths goes from 0
// to 1.
TEST(Engine, ObjectsPooledDuringStartUpDrainAfterTheFirstFrame) {
    Harness h;
    int deaths = 0;
    struct Mortal : Node {
        explicit Mortal(int* d) : d(d) {}
        ~Mortal() override { ++*d; }
        int* d;
    };
    create<Mortal>(&deaths);
    EXPECT_EQ(deaths, 0);
    h.step();
    EXPECT_EQ(deaths, 1);
}

// The first run leaves an action, a timer, a changed design size and three frames behind it. The
// second harness then has to show none of them.
TEST(Engine, EachEngineHasItsOwnServicesAndLeavesNothingBehind) {
    int stops = 0;
    struct Stop : CustomAction {
        // A length of 100 far outlasts the three frames, so the action cannot finish by itself and
        // the one stop counted can only come from the end of the run.
        explicit Stop(int* n) : CustomAction(100), n(n) {}
        void onUpdate(double) override {}
        void onStop() override { ++*n; }
        int* n;
    };
    {
        Harness h;
        Screen* screen = h.runBareScreen();
        screen->begin(makeStrong<Stop>(&stops));
        Scheduler::instance().every(
            screen, "t", [](float) {}, 1);
        // Differs from the 1080 by 2340 checked on the fresh harness, so a size carried over would
        // show.
        h.screens().setDesignResolution(1000, 2000);
        h.step(3);
        EXPECT_EQ(ActionRunner::instance().size(), 1u);
        EXPECT_EQ(Engine::current(), &h.engine());
    }
    // The end of a run stops what was running, with its hooks.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_EQ(ActionRunner::installed(), nullptr);

    Harness fresh;
    EXPECT_EQ(ActionRunner::instance().size(), 0u);
    EXPECT_EQ(Scheduler::instance().timerCount(), 0u);
    EXPECT_EQ(fresh.screens().runningScreen(), nullptr);
    EXPECT_EQ(fresh.screens().frameNumber(), 0u);
    EXPECT_EQ(fresh.screens().visibleSize(), Size(1080, 2340));
}

// A sound device's preloads wait until the first frame has been shown, then load before
// the second frame runs on.
TEST(Engine, DeferredPreloadsLoadAtTheSecondFrame) {
    struct DeferringAudio : RecordingAudio {
        bool defersPreloads() const override { return true; }
    };
    Harness harness;
    auto owned = std::make_unique<DeferringAudio>();
    // Taken before ownership moves to the player, which keeps the device alive while its calls are
    // read.
    DeferringAudio* device = owned.get();
    AudioPlayer& audio = AudioPlayer::instance();
    audio.setBackend(std::move(owned));
    // Gives every name a path, so a load that does not happen is due to waiting and not to a
    // missing file.
    audio.setResolver([](std::string_view file) { return "/s/" + std::string(file); });
    audio.preload("a.mp3");
    auto loads = [device] {
        size_t n = 0;
        for (const AudioCall& call : device->calls()) n += call.kind == AudioCall::Kind::Load;
        return n;
    };
    harness.step();
    EXPECT_EQ(loads(), 0u) << "nothing holds up the first frame";
    harness.step();
    EXPECT_EQ(loads(), 1u);
    EXPECT_TRUE(audio.isStarted());
}

// 0.5 s makes 30 frames, about 1/60 s each. The further 0.01 s is shorter than one frame but still
// runs a whole one, which gives 31.
TEST(Harness, AdvanceRoundsUpToWholeFramesAndQueriesReadTheRunningTree) {
    Harness h;
    Screen* screen = h.runBareScreen();
    h.advance(0.5);
    EXPECT_EQ(h.engine().frameNumber(), 30u);
    h.advance(0.01);
    EXPECT_EQ(h.engine().frameNumber(), 31u);

    auto image = makeStrong<Image>(10, 10);
    Node* panel = Node::create();
    panel->setName("panel");
    panel->setPosition(100, 100);
    screen->addChild(panel);
    Sprite* star = Sprite::create(makeStrong<SpriteFrame>(image, Rect{0, 0, 10, 10}, "star.png"));
    star->setTag(12);
    panel->addChild(star);
    panel->setVisible(false);

    // The panel is hidden at this point: the queries find nodes whether or not they can be seen.
    EXPECT_EQ(h.find<Sprite>(), star);
    EXPECT_EQ(h.findAll<Node>().size(), 3u);  // screen, panel, star
    EXPECT_EQ(h.findByName("panel"), panel);
    EXPECT_EQ(h.findByTag(12), star);
    EXPECT_EQ(h.findByFrameName("star.png"), star);
    EXPECT_EQ(h.findAllByFrameName("star.png").size(), 1u);
    EXPECT_EQ(h.findByText(""), nullptr);  // no node here shows a text
    EXPECT_EQ(h.findByName("missing"), nullptr);
    // The panel stands at (100, 100) and the star at the panel's origin, centred on it: 100 - 10 /
    // 2 = 95 on both axes.
    EXPECT_EQ(Harness::worldBox(star), Rect(95, 95, 10, 10));
    // The star's own flag was never cleared. It counts as not shown because its parent is hidden.
    EXPECT_FALSE(Harness::isShown(star));
    panel->setVisible(true);
    EXPECT_TRUE(Harness::isShown(star));
}

}  // namespace
