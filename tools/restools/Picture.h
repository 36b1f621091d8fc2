#pragma once
// Picture descriptions (resources/pictures/<sheet>/*.pic) and their drawing with cairo.
// A description is `picture NAME WIDTH HEIGHT` followed by drawing statements; one pixel is
// one design unit, the origin is the top-left corner and y grows downwards.

#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/restools/FontLibrary.h"
#include "tools/restools/Palette.h"
#include "tools/restools/Recipe.h"

namespace restools {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface makeSurface(int width, int height);

struct PictureSource {
    std::string name;   // frame or file name ("icon1.png", or "land" in the atlas)
    std::string group;  // the sheet folder it came from ("num1", "files", "num10")
    int width = 0;
    int height = 0;
    std::string where;  // file:line of the `picture` statement
    std::vector<Line> body;
};

// Splits a description file into its pictures.
std::vector<PictureSource> parsePictures(const std::vector<Line>& lines, const std::string& group);

class PictureRenderer {
  public:
    PictureRenderer(const Palette& palette, FontLibrary& fonts)
        : palette_(palette), fonts_(fonts) {}

    void add(PictureSource source);  // a name already added is an error
    const std::vector<PictureSource>& sources() const { return sources_; }
    const PictureSource& source(const std::string& name) const;
    // Draws the picture (once; later calls return the same pixels). Throws RecipeError.
    cairo_surface_t* render(const std::string& name);

  private:
    void draw(cairo_t* cr, const PictureSource& src);
    void drawStatement(cairo_t* cr, const Line& line);

    const Palette& palette_;
    FontLibrary& fonts_;
    std::vector<PictureSource> sources_;
    std::map<std::string, size_t> index_;
    std::map<std::string, Surface> rendered_;
    std::vector<std::string> drawing_;  // names being drawn, to refuse a `use` cycle
};

}  // namespace restools
