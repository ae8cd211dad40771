// SPDX-License-Identifier: MIT
// Rendering the battery widget: each family in each format; the whole render (view tree,
// layout, drawing and PNG encoding) against encoding the same pixels to PNG alone, the floor of
// any PNG render; and the large widget with a day of 100 000 history points against the usual
// 48, and the same day with its samples in an order that runs back and forth across it. Every
// render starts from the snapshot, as the host's render command does.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "App/Widget/Entry.hpp"
#include "App/Widget/PelloraWidget.hpp"
#include "Benchmarks/BenchmarkData.hpp"
#include "PelloraShared/UserDatabase.hpp"
#include "Platform/Render/PngWriter.hpp"
#include "Platform/Render/WidgetRenderer.hpp"
#include "Platform/WidgetKit/TimelineProvider.hpp"

namespace {

using wk::WidgetFamily;

constexpr WidgetFamily families[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                     WidgetFamily::systemLarge};
constexpr render::Format formats[] = {render::Format::png, render::Format::svg, render::Format::pdf};
constexpr const char* familyNames[] = {"small", "medium", "large"};
constexpr const char* formatNames[] = {"png", "svg", "pdf"};

// The widget's view of the entry the provider makes of `snapshot` at its own date. The user's
// home is an empty scratch folder, so that the icons are looked up (and missed) the same way
// in every run, whatever the machine's own home holds.
std::string benchHome() { return (bench::scratchFolder() / "home").string(); }

ui::View widgetView(const pellora::WidgetSnapshot& snapshot) {
  static const wk::StaticConfiguration widget = [] {
    const std::string home = benchHome();
    pellora::setUserDatabaseLookup([home] { return pellora::UserDatabaseEntry{home}; });
    return pellora::BatteryWidget{}.body();
  }();
  return widget.content(wk::AnyEntry(pellora::Entry{snapshot.updated, snapshot, snapshot.percent}));
}

std::string render(const pellora::WidgetSnapshot& snapshot, WidgetFamily family, render::Format format) {
  render::WidgetRendering rendering;
  rendering.family = family;
  rendering.format = format;
  rendering.scale = 2;
  return render::renderWidget(widgetView(snapshot), rendering);
}

void run(benchmark::State& state, const pellora::WidgetSnapshot& snapshot, WidgetFamily family,
         render::Format format) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = render(snapshot, family, format);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = double(bytes);
}

// BM_Render/F/K: the placeholder in family F (0 small, 1 medium, 2 large), format K (0 PNG at
// scale 2, 1 SVG, 2 PDF).
void BM_Render(benchmark::State& state) {
  const auto family = families[state.range(0)];
  const auto format = formats[state.range(1)];
  state.SetLabel(std::string(familyNames[state.range(0)]) + " " + formatNames[state.range(1)]);
  run(state, pellora::WidgetSnapshot::placeholder(), family, format);
}
BENCHMARK(BM_Render)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ByteReader {
  const std::string& bytes;
  std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<ByteReader*>(closure);
  if (reader.bytes.size() - reader.at < length) return CAIRO_STATUS_READ_ERROR;
  reader.bytes.copy(reinterpret_cast<char*>(data), length, reader.at);
  reader.at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The pixels of the placeholder's PNG in family F (0 small, 1 medium, 2 large).
Surface placeholderPixels(std::int64_t family) {
  const std::string png = render(pellora::WidgetSnapshot::placeholder(), families[family], render::Format::png);
  ByteReader reader{png};
  Surface pixels(cairo_image_surface_create_from_png_stream(readBytes, &reader));
  if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read the PNG");
  return pixels;
}

// BM_EncodePNG/F: those pixels encoded to PNG again with the renderer's own encoder (same
// pixels, same encoder, so the same compression work): the floor of any PNG render.
void BM_EncodePNG(benchmark::State& state) {
  state.SetLabel(familyNames[state.range(0)]);
  const Surface pixels = placeholderPixels(state.range(0));
  const int width = cairo_image_surface_get_width(pixels.get()), height = cairo_image_surface_get_height(pixels.get());
  for (auto _ : state) {
    render::PngWriter writer(width, height);
    writer.addRows(cairo_image_surface_get_data(pixels.get()), cairo_image_surface_get_stride(pixels.get()), height);
    const std::string file = writer.finish();
    benchmark::DoNotOptimize(file.data());
  }
}
BENCHMARK(BM_EncodePNG)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// BM_EncodePNGCairo/F: the same pixels through Cairo's own PNG writer, for comparison.
void BM_EncodePNGCairo(benchmark::State& state) {
  state.SetLabel(familyNames[state.range(0)]);
  const Surface pixels = placeholderPixels(state.range(0));
  for (auto _ : state) {
    std::string file;
    if (cairo_surface_write_to_png_stream(pixels.get(), appendBytes, &file) != CAIRO_STATUS_SUCCESS)
      state.SkipWithError("cannot encode the PNG");
    benchmark::DoNotOptimize(file.data());
  }
}
BENCHMARK(BM_EncodePNGCairo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A day of charge sampled `points` times: down from 95 % to 25 % on battery, up to the limit
// on the charger and down again, with the one-percent steps a real reading jitters by.
pellora::WidgetSnapshot dayOfHistory(int points) {
  pellora::WidgetSnapshot s = bench::sizedSnapshot(points, 5, 86400.0 / points);
  for (int i = 0; i < points; ++i) {
    const double f = double(i) / points;
    const double level = f < 0.5 ? 95 - 140 * f : (f < 0.7 ? 25 + 275 * (f - 0.5) : 80 - 100 * (f - 0.7));
    (*s.history)[i].p = static_cast<std::int64_t>(std::lround(level)) + (i % 3) - 1;
  }
  return s;
}

// BM_RenderHistory/N: the large widget to PNG with N history points spread over the day.
void BM_RenderHistory(benchmark::State& state) {
  const int points = int(state.range(0));
  const pellora::WidgetSnapshot snapshot = dayOfHistory(points);
  run(state, snapshot, WidgetFamily::systemLarge, render::Format::png);
}
BENCHMARK(BM_RenderHistory)->Arg(48)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A width × height PNG of one opaque grey, rows unfiltered: a few kilobytes on disk however
// many pixels its header announces, as a hostile icon would be.
std::string solidPNG(std::uint32_t width, std::uint32_t height) {
  auto chunk = [](std::string& out, const char* type, const std::string& data) {
    const auto be32 = [&](std::uint32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
    };
    be32(std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    be32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
  };
  std::string header;
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header += char((v >> shift) & 0xFF);
  }
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string row(1 + std::size_t(width) * 4, char(0x80));
  row[0] = 0;
  z_stream z{};
  deflateInit(&z, 9);
  std::string packed;
  char buffer[1 << 16];
  for (std::uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : uInt(row.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      packed.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

// Five applications, each with the icon file `prefix<i>.png`, and no insight, so that the large
// widget shows all five rows.
pellora::WidgetSnapshot fiveIcons(const std::string& prefix) {
  pellora::WidgetSnapshot s = pellora::WidgetSnapshot::placeholder();
  s.insight.reset();
  s.topApps.clear();
  for (int i = 0; i < 5; ++i) {
    s.topApps.push_back({.name = "Application " + std::to_string(i), .watts = 1.0 + i,
                         .icon = prefix + std::to_string(i) + ".png"});
  }
  return s;
}

// BM_RenderIcons/K: the large widget to PNG with five application rows whose icons are K = 0
// missing (the dashed symbol), 1 hostile 4096 × 4096 images, 2 the largest images decoded
// (512 × 512, reduced to the drawn size), 3 ordinary 64 × 64 icons.
void BM_RenderIcons(benchmark::State& state) {
  static const bool written = [] {
    const std::filesystem::path icons = std::filesystem::path(benchHome()) / "Library/Application Support/Pellora/Widget/icons";
    std::filesystem::create_directories(icons);
    const std::pair<const char*, std::uint32_t> kinds[] = {{"hostile", 4096}, {"largest", 512}, {"ordinary", 64}};
    for (const auto& [prefix, side] : kinds) {
      const std::string png = solidPNG(side, side);
      for (int i = 0; i < 5; ++i) std::ofstream(icons / (prefix + std::to_string(i) + ".png"), std::ios::binary) << png;
    }
    return true;
  }();
  (void)written;
  constexpr const char* prefixes[] = {"missing", "hostile", "largest", "ordinary"};
  const pellora::WidgetSnapshot snapshot = fiveIcons(prefixes[state.range(0)]);
  state.SetLabel(prefixes[state.range(0)]);
  run(state, snapshot, WidgetFamily::systemLarge, render::Format::png);
}
BENCHMARK(BM_RenderIcons)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
// The same day with its samples alternating between the two ends: the first, the last, the
// second, the last but one, … Every step of the line crosses most of the chart.
pellora::WidgetSnapshot alternatingDay(int points) {
  pellora::WidgetSnapshot s = dayOfHistory(points);
  const auto& sorted = *s.history;
  std::vector<pellora::WidgetSnapshot::Point> alternating;
  alternating.reserve(sorted.size());
  for (std::size_t lo = 0, hi = sorted.size(); lo < hi;) {
    alternating.push_back(sorted[lo++]);
    if (lo < hi) alternating.push_back(sorted[--hi]);
  }
  s.history = std::move(alternating);
  return s;
}

// BM_RenderHistoryAlternating/N: the large widget to PNG with N history points in that order.
void BM_RenderHistoryAlternating(benchmark::State& state) {
  run(state, alternatingDay(int(state.range(0))), WidgetFamily::systemLarge, render::Format::png);
}
BENCHMARK(BM_RenderHistoryAlternating)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
