// The sound, string, font and contact-sheet steps.
#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "tools/restools/Build.h"
#include "tools/restools/Picture.h"
#include "tools/restools/Sheet.h"
#include "tools/restools/SheetReader.h"
#include "tools/restools/Strings.h"
#include "tools/restools/Synth.h"

namespace restools {

// The name set outlives the file loop, so a sound described in two different .snd files is caught
// as well as one repeated within a file; otherwise the second would overwrite the first one's
// .mp3. Each sound is written as soon as it is checked, so sounds ahead of a duplicate are already
// on disk when the error is thrown.
void buildSounds(const std::filesystem::path& sources, const std::filesystem::path& root) {
    std::set<std::string> names;
    for (const auto& file : listFiles(sources / "sounds", ".snd")) {
        for (const SoundSource& s : parseSounds(readRecipeFile(file))) {
            if (!names.insert(s.name).second)
                throw RecipeError(s.where + ": sound '" + s.name + "' described twice");
            writeFile(root / "sounds" / (s.name + ".mp3"), encodeMp3(synthesise(s)));
        }
    }
}

// Both language lists are filled in one pass over the entries, so the two plists receive the same
// keys in the same order.
void buildStrings(const std::filesystem::path& sources, const std::filesystem::path& root) {
    std::filesystem::path file = sources / "strings" / "language.txt";
    std::vector<StringEntry> entries = parseStringTable(readFile(file), file.filename().string());
    std::vector<std::pair<std::string, std::string>> en, zh;
    for (const StringEntry& e : entries) {
        en.emplace_back(e.key, e.en);
        zh.emplace_back(e.key, e.zh);
    }
    writeFile(root / "en.lproj" / "language.plist", stringPlist(en));
    writeFile(root / "zh-Hans.lproj" / "language.plist", stringPlist(zh));
}

namespace {

// One bitmap font: `bitmap NAME.fnt font=FILE size=N chars=... fill=COLOUR [stroke=COLOUR
// width=N]`.
void buildBitmapFont(const Line& line, FontLibrary& fonts, const Palette& palette,
                     const std::filesystem::path& out) {
    Statement st(line);
    st.allowOnly({"font", "size", "chars", "fill", "stroke", "width", "advance"});
    std::string name = st.at(0);
    if (name.size() < 5 || name.substr(name.size() - 4) != ".fnt")
        line.fail("bitmap fonts end in \".fnt\"");
    std::string stem = name.substr(0, name.size() - 4);
    std::string fontName = st.text("font", "");
    double size = st.number("size", 64);
    std::string chars = st.text("chars", "0123456789");
    Rgba fill = palette.parse(st.text("fill", "@white"), line);
    std::optional<Rgba> stroke;
    if (auto s = st.option("stroke")) stroke = palette.parse(*s, line);
    double width = st.number("width", stroke ? 4 : 0);
    // Half of a stroke lies outside the glyph's outline, so the padding is half the width rounded
    // up, plus one pixel for soft edges: width 4 gives 3, no stroke gives 1.
    int pad = int(std::ceil(width / 2)) + 1;

    // This surface is never drawn on; it only provides a context in which cairo can measure the
    // font and its characters.
    Surface scratch = makeSurface(8, 8);
    cairo_t* cr = cairo_create(scratch.get());
    cairo_set_font_face(cr, fonts.cairoFace(fontName));
    cairo_set_font_size(cr, size);
    // Hinting is off so that outlines and measures are not snapped to the pixel grid. The same
    // options go to each glyph's own context below, since the box measured here must fit what is
    // drawn there.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);

    // ox and oy lead from the pen position on the baseline to the bitmap's top left corner,
    // padding included; y grows downward, so oy is negative for a character that rises above the
    // baseline.
    struct Glyph {
        unsigned char c;
        int ox, oy, advance;
        Surface pixels;
    };
    std::vector<Glyph> glyphs;
    std::vector<FrameRect> sizes;
    for (unsigned char c : chars) {
        // The loop goes byte by byte, so a multi-byte UTF-8 character would be torn apart. The
        // unsigned type matters: as signed values such bytes would be negative and pass this test.
        if (c >= 128) line.fail("bitmap fonts hold ASCII characters only");
        char text[2] = {char(c), 0};
        cairo_text_extents_t te;
        cairo_text_extents(cr, text, &te);
        // Both edges are rounded outward to whole pixels before padding, so no ink is cut. With
        // x_bearing 1.3, width 20.4 and pad 3, ox is 1 - 3 = -2 and w is 22 - 1 + 6 = 27.
        int ox = int(std::floor(te.x_bearing)) - pad, oy = int(std::floor(te.y_bearing)) - pad;
        int w = int(std::ceil(te.x_bearing + te.width)) - int(std::floor(te.x_bearing)) + 2 * pad;
        int h = int(std::ceil(te.y_bearing + te.height)) - int(std::floor(te.y_bearing)) + 2 * pad;
        Surface pixels = makeSurface(std::max(1, w), std::max(1, h));
        cairo_t* g = cairo_create(pixels.get());
        cairo_set_font_face(g, fonts.cairoFace(fontName));
        cairo_set_font_size(g, size);
        cairo_set_font_options(g, fo);
        // Putting the pen at (-ox, -oy) moves the box's corner to the bitmap's origin. In the
        // example above the pen stands at x = 2 and the ink starts at 3.3, just inside the
        // padding.
        cairo_move_to(g, -ox, -oy);
        cairo_text_path(g, text);
        // The stroke goes first and the fill covers its inner half, so an opaque fill keeps its
        // full shape. The path must be preserved here, as a plain stroke would clear it and leave
        // nothing to fill. Round joins keep sharp corners from spiking beyond the padding.
        if (stroke) {
            cairo_set_source_rgba(g, stroke->r, stroke->g, stroke->b, stroke->a);
            cairo_set_line_width(g, width);
            cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(g);
        }
        cairo_set_source_rgba(g, fill.r, fill.g, fill.b, fill.a);
        cairo_fill(g);
        cairo_destroy(g);
        cairo_surface_flush(pixels.get());
        // The optional "advance" is added to every character's own advance before rounding, so it
        // widens or, when negative, tightens the whole font.
        int advance = int(std::lround(te.x_advance + st.number("advance", 0)));
        // The size repeats the limits used for the bitmap, so the packed rectangle and the pixels
        // agree. sizes and glyphs grow together and share their indexes.
        sizes.push_back({std::string(1, char(c)), 0, 0, std::max(1, w), std::max(1, h)});
        glyphs.push_back({c, ox, oy, advance, std::move(pixels)});
    }
    cairo_font_options_destroy(fo);
    cairo_destroy(cr);

    // From here frame i is taken to belong to glyph i, both when composing the page and when
    // writing the char lines, so the packed frames have to stay in the order of sizes.
    PackedSheet packed = packFrames(sizes);
    Surface page = makeSurface(packed.width, packed.height);
    // These pointers are borrowed from glyphs, which must stay alive and unchanged until the page
    // is composed.
    std::vector<cairo_surface_t*> pictures;
    for (const Glyph& g : glyphs) pictures.push_back(g.pixels.get());
    composeSheet(page.get(), packed.frames, pictures);
    int base = int(std::lround(fe.ascent)), lineHeight = int(std::lround(fe.height));
    std::string text = "info face=\"" + stem + "\" size=" + formatNumber(size) +
                       " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                       "padding=0,0,0,0 spacing=2,2\n";
    text += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
            " scaleW=" + std::to_string(packed.width) + " scaleH=" + std::to_string(packed.height) +
            " pages=1 packed=0\n";
    // The page is named without a folder because the .png is written beside the .fnt.
    text += "page id=0 file=\"" + stem + ".png\"\n";
    text += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const FrameRect& f = packed.frames[i];
        // yoffset counts down from the top of the line while oy counts from the baseline, hence
        // the sum: with base 60 and oy -48 the bitmap starts 12 pixels below the line's top.
        text += "char id=" + std::to_string(glyphs[i].c) + " x=" + std::to_string(f.x) +
                " y=" + std::to_string(f.y) + " width=" + std::to_string(f.w) +
                " height=" + std::to_string(f.h) + " xoffset=" + std::to_string(glyphs[i].ox) +
                " yoffset=" + std::to_string(base + glyphs[i].oy) +
                " xadvance=" + std::to_string(glyphs[i].advance) + " page=0 chnl=15\n";
    }
    writeFile(out / name, text);
    writeFile(out / (stem + ".png"), encodePng(page.get()));
}

}  // namespace

// Font files are copied byte for byte under their listed names. bitmap.txt is optional: without it
// only those copies are made.
void buildFonts(const std::filesystem::path& sources, const std::filesystem::path& root) {
    FontLibrary fonts = FontLibrary::load(sources / "fonts" / "fonts.txt");
    for (const FontFile& f : fonts.files()) writeFile(root / "fonts" / f.name, readFile(f.source));
    Palette palette = Palette::load(sources / "palette.txt");
    std::filesystem::path bitmap = sources / "fonts" / "bitmap.txt";
    if (std::filesystem::exists(bitmap))
        for (const Line& line : readRecipeFile(bitmap)) {
            if (line.word(0) != "bitmap") line.fail("expected 'bitmap NAME.fnt ...'");
            buildBitmapFont(line, fonts, palette, root / "fonts");
        }
}

// Works from the finished files under root/sprite, not from the picture sources, so buildPictures
// must have run before it.
void buildContactSheet(const std::filesystem::path& root, const std::filesystem::path& output) {
    struct Item {
        std::string label;
        Surface pixels;
    };
    std::vector<Item> items;
    auto loadPng = [](const std::filesystem::path& p) {
        return Surface(cairo_image_surface_create_from_png(p.c_str()));
    };
    // Shifting the sheet by (-x, -y) brings the frame's corner to the origin, and the small
    // surface's edges crop the rest: a frame at (100, 40) draws the sheet at (-100, -40).
    auto cut = [](cairo_surface_t* sheet, const FrameRect& f) {
        Surface s = makeSurface(std::max(1, f.w), std::max(1, f.h));
        cairo_t* cr = cairo_create(s.get());
        cairo_set_source_surface(cr, sheet, -f.x, -f.y);
        cairo_paint(cr);
        cairo_destroy(cr);
        return s;
    };
    // Sheet images are already shown frame by frame, so their file names are collected here to
    // keep the loose-file pass below from showing them again whole.
    std::set<std::string> textures;
    const std::filesystem::path sprite = root / "sprite";
    for (const std::string& sheet : sheetNames()) {
        SheetInfo info = readSheetPlist(readFile(sprite / (sheet + ".plist")));
        textures.insert(sheet + ".png");
        Surface image = loadPng(sprite / info.texture);
        for (const FrameRect& f : info.frames)
            items.push_back({sheet + ": " + f.name, cut(image.get(), f)});
    }
    {
        Surface image = loadPng(sprite / "num10.png");
        textures.insert("num10.png");
        for (const FrameRect& f : readAtlasText(readFile(sprite / "num10.txt")))
            items.push_back({"num10: " + f.name, cut(image.get(), f)});
    }
    for (const auto& p : listFiles(sprite, ".png"))
        if (!textures.count(p.filename().string()))
            items.push_back({"file: " + p.filename().string(), loadPng(p)});

    // Each cell is 260 pixels square with a 28 pixel label strip under it, so rows lie 288 apart.
    // The row count rounds up, 17 items taking 3 rows, and at least one row is kept so that an
    // empty list still gives a picture with a height.
    const int cell = 260, label = 28, columns = 8;
    int rows = int((items.size() + columns - 1) / columns);
    Surface out = makeSurface(columns * cell, std::max(1, rows) * (cell + label));
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.58);
    cairo_paint(cr);
    for (size_t i = 0; i < items.size(); ++i) {
        // The column and row come from integer arithmetic before the conversion to double: item 10
        // is in column 2, row 1, at (520, 288).
        double x = double(i % columns) * cell, y = double(i / columns) * (cell + label);
        // A checkerboard behind each picture shows its transparent parts.
        for (int cy = 0; cy < cell - 8; cy += 16)
            for (int cx = 0; cx < cell - 8; cx += 16) {
                // cx and cy are multiples of 16, so the parity of their sum alternates the shades.
                // The last square starts at 240 and ends at 256, which with the offset of 4 stops
                // exactly at the cell's edge.
                bool dark = ((cx + cy) / 16) % 2;
                cairo_set_source_rgb(cr, dark ? 0.75 : 0.85, dark ? 0.75 : 0.85,
                                     dark ? 0.75 : 0.85);
                cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, 16, 16);
                cairo_fill(cr);
            }
        cairo_surface_t* p = items[i].pixels.get();
        double w = cairo_image_surface_get_width(p), h = cairo_image_surface_get_height(p);
        // Capped at 1, so large pictures shrink to fit and small ones keep their real size. A
        // 504x252 picture gets 0.5, becomes 252x126 and is centred with 63 pixels above it.
        double s = std::min(1.0, (cell - 8) / std::max(w, h));
        // The shift and scale must be undone before the label is drawn, or they would distort it
        // and pile up from item to item.
        cairo_save(cr);
        cairo_translate(cr, x + 4 + (cell - 8 - w * s) / 2, y + 4 + (cell - 8 - h * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, p, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 15);
        cairo_move_to(cr, x + 4, y + cell + 18);
        // The label gives the picture's own size, not the scaled one.
        std::string text =
            items[i].label + " " + std::to_string(int(w)) + "x" + std::to_string(int(h));
        cairo_show_text(cr, text.c_str());
    }
    cairo_destroy(cr);
    writeFile(output, encodePng(out.get()));
}

}  // namespace restools
