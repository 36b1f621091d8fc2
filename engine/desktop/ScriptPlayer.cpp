/*
 * Turns script lines into a queue of actions and frame counts, and hands the frames to a caller
 * that has to run them before asking again. A line is parsed and expanded only once the queue is
 * empty, so checks made while expanding, such as finding a node or knowing whether a touch is
 * down, reflect what earlier lines did. Expanding only queues; the actions reach the target later,
 * in order, until frames, quit, an error or the end of the script stops the loop.
 */
#include "engine/desktop/ScriptPlayer.h"

#include "engine/core/Node.h"
#include "engine/desktop/TreeDump.h"

namespace engine {

ScriptPlayer::ScriptPlayer(std::vector<std::string> lines, ScriptTarget& target)
    : lines_(std::move(lines)), target_(target) {}

// The target dispatches a touch at the next frame's input step, so each phase is followed by a
// frame of its own. fingerDown_ can stay false, because the whole tap leaves the queue before
// another line is read.
void ScriptPlayer::queueTap(Vec2 point) {
    pending_.push_back({[this, point] {
                            target_.touch(TouchPhase::Began, point);
                            return std::string();
                        },
                        0});
    pending_.push_back({{}, 1});
    pending_.push_back({[this, point] {
                            target_.touch(TouchPhase::Ended, point);
                            return std::string();
                        },
                        0});
    pending_.push_back({{}, 1});
}

bool ScriptPlayer::expand(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    auto act = [this](std::function<std::string()> f) { pending_.push_back({std::move(f), 0}); };
    switch (c.kind) {
        case Kind::Frames:
        case Kind::Wait:
            // A zero count queues nothing, so the next line follows in the same call.
            if (c.frames > 0) pending_.push_back({{}, c.frames});
            return true;
        case Kind::Tap:
            if (fingerDown_) {
                error = "a touch is already down";
                return false;
            }
            queueTap(c.point);
            return true;
        case Kind::TapNode: {
            if (fingerDown_) {
                error = "a touch is already down";
                return false;
            }
            Node* node = findShownNode(target_.root(), c.selector);
            if (!node) {
                error = "no shown node matches the selector";
                return false;
            }
            // Only the centre is kept, not the node, so the release lands on the same point even
            // if the node moves in the frame between.
            queueTap(node->worldBox().center());
            return true;
        }
        case Kind::Down:
            if (fingerDown_) {
                error = "a touch is already down";
                return false;
            }
            // Set while queuing, ahead of the touch itself, which is early enough to refuse a
            // second down on a later line.
            fingerDown_ = true;
            act([this, p = c.point] {
                target_.touch(TouchPhase::Began, p);
                return std::string();
            });
            return true;
        case Kind::Move:
        case Kind::Up:
            if (!fingerDown_) {
                error = "no touch is down";
                return false;
            }
            fingerDown_ = c.kind == Kind::Move;
            act([this, p = c.point,
                 phase = c.kind == Kind::Move ? TouchPhase::Moved : TouchPhase::Ended] {
                target_.touch(phase, p);
                return std::string();
            });
            return true;
        case Kind::Cancel:
            if (!fingerDown_) {
                error = "no touch is down";
                return false;
            }
            fingerDown_ = false;
            act([this] {
                target_.touch(TouchPhase::Cancelled, {});
                return std::string();
            });
            return true;
        case Kind::Background:
            fingerDown_ = false;  // going to the background cancels it
            act([this] {
                target_.background();
                return std::string();
            });
            return true;
        case Kind::Foreground:
            act([this] {
                target_.foreground();
                return std::string();
            });
            return true;
        case Kind::Reward:
            act([this] {
                target_.reward();
                return std::string();
            });
            return true;
        case Kind::Back:
            act([this] {
                target_.backKey();
                return std::string();
            });
            pending_.push_back({{}, 1});  // the tap it makes is dispatched in that frame
            return true;
        case Kind::Dump:
            act([this, path = c.path] { return target_.dump(path); });
            return true;
        case Kind::Screenshot:
            act([this, path = c.path] { return target_.screenshot(path); });
            return true;
        case Kind::Quit:
            act([this] {
                // next() tests this right after the action, so it returns before reading another
                // line.
                quit_ = true;
                return std::string();
            });
            return true;
    }
    return true;
}

ScriptPlayer::Step ScriptPlayer::next() {
    using K = Step::Kind;
    for (;;) {
        while (!pending_.empty()) {
            Pending p = std::move(pending_.front());
            pending_.pop_front();
            // The rest of the queue stays for the next call: a tap returns its first frame here,
            // and its release happens only when the caller comes back.
            if (!p.action) return {K::Frames, p.frames, line_, {}};
            std::string error = p.action();
            if (!error.empty()) return {K::Error, 0, line_, error};
            if (quit_) return {K::Quit, 0, line_, {}};
        }
        if (nextLine_ >= lines_.size()) return {K::Finished, 0, line_, {}};
        // Advanced before parsing, so numbers count from 1 and an error names the line it came
        // from. Blank and comment lines are counted too.
        line_ = int(++nextLine_);
        ScriptLine parsed = parseScriptLine(lines_[nextLine_ - 1]);
        if (!parsed.error.empty()) return {K::Error, 0, line_, parsed.error};
        if (!parsed.command) continue;
        std::string error;
        if (!expand(*parsed.command, error)) return {K::Error, 0, line_, error};
    }
}

}  // namespace engine
