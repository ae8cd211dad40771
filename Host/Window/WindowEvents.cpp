// SPDX-License-Identifier: MIT
#include "Host/Window/WindowEvents.hpp"

#include "Host/Output.hpp"

namespace host::window {
namespace {

// Writes `r` as an object under the key `name`, holding its four fields in the order x, y, width,
// height.
void frame(JSONWriter& w, std::string_view name, const ui::Rect& r) {
  w.key(name).beginObject();
  w.key("x").number(r.x, "x").key("y").number(r.y, "y");
  w.key("width").number(r.width, "width").key("height").number(r.height, "height");
  w.endObject();
}

}  // namespace

// The frames are converted to whole pixels before writing: the widget's tile under "widget", then
// each control's tile under its own name, in layout order. The last two endObject calls close
// "frames" and then the event.
void WindowEvents::shown(std::string_view family, double scale, const WindowLayout& layout,
                         std::string_view surface, std::string_view monitor) {
  // Without --json, every method returns before any JSON is built, so nothing reaches standard
  // output.
  if (!enabled_) return;
  JSONWriter w;
  w.beginObject().key("event").string("shown").key("family").string(family);
  w.key("scale").number(scale, "scale").key("surface").string(surface);
  w.key("monitor").string(monitor).key("frames").beginObject();
  frame(w, "widget", inPixels(layout.widget, scale));
  for (const ControlFrame& c : layout.controls) frame(w, c.name, inPixels(c.tile, scale));
  w.endObject().endObject();
  write(w.text());
}

void WindowEvents::drawn(fnd::Date date, std::int64_t percent, bool stale) {
  if (!enabled_) return;
  JSONWriter w;
  w.beginObject().key("event").string("drawn").key("date").date(date, "date");
  w.key("percent").integer(percent).key("stale").boolean(stale).endObject();
  write(w.text());
}

void WindowEvents::pressed(std::string_view control, const std::string& url) {
  if (!enabled_) return;
  JSONWriter w;
  w.beginObject().key("event").string("pressed").key("control").string(control);
  w.key("url").string(url).endObject();
  write(w.text());
}

void WindowEvents::presented() {
  if (!enabled_) return;
  JSONWriter w;
  w.beginObject().key("event").string("presented").endObject();
  write(w.text());
}

void WindowEvents::stop(const std::string& why) {
  if (!enabled_) return;
  JSONWriter w;
  w.beginObject().key("event").string("stop").key("why").string(why).endObject();
  write(w.text());
}

// Each event goes out as one line and is flushed at once, so a reader sees it as it happens. A
// stream in a failed state stays failed, so every later write calls the failure callback again,
// when one is set.
void WindowEvents::write(const std::string& line) {
  out_ << line << '\n';
  out_.flush();
  if (!out_ && failed_) failed_();
}

}  // namespace host::window
