/*
 * Reads the list of font files, then opens a font only when it is first asked for, as a FreeType
 * face and, built on that, a cairo face. Both kinds of handle are cached by name, so repeated
 * requests return the same one, and they stay owned by the object until it is destroyed. Since
 * each layer rests on the one below, teardown runs in the opposite order to opening.
 */
#include "tools/restools/FontLibrary.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/restools/Recipe.h"

namespace restools {

FontLibrary FontLibrary::load(const std::filesystem::path& file) {
    FontLibrary lib;
    for (const Line& line : readRecipeFile(file)) {
        if (line.word(0) != "ttf" || line.size() != 3) line.fail("expected 'ttf NAME SOURCE'");
        if (lib.has(line.word(1))) line.fail("font '" + line.word(1) + "' listed twice");
        lib.files_.push_back({line.word(1), line.word(2)});
    }
    return lib;
}

// The members start out empty, so the swap leaves the source with no handles to release.
FontLibrary::FontLibrary(FontLibrary&& o) noexcept {
    *this = std::move(o);
}

// Swapping passes this object's old handles to the other one, whose destructor releases them.
FontLibrary& FontLibrary::operator=(FontLibrary&& o) noexcept {
    std::swap(files_, o.files_);
    std::swap(library_, o.library_);
    std::swap(faces_, o.faces_);
    std::swap(cairoFaces_, o.cairoFaces_);
    return *this;
}

FontLibrary::~FontLibrary() {
    for (auto& [name, face] : cairoFaces_) cairo_font_face_destroy(face);
    for (auto& [name, face] : faces_) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
}

bool FontLibrary::has(const std::string& name) const {
    for (const FontFile& f : files_)
        if (f.name == name) return true;
    return false;
}

FT_Face FontLibrary::freetypeFace(const std::string& name) {
    if (auto it = faces_.find(name); it != faces_.end()) return it->second;
    const FontFile* found = nullptr;
    for (const FontFile& f : files_)
        if (f.name == name) found = &f;
    if (!found) throw RecipeError("font '" + name + "' is not in fonts.txt");
    // FreeType starts with the first face opened, so using only the name list never initialises
    // it.
    if (!library_ && FT_Init_FreeType(&library_) != 0) throw RecipeError("FreeType init failed");
    FT_Face face = nullptr;
    if (FT_New_Face(library_, found->source.c_str(), 0, &face) != 0)
        throw RecipeError("cannot open font " + found->source.string());
    faces_[name] = face;
    return face;
}

cairo_font_face_t* FontLibrary::cairoFace(const std::string& name) {
    if (auto it = cairoFaces_.find(name); it != cairoFaces_.end()) return it->second;
    // The cairo face borrows the FreeType face, which must therefore stay open as long as it is in
    // use.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(freetypeFace(name), 0);
    cairoFaces_[name] = face;
    return face;
}

}  // namespace restools
