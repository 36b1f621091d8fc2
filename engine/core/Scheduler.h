#pragma once
// Timers and per-frame updates of nodes. A timer is known by its (target, key); scheduling
// the same pair again replaces it in place. Timers fire in the order they were first
// scheduled, after the per-frame updates; a timer whose interval is shorter than the frame
// fires as many times as whole intervals fit and keeps the remainder. Timers advance only
// while their node is in a running tree, and one scheduled during frame t first advances in
// frame t + 1.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

class Node;

// Names a timer of a node: a plain name, or a member-function pointer of the handler.
class TimerKey {
  public:
    TimerKey(const char* name) : key_(name ? name : "") {}
    TimerKey(std::string_view name) : key_(name) {}
    TimerKey(std::string name) : key_(std::move(name)) {}
    template <typename C, typename R, typename... A>
    TimerKey(R (C::*method)(A...)) : key_(1, '\0') {
        // The pointer's bytes, behind a zero byte no plain name starts with.
        char bytes[sizeof(method)];
        std::memcpy(bytes, &method, sizeof(method));
        key_.append(bytes, sizeof(method));
    }
    bool operator==(const TimerKey&) const = default;
    const std::string& bytes() const { return key_; }

  private:
    std::string key_;
};

class Scheduler : public Service<Scheduler> {
  public:
    static constexpr int kForever = -1;
    // Called with the timer's interval (the frame's delta for an interval of 0).
    using Handler = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Fires every `interval` seconds (0 = once a frame), `repeat` + 1 times in all (kForever
    // = without end). Without a delay the first firing comes one interval after scheduling;
    // with one, at the delay and then every interval. Scheduling a pair that exists replaces
    // its interval, repeat, delay and handler and keeps its place: with a delay it counts
    // afresh, without one it keeps the time gathered since its last firing.
    void every(Node* target, TimerKey key, Handler handler, double interval, int repeat = kForever,
               double delay = 0);
    template <typename T>
    void every(T* target, void (T::*method)(float), double interval, int repeat = kForever,
               double delay = 0) {
        every(target, TimerKey(method), bind(target, method), interval, repeat, delay);
    }
    // Fires once, `delay` seconds after scheduling (0 s = in the next frame, never at once).
    void after(Node* target, TimerKey key, Handler handler, double delay);
    template <typename T>
    void after(T* target, void (T::*method)(float), double delay) {
        after(target, TimerKey(method), bind(target, method), delay);
    }
    // Safe from inside the timer's own handler: it fires no more.
    void cancel(Node* target, const TimerKey& key);
    template <typename T>
    void cancel(T* target, void (T::*method)(float)) {
        cancel(target, TimerKey(method));
    }
    void cancelAll(Node* target);
    // Removes the timers of every node marked by a clean-up sweep.
    void cancelSwept();
    bool isScheduled(const Node* target, const TimerKey& key) const;
    size_t timerCount() const;
    // Whether any timer or per-frame update would run in the next frame (its node is in the
    // running tree).
    bool anyRunning() const;

    // Per-frame updates: `Node::onFrame(dt)` once a frame, in the order switched on.
    void setFrameUpdates(Node* node, bool on);

    // The frame's passes (the Engine calls them in its frame order).
    void runFrameUpdates(double dt);
    void runTimers(double dt);
    // The node is being destroyed: its timers and update go without a call.
    void forget(Node* node);
    void clear();

  private:
    struct Timer {
        Node* target;  // null once removed
        TimerKey key;
        std::shared_ptr<Handler> handler;  // shared: a handler may replace itself while it runs
        double interval;
        int repeat;
        int fired;
        double firstAt;  // the wait before the first firing (the delay, or one interval)
        bool waitingFirst;
        double gathered;
        uint64_t startFrame;
        uint64_t generation;
    };
    struct FrameUpdate {
        Node* node;  // null once switched off
        uint64_t startFrame;
    };

    template <typename T>
    static Handler bind(T* target, void (T::*method)(float)) {
        return [target, method](float dt) { (target->*method)(dt); };
    }
    void schedule(Node* target, TimerKey key, Handler handler, double interval, int repeat,
                  double delay, bool oneShot);
    Timer* find(const Node* target, const TimerKey& key) const;
    void remove(Timer& timer);
    void fire(Timer& timer, double dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<FrameUpdate> updates_;
    size_t deadTimers_ = 0;
    size_t deadUpdates_ = 0;
    int running_ = 0;
    uint64_t nextGeneration_ = 1;
};

}  // namespace engine
