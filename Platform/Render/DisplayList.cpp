// SPDX-License-Identifier: MIT
#include "Platform/Render/DisplayList.hpp"

#include <cstdio>
#include <ostream>

#include "Platform/Foundation/Overloaded.hpp"

namespace render {

namespace {

// Only the origin moves; width and height are kept, so a rect at (2,3) moved by (10,5) lies at
// (12,8) with the same size.
ui::Rect moved(ui::Rect r, double dx, double dy) { r.x += dx; r.y += dy; return r; }

// Of the paints, only a linear gradient carries positions of its own: its start and end move with
// the shape. Paints of every other kind are returned unchanged.
Paint moved(Paint p, double dx, double dy) {
  if (p.kind != Paint::Kind::linearGradient) return p;
  p.start.x += dx; p.start.y += dy;
  p.end.x += dx; p.end.y += dy;
  return p;
}

// The form is "(x,y wxh)" with %g, so (10, 20, 30.5, 4) reads "(10,20 30.5x4)". The 96-byte buffer
// bounds the text; snprintf truncates rather than overflows.
std::string rectText(const ui::Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g,%g %gx%g)", r.x, r.y, r.width, r.height);
  return buf;
}

// The switch names each enumerator; the return after it covers a value outside them.
const char* alignmentName(ui::TextAlignment a) {
  switch (a) {
    case ui::TextAlignment::leading: return "leading";
    case ui::TextAlignment::center: return "center";
    case ui::TextAlignment::trailing: return "trailing";
  }
  return "leading";
}

}  // namespace

// Every field of the request is compared one by one, except the font. The font is compared through
// textFont and pointSize, so two ui::Font values that resolve to the same face and size count as
// equal. Paint and origin must match as well.
bool TextCommand::operator==(const TextCommand& other) const {
  const layout::TextRequest& a = request;
  const layout::TextRequest& b = other.request;
  return a.text == b.text && textFont(a.font) == textFont(b.font) && a.font.pointSize() == b.font.pointSize() &&
         a.scale == b.scale && a.monospacedDigits == b.monospacedDigits && a.maxWidth == b.maxWidth &&
         a.lineLimit == b.lineLimit && a.alignment == b.alignment && paint == other.paint && origin == other.origin;
}

// Each command is made in its place in the list. A temporary Command moved in costs one more
// move of the command, and GCC 12 cannot see which alternative such a temporary holds: it took
// every other alternative's members for uninitialized reads (-Wmaybe-uninitialized).
DisplayList& DisplayList::add(Command command) { commands_.push_back(std::move(command)); return *this; }
// Like every builder here, fill returns the list itself, so calls chain: list.fill(a, p).stroke(b,
// q, s).
DisplayList& DisplayList::fill(Shape shape, Paint paint) {
  commands_.emplace_back(std::in_place_type<FillCommand>, FillCommand{std::move(shape), std::move(paint)});
  return *this;
}
DisplayList& DisplayList::stroke(Shape shape, Paint paint, StrokeStyle style) {
  commands_.emplace_back(std::in_place_type<StrokeCommand>, StrokeCommand{std::move(shape), std::move(paint), std::move(style)});
  return *this;
}
// Nothing here checks that pushes and pops pair up. The caller adds the matching popOpacity after
// the commands that belong in the group.
DisplayList& DisplayList::pushOpacity(double opacity) {
  commands_.emplace_back(std::in_place_type<PushOpacityCommand>, PushOpacityCommand{opacity});
  return *this;
}
DisplayList& DisplayList::popOpacity() {
  commands_.emplace_back(std::in_place_type<PopOpacityCommand>);
  return *this;
}
// As with opacity, the matching popClip is the caller's to add; the clip shape is stored as given,
// in points.
DisplayList& DisplayList::pushClip(Shape shape) {
  commands_.emplace_back(std::in_place_type<PushClipCommand>, PushClipCommand{std::move(shape)});
  return *this;
}
DisplayList& DisplayList::popClip() {
  commands_.emplace_back(std::in_place_type<PopClipCommand>);
  return *this;
}

// Each command is copied through translated. For example, appending a sub-list with (10, 5) puts a
// fill at (0,0) at (10,5), and clips and gradients move with it.
DisplayList& DisplayList::append(const DisplayList& other, double dx, double dy) {
  for (const auto& c : other.commands_) commands_.push_back(translated(c, dx, dy));
  return *this;
}

// A zero offset returns the command as it is. Otherwise each lambda takes its alternative by
// value, moves the copy and returns it. Images have no paint, so only their rect moves. Opacity
// commands and pops carry no position and pass through the generic lambda untouched.
Command translated(const Command& command, double dx, double dy) {
  if (dx == 0 && dy == 0) return command;
  return std::visit(fnd::Overloaded{
      [&](FillCommand c) -> Command { c.shape = c.shape.translated(dx, dy); c.paint = moved(c.paint, dx, dy); return c; },
      [&](StrokeCommand c) -> Command { c.shape = c.shape.translated(dx, dy); c.paint = moved(c.paint, dx, dy); return c; },
      [&](TextCommand c) -> Command {
        // The request holds no position, so moving the origin, the text's top-left corner, is
        // enough.
        c.origin.x += dx; c.origin.y += dy; c.paint = moved(c.paint, dx, dy); return c;
      },
      [&](SymbolCommand c) -> Command { c.rect = moved(c.rect, dx, dy); c.paint = moved(c.paint, dx, dy); return c; },
      [&](ImageCommand c) -> Command { c.rect = moved(c.rect, dx, dy); return c; },
      [&](PushClipCommand c) -> Command { c.shape = c.shape.translated(dx, dy); return c; },
      [&](auto c) -> Command { return c; },
  }, command);
}

// Each alternative has its own format. Shapes and paints go through their own describe overloads,
// and each result is one line with no newline.
std::string describe(const Command& command) {
  return std::visit(fnd::Overloaded{
      [](const FillCommand& c) { return "fill " + describe(c.shape) + " " + describe(c.paint); },
      [](const StrokeCommand& c) {
        char buf[64];
        // Only whether a dash is set is shown, not its lengths or phase.
        std::snprintf(buf, sizeof buf, " width %g%s", c.style.width, c.style.dash.empty() ? "" : " dashed");
        return "stroke " + describe(c.shape) + " " + describe(c.paint) + buf;
      },
      [](const TextCommand& c) {
        const layout::TextRequest& r = c.request;
        char buf[160];
        // "×" is a multibyte UTF-8 sequence inside the format; a 13-point run at scale 2 placed at
        // (4,8) reads " 13pt×2 at (4,8)".
        std::snprintf(buf, sizeof buf, " %gpt×%g at (%g,%g)", r.font.pointSize(), r.scale, c.origin.x, c.origin.y);
        std::string s = "text \"" + r.text + "\" " + describe(textFont(r.font)) + buf;
        // std::to_string prints fixed six decimals, so a maxWidth of 120 reads "120.000000".
        if (r.maxWidth) s += " maxWidth " + std::to_string(*r.maxWidth);
        if (r.lineLimit) s += " lines " + std::to_string(*r.lineLimit);
        if (r.monospacedDigits) s += " monospacedDigits";
        return s + " " + alignmentName(r.alignment) + " " + describe(c.paint);
      },
      [](const SymbolCommand& c) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %gpt w%d ", c.fontSize, c.weight);
        std::string s = "symbol \"" + c.name + "\"" + buf + rectText(c.rect) + " " + describe(c.paint);
        if (c.variableValue) {
          // buf is reused here; the symbol's first part has already been copied into s.
          std::snprintf(buf, sizeof buf, " level %g", *c.variableValue);
          s += buf;
        }
        return s;
      },
      [](const ImageCommand& c) {
        // A null image reads "none" instead of its pixel size.
        std::string size = c.image ? std::to_string(c.image->width) + "x" + std::to_string(c.image->height) : "none";
        return "image " + size + " in " + rectText(c.rect) + (c.highQuality ? " high quality" : "");
      },
      [](const PushOpacityCommand& c) { return "pushOpacity " + std::to_string(c.opacity); },
      [](const PopOpacityCommand&) { return std::string("popOpacity"); },
      [](const PushClipCommand& c) { return "pushClip " + describe(c.shape); },
      [](const PopClipCommand&) { return std::string("popClip"); },
  }, command);
}

std::string describe(const DisplayList& list) {
  std::string s;
  // Each command is followed by a newline, so an empty list gives an empty string.
  for (const auto& c : list.commands()) s += describe(c) + "\n";
  return s;
}

// The leading newline makes the first command start on a line of its own after whatever the stream
// held before.
std::ostream& operator<<(std::ostream& os, const DisplayList& list) { return os << "\n" << describe(list); }

}  // namespace render
