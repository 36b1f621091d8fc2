#pragma once
// The TrueType files the collection ships (resources/fonts/fonts.txt), by the file name the
// system asks for. Pictures and bitmap fonts draw their text with these very files.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace restools {

struct FontFile {
    std::string name;              // "arial.ttf": the name in the resource root
    std::filesystem::path source;  // the Debian font file it is copied from
};

class FontLibrary {
  public:
    // Lines: `ttf NAME SOURCE-PATH`.
    static FontLibrary load(const std::filesystem::path& file);
    FontLibrary() = default;
    FontLibrary(FontLibrary&&) noexcept;
    FontLibrary& operator=(FontLibrary&&) noexcept;
    ~FontLibrary();

    const std::vector<FontFile>& files() const { return files_; }
    bool has(const std::string& name) const;
    // Cairo face for a shipped font name; throws RecipeError for an unknown name.
    cairo_font_face_t* cairoFace(const std::string& name);
    FT_Face freetypeFace(const std::string& name);

  private:
    std::vector<FontFile> files_;
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
    std::map<std::string, cairo_font_face_t*> cairoFaces_;
};

}  // namespace restools
