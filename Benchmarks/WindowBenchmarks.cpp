// SPDX-License-Identifier: MIT
// A redraw of the widget's window against drawing the same picture onto an image surface
// (the floor of any drawing, with no encoding): the display list of each family at 2 pixels
// per point, laid down as GTK lays down a window's frame (a frame begun on the window, drawn,
// ended, and the X server waited for). Needs a display; scripts/bench starts a private Xvfb.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "App/Widget/Entry.hpp"
#include "App/Widget/PelloraWidget.hpp"
#include "Benchmarks/BenchmarkData.hpp"
#include "PelloraShared/UserDatabase.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"
#include "Platform/Render/ContextDrawing.hpp"
#include "Platform/Render/KeptPicture.hpp"
#include "Platform/Render/PangoMeasurer.hpp"
#include "Platform/Render/Tile.hpp"
#include "Platform/Render/WidgetRenderer.hpp"

namespace {

using wk::WidgetFamily;

constexpr WidgetFamily families[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                     WidgetFamily::systemLarge};
constexpr double scale = 2;

// The window's picture of the placeholder: the tile alone, no backdrop margin.
render::DisplayList tileList(WidgetFamily family) {
  static const wk::StaticConfiguration widget = [] {
    const std::string home = (bench::scratchFolder() / "home").string();
    pellora::setUserDatabaseLookup([home] { return pellora::UserDatabaseEntry{home}; });
    return pellora::BatteryWidget{}.body();
  }();
  const pellora::WidgetSnapshot& s = pellora::WidgetSnapshot::placeholder();
  render::WidgetRendering rendering;
  rendering.family = family;
  rendering.scale = scale;
  rendering.tile.backdropMargin = 0;
  const render::PangoMeasurer measurer;
  return render::widgetDisplayList(widget.content(wk::AnyEntry(pellora::Entry{s.updated, s, s.percent})),
                                   rendering, measurer);
}

// Frames of the window of `family`'s size, each drawn by `draw` (with the context in points).
template <class Draw>
void windowFrames(benchmark::State& state, WidgetFamily family, Draw draw) {
  g_setenv("GDK_RENDERING", "image", FALSE);  // as the window program draws its frames
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(nullptr, nullptr)) {
    state.SkipWithError("no display");
    return;
  }
  const ui::Size size = render::tileSize(family);  // no backdrop margin
  const int width = int(std::lround(size.width * scale)), height = int(std::lround(size.height * scale));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_app_paintable(window, TRUE);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_widget_show_all(window);
  while (gtk_events_pending()) gtk_main_iteration();
  GdkWindow* surface = gtk_widget_get_window(window);
  const cairo_rectangle_int_t whole{0, 0, width, height};
  cairo_region_t* region = cairo_region_create_rectangle(&whole);
  for (auto _ : state) {
    GdkDrawingContext* frame = gdk_window_begin_draw_frame(surface, region);
    cairo_t* cr = gdk_drawing_context_get_cairo_context(frame);
    cairo_scale(cr, scale, scale);
    draw(cr);
    gdk_window_end_draw_frame(surface, frame);
    gdk_display_sync(gdk_window_get_display(surface));
  }
  cairo_region_destroy(region);
  gtk_widget_destroy(window);
  while (gtk_events_pending()) gtk_main_iteration();
}

void BM_WindowRedraw(benchmark::State& state) {
  const WidgetFamily family = families[state.range(0)];
  const render::DisplayList list = tileList(family);
  windowFrames(state, family, [&](cairo_t* cr) { render::drawOnContext(cr, list); });
}

// The window's frames as the window program makes them: its picture kept between frames.
// A new picture (a new entry, another appearance) is drawn into an image surface and copied
// onto the frame; any other frame (an expose, a move) only copies the kept one.
void keptPictureFrames(benchmark::State& state, bool newPicture) {
  const WidgetFamily family = families[state.range(0)];
  const render::DisplayList list = tileList(family);
  const ui::Size size = render::tileSize(family);
  const int width = int(std::lround(size.width * scale)), height = int(std::lround(size.height * scale));
  render::KeptPicture picture;
  windowFrames(state, family, [&](cairo_t* cr) {
    cairo_identity_matrix(cr);  // the frame in pixels, as GTK hands it to the window
    if (newPicture) picture.drop();
    picture.paint(cr, width, height, 1, false, [&](cairo_t* pictureCr) {
      cairo_scale(pictureCr, scale, scale);
      render::drawOnContext(pictureCr, list);
    });
  });
}

void BM_WindowNewPicture(benchmark::State& state) { keptPictureFrames(state, true); }
void BM_WindowRepaint(benchmark::State& state) { keptPictureFrames(state, false); }

// The same frames with nothing drawn: what GDK's frame itself costs (a new buffer, cleared,
// sent to the X server, and the wait for it), the part of a redraw that no drawing can save.
void BM_WindowEmptyFrame(benchmark::State& state) {
  windowFrames(state, families[state.range(0)], [](cairo_t*) {});
}

void BM_ImageSurfaceDraw(benchmark::State& state) {
  const WidgetFamily family = families[state.range(0)];
  const render::DisplayList list = tileList(family);
  const ui::Size size = render::tileSize(family);  // no backdrop margin
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, int(std::lround(size.width * scale)), int(std::lround(size.height * scale)));
  cairo_surface_set_device_scale(surface, scale, scale);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    render::drawOnContext(cr, list);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  cairo_surface_destroy(surface);
}

BENCHMARK(BM_WindowRedraw)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowNewPicture)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowRepaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowEmptyFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageSurfaceDraw)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
