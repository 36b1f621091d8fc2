#pragma once
// The resource check: every name the code asks for (listed in resources/manifest/*.txt, one
// file per area) must exist in the built resource root, found by the system's own lookup
// order, and every format string must hold exactly its placeholders.
//
// Manifest statements (the recipe format, so loops work):
//   frame NAME                 a frame of one of the preloaded sheets
//   image NAME                 a plain image file
//   atlas NAME                 a frame of the atlas "num10.txt"
//   sound NAME | font NAME | file NAME     a file found through the lookup order
//   fontkey KEY                a string naming, in each language, a font file that exists
//   string KEY [format=N] [bytes=B] [digits=D] [width=W size=S font=KEY [bold=1]]
//       N integer conversions (0 for plain text); formatted with D-digit numbers it fits in
//       B bytes; each line measured in the font named by KEY at S pixels (drawn bold with
//       bold=1) is at most W wide
//   bitmapfont NAME.fnt [chars=...]          parses, has its page and these characters
//   charmap NAME cell=WxH count=N           an image of N cells of W x H in a row

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/restools/Recipe.h"
#include "tools/restools/Sheet.h"

namespace restools {

class ResourceRoot {
  public:
    explicit ResourceRoot(std::filesystem::path root);
    ~ResourceRoot();

    // The first existing folder/name for the language folder, then the shared folders, then
    // the root; empty when none exists.
    std::filesystem::path find(const std::string& name, const std::string& languageFolder) const;
    const std::vector<std::string>& languages() const { return languages_; }
    const std::map<std::string, std::string>& strings(const std::string& languageFolder) const;
    bool hasFrame(const std::string& name) const { return frameSheet_.count(name) != 0; }
    bool hasAtlasFrame(const std::string& name) const { return atlasFrames_.count(name) != 0; }
    // Problems found while reading the sheets: duplicates, frames outside their image...
    const std::vector<std::string>& sheetProblems() const { return sheetProblems_; }
    // Width in pixels of the widest line of `text` in the font `fontName` of the language
    // folder at `size`: by the installed measure, else by the font file's own advances
    // (which cannot see a bold drawn by the renderer).
    double textWidth(const std::string& fontName, const std::string& languageFolder,
                     const std::string& text, int size, bool bold) const;

    // How the program itself lays text out, so that widths are checked as they are drawn
    // (synthetic bold included). Arguments: font name, language folder, text, size, bold.
    using TextMeasure = std::function<double(const std::string&, const std::string&,
                                             const std::string&, int, bool)>;
    void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

  private:
    std::filesystem::path root_;
    std::vector<std::string> languages_ = {"en.lproj", "zh-Hans.lproj"};
    std::map<std::string, std::map<std::string, std::string>> strings_;
    std::map<std::string, std::string> frameSheet_;
    std::set<std::string> atlasFrames_;
    std::vector<std::string> sheetProblems_;
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
    TextMeasure measure_;
};

// Image size from a PNG's header; false when the file is not a PNG.
bool pngSize(const std::filesystem::path& file, int& width, int& height);

// Checks one manifest line; returns the problems ("" lines are never returned).
std::vector<std::string> checkManifestLine(const Line& line, const ResourceRoot& root);

}  // namespace restools
