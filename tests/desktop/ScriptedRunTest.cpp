// Scripted headless runs of the built programs, as a user or CI runs them: screenshots of
// the node-kind screen looked at where each kind must draw, the dump against its contract,
// bad script lines, quitting with its saves, the device language and the resource root.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/NodeKindLayout.h"
#include "engine/render/PngFile.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace {

using engine::Color;
using engine::Vec2;
using testsupport::json;
using Folder = testsupport::TempFolder;
namespace nk = nodekinds;

// The node-kind screen at one pixel per design unit: 1000 x 2100 is not a short screen.
constexpr int kWidth = 1000, kHeight = 2100;
const std::string kFrame = "--frame 1000x2100";

struct Px {
    int r, g, b, a;
};
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

class Picture {
  public:
    explicit Picture(const std::filesystem::path& path) : image_(engine::readPng(path.string())) {}
    bool loaded() const {
        return image_ && image_->width() == kWidth && image_->height() == kHeight;
    }
    // The pixel at a design point (origin bottom-left).
    Px at(Vec2 design) const {
        const int x = int(std::floor(design.x)), y = kHeight - 1 - int(std::floor(design.y));
        const uint8_t* p = image_->pixels().data() + (size_t(y) * kWidth + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    bool is(Vec2 design, Color c, int tolerance = 3) const {
        const Px p = at(design);
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
               std::abs(p.b - c.b) <= tolerance;
    }
    // Pixels within a square around `centre` that differ clearly from the background.
    int painted(Vec2 centre, float half) const {
        int n = 0;
        for (float y = centre.y - half; y < centre.y + half; ++y)
            for (float x = centre.x - half; x < centre.x + half; ++x)
                if (!is({x, y}, nk::kBackground, 12)) ++n;
        return n;
    }

  private:
    engine::Strong<engine::Image> image_;
};

// A headless run in `f` on "script.txt", its data in "data"; the program finds its resources
// itself.
testsupport::RunResult headless(const std::string& exe, const Folder& f, const std::string& script,
                                const std::string& extra = "", const std::string& env = "") {
    const testsupport::ScriptRunner program =
        testsupport::ScriptRunner(kFrame, exe).withEnvironment(env).withResources("");
    return program.run(f / "data", f / "script.txt", script, extra);
}

TEST(ScriptedRun, ScreenshotShowsEveryNodeKindWhereItMustDraw) {
    Folder f("shot");
    auto r = headless(NODEKINDS_EXE, f, "frames 30\nscreenshot still.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p(f / "still.png");
    ASSERT_TRUE(p.loaded());
    using namespace nk;
    struct Probe {
        const char* what;
        Vec2 at;
        Color colour;
    };
    const Probe probes[] = {
        {"background", {30, 30}, kBackground},
        {"colour layer", kColorLayer, kRed},
        {"opaque white under the half-transparent blue", kOpacity - Vec2{60, 0}, Color::white()},
        {"half-transparent blue over white", kOpacity + Vec2{60, 0}, {127, 127, 255}},
        // The arrow (green shaft, yellow head) turned 90° clockwise points down.
        {"turned arrow: head below", kRotation - Vec2{0, 50}, kYellow},
        {"turned arrow: shaft above", kRotation + Vec2{0, 50}, kGreen},
        {"turned arrow: nothing to the right", kRotation + Vec2{50, 0}, kBackground},
        // Scaled (0.75, 2) to 120 x 80 and flipped: the head on the left.
        {"flipped arrow: head left", kScaleFlip - Vec2{40, 0}, kYellow},
        {"flipped arrow: shaft right", kScaleFlip + Vec2{40, 0}, kGreen},
        {"flipped arrow: 80 tall", kScaleFlip + Vec2{40, 35}, kGreen},
        {"flipped arrow: not 100 tall", kScaleFlip + Vec2{40, 50}, kBackground},
        {"tinted white", kTint, kOrange},
        {"the blue frame of a red-and-blue sheet", kSheetFrame, kBlue},
        {"nine-slice middle", kNineSlice, {230, 230, 230}},
        {"nine-slice corner keeps its 16 units", kNineSlice + Vec2{-112, 52}, {20, 20, 20}},
        {"nine-slice edge is not stretched", kNineSlice + Vec2{-112, 0}, {20, 20, 20}},
        // Character-map cells of "42": digit d has colour (25d, 255 − 25d, 128); scale 2.
        {"char map: 4", kBitmapLabels + Vec2{-40, -60}, {100, 155, 128}},
        {"char map: 2", kBitmapLabels + Vec2{40, -60}, {50, 205, 128}},
        // A capsule (-100,-60)-(100,60) of radius 14: its middle, a round end, outside.
        {"segment middle", kDrawNode, kCyan},
        {"segment round end", kDrawNode + Vec2{110, 66}, kCyan},
        {"segment beyond its end", kDrawNode + Vec2{125, 75}, kBackground},
        {"dot", kDrawNode + Vec2{-100, 90}, {255, 219, 0}},
        {"ring", kDrawNode + Vec2{100 + 32, -90}, Color::white()},
        {"ring's hole", kDrawNode + Vec2{100, -90}, kBackground},
        {"polygon", kDrawNode + Vec2{-95, -115}, {230, 0, 230}},
        // A bar at 50 % from the left; a radial quarter clockwise from twelve.
        {"bar: shown half", kProgress + Vec2{-50, 80}, kOrange},
        {"bar: hidden half", kProgress + Vec2{50, 80}, kBackground},
        {"radial: top-right quarter", kProgress + Vec2{25, -25}, kCyan},
        {"radial: top-left hidden", kProgress + Vec2{-25, -25}, kBackground},
        {"radial: bottom-right hidden", kProgress + Vec2{25, -75}, kBackground},
        // The render texture is upright: blue stripe on top, red left, green right.
        {"render texture: top stripe", kRenderTexture + Vec2{0, 40}, kBlue},
        {"render texture: red left", kRenderTexture + Vec2{-50, -20}, kRed},
        {"render texture: green right", kRenderTexture + Vec2{50, -20}, kGreen},
        {"render texture: transparent over the background", kRenderTexture + Vec2{50, -45},
         kBackground},
        // A 400 x 400 layer in a 200 x 200 scroll view: clipped at the view's edges.
        {"scroll view inside", kScrollView, kMagenta},
        {"scroll view: clipped left", kScrollView - Vec2{110, 0}, kBackground},
        {"scroll view: clipped above", kScrollView + Vec2{0, 110}, kBackground},
        // A slider at a quarter of a 400-wide track: filled to the thumb, track beyond.
        {"slider fill", kSlider + Vec2{-150, 0}, kOrange},
        {"slider thumb", kSlider + Vec2{-100, 0}, Color::white()},
        {"slider track", kSlider + Vec2{100, 0}, kTrack},
        {"edit box background", kEditBox + Vec2{150, 0}, {230, 230, 230}},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(p.is(probe.at, probe.colour)) << probe.what << ": " << p.at(probe.at);
    // Text and particles: their glyphs and sparks are there.
    EXPECT_GT(p.painted(kTrueType, 100), 2000) << "TrueType label";
    EXPECT_GT(p.painted(kBitmapLabels + Vec2{0, 70}, 60), 800) << "bitmap-font label";
    EXPECT_GT(p.painted(kParticles - Vec2{0, 50}, 100), 100) << "particles";
    EXPECT_GT(p.painted(kButtons, 60), 2000) << "buttons";
    // The edit box's dark digits, left-aligned.
    int digits = 0;
    for (float y = kEditBox.y - 30; y < kEditBox.y + 30; ++y)
        for (float x = kEditBox.x - 254; x < kEditBox.x - 60; ++x)
            if (p.is({x, y}, {20, 20, 20}, 30)) ++digits;
    EXPECT_GT(digits, 1000) << "edit box text";
}

TEST(ScriptedRun, FadeAndSlideShowMidwayAsTheyMust) {
    Folder f("transitions");
    auto r = headless(NODEKINDS_EXE, f,
                      "frames 2\n"
                      "tapnode name=fade\n"  // a fade of 0.5 s (30 frames)
                      "frames 7\n"           // in its first half: the old screen darkens
                      "screenshot fade-dark.png\n"
                      "frames 15\n"  // in its second: the new screen brightens
                      "screenshot fade-new.png\n"
                      "frames 10\n"
                      "tapnode name=back\n"
                      "frames 40\n"
                      "tapnode name=slide\n"  // 0.25 s (15 frames) from the bottom
                      "frames 7\n"
                      "screenshot slide.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Picture dark(f / "fade-dark.png"), bright(f / "fade-new.png"), slide(f / "slide.png");
    ASSERT_TRUE(dark.loaded() && bright.loaded() && slide.loaded());

    // The old screen darkens evenly: every colour keeps the same share of itself.
    const Px red = dark.at(nk::kColorLayer), back = dark.at({30, 30});
    const double kept = red.r / 220.0;
    EXPECT_GT(kept, 0.2);
    EXPECT_LT(kept, 0.8);
    EXPECT_NEAR(red.g / 40.0, kept, 0.1) << red;
    EXPECT_NEAR(back.b / 52.0, kept, 0.08) << back;
    // Later the new screen brightens from black.
    const Px teal = bright.at({500, 1500});
    EXPECT_EQ(teal.r, 0) << teal;
    EXPECT_GT(teal.g, 128 * 0.2) << teal;
    EXPECT_LT(teal.g, 128 * 0.8) << teal;
    EXPECT_NEAR(teal.b, teal.g, 2) << teal;

    // The slide: the new screen comes up from the bottom over the old one, which stays.
    int edge = -1;  // the first row from the top that shows the new screen
    for (int y = kHeight - 1; y >= 0 && edge < 0; --y)
        if (slide.is({500, float(y) + 0.5f}, nk::kSecondScreen)) edge = y;
    EXPECT_GT(edge, kHeight * 0.2);
    EXPECT_LT(edge, kHeight * 0.8);
    for (float y : {0.0f, float(edge) / 2, float(edge) - 1})
        EXPECT_TRUE(slide.is({500, y + 0.5f}, nk::kSecondScreen)) << y;
    EXPECT_TRUE(slide.is({500, float(edge) + 10}, nk::kBackground));
    EXPECT_TRUE(slide.is(nk::kColorLayer, nk::kRed));  // the old screen, unmoved
}

TEST(ScriptedRun, DumpFollowsTheContract) {
    Folder f("dump");
    auto r = headless(NODEKINDS_EXE, f,
                      "frames 3\n"
                      "tapnode name=count\n"
                      "tapnode type=ImageButton name=count\n"
                      "reward\n"
                      "frames 1\n"
                      "dump dump.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json d = testsupport::readDump(f / "dump.json");
    EXPECT_EQ(d["screen"], "NodeKindScreen");
    EXPECT_EQ(d["frame"], 3 + 2 + 2 + 1);
    EXPECT_EQ(d["visible"], json::array({1000, 2100}));

    const json& nodes = d["nodes"];
    ASSERT_GT(nodes.size(), 20u);
    std::map<std::string, json> byName;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const json& n = nodes[i];
        for (const char* key : {"id", "parent", "type", "name", "tag", "z", "frame", "text", "x",
                                "y", "box", "visible", "opacity", "enabled"})
            ASSERT_TRUE(n.contains(key)) << "node " << i << " lacks " << key;
        EXPECT_EQ(n["id"], i);
        EXPECT_EQ(n["box"].size(), 4u);
        if (!n["name"].get<std::string>().empty()) byName[n["name"]] = n;
        // A parent is a node of the dump.
        if (!n["parent"].is_null()) {
            EXPECT_LT(n["parent"].get<size_t>(), nodes.size());
        }
    }
    // Drawing order: the background (z −1) comes before the screen that holds it.
    const json& background = byName.at("background");
    EXPECT_EQ(background["id"], 0);
    EXPECT_EQ(nodes.at(background["parent"].get<size_t>())["type"], "NodeKindScreen");
    EXPECT_TRUE(nodes.at(1)["parent"].is_null());

    const json& colour = byName.at("colour");
    EXPECT_EQ(colour["type"], "ColorLayer");
    EXPECT_TRUE(colour["frame"].is_null());
    EXPECT_TRUE(colour["enabled"].is_null());
    EXPECT_EQ(colour["box"][2], 240);

    const json& rotation = byName.at("rotation");
    EXPECT_EQ(rotation["type"], "Sprite");
    EXPECT_EQ(rotation["frame"], "demo_arrow.png");
    EXPECT_EQ(rotation["x"], nk::kRotation.x);
    EXPECT_EQ(rotation["y"], nk::kRotation.y);
    // Turned 90°: its world box is 40 wide and 160 tall.
    EXPECT_NEAR(rotation["box"][2].get<double>(), 40, 0.01);
    EXPECT_NEAR(rotation["box"][3].get<double>(), 160, 0.01);

    EXPECT_EQ(byName.at("opacity")["opacity"], 128);
    EXPECT_EQ(byName.at("count")["enabled"], true);
    EXPECT_EQ(byName.at("count")["type"], "ImageButton");
    EXPECT_EQ(byName.at("menu")["enabled"], true);
    EXPECT_EQ(byName.at("truetype")["text"], "Aa");
    // Two taps and a rewarded ad (+10).
    EXPECT_EQ(byName.at("counter")["text"], "12");

    const json& host = d["host"];
    ASSERT_EQ(host.size(), 2u);
    EXPECT_EQ(host[0],
              json({{"class", "AppActivity"}, {"method", "vibrator"}, {"args", json::array()}}));
    const json& sounds = d["sounds"];
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1], json({{"file", "s_button.mp3"}, {"volume", 1}}));
}

TEST(ScriptedRun, ABadLineStopsTheRunWithItsNumberAndStatusTwo) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"frames 1\n\njump 3\nquit\n", "line 3:"},
        {"# comment\nframes x\n", "line 2:"},
        {"frames 1\ntapnode name=no-such-node\n", "line 2:"},
        {"up 1 1\n", "line 1:"},
    };
    for (const Case& c : cases) {
        Folder f("bad");
        auto r = headless(testsupport::builtProgram(), f, c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.script << " -> " << r.err;
    }
    Folder f("badoption");
    EXPECT_EQ(testsupport::run(testsupport::builtProgram(), "--frame 12", f.path()).status, 2);
    EXPECT_EQ(
        testsupport::run(testsupport::builtProgram(), "--headless --script missing.txt", f.path())
            .status,
        2);
}

int storedTaps(const Folder& f) {
    return testsupport::storedInt(f / "data", nk::kTapsKey, -1);
}

TEST(ScriptedRun, QuittingGoesToTheBackgroundFirstSoTheAppSaves) {
    // The node-kind app writes its tap count only when it goes to the background.
    {
        Folder f("quit");
        ASSERT_EQ(
            headless(NODEKINDS_EXE, f, "tap 800 380\ntap 800 380\nquit\ntap 800 380\n").status, 0);
        EXPECT_EQ(storedTaps(f), 2);
        // The next run starts from the stored count; the end of a script quits too.
        ASSERT_EQ(headless(NODEKINDS_EXE, f, "tapnode name=count\n").status, 0);
        EXPECT_EQ(storedTaps(f), 3);
    }
    {
        // Background saves; foreground and a later quit save again.
        Folder f("background");
        ASSERT_EQ(headless(NODEKINDS_EXE, f,
                           "tapnode name=count\nbackground\nframes 5\nforeground\n"
                           "tapnode name=count\n")
                      .status,
                  0);
        EXPECT_EQ(storedTaps(f), 2);
    }
    {
        // A bad line stops the run without the quit steps.
        Folder f("stopped");
        ASSERT_EQ(headless(NODEKINDS_EXE, f, "tapnode name=count\njump\n").status, 2);
        EXPECT_EQ(storedTaps(f), -1);
    }
}

// The text of the node of that name in a dump.
std::string textOf(const Folder& f, const std::string& dump, const std::string& name) {
    const json d = testsupport::readDump(f / dump);
    const json* node = testsupport::findNode(d, "name", name);
    return node ? (*node)["text"].get<std::string>() : std::string();
}

TEST(ScriptedRun, LanguageComesFromTheOptionElseTheEnvironment) {
    struct Case {
        std::string option, env, shown;
    };
    const Case cases[] = {
        {"", "LANG=zh_CN.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=", "zh"},
        {"", "LANG=ja_JP.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=", "en"},
        {"--language en", "LANG=zh_CN.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=", "en"},
        {"--language zh", "LANG=C LANGUAGE= LC_ALL= LC_MESSAGES=", "zh"},
    };
    for (const Case& c : cases) {
        Folder f("language");
        auto r = headless(NODEKINDS_EXE, f, "dump dump.json\n", c.option, c.env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(textOf(f, "dump.json", "language"), c.shown) << c.option << " " << c.env;
    }
}

TEST(ScriptedRun, TheSeedFixesTheRandomStream) {
    Folder f("seed");
    const char* seeds[] = {"7", "7", "8"};
    for (int i = 0; i < 3; ++i) {
        auto r = headless(NODEKINDS_EXE, f, "dump dump" + std::to_string(i) + ".json\n",
                          std::string("--seed ") + seeds[i]);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string first = textOf(f, "dump0.json", "random");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(textOf(f, "dump1.json", "random"), first);
    EXPECT_NE(textOf(f, "dump2.json", "random"), first);
}

TEST(ScriptedRun, FindsTheBuiltResourcesFromAnyFolder) {
    // Started from a folder of its own, the program still finds build/resources: the
    // bitmap-font label, which needs "line_fonts1.fnt", has a size.
    Folder f("resources");
    auto r = headless(NODEKINDS_EXE, f, "dump dump.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json d = testsupport::readDump(f / "dump.json");
    double width = 0;
    for (const json& n : d["nodes"])
        if (n["name"] == "bitmap-font") width = n["box"][2];
    EXPECT_GT(width, 50);
    EXPECT_EQ(r.err.find("no resource folder"), std::string::npos) << r.err;
}

}  // namespace
