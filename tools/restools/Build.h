#pragma once
// The build steps that turn the committed sources under resources/ into the resource root.
// Each step reads only its own sources and writes only its own files, so the build can run
// them side by side and rerun one when its sources change.

#include <filesystem>
#include <string>
#include <vector>

namespace restools {

// Sheets the system preloads: "num1" to "num31" but "num10" (the atlas), then the named ones.
const std::vector<std::string>& sheetNames();
constexpr const char* kAtlasGroup = "num10";
constexpr const char* kFilesGroup = "files";
// Pictures only other pictures `use` (shared parts); nothing is written for them.
constexpr const char* kPartsGroup = "parts";

// resources/pictures/<sheet>/*.pic  ->  sprite/<sheet>.png + .plist, sprite/num10.png + .txt,
// and resources/pictures/files/*.pic -> sprite/<name>.
void buildPictures(const std::filesystem::path& sources, const std::filesystem::path& root);
// resources/sounds/*.snd -> sounds/<name>.mp3
void buildSounds(const std::filesystem::path& sources, const std::filesystem::path& root);
// resources/strings/language.txt -> en.lproj/language.plist, zh-Hans.lproj/language.plist
void buildStrings(const std::filesystem::path& sources, const std::filesystem::path& root);
// resources/fonts/fonts.txt -> fonts/<name>.ttf; resources/fonts/bitmap.txt -> fonts/<name>.fnt +
// page
void buildFonts(const std::filesystem::path& sources, const std::filesystem::path& root);
// Every frame of every sheet and atlas in `root`, labelled, on one picture to look at.
void buildContactSheet(const std::filesystem::path& root, const std::filesystem::path& output);

}  // namespace restools
