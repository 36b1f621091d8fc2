/*
 * Checks a built resource folder against manifest lines that say what it must hold. The
 * ResourceRoot constructor loads the string tables, the sheets and the number atlas up front and
 * collects what is wrong with them; checkManifestLine then looks names up in that loaded state and
 * on disk. Files are located through find, which prefers the language folder to the shared ones.
 * Defects in resources are returned as text, while a line that cannot be interpreted throws a
 * RecipeError.
 */
#include "tools/restools/ResourceCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/restools/Build.h"
#include "tools/restools/SheetReader.h"
#include "tools/restools/Strings.h"

namespace restools {

// Opens FreeType on first use and keeps each face for the life of the root. A font that will not
// open is stored as null, so it is tried once and callers must test the result.
struct ResourceRoot::Fonts {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;
    ~Fonts() {
        // Faces go first: FT_Done_FreeType also destroys the faces still open, after which these
        // handles would dangle.
        for (auto& [path, face] : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    FT_Face face(const std::filesystem::path& file) {
        auto it = faces.find(file.string());
        if (it != faces.end()) return it->second;
        if (!library) FT_Init_FreeType(&library);
        FT_Face f = nullptr;
        if (FT_New_Face(library, file.c_str(), 0, &f) != 0) f = nullptr;
        return faces[file.string()] = f;
    }
};

// Reads just the first 24 bytes: signature, chunk length, "IHDR", then width and height as
// big-endian 32-bit numbers. The bytes 00 00 01 40 give 320. On false both outputs are left
// untouched, so test the result before using them.
bool pngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), 24)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return false;
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

ResourceRoot::ResourceRoot(std::filesystem::path root)
    : root_(std::move(root)), fonts_(std::make_unique<Fonts>()) {
    // A missing table becomes an empty map, so strings() works for both languages and a key asked
    // for later is reported as missing.
    for (const std::string& lang : languages_) {
        std::filesystem::path table = find("language.plist", lang);
        strings_[lang] =
            table.empty() ? std::map<std::string, std::string>{} : readStringPlist(readFile(table));
    }
    // Problems are collected and the loop goes on, so one run can show several. Frames of a sheet
    // whose texture is bad are not registered, so manifest lines naming them report a problem as
    // well.
    for (const std::string& sheet : sheetNames()) {
        std::filesystem::path plist = find(sheet + ".plist", languages_[0]);
        if (plist.empty()) {
            sheetProblems_.push_back("sheet " + sheet + ".plist is missing");
            continue;
        }
        SheetInfo info = readSheetPlist(readFile(plist));
        if (!info.ok) {
            sheetProblems_.push_back(sheet + ".plist is not a sheet property list");
            continue;
        }
        int w = 0, h = 0;
        std::filesystem::path image = find(info.texture, languages_[0]);
        if (image.empty() || !pngSize(image, w, h)) {
            sheetProblems_.push_back(sheet + ".plist: texture " + info.texture +
                                     " is missing or not a PNG");
            continue;
        }
        for (const FrameRect& f : info.frames) {
            // The far edge may touch the image border: in a 64 wide image x=56 w=8 fits, x=57 w=8
            // does not.
            if (f.x < 0 || f.y < 0 || f.w <= 0 || f.h <= 0 || f.x + f.w > w || f.y + f.h > h)
                sheetProblems_.push_back(sheet + ": frame " + f.name + " lies outside its " +
                                         std::to_string(w) + "x" + std::to_string(h) + " image");
            // emplace keeps the first sheet on a duplicate, which is how the message can name
            // both.
            auto [it, fresh] = frameSheet_.emplace(f.name, sheet);
            if (!fresh)
                sheetProblems_.push_back("frame " + f.name + " is in both " + it->second + " and " +
                                         sheet);
        }
    }
    std::filesystem::path atlas = find("num10.txt", languages_[0]);
    std::filesystem::path atlasImage = find("num10.png", languages_[0]);
    int w = 0, h = 0;
    if (atlas.empty() || atlasImage.empty() || !pngSize(atlasImage, w, h)) {
        sheetProblems_.push_back("the atlas num10.txt / num10.png is missing");
    } else {
        std::vector<std::string> errors;
        // Lines that cannot be parsed land in errors and the rest still load; the error texts
        // begin with "line N", hence the plain "num10.txt " prefix below.
        for (const FrameRect& f : readAtlasText(readFile(atlas), &errors)) {
            if (f.x < 0 || f.y < 0 || f.x + f.w > w || f.y + f.h > h)
                sheetProblems_.push_back("atlas frame " + f.name + " lies outside num10.png");
            if (!atlasFrames_.insert(f.name).second)
                sheetProblems_.push_back("atlas frame " + f.name + " twice");
        }
        for (const std::string& e : errors) sheetProblems_.push_back("num10.txt " + e);
    }
}

// Defined here because unique_ptr needs the complete Fonts type to delete it, and the header only
// declares it.
ResourceRoot::~ResourceRoot() = default;

std::filesystem::path ResourceRoot::find(const std::string& name,
                                         const std::string& languageFolder) const {
    // The empty entry stands for the language folder. Order decides: a file in en.lproj hides one
    // of the same name in sprite, and the root itself comes last.
    for (const char* folder : {"", "fonts", "sounds", "sprite", "tileMaps", "pathMaps", "sdMaps"}) {
        std::filesystem::path p = root_ / (*folder ? folder : languageFolder) / name;
        if (std::filesystem::is_regular_file(p)) return p;
    }
    std::filesystem::path p = root_ / name;
    return std::filesystem::is_regular_file(p) ? p : std::filesystem::path{};
}

const std::map<std::string, std::string>& ResourceRoot::strings(
    const std::string& languageFolder) const {
    // at throws std::out_of_range for a folder that is not in languages().
    return strings_.at(languageFolder);
}

double ResourceRoot::textWidth(const std::string& fontName, const std::string& languageFolder,
                               const std::string& text, int size, bool bold) const {
    if (measure_) return measure_(fontName, languageFolder, text, size, bold);
    FT_Face face = fonts_->face(find(fontName, languageFolder));
    // A glyph the font lacks is drawn from the CJK font, as the labels do.
    FT_Face fallback = fonts_->face(find("heiti_s.ttf", languages_[0]));
    double widest = 0, width = 0;
    // The loop runs one step past the text, so that the last line is closed like those ending in
    // '\n'.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            widest = std::max(widest, width);
            width = 0;
            continue;
        }
        // Decode one UTF-8 code point.
        unsigned char c = text[i];
        unsigned cp = c;
        // The lead byte tells how many bytes follow, and each of those adds six bits. For E4 B8 AD
        // extra is 2 and cp goes 4, 0x138, 0x4E2D. A sequence cut off by the end of the text stops
        // there.
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (extra) cp = c & (0x3f >> extra);
        for (int k = 0; k < extra && i + 1 < text.size(); ++k) cp = (cp << 6) | (text[++i] & 0x3f);
        FT_Face use = face && FT_Get_Char_Index(face, cp) ? face : fallback;
        if (!use) continue;
        // Faces are shared between calls with different sizes, so the size is set again before
        // each load. Advances are in 64ths of a pixel: 640 is 10 pixels. Hinting is off because it
        // could round them to whole pixels.
        FT_Set_Pixel_Sizes(use, 0, size);
        if (FT_Load_Char(use, cp, FT_LOAD_NO_HINTING) == 0) width += use->glyph->advance.x / 64.0;
    }
    return widest;
}

namespace {

// Builds the text as it would print with numbers of `digits` digits: with 3, "%d/%d" becomes
// "888/888", and "%%" becomes "%". conv holds the conversions in text order, so n advances along
// with them.
std::string formatted(const std::string& text, int digits) {
    std::string out;
    std::vector<std::string> conv = formatConversions(text);
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (text[i] == '%' && n < conv.size() &&
                   text.compare(i, conv[n].size(), conv[n]) == 0) {
            out += std::string(size_t(digits), '8');
            i += conv[n++].size() - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> checkManifestLine(const Line& line, const ResourceRoot& root) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back(line.where + ": " + what); };
    const std::string& kind = line.word(0);
    // Fields start after the kind. A line without a name throws just below, whatever its kind, and
    // a name holding '=' must be quoted or it would be taken as an option.
    Statement st(line);
    const std::string& name = st.at(0);
    const std::string& en = root.languages()[0];

    if (kind == "frame") {
        if (!root.hasFrame(name)) problem("frame " + name + " is in no sheet");
    } else if (kind == "atlas") {
        if (!root.hasAtlasFrame(name)) problem("atlas frame " + name + " is not in num10.txt");
    } else if (kind == "image") {
        int w, h;
        std::filesystem::path p = root.find(name, en);
        if (p.empty() || !pngSize(p, w, h)) problem("image " + name + " is missing or not a PNG");
    } else if (kind == "sound" || kind == "font" || kind == "file") {
        // The language folder comes first in the lookup, so a file present only in en.lproj fails
        // for zh-Hans.lproj. The break reports a file missing everywhere just once.
        for (const std::string& lang : root.languages())
            if (root.find(name, lang).empty()) {
                problem(kind + " " + name + " is missing (" + lang + " first)");
                break;
            }
    } else if (kind == "charmap") {
        st.allowOnly({"cell", "count"});
        std::string cell = st.text("cell", "");
        int cw = 0, ch = 0, w = 0, h = 0;
        int count = int(st.number("count", 1));
        // Both numbers must be read: cell=20x30 with count=10 asks for an image of exactly 200x30.
        if (std::sscanf(cell.c_str(), "%dx%d", &cw, &ch) != 2) line.fail("cell=WxH expected");
        std::filesystem::path p = root.find(name, en);
        if (p.empty() || !pngSize(p, w, h))
            problem("character map " + name + " is missing");
        else if (h != ch || w != cw * count)
            problem("character map " + name + " is " + std::to_string(w) + "x" + std::to_string(h) +
                    ", not " + std::to_string(count) + " cells of " + cell);
    } else if (kind == "bitmapfont") {
        st.allowOnly({"chars"});
        std::filesystem::path p = root.find(name, en);
        if (p.empty()) {
            problem("bitmap font " + name + " is missing");
            return problems;
        }
        std::string text = readFile(p), page;
        std::set<int> ids;
        bool common = false;
        std::istringstream in(text);
        // The blank belongs to each prefix: it keeps a "chars count=" row from being taken for a
        // "char " row.
        for (std::string row; std::getline(in, row);) {
            if (row.rfind("common ", 0) == 0)
                common = row.find("lineHeight=") != std::string::npos &&
                         row.find("base=") != std::string::npos;
            if (row.rfind("page ", 0) == 0) {
                size_t f = row.find("file=\"");
                if (f != std::string::npos) page = row.substr(f + 6, row.find('"', f + 6) - f - 6);
            }
            int id;
            if (row.rfind("char ", 0) == 0 && std::sscanf(row.c_str(), "char id=%d", &id) == 1)
                ids.insert(id);
        }
        if (!common) problem(name + " has no common lineHeight= base= line");
        if (page.empty() || root.find(page, en).empty())
            problem(name + ": page image '" + page + "' is missing");
        for (unsigned char c : st.text("chars", ""))
            if (!ids.count(c))
                problem(name + " has no glyph for '" + std::string(1, char(c)) + "'");
    } else if (kind == "fontkey" || kind == "string") {
        if (kind == "string")
            st.allowOnly({"format", "bytes", "digits", "width", "size", "font", "bold"});
        for (const std::string& lang : root.languages()) {
            const auto& table = root.strings(lang);
            auto it = table.find(name);
            if (it == table.end()) {
                problem(lang + ": key " + name + " is missing");
                continue;
            }
            const std::string& text = it->second;
            if (kind == "fontkey") {
                if (root.find(text, lang).empty())
                    problem(lang + ": " + name + " names font '" + text + "', which is missing");
                continue;
            }
            std::vector<std::string> bad;
            std::vector<std::string> conv = formatConversions(text, &bad);
            for (const std::string& b : bad)
                problem(lang + ": " + name + " holds '" + b + "', not an integer conversion");
            // No format option means plain text, so a stray placeholder is a problem as well.
            int want = int(st.number("format", 0));
            if (int(conv.size()) != want)
                problem(lang + ": " + name + " = \"" + text + "\" has " +
                        std::to_string(conv.size()) + " integer placeholders, not " +
                        std::to_string(want));
            // Bytes count, not characters, and no terminating zero is included: "Lv %d" with 3
            // digits is 6 bytes.
            if (st.has("bytes")) {
                std::string out = formatted(text, int(st.number("digits", 3)));
                if (out.size() > size_t(st.number("bytes", 0)))
                    problem(lang + ": " + name + " formats to " + std::to_string(out.size()) +
                            " bytes, more than " + st.text("bytes", ""));
            }
            if (st.has("width")) {
                // font is a key in the same table, not a file name, so a language can choose its
                // own font; the value found there is what textWidth receives.
                auto font = table.find(st.text("font", ""));
                std::filesystem::path file =
                    font == table.end() ? std::filesystem::path{} : root.find(font->second, lang);
                if (file.empty()) {
                    problem(lang + ": " + name + ": its font key " + st.text("font", "") +
                            " names no font");
                } else {
                    double w = root.textWidth(
                        font->second, lang, formatted(text, int(st.number("digits", 3))),
                        int(st.number("size", 40)), st.number("bold", 0) != 0);
                    // The comparison keeps the fraction, so 300.4 exceeds 300; only the message is
                    // cut to whole pixels.
                    if (w > st.number("width", 0))
                        problem(lang + ": " + name + " = \"" + text + "\" is " +
                                std::to_string(int(w)) + " wide, more than " +
                                st.text("width", ""));
                }
            }
        }
    } else {
        line.fail("unknown manifest statement '" + kind + "'");
    }
    return problems;
}

}  // namespace restools
