#pragma once
// The script language of scripted runs: one command a line, `#` starts a comment (outside
// double quotes, which group a value with blanks: text="Play now").
//   frames N            advance N frames of exactly 1/60 s
//   wait S              advance the frames that make S seconds, rounded up
//   tap X Y             touch down at (X, Y) in design units, a frame, up there, a frame
//   down X Y | move X Y | up X Y | cancel     one step of a touch, no frame between
//   tapnode SELECTOR    tap the centre of the first shown node that matches every term:
//                       type=CLASS name=NAME tag=N frame=PICTURE text=TEXT
//   background | foreground | reward | quit
//   back                the Escape key: a tap on the screen's own way back, if it has one
//   dump FILE | screenshot FILE

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;

// The terms of a node selector; a node matches when it matches every term given.
struct NodeSelector {
    std::optional<std::string> type;  // class name without namespace
    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<std::string> frame;  // the frame name or image file shown
    std::optional<std::string> text;   // a label's text

    bool matches(const Node& node) const;
    bool operator==(const NodeSelector&) const = default;
};

struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Cancel,
        TapNode,
        Background,
        Foreground,
        Reward,
        Back,
        Dump,
        Screenshot,
        Quit,
    };
    Kind kind = Kind::Frames;
    int frames = 0;  // Frames, and Wait converted to frames
    Vec2 point;      // Tap, Down, Move, Up
    NodeSelector selector;
    std::string path;  // Dump, Screenshot
};

// A parsed line: a command, nothing (blank or comment), or what is wrong with it.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;  // non-empty for a bad line
};
ScriptLine parseScriptLine(std::string_view line);

// Frames of 1/60 s that cover `seconds` (a moment within 1e-6 s counts as reached).
int framesFor(double seconds);

// The text split into lines (LF or CRLF).
std::vector<std::string> splitLines(std::string_view text);

// The class name of a node's dynamic type, without namespaces ("Sprite", "HexGame").
std::string nodeClassName(const Node& node);

}  // namespace engine
