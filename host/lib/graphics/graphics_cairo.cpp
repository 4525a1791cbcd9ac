// Replaying a Graphics' calls with cairo, and measuring text the same
// way.  Antialiasing is off, so an axis-aligned shape covers exactly the
// pixels its numbers name; every font name is drawn in DejaVu Sans (its
// style kept), so that an image is the same on every machine.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "host/lib/graphics/graphics_record.h"

namespace zrk::host {

namespace internal {

namespace {

constexpr const char *kFace = "DejaVu Sans";

// cairo keeps the font faces it made (and fontconfig's patterns behind
// them) for the process; they are given back at exit, so that a leak
// checker sees only the emulator's own.
void ReleaseFontsAtExit() {
  static const bool registered = [] {
    return std::atexit([] {
             cairo_debug_reset_static_data();
             FcFini();
           }) == 0;
  }();
  (void)registered;
}

void UseFont(cairo_t *cr, const GraphicsStyle &style) {
  ReleaseFontsAtExit();
  cairo_select_font_face(cr, kFace,
                         style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.textSize > 0 ? style.textSize : kDefaultTextSize);
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// &hAARRGGBB: the top byte is transparency, 0 opaque.
void UseColor(cairo_t *cr, std::uint32_t color) {
  const auto part = [color](int shift) { return ((color >> shift) & 0xFF) / 255.0; };
  cairo_set_source_rgba(cr, part(16), part(8), part(0), 1.0 - part(24));
}

// An ellipse in the box, or a rectangle with elliptical corners.
void Oval(cairo_t *cr, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}
void RoundRect(cairo_t *cr, double x, double y, double w, double h, double aw, double ah) {
  const double rx = std::min(aw / 2, w / 2);
  const double ry = std::min(ah / 2, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  const auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + std::numbers::pi / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(x + w - rx, y + ry, -std::numbers::pi / 2);
  corner(x + w - rx, y + h - ry, 0);
  corner(x + rx, y + h - ry, std::numbers::pi / 2);
  corner(x + rx, y + ry, std::numbers::pi);
  cairo_close_path(cr);
}

// An outline lies inside its box, pen-wide.
void Frame(cairo_t *cr, double x, double y, double w, double h, double pw, double ph) {
  cairo_rectangle(cr, x, y, w, std::min(ph, h));
  cairo_rectangle(cr, x, y + h - std::min(ph, h), w, std::min(ph, h));
  cairo_rectangle(cr, x, y, std::min(pw, w), h);
  cairo_rectangle(cr, x + w - std::min(pw, w), y, std::min(pw, w), h);
  cairo_fill(cr);
}

void Write(cairo_t *cr, const GraphicsCall &call) {
  const std::vector<double> &n = call.numbers;
  UseFont(cr, call.style);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double y = n[1];
  for (const std::string &line : WrapLines(call.style, call.text, n.size() > 2 ? n[2] : 0)) {
    cairo_move_to(cr, n[0], y);
    cairo_show_text(cr, line.c_str());
    if (call.style.underline) {
      cairo_text_extents_t extents;
      cairo_text_extents(cr, line.c_str(), &extents);
      cairo_rectangle(cr, n[0], y + 1, extents.x_advance, 1);
      cairo_fill(cr);
    }
    y += font.height;
  }
}

void Replay(cairo_t *cr, const GraphicsCall &call) {
  const std::string &m = call.method;
  const std::vector<double> &n = call.numbers;
  const double pw = call.style.penWidth;
  const double ph = call.style.penHeight;
  UseColor(cr, call.style.color);
  if (m == "FillRect" || m == "FillRectangle") {
    cairo_rectangle(cr, n[0], n[1], n[2], n[3]);
    cairo_fill(cr);
  } else if (m == "ClearRect" || m == "ClearRectangle") {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, n[0], n[1], n[2], n[3]);
    cairo_fill(cr);
    cairo_restore(cr);
  } else if (m == "DrawRect" || m == "DrawRectangle") {
    Frame(cr, n[0], n[1], n[2], n[3], pw, ph);
  } else if (m == "FillOval") {
    Oval(cr, n[0], n[1], n[2], n[3]);
    cairo_fill(cr);
  } else if (m == "DrawOval") {
    const double pen = std::min(pw, ph);
    Oval(cr, n[0] + pen / 2, n[1] + pen / 2, n[2] - pen, n[3] - pen);
    cairo_set_line_width(cr, pen);
    cairo_stroke(cr);
  } else if (m == "FillRoundRect" || m == "FillRoundRectangle") {
    RoundRect(cr, n[0], n[1], n[2], n[3], n[4], n[5]);
    cairo_fill(cr);
  } else if (m == "DrawRoundRect" || m == "DrawRoundRectangle") {
    const double pen = std::min(pw, ph);
    RoundRect(cr, n[0] + pen / 2, n[1] + pen / 2, n[2] - pen, n[3] - pen, n[4], n[5]);
    cairo_set_line_width(cr, pen);
    cairo_stroke(cr);
  } else if (m == "DrawLine") {
    // Both end points' pixels are drawn: a square cap of half the pen
    // reaches them from the pixels' centres.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_width(cr, std::min(pw, ph));
    cairo_move_to(cr, n[0] + pw / 2, n[1] + ph / 2);
    cairo_line_to(cr, n[2] + pw / 2, n[3] + ph / 2);
    cairo_stroke(cr);
  } else if (m == "DrawString" || m == "DrawText") {
    Write(cr, call);
  }
  // DrawPicture: the host keeps no pictures; the call is only recorded.
}

}  // namespace

TextMetrics MeasureText(const GraphicsStyle &style, std::string_view text) {
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t *cr = cairo_create(surface);
  UseFont(cr, style);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const std::string bytes(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, bytes.c_str(), &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return {.width = extents.x_advance, .ascent = font.ascent, .height = font.height};
}

}  // namespace internal

Result<void> RenderGraphicsPng(void *graphics, const std::string &path) {
  const std::vector<GraphicsCall> calls = GraphicsCalls(graphics);
  int width = 0;
  int height = 0;
  {
    internal::State &state = internal::TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    const internal::GraphicsRecord *record =
        internal::LiveGraphics(state, graphics, "RenderGraphicsPng");
    if (record == nullptr) return Failure("no Graphics to render");
    width = record->width;
    height = record->height;
  }
  cairo_surface_t *surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
  cairo_t *cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (const GraphicsCall &call : calls) internal::Replay(cr, call);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    return Failure("cannot write " + path + ": " + cairo_status_to_string(status));
  }
  return {};
}

}  // namespace zrk::host
