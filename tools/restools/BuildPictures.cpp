/*
 * Reads every .pic file into one renderer, then packs each sheet's pictures into a .png with a
 * .plist, or a .txt for the atlas, and writes the loose pictures as files of their own. Sources
 * pass through checkName before the renderer takes them. All sources are added before the first
 * picture is rendered, since a picture may use parts described in another file. The sheet list
 * here decides both which folders are accepted and which sheets are written.
 */
#include <iostream>
#include <set>

#include "tools/restools/Build.h"
#include "tools/restools/Picture.h"
#include "tools/restools/Sheet.h"

namespace restools {

// The list is built on the first call and the same object is returned afterwards, so callers may
// keep the reference. A name added here also becomes an accepted picture folder and a sheet that
// the contact sheet expects to find.
const std::vector<std::string>& sheetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 31; ++i)
            if (i != 10) n.push_back("num" + std::to_string(i));
        for (const char* s :
             {"num_pin", "num_sudoku", "num_win", "num_four", "line_items", "line_words"})
            n.push_back(s);
        return n;
    }();
    return names;
}

namespace {

// Parts leave before any rule applies, as their names never reach an output file. Only loose files
// are refused a '/', because their name is used directly as a path under sprite.
void checkName(const PictureSource& s) {
    bool png = s.name.size() > 4 && s.name.compare(s.name.size() - 4, 4, ".png") == 0;
    if (s.group == kPartsGroup) return;
    if (s.group == kAtlasGroup) {
        if (png || s.name.size() > 255 || s.name.find_first_of(" \t") != std::string::npos)
            throw RecipeError(s.where + ": atlas names have no \".png\" and no blanks");
    } else if (!png) {
        throw RecipeError(s.where + ": '" + s.name + "' must end in \".png\"");
    }
    if (s.group == kFilesGroup && s.name.find('/') != std::string::npos)
        throw RecipeError(s.where + ": image file names have no folder");
}

// sizes and pictures are both filled in the order of members, which is what pairs a packed frame
// with its picture. The surfaces belong to the renderer and must stay valid until composeSheet has
// copied them.
void writeSheet(PictureRenderer& renderer, const std::vector<const PictureSource*>& members,
                const std::filesystem::path& sprite, const std::string& sheet, bool atlas) {
    std::vector<FrameRect> sizes;
    for (const PictureSource* s : members) sizes.push_back({s->name, 0, 0, s->width, s->height});
    PackOptions options;
    if (atlas) options.margin = 2;  // "land" is written one pixel left, so keep x >= 1
    PackedSheet packed = packFrames(sizes, options);
    Surface surface = makeSurface(packed.width, packed.height);
    std::vector<cairo_surface_t*> pictures;
    for (const PictureSource* s : members) pictures.push_back(renderer.render(s->name));
    composeSheet(surface.get(), packed.frames, pictures);
    writeFile(sprite / (sheet + ".png"), encodePng(surface.get()));
    if (atlas)
        writeFile(sprite / (sheet + ".txt"), atlasText(packed.frames));
    else
        writeFile(sprite / (sheet + ".plist"), sheetPlist(sheet + ".png", packed.frames));
}

}  // namespace

void buildPictures(const std::filesystem::path& sources, const std::filesystem::path& root) {
    Palette palette = Palette::load(sources / "palette.txt");
    FontLibrary fonts = FontLibrary::load(sources / "fonts" / "fonts.txt");
    PictureRenderer renderer(palette, fonts);

    const std::filesystem::path pictures = sources / "pictures";
    std::set<std::string> groups(sheetNames().begin(), sheetNames().end());
    groups.insert(kAtlasGroup);
    groups.insert(kFilesGroup);
    groups.insert(kPartsGroup);
    for (const auto& file : listFiles(pictures, ".pic")) {
        // The first folder below pictures/ is the group. The parent test then demands exactly one
        // level: num1/a.pic passes, num1/more/a.pic does not.
        std::string group = std::filesystem::relative(file, pictures).begin()->string();
        if (!groups.count(group) || file.parent_path().parent_path() != pictures)
            throw RecipeError(file.string() + ": pictures live in pictures/<sheet>/, and '" +
                              group + "' is no sheet the system loads");
        for (PictureSource& s : parsePictures(readRecipeFile(file), group)) {
            checkName(s);
            renderer.add(std::move(s));
        }
    }

    const std::filesystem::path sprite = root / "sprite";
    std::vector<std::string> all = sheetNames();
    all.push_back(kAtlasGroup);
    for (const std::string& sheet : all) {
        // The members point into the renderer's own list, so no source may be added from here on.
        // A sheet without pictures is still handed to writeSheet.
        std::vector<const PictureSource*> members;
        for (const PictureSource& s : renderer.sources())
            if (s.group == sheet) members.push_back(&s);
        writeSheet(renderer, members, sprite, sheet, sheet == kAtlasGroup);
    }
    for (const PictureSource& s : renderer.sources())
        if (s.group == kFilesGroup) writeFile(sprite / s.name, encodePng(renderer.render(s.name)));
}

}  // namespace restools
