/*
 * Turns a text font descriptor into a glyph table and a kerning table in two stages. Parsing cuts
 * the text into lines, splits them into key and value views, and gives up at the first bad line
 * with a logged reason. Loading reads the text through the locator, parses it, fetches the page
 * picture from the image cache and then drops glyphs that reach beyond it, a check that has to
 * wait for the picture's size. Later lookups are plain map searches.
 */
#include "engine/resources/BitmapFont.h"

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"

namespace engine {
namespace {

// Both views point into the descriptor text, so a field must not outlive it; the page file name is
// copied into a string for that reason.
struct Field {
    std::string_view key;
    std::string_view value;
};

// Splits `tag key=value key="quoted value" ...`; false for an unterminated quote or a stray
// word without "=" after the tag.
bool splitLine(std::string_view line, std::string_view& tag, std::vector<Field>& fields) {
    fields.clear();
    size_t i = 0;
    auto skipBlank = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipBlank();
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // A blank line gives an empty tag and no fields and still counts as well formed, so the parser
    // passes over it.
    tag = line.substr(start, i - start);
    while (true) {
        skipBlank();
        if (i >= line.size()) return true;
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        if (i >= line.size() || line[i] != '=') return false;
        std::string_view key = line.substr(keyStart, i - keyStart);
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        fields.push_back({key, value});
    }
}

// Accepts a whole decimal integer with an optional minus sign, both limits included; text such as
// `+5`, `1.5` or a lone `-` gives no value.
std::optional<int> number(std::string_view text, int minimum, int maximum) {
    // Seven characters are enough for the largest number asked for, 1114111 (0x10FFFF), and for
    // -65535, while 9999999 still fits an int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 7) return std::nullopt;
    bool negative = text[0] == '-';
    size_t i = negative ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

// The first match wins, so later values of a repeated key are ignored. The pointer leads into the
// vector and is stale once the next line is split.
const std::string_view* find(const std::vector<Field>& fields, std::string_view key) {
    for (const Field& f : fields) {
        if (f.key == key) return &f.value;
    }
    return nullptr;
}

}  // namespace

// Lines may come in any order, and a second "common" line replaces the first. Unknown tags are
// skipped, but their lines must still split properly and keep to the length limit.
Strong<BitmapFont> BitmapFont::parse(std::string_view text, std::string_view nameForLog) {
    int lineNumber = 0;
    auto refuse = [&](const std::string& why) {
        logOnce(LogLevel::Warn, "engine", "fnt:" + std::string(nameForLog),
                "bitmap font \"" + std::string(nameForLog) + "\" refused: " + why +
                    (lineNumber > 0 ? " (line " + std::to_string(lineNumber) + ")" : ""));
        return Strong<BitmapFont>();
    };
    Strong<BitmapFont> font = Strong<BitmapFont>::adopt(new BitmapFont());
    font->name_ = std::string(nameForLog);
    bool haveCommon = false;
    bool havePage = false;
    std::vector<Field> fields;
    const int maxValue = kMaxValue;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // With CRLF line ends the carriage return would otherwise stay in the last value and make
        // its number unreadable.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineLength) return refuse("a line longer than 4096 bytes");
        std::string_view tag;
        if (!splitLine(line, tag, fields)) return refuse("a malformed line");
        if (tag == "common") {
            const std::string_view* height = find(fields, "lineHeight");
            const std::string_view* base = find(fields, "base");
            auto h = height ? number(*height, 1, maxValue) : std::nullopt;
            auto b = base ? number(*base, 0, maxValue) : std::nullopt;
            if (!h || !b) return refuse("\"common\" needs lineHeight and base");
            const std::string_view* pages = find(fields, "pages");
            // An unreadable count becomes 2 and is refused like a real second page; a missing
            // count is accepted.
            if (pages && number(*pages, 0, maxValue).value_or(2) > 1)
                return refuse("more than one page");
            font->lineHeight_ = *h;
            font->base_ = *b;
            haveCommon = true;
        } else if (tag == "page") {
            const std::string_view* id = find(fields, "id");
            const std::string_view* file = find(fields, "file");
            if (!id || !file || file->empty()) return refuse("\"page\" needs id and file");
            // An empty optional compares unequal to 0, so an unreadable id fails the same test as
            // id 1.
            if (number(*id, 0, maxValue) != 0 || havePage) return refuse("more than one page");
            font->pageFile_ = std::string(*file);
            havePage = true;
        } else if (tag == "char") {
            static constexpr std::string_view keys[] = {"id",     "x",       "y",       "width",
                                                        "height", "xoffset", "yoffset", "xadvance"};
            int values[8];
            for (int k = 0; k < 8; ++k) {
                const std::string_view* raw = find(fields, keys[k]);
                // The first five keys, id to height, cannot be negative, but offsets and the
                // advance can. The id alone may pass 65535, being a code point.
                int minimum = k <= 4 ? 0 : -maxValue;
                int maximum = k == 0 ? 0x10FFFF : maxValue;
                auto v = raw ? number(*raw, minimum, maximum) : std::nullopt;
                if (!v) return refuse("\"char\" with a missing or bad " + std::string(keys[k]));
                values[k] = *v;
            }
            const std::string_view* page = find(fields, "page");
            if (page && number(*page, 0, maxValue) != 0) return refuse("a glyph on another page");
            if (font->glyphs_.size() >= kMaxGlyphs) return refuse("more than 65536 glyphs");
            // The values follow the member order of BitmapGlyph, so the key list and that struct
            // must change together. A repeated id overwrites the earlier glyph.
            font->glyphs_[char32_t(values[0])] = {values[1], values[2], values[3], values[4],
                                                  values[5], values[6], values[7]};
        } else if (tag == "kerning") {
            const std::string_view* first = find(fields, "first");
            const std::string_view* second = find(fields, "second");
            const std::string_view* amount = find(fields, "amount");
            auto f = first ? number(*first, 0, 0x10FFFF) : std::nullopt;
            auto s = second ? number(*second, 0, 0x10FFFF) : std::nullopt;
            auto a = amount ? number(*amount, -maxValue, maxValue) : std::nullopt;
            if (!f || !s || !a) return refuse("a malformed \"kerning\"");
            if (font->kernings_.size() >= kMaxGlyphs) return refuse("more than 65536 kernings");
            // The pair is ordered: an amount for A then V does not apply to V then A.
            font->kernings_[{char32_t(*f), char32_t(*s)}] = *a;
        }
        // "info", "chars", "kernings" and blank lines carry nothing the labels use.
    }
    lineNumber = 0;
    if (!haveCommon) return refuse("no \"common\" line");
    if (!havePage) return refuse("no \"page\" line");
    return font;
}

Strong<BitmapFont> BitmapFont::load(FileLocator& locator, ImageCache& images,
                                    std::string_view name) {
    std::string text;
    if (!locator.readFile(name, text)) return nullptr;
    Strong<BitmapFont> font = parse(text, name);
    if (!font) return nullptr;
    Image* page = images.image(font->pageFile_);
    if (!page) {
        logOnce(LogLevel::Warn, "engine", "fnt-page:" + std::string(name),
                "bitmap font \"" + std::string(name) + "\" refused: its page \"" + font->pageFile_ +
                    "\" cannot be loaded");
        return nullptr;
    }
    font->page_ = page;
    for (auto it = font->glyphs_.begin(); it != font->glyphs_.end();) {
        const BitmapGlyph& g = it->second;
        // Each term is at most 65535, so the sums fit an int. A glyph may end exactly at the edge:
        // x 120 with width 8 fits a page 128 wide, while x 121 is dropped.
        if (g.x + g.width > page->width() || g.y + g.height > page->height()) {
            logf(LogLevel::Warn, "engine", "bitmap font \"%.*s\": glyph %u lies outside its page",
                 int(name.size()), name.data(), unsigned(it->first));
            it = font->glyphs_.erase(it);
        } else {
            ++it;
        }
    }
    return font;
}

const BitmapGlyph* BitmapFont::glyph(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
