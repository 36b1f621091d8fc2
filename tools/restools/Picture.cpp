/*
 * Splits recipe lines into picture descriptions and draws each one with cairo onto its own
 * transparent surface. The renderer keeps descriptions by name and draws on demand: a render walks
 * the body line by line, handling saved states itself and passing other statements to one routine
 * that either changes the transformation or draws a shape. A statement that places another picture
 * calls back into rendering, so pictures nest, and finished surfaces are cached. All descriptions
 * a picture refers to must be added before it is rendered.
 */
#include "tools/restools/Picture.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace restools {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Angles in descriptions are degrees clockwise from twelve o'clock.
double toCairoAngle(double degrees) {
    // Cairo counts from the positive x axis, and with y downwards its angles also grow clockwise,
    // so only the zero point moves: 0 becomes -pi/2 (up) and 90 becomes 0 (right).
    return (degrees - 90.0) * kPi / 180.0;
}

// Splits only at commas outside parentheses, so "1,(2,3),4" gives three parts. Empty parts are
// kept, and empty input gives one empty part.
std::vector<std::string> splitArgs(const std::string& inner) {
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    for (char c : inner) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// A paint: a colour, `lin(x1,y1,x2,y2,C1,C2,...)` or `rad(cx,cy,r,C1,C2,...)`.
Pattern parsePaint(const std::string& text, const Palette& palette, const Line& line) {
    // Cuts off the prefix and the closing parenthesis, then splits the rest. Requiring two colours
    // also keeps the divisor n - 1 in addStops above zero.
    auto gradient = [&](const char* prefix, size_t geometry) -> std::vector<std::string> {
        std::string inner =
            text.substr(std::string(prefix).size(), text.size() - std::string(prefix).size() - 1);
        auto parts = splitArgs(inner);
        if (parts.size() < geometry + 2) line.fail("gradient needs its geometry and two colours");
        return parts;
    };
    // Spreads the colours evenly: three of them land at 0, 0.5 and 1.
    auto addStops = [&](cairo_pattern_t* p, const std::vector<std::string>& parts, size_t first) {
        size_t n = parts.size() - first;
        for (size_t i = 0; i < n; ++i) {
            Rgba c = palette.parse(parts[first + i], line);
            cairo_pattern_add_color_stop_rgba(p, double(i) / double(n - 1), c.r, c.g, c.b, c.a);
        }
    };
    // The prefix test comes first, so back() is never called on empty text.
    if (text.rfind("lin(", 0) == 0 && text.back() == ')') {
        auto parts = gradient("lin(", 4);
        Pattern p(
            cairo_pattern_create_linear(parseNumber(parts[0], line), parseNumber(parts[1], line),
                                        parseNumber(parts[2], line), parseNumber(parts[3], line)));
        addStops(p.get(), parts, 4);
        return p;
    }
    if (text.rfind("rad(", 0) == 0 && text.back() == ')') {
        auto parts = gradient("rad(", 3);
        double cx = parseNumber(parts[0], line), cy = parseNumber(parts[1], line);
        // Both circles share a centre and the inner one has radius 0, so the first colour sits at
        // the centre and the last at the given radius.
        Pattern p(cairo_pattern_create_radial(cx, cy, 0, cx, cy, parseNumber(parts[2], line)));
        addStops(p.get(), parts, 3);
        return p;
    }
    // A gradient without its closing parenthesis also ends up here, and the palette rejects it as
    // a bad colour.
    Rgba c = palette.parse(text, line);
    return Pattern(cairo_pattern_create_rgba(c.r, c.g, c.b, c.a));
}

// The SVG path subset M L H V C Q Z (upper case absolute, lower case relative).
void appendPath(cairo_t* cr, const std::string& d, const Line& line) {
    // The text is first cut into tokens, each a single command letter or a number. The letter 'e'
    // is kept inside numbers so that exponents survive.
    std::vector<std::string> tokens;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) tokens.push_back(cur), cur.clear();
    };
    for (char c : d) {
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e') {
            flush();
            tokens.push_back(std::string(1, c));
        } else if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            flush();
        } else if (c == '-' && !cur.empty() && cur.back() != 'e') {
            // A minus sign starts a new number unless it follows an exponent: "10-5" becomes 10
            // and -5, while "1e-5" stays whole.
            flush();
            cur = "-";
        } else {
            cur += c;
        }
    }
    flush();
    size_t i = 0;
    char cmd = 0;
    double x = 0, y = 0;
    auto num = [&] {
        if (i >= tokens.size()) line.fail("path ends early");
        return parseNumber(tokens[i++], line);
    };
    while (i < tokens.size()) {
        // Without a new letter the last command stays in force, so "L 1 2 3 4" draws two lines. A
        // path that begins with a number leaves cmd at 0 and fails in the default case.
        if (std::isalpha(static_cast<unsigned char>(tokens[i][0]))) cmd = tokens[i++][0];
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        // The offset is taken once per command, before x and y change, so every point of a
        // relative curve is measured from the curve's start.
        double ox = rel ? x : 0, oy = rel ? y : 0;
        switch (std::toupper(static_cast<unsigned char>(cmd))) {
            case 'M':
                x = ox + num();
                y = oy + num();
                cairo_move_to(cr, x, y);
                // Further pairs after a move are lines: "M 0 0 10 0" moves to the origin and then
                // draws to 10,0.
                cmd = rel ? 'l' : 'L';
                break;
            case 'L':
                x = ox + num();
                y = oy + num();
                cairo_line_to(cr, x, y);
                break;
            case 'H':
                x = ox + num();
                cairo_line_to(cr, x, y);
                break;
            case 'V':
                y = oy + num();
                cairo_line_to(cr, x, y);
                break;
            case 'C': {
                // Each num() consumes a token, so the order of calls matters. Separate declarators
                // run left to right, whereas function arguments have no fixed order.
                double x1 = ox + num(), y1 = oy + num(), x2 = ox + num(), y2 = oy + num();
                x = ox + num();
                y = oy + num();
                cairo_curve_to(cr, x1, y1, x2, y2, x, y);
                break;
            }
            case 'Q': {
                double qx = ox + num(), qy = oy + num();
                double nx = ox + num(), ny = oy + num();
                // Cairo has only cubic curves, so each control point is placed two thirds of the
                // way from an end to the quadratic one: with x running from 0 to 60 and control
                // 30, they are at 20 and 40. x and y must still hold the start point here.
                cairo_curve_to(cr, x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y),
                               nx + 2.0 / 3 * (qx - nx), ny + 2.0 / 3 * (qy - ny), nx, ny);
                x = nx;
                y = ny;
                break;
            }
            case 'Z':
                cairo_close_path(cr);
                break;
            default:
                line.fail(std::string("unknown path command '") + cmd + "'");
        }
    }
}

// The radius is held between 0 and half the shorter side, so a 100 by 20 box asked for 30 gets 10.
// Cairo joins the four corner arcs with the straight sides.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Options for shapes without a list of their own; text and arc spell theirs out in drawStatement.
const std::initializer_list<std::string_view> kStyleKeys = {
    "fill", "stroke", "width", "alpha", "shadow", "shadowx", "shadowy", "cap", "join"};

}  // namespace

Surface makeSurface(int width, int height) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through the surface's status, not a null pointer, so the status must
    // be checked before the surface is used.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw RecipeError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                          " surface");
    return s;
}

// Each 'picture' line opens a new entry, and the lines after it go to the body of the latest
// entry.
std::vector<PictureSource> parsePictures(const std::vector<Line>& lines, const std::string& group) {
    std::vector<PictureSource> out;
    for (const Line& line : lines) {
        if (line.word(0) == "picture") {
            if (line.size() != 4) line.fail("expected 'picture NAME WIDTH HEIGHT'");
            PictureSource s;
            s.name = line.word(1);
            s.group = group;
            // The fraction is dropped before the range check, so a size of 0.5 becomes 0 and is
            // refused.
            s.width = int(parseNumber(line.word(2), line));
            s.height = int(parseNumber(line.word(3), line));
            if (s.width <= 0 || s.height <= 0 || s.width > 4096 || s.height > 4096)
                line.fail("picture size must be 1 to 4096");
            s.where = line.where;
            out.push_back(std::move(s));
        } else {
            if (out.empty()) line.fail("drawing before the first 'picture'");
            out.back().body.push_back(line);
        }
    }
    return out;
}

void PictureRenderer::add(PictureSource source) {
    if (index_.count(source.name))
        throw RecipeError(source.where + ": picture '" + source.name + "' is also described at " +
                          sources_[index_[source.name]].where);
    // Stored before the push, when size() is still the position the new entry will take and the
    // name has not been moved away. Positions stay valid when the vector grows; references
    // returned by source() do not.
    index_[source.name] = sources_.size();
    sources_.push_back(std::move(source));
}

const PictureSource& PictureRenderer::source(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) throw RecipeError("no picture named '" + name + "'");
    return sources_[it->second];
}

// The returned surface belongs to the cache, so callers must not destroy it.
cairo_surface_t* PictureRenderer::render(const std::string& name) {
    if (auto it = rendered_.find(name); it != rendered_.end()) return it->second.get();
    const PictureSource& src = source(name);
    // The cache is filled only once a picture is finished, so it cannot catch a cycle: if a uses b
    // and b uses a, the second request for a is found in this list.
    if (std::find(drawing_.begin(), drawing_.end(), name) != drawing_.end())
        throw RecipeError(src.where + ": picture '" + name + "' uses itself");
    drawing_.push_back(name);
    Surface surface = makeSurface(src.width, src.height);
    cairo_t* cr = cairo_create(surface.get());
    try {
        draw(cr, src);
    } catch (...) {
        // The context is a raw handle and needs releasing by hand on this path; the surface frees
        // itself.
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    // Completes pending drawing so that the pixels can be read directly.
    cairo_surface_flush(surface.get());
    drawing_.pop_back();
    return (rendered_[name] = std::move(surface)).get();
}

void PictureRenderer::draw(cairo_t* cr, const PictureSource& src) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    // Counts the states still open, so that a 'pop' too many is refused and any left open are
    // restored at the end.
    int depth = 0;
    for (const Line& line : src.body) {
        const std::string& op = line.word(0);
        if (op == "push") {
            cairo_save(cr);
            ++depth;
        } else if (op == "pop") {
            if (depth == 0) line.fail("'pop' without 'push'");
            cairo_restore(cr);
            --depth;
        } else {
            drawStatement(cr, line);
        }
    }
    while (depth-- > 0) cairo_restore(cr);
}

// Transformations act on the context and stay in force for later statements until a 'pop'. Shapes
// leave no path behind, though line and font settings persist until the next shape sets its own.
void PictureRenderer::drawStatement(cairo_t* cr, const Line& line) {
    const std::string& op = line.word(0);
    Statement st(line);

    if (op == "translate") {
        st.allowOnly({});
        cairo_translate(cr, st.number(0), st.number(1));
        return;
    }
    if (op == "rotate") {
        st.allowOnly({});
        // The centre counts only when both of its coordinates are given; otherwise the turn is
        // about the current origin. Moving there, rotating and moving back keeps that point fixed.
        double cx = st.count() >= 3 ? st.number(1) : 0, cy = st.count() >= 3 ? st.number(2) : 0;
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, st.number(0) * kPi / 180);
        cairo_translate(cr, -cx, -cy);
        return;
    }
    if (op == "scale") {
        st.allowOnly({});
        double sx = st.number(0);
        cairo_scale(cr, sx, st.count() >= 2 ? st.number(1) : sx);
        return;
    }
    if (op == "use") {
        st.allowOnly({"scale", "alpha"});
        // Draws the other picture first if it is not cached yet. It has its own surface and
        // context, so this one's state is not disturbed.
        cairo_surface_t* other = render(st.at(0));
        double s = st.number("scale", 1);
        cairo_save(cr);
        cairo_translate(cr, st.number(1), st.number(2));
        cairo_scale(cr, s, s);
        // The position and scale are already in the transformation, so the source goes at 0,0.
        cairo_set_source_surface(cr, other, 0, 0);
        cairo_paint_with_alpha(cr, st.number("alpha", 1));
        cairo_restore(cr);
        return;
    }

    // Shapes: build the path, then shadow, fill and stroke it.
    bool isText = op == "text";
    // Open paths get round caps and a default stroke, and their shadow is never filled.
    bool openPath = op == "line" || (op == "arc" && !st.has("pie"));
    if (isText) {
        st.allowOnly({"fill", "stroke", "width", "alpha", "shadow", "shadowx", "shadowy", "join",
                      "font", "size", "align", "valign", "spacing"});
    } else if (op == "arc") {
        st.allowOnly({"fill", "stroke", "width", "alpha", "shadow", "shadowx", "shadowy", "cap",
                      "join", "pie"});
    } else {
        st.allowOnly(kStyleKeys);
    }

    // Called once for the shadow and again for the shape. Cairo fixes points under the
    // transformation in force when they are added, so a shifted copy needs a fresh path.
    auto buildPath = [&]() {
        cairo_new_path(cr);
        if (op == "rect") {
            cairo_rectangle(cr, st.number(0), st.number(1), st.number(2), st.number(3));
        } else if (op == "rrect") {
            roundedRect(cr, st.number(0), st.number(1), st.number(2), st.number(3), st.number(4));
        } else if (op == "circle") {
            cairo_new_sub_path(cr);
            cairo_arc(cr, st.number(0), st.number(1), st.number(2), 0, 2 * kPi);
            cairo_close_path(cr);
        } else if (op == "ellipse") {
            // A unit circle stretched to the two radii. The scale is undone before stroking, so
            // the outline keeps an even width.
            cairo_save(cr);
            cairo_translate(cr, st.number(0), st.number(1));
            cairo_scale(cr, st.number(2), st.number(3));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_close_path(cr);
            cairo_restore(cr);
        } else if (op == "poly" || op == "line") {
            if (st.count() < 4 || st.count() % 2) line.fail(op + " needs pairs of coordinates");
            for (size_t i = 0; i < st.count(); i += 2)
                (i == 0 ? cairo_move_to : cairo_line_to)(cr, st.number(i), st.number(i + 1));
            if (op == "poly") cairo_close_path(cr);
        } else if (op == "ngon" || op == "star") {
            bool star = op == "star";
            double cx = st.number(0), cy = st.number(1);
            int n = int(st.number(2));
            double r1 = st.number(3), r2 = star ? st.number(4) : r1;
            // A star has an extra inner radius, which moves the optional rotation one place along.
            size_t rotAt = star ? 5 : 4;
            double rot = st.count() > rotAt ? st.number(rotAt) : 0;
            if (n < 3) line.fail(op + " needs at least 3 corners");
            // A star alternates outer and inner corners: five tips make 10 points, 36 degrees
            // apart. With no rotation the first corner points straight up.
            int points = star ? 2 * n : n;
            for (int i = 0; i < points; ++i) {
                double r = (star && i % 2) ? r2 : r1;
                double a = toCairoAngle(rot + 360.0 * i / points);
                (i == 0 ? cairo_move_to : cairo_line_to)(cr, cx + r * std::cos(a),
                                                         cy + r * std::sin(a));
            }
            cairo_close_path(cr);
        } else if (op == "arc") {
            double cx = st.number(0), cy = st.number(1);
            // With a current point at the centre, cairo_arc first draws a line to the start of the
            // arc, and closing the path adds the other side of the slice.
            if (st.has("pie")) cairo_move_to(cr, cx, cy);
            // The arc runs clockwise, and cairo adds a full turn when the end is below the start,
            // so 350 to 10 covers 20 degrees.
            cairo_arc(cr, cx, cy, st.number(2), toCairoAngle(st.number(3)),
                      toCairoAngle(st.number(4)));
            if (st.has("pie")) cairo_close_path(cr);
        } else if (op == "path") {
            appendPath(cr, st.at(0), line);
        } else if (isText) {
            cairo_set_font_face(cr, fonts_.cairoFace(st.text("font", "")));
            double size = st.number("size", 40);
            cairo_set_font_size(cr, size);
            cairo_font_options_t* fo = cairo_font_options_create();
            cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
            // With hinting off, outlines and advances are not rounded to whole pixels, so spacing
            // keeps its proportions at every size.
            cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
            cairo_set_font_options(cr, fo);
            cairo_font_options_destroy(fo);
            cairo_font_extents_t fe;
            // Must follow the face, size and options, since the measurements depend on all three.
            cairo_font_extents(cr, &fe);
            std::vector<std::string> rows;
            std::stringstream ss(st.at(2));
            for (std::string row; std::getline(ss, row);) rows.push_back(row);
            double pitch = st.number("spacing", fe.height);
            std::string align = st.text("align", "center"), valign = st.text("valign", "middle");
            // With ascent 30, descent 10, pitch 50, two rows and y = 100, the block is 90 high, so
            // its top is at 55 and the baselines are at 85 and 135. With "baseline" the first
            // row's baseline falls on y.
            double x = st.number(0), y = st.number(1);
            // The block of rows is placed as a whole; `middle` centres it on y.
            double blockTop = valign == "top" ? y
                              : valign == "baseline"
                                  ? y - fe.ascent
                                  : y - (pitch * (rows.size() - 1) + fe.ascent + fe.descent) / 2;
            for (size_t i = 0; i < rows.size(); ++i) {
                cairo_text_extents_t te;
                cairo_text_extents(cr, rows[i].c_str(), &te);
                // Uses the advance, not the inked width, so side spacing counts. For x = 200 and
                // an advance of 80, rows start at 200 (left), 120 (right) or 160 (anything else).
                double rx = align == "left"    ? x
                            : align == "right" ? x - te.x_advance
                                               : x - te.x_advance / 2;
                cairo_move_to(cr, rx, blockTop + fe.ascent + pitch * i);
                // Adds the glyph outlines to the path, so text is shadowed, filled and stroked
                // like other shapes.
                cairo_text_path(cr, rows[i].c_str());
            }
        } else {
            line.fail("unknown statement '" + op + "'");
        }
    };

    auto fill = st.option("fill");
    auto stroke = st.option("stroke");
    // The word "none" counts as given, so it passes this check and also prevents the default
    // stroke.
    if (!fill && !stroke) {
        if (openPath)
            stroke = "@ink";
        else
            line.fail(op + " needs fill= or stroke=");
    }
    double alpha = st.number("alpha", 1);
    // Shadow, fill and stroke go into a temporary group that is blended once. Fading each
    // separately would let the fill show through the stroke where they overlap.
    if (alpha < 1) cairo_push_group(cr);

    // The width is in current units, so under a scale of 2 a width of 4 comes out as 8 pixels.
    cairo_set_line_width(cr, st.number("width", 4));
    std::string cap = st.text("cap", openPath ? "round" : "butt");
    cairo_set_line_cap(cr, cap == "round"    ? CAIRO_LINE_CAP_ROUND
                           : cap == "square" ? CAIRO_LINE_CAP_SQUARE
                                             : CAIRO_LINE_CAP_BUTT);
    std::string join = st.text("join", "round");
    cairo_set_line_join(cr, join == "miter"   ? CAIRO_LINE_JOIN_MITER
                            : join == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                              : CAIRO_LINE_JOIN_ROUND);

    if (auto shadow = st.option("shadow")) {
        // The flat style's one depth cue: the same shape, offset and in one colour, beneath.
        cairo_save(cr);
        // The offset follows the current transformation, so inside a rotated state the shadow
        // turns with it.
        cairo_translate(cr, st.number("shadowx", 0), st.number("shadowy", 8));
        buildPath();
        // Set under the shifted transformation, so a gradient moves along with the shadow.
        Pattern p = parsePaint(*shadow, palette_, line);
        cairo_set_source(cr, p.get());
        if (fill && !openPath) cairo_fill_preserve(cr);
        if (stroke) cairo_stroke_preserve(cr);
        // The path is not part of the state that cairo_save keeps, so it has to be cleared
        // separately.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    buildPath();
    if (fill && *fill != "none") {
        Pattern p = parsePaint(*fill, palette_, line);
        // Cairo takes its own reference to the pattern, so p may be released at the end of the
        // block.
        cairo_set_source(cr, p.get());
        // Keeps the path for the stroke, which comes second so that its inner half covers the edge
        // of the fill.
        cairo_fill_preserve(cr);
    }
    if (stroke && *stroke != "none") {
        Pattern p = parsePaint(*stroke, palette_, line);
        cairo_set_source(cr, p.get());
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    // Must test the same condition as the push above, or groups would be left unbalanced.
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

}  // namespace restools
