#pragma once
// Plays a script against a run: each line is read when it is reached (so a `tapnode` looks
// at the tree as the frames before it left it), the commands that touch the app are done
// at once, and the frames they ask for are handed back to the caller, which runs them with
// exactly 1/60 s each. A bad line stops the script with its number.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/desktop/Script.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

// What a script acts on.
class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    // One step of finger 0, dispatched at the next frame's input step.
    virtual void touch(TouchPhase phase, Vec2 point) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void reward() = 0;
    // The Escape key.
    virtual void backKey() {}
    // Empty when done, else what went wrong.
    virtual std::string dump(const std::string& path) = 0;
    virtual std::string screenshot(const std::string& path) = 0;
    // The tree `tapnode` searches (the running screen).
    virtual Node* root() = 0;
};

class ScriptPlayer {
  public:
    struct Step {
        enum class Kind { Frames, Finished, Quit, Error };
        Kind kind = Kind::Finished;
        int frames = 0;
        int line = 0;  // of an error, counted from 1
        std::string message;
    };

    ScriptPlayer(std::vector<std::string> lines, ScriptTarget& target);

    // Does what the script says up to the next frames it asks for, its end, `quit` or a
    // bad line.
    Step next();
    // The line being played, counted from 1.
    int currentLine() const { return line_; }

  private:
    struct Pending {
        std::function<std::string()> action;  // empty: `frames` frames
        int frames = 0;
    };
    // Queues what a command does; false with `error` set for a bad argument.
    bool expand(const ScriptCommand& command, std::string& error);
    void queueTap(Vec2 point);

    std::vector<std::string> lines_;
    ScriptTarget& target_;
    size_t nextLine_ = 0;
    int line_ = 0;
    std::deque<Pending> pending_;
    bool fingerDown_ = false;
    bool quit_ = false;
};

}  // namespace engine
