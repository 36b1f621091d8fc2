// The build steps on the committed sources: the same sources give the same bytes, and what
// they write reads back with the platform's readers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <map>

#include "engine/resources/BitmapFont.h"
#include "engine/resources/PropertyList.h"
#include "tools/restools/Build.h"
#include "tools/restools/Picture.h"
#include "tools/restools/ResourceCheck.h"
#include "tools/restools/Sheet.h"
#include "tools/restools/Strings.h"
#include "tools/restools/Synth.h"

namespace restools {
namespace {

namespace fs = std::filesystem;
// PLAYSHELF_SOURCE_DIR has to be defined when this is compiled; the tests read the sources in
// place and write elsewhere.
const fs::path kSources = fs::path(PLAYSHELF_SOURCE_DIR) / "resources";

// A folder that lives as long as the object. The process id keeps test programs running at the
// same time apart; within one process the name must be unique, because the constructor empties a
// folder that already exists.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / ("restools_" + std::to_string(getpid()) + "_" + name)) {
        // Clears what an interrupted run with the same process id may have left, since stray files
        // would end up in the snapshot.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Keys are paths relative to the root, so builds in two different folders can be compared name by
// name.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
    return files;
}

void buildAll(const fs::path& root) {
    buildPictures(kSources, root);
    buildSounds(kSources, root);
    buildStrings(kSources, root);
    buildFonts(kSources, root);
}

TEST(Build, TwoBuildsGiveTheSameBytes) {
    TempDir a("a"), b("b");
    buildAll(a.path);
    buildAll(b.path);
    auto first = snapshot(a.path), second = snapshot(b.path);
    // Guards against an empty result: two builds that wrote nothing would otherwise count as
    // equal.
    ASSERT_GT(first.size(), 150u);
    // Equal counts here and the name lookup in the loop together prove that both builds wrote the
    // same set of files.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file name and not two binary
        // files.
        EXPECT_TRUE(bytes == second.at(name)) << name << " differs between two builds";
    }
    // Nothing in the files carries a time: PNGs have no time or text chunks, MP3s no tags.
    for (const auto& [name, bytes] : first) {
        if (name.ends_with(".png")) {
            for (const char* chunk : {"tIME", "tEXt", "iTXt", "zTXt"})
                EXPECT_EQ(bytes.find(chunk), std::string::npos) << name << " has " << chunk;
        }
        if (name.ends_with(".mp3")) {
            // An ID3v2 tag begins with these three letters at the very start of the file.
            EXPECT_NE(bytes.substr(0, 3), "ID3") << name;
            // An MPEG audio frame opens with eleven set bits, so its first byte is 0xff. The cast
            // is needed because a plain char may be signed and would then compare as -1.
            EXPECT_EQ(uint8_t(bytes[0]), 0xffu) << name << " does not start with an audio frame";
            // No Xing/Info header frame (LAME's version text in the padding is fixed, not a tag).
            EXPECT_EQ(bytes.find("Xing"), std::string::npos) << name;
            EXPECT_EQ(bytes.find("Info"), std::string::npos) << name;
        }
    }
}

TEST(Build, BitmapFontsReadBackWithThePlatformReader) {
    TempDir dir("fnt");
    buildFonts(kSources, dir.path);
    for (const char* name : {"line_fonts1.fnt", "line_fonts2.fnt", "four_number.fnt"}) {
        auto font = engine::BitmapFont::parse(readFile(dir.path / "fonts" / name), name);
        ASSERT_TRUE(font) << name;
        EXPECT_GT(font->lineHeight(), 0);
        EXPECT_GT(font->base(), 0);
        int w = 0, h = 0;
        // The font names its page picture relative to its own folder; the picture's real size then
        // bounds the glyph rectangles below.
        ASSERT_TRUE(pngSize(dir.path / "fonts" / font->pageFile(), w, h)) << font->pageFile();
        for (char c = '0'; c <= '9'; ++c) {
            const engine::BitmapGlyph* g = font->glyph(char32_t(c));
            ASSERT_NE(g, nullptr) << name << " '" << c << "'";
            // A glyph may touch the right and bottom edges of the page, since x + width may equal
            // w, but may not pass them.
            EXPECT_TRUE(g->x >= 0 && g->y >= 0 && g->x + g->width <= w && g->y + g->height <= h)
                << name << c;
            // With no advance, the next digit would be drawn on top of this one.
            EXPECT_GT(g->xAdvance, 0);
        }
    }
    // Fonts are copied byte for byte.
    EXPECT_EQ(readFile(dir.path / "fonts" / "heiti_s.ttf"),
              readFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
}

TEST(Build, StringTablesReadBackWithThePlatformReader) {
    TempDir dir("strings");
    buildStrings(kSources, dir.path);
    engine::PlistValue en =
        engine::PropertyList::parse(readFile(dir.path / "en.lproj" / "language.plist"), "en");
    engine::PlistValue zh =
        engine::PropertyList::parse(readFile(dir.path / "zh-Hans.lproj" / "language.plist"), "zh");
    EXPECT_EQ(en.stringFor("main_font"), "lato.ttf");
    EXPECT_EQ(zh.stringFor("main_font"), "heiti_s.ttf");
    // The two tables are written from one source, in which an entry lacking a language is refused,
    // so their key counts must agree.
    EXPECT_EQ(en.dict().size(), zh.dict().size());
    EXPECT_NE(en.stringFor("tile_win_info").find('\n'),
              std::string::npos);  // "\n" became a line break
}

TEST(Strings, TheSourceRefusesIncompleteOrRepeatedKeys) {
    // A line starting with # is skipped, a name in brackets opens an entry, and the language lines
    // below it hold the text. Special characters stay raw at this stage; stringPlist escapes them
    // later.
    EXPECT_EQ(parseStringTable("# c\n[a]\nen A & <b>\nzh 甲\n", "t").at(0).en, "A & <b>");
    EXPECT_THROW(parseStringTable("[a]\nen A\n", "t"), RecipeError);
    // Repeating a key is refused even when both entries say the same.
    EXPECT_THROW(parseStringTable("[a]\nen A\nzh B\n[a]\nen A\nzh B\n", "t"), RecipeError);
    EXPECT_THROW(parseStringTable("[a]\nfr A\n", "t"), RecipeError);
    // Text ahead of the first bracketed key belongs to no entry.
    EXPECT_THROW(parseStringTable("en A\n", "t"), RecipeError);
    // A round trip: what stringPlist escapes, the platform's parser must turn back into the same
    // text.
    auto xml = stringPlist({{"k", "A & <b> \"q\""}});
    EXPECT_EQ(engine::PropertyList::parse(xml, "t").stringFor("k"), "A & <b> \"q\"");
}

TEST(Strings, FindsTheIntegerConversionsOfAFormat) {
    std::vector<std::string> bad;
    // The doubled percent sign is a literal one and is left out, so four percent groups give three
    // conversions. Width and precision stay in the result, in the order of the text.
    EXPECT_EQ(formatConversions("%d%% of %.2d:%02d", &bad),
              (std::vector<std::string>{"%d", "%.2d", "%02d"}));
    EXPECT_TRUE(bad.empty());
    EXPECT_TRUE(formatConversions("100%%").empty());
    // Conversions that do not take an integer are put in the list passed in. It was still empty
    // after the first call, so both entries come from this one.
    formatConversions("%s and %f", &bad);
    EXPECT_EQ(bad.size(), 2u);
}

TEST(Synth, SoundsStartAndEndInSilenceAtTheirLevel) {
    auto lines =
        expandRecipe("sound t gain=0.5\n  square f=200 dur=0.2\n  noise dur=0.1 lp=2000\n", "t");
    std::vector<SoundSource> sounds = parseSounds(lines);
    ASSERT_EQ(sounds.size(), 1u);
    std::vector<float> s = synthesise(sounds[0]);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // The loudest sample matches the recipe's gain of 0.5, whatever the two layers reach by
    // themselves.
    EXPECT_NEAR(peak, 0.5f, 1e-4);
    // A square wave is at full level from its first moment, so a start at exactly zero depends on
    // the sound being faded in.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-6);
    // No jump at the ends: the first and last milliseconds stay quiet.
    for (size_t i = 0; i < 20; ++i) EXPECT_LT(std::fabs(s[i]), 0.3f) << i;
    EXPECT_EQ(synthesise(sounds[0]), s);  // seeded noise: the same every time
    std::string mp3 = encodeMp3(s);
    EXPECT_GT(mp3.size(), 500u);
    // The encoder must repeat itself too, or the comparison of two whole builds would fail on the
    // MP3s.
    EXPECT_EQ(encodeMp3(s), mp3);
    // The recipe parser lets an unknown layer kind through; the error comes when the sound is
    // synthesised.
    std::vector<SoundSource> hum = parseSounds(expandRecipe("sound t\n  hum f=1\n", "t"));
    EXPECT_THROW(synthesise(hum[0]), RecipeError);  // an unknown layer kind
}

TEST(Picture, DrawsShapesInPaletteColoursWithTheirShadow) {
    Palette palette;
    palette.add("red", {1, 0, 0, 1});
    palette.add("ink", {0, 0, 0, 1});
    FontLibrary fonts = FontLibrary::load(kSources / "fonts" / "fonts.txt");
    PictureRenderer r(palette, fonts);
    auto pics = parsePictures(
        expandRecipe(
            "picture p.png 20 20\n  rect 0 0 10 10 fill=@red shadow=@ink shadowx=10 shadowy=10\n"
            "picture t.png 60 40\n  text 30 20 \"8\" font=lato_bold.ttf size=30 fill=@red\n"
            "picture bad.png 4 4\n  rect 0 0 2 2 fill=@blue\n",
            "t"),
        "num1");
    // Adding does not look up colours: bad.png is accepted here and fails only when it is
    // rendered.
    for (auto& p : pics) r.add(p);
    cairo_surface_t* s = r.render("p.png");
    auto argb = [&](cairo_surface_t* surf, int x, int y) {
        // The stride is in bytes and may be more than 4 * width, so rows are stepped by it. A
        // pixel is one native 32-bit word with alpha in the top byte, which makes opaque red
        // 0xffff0000.
        return *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf) +
                                            y * cairo_image_surface_get_stride(surf) + 4 * x);
    };
    // The shape covers 0 to 10 both ways and its shadow, moved by 10, covers 10 to 20. So (5, 5)
    // is in the shape, (15, 15) in the shadow and (15, 2) in neither.
    EXPECT_EQ(argb(s, 5, 5), 0xffff0000u);    // the shape
    EXPECT_EQ(argb(s, 15, 15), 0xff000000u);  // its shadow beneath, offset
    EXPECT_EQ(argb(s, 15, 2), 0u);            // nothing elsewhere
    cairo_surface_t* t = r.render("t.png");
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) inked += argb(t, x, y) != 0;
    // A loose threshold out of 60 * 40 = 2400 pixels: it shows that the digit was drawn without
    // depending on how exactly the font is rasterised.
    EXPECT_GT(inked, 50);
    EXPECT_THROW(r.render("bad.png"), RecipeError);  // a colour not in the palette
    EXPECT_THROW(r.add(pics[0]), RecipeError);       // one name, two pictures
}

}  // namespace
}  // namespace restools
