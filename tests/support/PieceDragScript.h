#pragma once
// Scripted runs of the games whose pieces are dragged from a trough onto a board (block
// puzzle, hexagon) write and read the same things: points in script lines, a node's middle,
// a piece dragged in steps, and a look at where each waiting piece's dragged copy shows.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "tests/support/Dump.h"

namespace testsupport {

// A point as script lines take it: "x y".
inline std::string scriptPoint(engine::Vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// The middle of a dumped node's box, in the floats the screens lay out in.
inline engine::Vec2 nodeCentre(const json& node) {
    const json& box = node["box"];
    return {box[0].get<float>() + box[2].get<float>() / 2,
            box[1].get<float>() + box[3].get<float>() / 2};
}

// A finger down at `from`, then `steps` moves along `by`, a frame after each; it stays down.
inline std::string dragSteps(engine::Vec2 from, engine::Vec2 by, int steps) {
    std::string script = "down " + scriptPoint(from) + "\nframes 1\n";
    for (int k = 1; k <= steps; ++k)
        script += "move " + scriptPoint(from + by * (float(k) / float(steps))) + "\nframes 1\n";
    return script;
}

// What every run ends with: the board dumped to "state<run>.json" in `folder`, then, with
// `pieces`, each piece picked once at its centre, its copy dumped to "copy<run>_<slot>.json"
// and the touch cancelled.
inline std::string lookAround(const std::filesystem::path& folder, int run,
                              const std::vector<engine::Vec2>* pieces) {
    std::string script =
        "dump " + (folder / ("state" + std::to_string(run) + ".json")).string() + "\n";
    if (!pieces) return script;
    for (size_t slot = 0; slot < pieces->size(); ++slot) {
        script += "down " + scriptPoint((*pieces)[slot]) + "\nframes 1\n";
        script += "dump " +
                  (folder / ("copy" + std::to_string(run) + "_" + std::to_string(slot) + ".json"))
                      .string() +
                  "\ncancel\nframes 1\n";
    }
    return script;
}

}  // namespace testsupport
