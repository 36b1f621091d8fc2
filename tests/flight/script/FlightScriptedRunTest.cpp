// The bird game played by the real program, headless under a script with a fixed seed: open it
// from the game list, start it, read the bird and the pipes from dumps, plan the taps that fly
// the bird through three pipe pairs, then let it fall. The end panel shows the score counted
// up and the best score, and the best is in the settings store; a later run with the same data
// shows that stored best on its own panel.
//
// Three runs: the first only dumps the world the seed gives at the start; the second replays
// the same start, then the planned taps; the third, on the second's data, crashes at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "games/flight/rules/FlightMotion.h"
#include "games/flight/rules/FlightPipes.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace flight {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

constexpr const char* kSeed = "23";
constexpr float kFrame = 1.0f / 60;
constexpr int kPipesToPass = 3;
// Room the plan keeps between the bird's circle and a pipe, for the scrolling timer's steps.
constexpr double kMargin = 14;
// Where the script taps: clear of the back button in the top left corner.
constexpr const char* kTapAt = "700 1000";

// Every run: English, one seed.
const testsupport::ScriptRunner kProgram(std::string("--language en --seed ") + kSeed);

// --- Reading dumps ----------------------------------------------------------------------------

double top(const json& node) {
    return node["box"][1].get<double>() + node["box"][3].get<double>();
}
double bottom(const json& node) {
    return node["box"][1].get<double>();
}

// The digits a number node shows (itself a digit, or a node of digits), left to right.
std::string digitsOf(const json& dump, const json& number) {
    std::vector<std::pair<double, char>> digits;
    auto take = [&](const json& node) {
        if (!node["frame"].is_string()) return;
        const std::string frame = node["frame"];
        if (frame.starts_with("number_score_0")) digits.emplace_back(node["box"][0], frame.back());
        if (frame.starts_with("font_0"))
            digits.emplace_back(node["box"][0], char(std::stoi(frame.substr(6))));
    };
    take(number);
    for (const json* child : testsupport::childrenOf(dump, number["id"].get<int>())) take(*child);
    std::sort(digits.begin(), digits.end());
    std::string text;
    for (auto [x, digit] : digits) text += digit;
    return text;
}

struct Pipe {
    double x = 0;            // the pair's centre
    double halfWidth = 0;    // of its boxes
    double lowerTop = 0;     // top of the lower pipe
    double upperBottom = 0;  // bottom of the upper pipe
};

struct World {
    double birdX = 0;
    double birdY = 0;
    double groundTop = 0;
    std::vector<Pipe> pipes;  // in creation order
};

std::optional<World> readWorld(const json& dump) {
    if (!dump.is_object() || !dump.contains("nodes")) return std::nullopt;
    World world;
    const json* bird = testsupport::findNode(dump, "type", "BirdSprite");
    const json* land = testsupport::findNode(dump, "frame", "land");
    const json* layer = testsupport::findNode(dump, "type", "FlightGameLayer");
    if (!bird || !land || !layer) return std::nullopt;
    world.birdX = (*bird)["x"];
    world.birdY = (*bird)["y"];
    world.groundTop = top(*land);
    for (const json* pair : testsupport::childrenOf(dump, (*layer)["id"].get<int>())) {
        if ((*pair)["tag"] != kTagPipeUnscored && (*pair)["tag"] != kTagPipeScored) continue;
        Pipe pipe;
        pipe.x = (*pair)["x"];
        for (const json* part : testsupport::childrenOf(dump, (*pair)["id"].get<int>())) {
            pipe.halfWidth = (*part)["box"][2].get<double>() / 2;
            if ((*part)["frame"] == "pipe_up") pipe.lowerTop = top(*part);
            if ((*part)["frame"] == "pipe_down") pipe.upperBottom = bottom(*part);
        }
        world.pipes.push_back(pipe);
    }
    if (world.pipes.size() != kPipeStarts.size()) return std::nullopt;
    return world;
}

// --- Planning the flight ----------------------------------------------------------------------

bool circleMeetsBox(double cx, double cy, double r, double left, double right, double low,
                    double high) {
    const double nx = std::clamp(cx, left, right), ny = std::clamp(cy, low, high);
    return (cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) < r * r;
}

struct Plan {
    std::vector<int> taps;  // frames after the start dump whose input phase holds a tap
    int passedAt = -1;      // the frame the last pipe to pass fell behind the bird
    int crashAt = -1;       // the frame the falling bird meets the ground or a pipe
    std::string failure;
};

// Flies the bird the way the game moves it: keeps it a little below the middle of the next
// gap while pipes remain to pass, then stops tapping and lets it fall.
Plan planFlight(World world, BirdMotion bird) {
    Plan plan;
    const double radius = kBirdHitRadius;
    int passed = 0;
    std::vector<bool> scored(world.pipes.size(), false);
    const double perFrame = kScrollStep / kScrollInterval * kFrame;
    for (int frame = 1; frame <= 60 * 20; ++frame) {
        if (passed < kPipesToPass) {
            const Pipe* next = nullptr;
            for (const Pipe& p : world.pipes)
                if (p.x + p.halfWidth + radius > world.birdX && (!next || p.x < next->x)) next = &p;
            const double target =
                next ? (next->lowerTop + next->upperBottom) / 2 - 45 : world.birdY;
            if (bird.y < target) {
                bird.flap();
                plan.taps.push_back(frame);
            }
        }
        bird.step(kFrame);
        const bool falling = passed >= kPipesToPass;
        const double r = falling ? radius : radius + kMargin;
        bool hit = bird.y - r < world.groundTop;
        for (const Pipe& p : world.pipes) {
            const double left = p.x - p.halfWidth, right = p.x + p.halfWidth;
            hit = hit || circleMeetsBox(world.birdX, bird.y, r, left, right, -1e6, p.lowerTop) ||
                  circleMeetsBox(world.birdX, bird.y, r, left, right, p.upperBottom, 1e6);
        }
        if (hit) {
            if (falling) {
                plan.crashAt = frame;
            } else {
                plan.failure = "the planned flight meets a pipe or the ground at frame " +
                               std::to_string(frame) + " after " + std::to_string(passed) +
                               " pipes";
            }
            return plan;
        }
        for (size_t i = 0; i < world.pipes.size(); ++i) {
            world.pipes[i].x -= perFrame;
            if (!scored[i] && passesBird(float(world.pipes[i].x), float(world.birdX))) {
                scored[i] = true;
                if (++passed == kPipesToPass) plan.passedAt = frame;
            }
        }
    }
    plan.failure = "the planned flight never ends";
    return plan;
}

// --- The runs ---------------------------------------------------------------------------------

// Every run begins alike: the game list, its fourth button, a moment of hovering, the first tap
// (gravity takes the bird) and two dumps a frame apart, which give the bird's speed.
std::string opening(const testsupport::TempFolder& temp, const std::string& run) {
    return "frames 2\n"
           "tapnode type=ImageButton tag=4\n"
           "frames 30\n"
           "screenshot " +
           (temp / (run + "_title.png")).string() + "\ndown " + kTapAt + "\nup " + kTapAt +
           "\nframes 1\n"
           "dump " +
           (temp / (run + "_start1.json")).string() + "\nframes 1\ndump " +
           (temp / (run + "_start2.json")).string() + "\n";
}

std::string framesLine(int frames) {
    return frames > 0 ? "frames " + std::to_string(frames) + "\n" : "";
}

void keepShots(const testsupport::TempFolder& temp, std::initializer_list<const char*> shots) {
    // PLAYSHELF_SHOTS names a folder to keep the screenshots in, for a look at them.
    const char* keep = std::getenv("PLAYSHELF_SHOTS");
    for (const char* shot : shots) {
        EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
        if (keep)
            fs::copy_file(temp / shot, fs::path(keep) / (std::string("flight_") + shot),
                          fs::copy_options::overwrite_existing);
    }
}

// The end panel of a dump: its counted-up score, its best score and whether it has the mark.
struct Panel {
    std::string score;
    std::string best;
    bool newMark = false;
    std::string medal;
};

std::optional<Panel> readPanel(const json& dump) {
    const json* panel = testsupport::findNode(dump, "frame", "score_panel");
    if (!panel) return std::nullopt;
    Panel out;
    for (const json* child : testsupport::childrenOf(dump, (*panel)["id"].get<int>())) {
        const std::string digits = digitsOf(dump, *child);
        if ((*child)["tag"] == 10001) {
            out.score = digits;
        } else if (!digits.empty()) {
            out.best = digits;
            for (const json* mark : testsupport::childrenOf(dump, (*child)["id"].get<int>()))
                out.newMark = out.newMark || (*mark)["frame"] == "new";
        } else if ((*child)["frame"].is_string()) {
            out.medal = (*child)["frame"];
        }
    }
    return out;
}

TEST(FlightScriptedRun, FliesThroughThreePipesThenCrashesAndKeepsTheBest) {
    testsupport::TempFolder temp("flight");

    // First run: the start the seed gives.
    const fs::path probeScript = temp / "probe.txt";
    fs::create_directories(temp / "probe");
    const auto probe = kProgram.run(temp / "probe", probeScript, opening(temp, "probe") + "quit\n");
    ASSERT_EQ(probe.status, 0) << probe.err;
    const auto start1 = readWorld(testsupport::readDump(temp / "probe_start1.json"));
    const auto start2 = readWorld(testsupport::readDump(temp / "probe_start2.json"));
    ASSERT_TRUE(start1 && start2) << "no bird or pipes in the start dumps";
    BirdMotion bird{float(start2->birdY), float((start2->birdY - start1->birdY) * 60), true};
    EXPECT_NEAR(bird.vy, -30, 0.1);  // two frames of gravity, no push
    const Plan plan = planFlight(*start2, bird);
    ASSERT_TRUE(plan.failure.empty()) << plan.failure;
    ASSERT_GT(plan.crashAt, plan.passedAt);

    // Second run: the same start, then the planned taps; a dump and a screenshot in flight
    // once the last pipe is behind the bird; the end panel after the crash.
    std::string script = opening(temp, "flight");
    int at = 0;
    for (int tap : plan.taps) {
        script += framesLine(tap - 1 - at) + "down " + kTapAt + "\nup " + kTapAt + "\nframes 1\n";
        at = tap;
    }
    script += framesLine(plan.passedAt + 2 - at);
    script += "dump " + (temp / "flying.json").string() + "\n";
    script += "screenshot " + (temp / "flight_flying.png").string() + "\n";
    script += "wait 5\n";
    script += "dump " + (temp / "ended.json").string() + "\n";
    script += "screenshot " + (temp / "flight_end.png").string() + "\nquit\n";
    const fs::path flightScript = temp / "flight.txt";
    fs::create_directories(temp / "data");
    const auto flown = kProgram.run(temp / "data", flightScript, script);
    ASSERT_EQ(flown.status, 0) << flown.err;

    const auto again = readWorld(testsupport::readDump(temp / "flight_start2.json"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->birdY, start2->birdY);
    for (size_t i = 0; i < again->pipes.size(); ++i)
        EXPECT_EQ(again->pipes[i].lowerTop, start2->pipes[i].lowerTop) << "pair " << i;

    const json flying = testsupport::readDump(temp / "flying.json");
    const json* layer = testsupport::findNode(flying, "type", "FlightGameLayer");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(testsupport::findNode(flying, "type", "BirdSprite"), nullptr)
        << "the bird crashed early";
    EXPECT_EQ(testsupport::findNode(flying, "frame", "text_game_over"), nullptr)
        << "the bird crashed early";
    const json* status = testsupport::findNode(flying, "type", "FlightStatusLayer");
    ASSERT_NE(status, nullptr);
    std::string running;
    for (const json* child : testsupport::childrenOf(flying, (*status)["id"].get<int>()))
        if (running.empty()) running = digitsOf(flying, *child);
    EXPECT_EQ(running, std::to_string(kPipesToPass));

    const json ended = testsupport::readDump(temp / "ended.json");
    const auto panel = readPanel(ended);
    ASSERT_TRUE(panel) << "no end panel";
    EXPECT_EQ(panel->score, std::to_string(kPipesToPass));
    EXPECT_EQ(panel->best, std::to_string(kPipesToPass));
    EXPECT_TRUE(panel->newMark);
    EXPECT_EQ(panel->medal, "medals_0");
    EXPECT_EQ(testsupport::storedInt(temp / "data", "flightBestScore", -1), kPipesToPass);

    // Third run on the same data: a crash at once; the panel shows the stored best, not new.
    std::string crash = opening(temp, "crash") + "wait 5\n";
    crash += "dump " + (temp / "crashed.json").string() + "\n";
    crash += "screenshot " + (temp / "crash_end.png").string() + "\nquit\n";
    const fs::path crashScript = temp / "crash.txt";
    const auto crashRun = kProgram.run(temp / "data", crashScript, crash);
    ASSERT_EQ(crashRun.status, 0) << crashRun.err;
    const auto crashed = readPanel(testsupport::readDump(temp / "crashed.json"));
    ASSERT_TRUE(crashed) << "no end panel";
    EXPECT_EQ(crashed->score, "0");
    EXPECT_EQ(crashed->best, std::to_string(kPipesToPass));
    EXPECT_FALSE(crashed->newMark);
    EXPECT_EQ(crashed->medal, "");
    EXPECT_EQ(testsupport::storedInt(temp / "data", "flightBestScore", -1), kPipesToPass);

    keepShots(temp, {"flight_title.png", "flight_flying.png", "flight_end.png", "crash_end.png"});
}

}  // namespace
}  // namespace flight
