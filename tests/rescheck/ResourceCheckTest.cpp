// Checks the built resource root against the committed manifests: every picture, frame,
// sound, font and string the code asks for exists, and every format holds its placeholders.
#include <gtest/gtest.h>

#include "engine/resources/FileLocator.h"
#include "engine/resources/FontLibrary.h"
#include "tools/restools/ResourceCheck.h"

namespace {

const std::filesystem::path kRoot = PLAYSHELF_RESOURCE_ROOT;
const std::filesystem::path kManifests =
    std::filesystem::path(PLAYSHELF_SOURCE_DIR) / "resources" / "manifest";

// Texts measured by the program's own font library, through the same lookup order, so a
// width is checked as the label draws it (the renderer's synthetic bold included).
class ProgramTextMeasure {
  public:
    double operator()(const std::string& font, const std::string& languageFolder,
                      const std::string& text, int size, bool bold) {
        if (languageFolder != folder_) {
            locator_.setSearchFolders(
                {languageFolder, "fonts", "sounds", "sprite", "tileMaps", "pathMaps", "sdMaps"});
            folder_ = languageFolder;
        }
        engine::TextStyle style;
        style.fontFile = font;
        style.fontSize = static_cast<float>(size);
        style.bold = bold;
        return fonts_.measure(text, style).width;
    }

  private:
    engine::FileLocator locator_{kRoot.string()};
    engine::FontLibrary fonts_{locator_};
    std::string folder_;
};

const restools::ResourceRoot& root() {
    static restools::ResourceRoot r(kRoot);
    static ProgramTextMeasure measure;
    static const bool installed = [] {
        r.setTextMeasure(std::ref(measure));
        return true;
    }();
    (void)installed;
    return r;
}

TEST(ResourceRoot, SheetsAndAtlasAreWellFormed) {
    for (const std::string& p : root().sheetProblems()) ADD_FAILURE() << p;
}

TEST(ResourceRoot, EveryFolderOfTheLookupOrderExists) {
    for (const char* folder : {"en.lproj", "zh-Hans.lproj", "fonts", "sounds", "sprite", "tileMaps",
                               "pathMaps", "sdMaps"})
        EXPECT_TRUE(std::filesystem::is_directory(kRoot / folder)) << folder;
}

TEST(ResourceRoot, BothTablesHoldTheSameKeys) {
    const auto& en = root().strings("en.lproj");
    const auto& zh = root().strings("zh-Hans.lproj");
    for (const auto& [key, text] : en) EXPECT_TRUE(zh.count(key)) << key << " is only in English";
    for (const auto& [key, text] : zh) EXPECT_TRUE(en.count(key)) << key << " is only in Chinese";
    EXPECT_GT(en.size(), 0u);
}

// One test over every manifest, read when it runs, so a new area's manifest is checked
// without rebuilding anything.
TEST(Manifests, EveryNameTheCodeAsksForExists) {
    auto files = restools::listFiles(kManifests, ".txt");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::vector<restools::Line> lines = restools::readRecipeFile(file);
        EXPECT_FALSE(lines.empty()) << file << " lists nothing";
        for (const restools::Line& line : lines)
            for (const std::string& problem : restools::checkManifestLine(line, root()))
                ADD_FAILURE() << problem;
    }
}

// The game list's names sit beside their icons: a name drawn as the list draws it (bold)
// that reaches the icon fails the check, while the same text measured without the bold may
// pass, which is why the list's names are declared bold.
TEST(Manifests, AWidthIsMeasuredAsTheProgramDrawsIt) {
    const auto check = [](const std::string& statement) {
        std::vector<restools::Line> lines = restools::expandRecipe(statement + "\n", "test");
        return restools::checkManifestLine(lines.at(0), root());
    };
    const std::string name = "string main3 size=56 font=main_font";
    const double plain = root().textWidth(root().strings("en.lproj").at("main_font"), "en.lproj",
                                          root().strings("en.lproj").at("main3"), 56, false);
    const double bold = root().textWidth(root().strings("en.lproj").at("main_font"), "en.lproj",
                                         root().strings("en.lproj").at("main3"), 56, true);
    ASSERT_GT(bold, plain);
    const std::string between = std::to_string(static_cast<int>((plain + bold) / 2));
    EXPECT_TRUE(check(name + " width=" + between).empty());
    EXPECT_FALSE(check(name + " width=" + between + " bold=1").empty());
}

}  // namespace
