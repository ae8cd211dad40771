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

}  // namespace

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
  simdjson::dom::element value;
  if (object["x"].get(value) == simdjson::SUCCESS) state.x = coordinate(value);
  if (object["y"].get(value) == simdjson::SUCCESS) state.y = coordinate(value);
  if (!state.x || !state.y) state.x = state.y = std::nullopt;  // half a position is none
  std::string_view family;
  if (object["family"].get_string().get(family) == simdjson::SUCCESS && familyNamed(family)) {
    state.family = std::string(family);
  }
  return state;
}

void saveWindowState(const WindowState& state, const fs::path& file) {
  JSONWriter w;
  w.beginObject();
  if (state.x && state.y) w.key("x").integer(*state.x).key("y").integer(*state.y);
  if (state.family) w.key("family").string(*state.family);
  w.endObject();
  fs::create_directories(file.parent_path());
  fnd::writeFile(file, w.text() + "\n");
}

}  // namespace host::window
