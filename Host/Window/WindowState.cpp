// SPDX-License-Identifier: MIT
#include "Host/Window/WindowState.hpp"

#include <simdjson.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "Host/Output.hpp"
#include "Host/PictureOptions.hpp"
#include "Platform/Foundation/FileWriter.hpp"

namespace host::window {
namespace fs = std::filesystem;

namespace {

// A file larger than this is not ours.
constexpr std::uintmax_t largestStateFile = 64 * 1024;
// More monitors than anyone has had: a file with more places is not ours either.
constexpr std::size_t mostPlaces = 64;

// A whole number of desktop units, within half of int's range either way: room for the
// window's size to be added without overflow. Anything else is no position.
std::optional<int> coordinate(simdjson::dom::element value) {
  constexpr std::int64_t lowest = std::numeric_limits<int>::min() / 2;
  constexpr std::int64_t highest = std::numeric_limits<int>::max() / 2;
  switch (value.type()) {
    case simdjson::dom::element_type::INT64: {
      const std::int64_t whole = value.get_int64().value();
      if (whole < lowest || whole > highest) return std::nullopt;
      return static_cast<int>(whole);
    }
    case simdjson::dom::element_type::DOUBLE: {
      // Checked before converting: a double outside int64's range does not convert.
      const double d = value.get_double().value();
      if (!std::isfinite(d) || d < double(lowest) || d > double(highest) || d != std::trunc(d)) {
        return std::nullopt;
      }
      return static_cast<int>(d);
    }
    default: return std::nullopt;
  }
}

// An object's "x" and "y", when both are coordinates.
std::optional<MonitorPlace> placeIn(simdjson::dom::object object) {
  simdjson::dom::element value;
  std::optional<int> x, y;
  if (object["x"].get(value) == simdjson::SUCCESS) x = coordinate(value);
  if (object["y"].get(value) == simdjson::SUCCESS) y = coordinate(value);
  if (!x || !y) return std::nullopt;  // half a position is none
  return MonitorPlace{*x, *y};
}

}  // namespace

std::optional<MonitorPlace> placeOn(const WindowState& state, const std::string& monitor) {
  const auto found = state.places.find(monitor);
  if (found == state.places.end()) return std::nullopt;
  return found->second;
}

void rememberPlace(WindowState& state, const std::string& monitor, MonitorPlace place) {
  state.places[monitor] = place;
  state.monitor = monitor;
  state.x = state.y = std::nullopt;
}

fs::path windowStateFile(const std::string& home) {
  const char* state = std::getenv("XDG_STATE_HOME");
  // The base directory specification ignores a relative path.
  const fs::path base = state != nullptr && fs::path(state).is_absolute()
                            ? fs::path(state)
                            : fs::path(home) / ".local" / "state";
  return base / "pellora" / "window.json";
}

WindowState loadWindowState(const fs::path& file) {
  WindowState state;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > largestStateFile || ec) {
    return state;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) return state;
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (parser.parse(bytes).get_object().get(object) != simdjson::SUCCESS) return state;
  if (const std::optional<MonitorPlace> place = placeIn(object)) {
    state.x = place->x;
    state.y = place->y;
  }
  std::string_view text;
  if (object["family"].get_string().get(text) == simdjson::SUCCESS && familyNamed(text)) {
    state.family = std::string(text);
  }
  if (object["monitor"].get_string().get(text) == simdjson::SUCCESS && !text.empty()) {
    state.monitor = std::string(text);
  }
  simdjson::dom::object places;
  if (object["places"].get_object().get(places) == simdjson::SUCCESS) {
    for (auto [name, value] : places) {
      simdjson::dom::object place;
      if (name.empty() || value.get_object().get(place) != simdjson::SUCCESS) continue;
      if (const std::optional<MonitorPlace> p = placeIn(place)) {
        state.places.emplace(std::string(name), *p);  // the first of a name given twice
      }
      if (state.places.size() == mostPlaces) break;
    }
  }
  return state;
}

void saveWindowState(const WindowState& state, const fs::path& file) {
  JSONWriter w;
  w.beginObject();
  if (state.x && state.y) w.key("x").integer(*state.x).key("y").integer(*state.y);
  if (state.family) w.key("family").string(*state.family);
  if (state.monitor) w.key("monitor").string(*state.monitor);
  if (!state.places.empty()) {
    w.key("places").beginObject();
    for (const auto& [name, place] : state.places) {
      w.key(name).beginObject().key("x").integer(place.x).key("y").integer(place.y).endObject();
    }
    w.endObject();
  }
  w.endObject();
  fs::create_directories(file.parent_path());
  fnd::writeFile(file, w.text() + "\n");
}

}  // namespace host::window
