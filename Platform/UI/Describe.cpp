// SPDX-License-Identifier: MIT
#include "Platform/UI/Describe.hpp"

#include "Platform/Foundation/Overloaded.hpp"
#include "Platform/UI/Localization.hpp"
#include "Platform/UI/Node.hpp"

namespace ui {

namespace {
// The return after the switch, here and in the functions like it below, is reached only by a value
// outside the enumerators and gives a fixed name instead.
const char* levelName(Level level) {
  switch (level) {
    case Level::primary: return "primary";
    case Level::secondary: return "secondary";
    case Level::tertiary: return "tertiary";
    case Level::quaternary: return "quaternary";
  }
  return "primary";
}

const char* systemColorName(SystemColor c) {
  switch (c) {
    case SystemColor::green: return "green";
    case SystemColor::orange: return "orange";
    case SystemColor::red: return "red";
    case SystemColor::blue: return "blue";
    case SystemColor::gray: return "gray";
    case SystemColor::white: return "white";
    case SystemColor::black: return "black";
    case SystemColor::clear: return "clear";
  }
  return "clear";
}

// Only the five named points get words; every other point, corners included, is written as its
// coordinates "(x, y)" through formatNumber. The default-constructed point counts as center.
std::string describe(UnitPoint p) {
  if (p == UnitPoint::top()) return "top";
  if (p == UnitPoint::bottom()) return "bottom";
  if (p == UnitPoint::leading()) return "leading";
  if (p == UnitPoint::trailing()) return "trailing";
  if (p == UnitPoint{}) return "center";
  return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")";
}

// A length, or null when absent.
Json length(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

// Unlike length, which writes null for an absent value, this leaves the key out, so frames list
// only the bounds that are set.
void setIf(Json& o, const char* key, const std::optional<double>& v) {
  if (v) o.set(key, *v);
}

// The toolkit's type name for each ShapeKind, which describeNode uses as the node's "type".
const char* shapeName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::rectangle: return "Rectangle";
    case ShapeKind::roundedRectangle: return "RoundedRectangle";
    case ShapeKind::capsule: return "Capsule";
    case ShapeKind::circle: return "Circle";
  }
  return "Rectangle";
}
}  // namespace

// Two forms. With a text style, the result is the style's name, then the weight and a non-standard
// design, each after a dot. Without one, it is "system(size: …, weight: …)", where the weight
// always appears, taken from resolvedWeight, and a non-standard design joins inside the
// parentheses.
std::string describe(const Font& font) {
  std::string out;
  if (font.style) {
    out = name(*font.style);
    if (font.weight) out += std::string(".") + name(*font.weight);
  } else {
    out = "system(size: " + formatNumber(font.size) + ", weight: " + name(font.resolvedWeight());
    if (font.design != Design::standard) out += std::string(", design: ") + name(font.design);
    out += ")";
    // Returns here so the design is not appended a second time after the closing parenthesis.
    return out;
  }
  if (font.design != Design::standard) out += std::string(".") + name(font.design);
  return out;
}

// Label colors are written as their level alone ("secondary"), a fill at the primary level as
// plain "fill", other fills as "fill.<level>". An opacity other than 1 adds a suffix, as in
// "rgb(r, g, b).opacity(a)".
std::string describe(const Color& color) {
  std::string out;
  switch (color.kind) {
    case Color::Kind::system: out = systemColorName(color.system); break;
    case Color::Kind::label: out = levelName(color.level); break;
    case Color::Kind::fill:
      out = color.level == Level::primary ? "fill" : std::string("fill.") + levelName(color.level);
      break;
    case Color::Kind::rgb:
      out = "rgb(" + formatNumber(color.r) + ", " + formatNumber(color.g) + ", " + formatNumber(color.b) + ")";
      break;
  }
  if (color.opacity != 1) out += ".opacity(" + formatNumber(color.opacity) + ")";
  return out;
}

// Plain colors and standard gradients come out as JSON strings, a linear gradient as
// {"linearGradient": {colors, startPoint, endPoint}}; a kind outside the enumerators gives null.
Json describe(const ShapeStyle& style) {
  switch (style.kind) {
    case ShapeStyle::Kind::color: return describe(style.color);
    // The standard gradient is built from style.color, so it reads as that color plus ".gradient",
    // e.g. "blue.gradient".
    case ShapeStyle::Kind::standardGradient: return describe(style.color) + ".gradient";
    case ShapeStyle::Kind::linearGradient: {
      Json colors = Json::Array{};
      for (const auto& c : style.gradient.colors) colors.push(describe(c));
      Json g = Json::object();
      g.set("colors", std::move(colors));
      g.set("startPoint", describe(style.gradient.startPoint));
      g.set("endPoint", describe(style.gradient.endPoint));
      return Json::object({{"linearGradient", std::move(g)}});
    }
  }
  return Json();
}

std::string describe(HorizontalAlignment a) {
  switch (a) {
    case HorizontalAlignment::leading: return "leading";
    case HorizontalAlignment::center: return "center";
    case HorizontalAlignment::trailing: return "trailing";
  }
  return "center";
}

std::string describe(VerticalAlignment a) {
  switch (a) {
    case VerticalAlignment::top: return "top";
    case VerticalAlignment::center: return "center";
    case VerticalAlignment::bottom: return "bottom";
    case VerticalAlignment::firstTextBaseline: return "firstTextBaseline";
    case VerticalAlignment::lastTextBaseline: return "lastTextBaseline";
  }
  return "center";
}

// Both axes centered gives "center"; one centered gives the other axis's name alone; otherwise the
// vertical name is followed by the capitalized horizontal one, e.g. top and trailing give
// "topTrailing", firstTextBaseline and leading give "firstTextBaselineLeading".
std::string describe(const Alignment& a) {
  const bool hCenter = a.horizontal == HorizontalAlignment::center;
  const bool vCenter = a.vertical == VerticalAlignment::center;
  if (hCenter && vCenter) return "center";
  if (vCenter) return describe(a.horizontal);
  if (hCenter) return describe(a.vertical);
  std::string h = describe(a.horizontal);
  // The horizontal name here begins with a lowercase ASCII letter, so shifting it by 'A' - 'a'
  // capitalizes it.
  h[0] = static_cast<char>(h[0] - 'a' + 'A');
  return describe(a.vertical) + h;  // topLeading, bottomTrailing, …
}

std::string describe(TextAlignment a) {
  switch (a) {
    case TextAlignment::leading: return "leading";
    case TextAlignment::center: return "center";
    case TextAlignment::trailing: return "trailing";
  }
  return "leading";
}

// The named sets are tried first; any other set lists its edges in the order top, leading, bottom,
// trailing, joined by commas without spaces, e.g. top and leading give "top,leading", and the
// empty set gives "none".
std::string describe(EdgeSet edges) {
  if (edges == EdgeSet::all()) return "all";
  if (edges == EdgeSet::horizontal()) return "horizontal";
  if (edges == EdgeSet::vertical()) return "vertical";
  std::string out;
  const std::pair<Edge, const char*> names[] = {
      {Edge::top, "top"}, {Edge::leading, "leading"}, {Edge::bottom, "bottom"}, {Edge::trailing, "trailing"}};
  for (const auto& [edge, n] : names)
    if (edges.contains(edge)) out += (out.empty() ? "" : ",") + std::string(n);
  return out.empty() ? "none" : out;
}

// Any scheme other than dark is written as light.
std::string describe(ColorScheme scheme) { return scheme == ColorScheme::dark ? "dark" : "light"; }

// Only the node's own properties go into the object, always with a "type"; children, bodies and
// modified content are not included here.
Json describeNode(const Node& node) {
  Json o = Json::object();
  std::visit(fnd::Overloaded{
      [&](const EmptyNode&) { o.set("type", "EmptyView"); },
      [&](const HStackNode& n) {
        o.set("type", "HStack");
        o.set("alignment", describe(n.alignment));
        // Null when no spacing is set.
        o.set("spacing", length(n.spacing));
      },
      [&](const VStackNode& n) {
        o.set("type", "VStack");
        o.set("alignment", describe(n.alignment));
        o.set("spacing", length(n.spacing));
      },
      [&](const ZStackNode& n) {
        o.set("type", "ZStack");
        o.set("alignment", describe(n.alignment));
      },
      [&](const GroupNode&) { o.set("type", "Group"); },
      [&](const ForEachNode& n) {
        o.set("type", "ForEach");
        Json ids = Json::Array{};
        // Element identities, in element order.
        for (const auto& e : n.elements) ids.push(e.identity);
        o.set("ids", std::move(ids));
      },
      [&](const TextNode& n) {
        // "text" is what resolvedText gives; a non-verbatim text also shows its key and, when
        // there are any, its arguments, each alternative of the argument variant converted to
        // Json.
        o.set("type", "Text");
        o.set("text", resolvedText(n));
        o.set("verbatim", n.verbatim);
        if (!n.verbatim) {
          o.set("key", n.content);
          if (!n.arguments.empty()) {
            Json args = Json::Array{};
            for (const auto& a : n.arguments)
              std::visit([&](const auto& v) { args.push(Json(v)); }, a);
            o.set("arguments", std::move(args));
          }
        }
      },
      [&](const ImageNode& n) {
        // systemName and image dimensions can both appear; a node with neither gets "image": null,
        // so the dump still shows it has no source.
        o.set("type", "Image");
        if (n.systemName) o.set("systemName", *n.systemName);
        if (n.image) {
          o.set("image", Json::object({{"width", n.image->width}, {"height", n.image->height}}));
        } else if (!n.systemName) {
          o.set("image", Json());
        }
        if (n.resizable) {
          const auto& c = n.resizable->capInsets;
          o.set("resizable", Json::object({
              {"capInsets", Json::object({{"top", c.top}, {"leading", c.leading},
                                          {"bottom", c.bottom}, {"trailing", c.trailing}})},
              {"resizingMode", n.resizable->mode == ResizingMode::tile ? "tile" : "stretch"}}));
        }
        if (n.interpolation) {
          // The table is indexed by the enum's value and keeps its order: none, low, medium, high.
          const char* names[] = {"none", "low", "medium", "high"};
          o.set("interpolation", names[static_cast<int>(*n.interpolation)]);
        }
      },
      [&](const SpacerNode& n) {
        o.set("type", "Spacer");
        o.set("minLength", length(n.minLength));
      },
      [&](const ShapeNode& n) {
        // cornerRadius is written only for rounded rectangles, cornerStyle for rounded rectangles
        // and capsules; a shape without a fill has no "fill" key.
        o.set("type", shapeName(n.kind));
        if (n.kind == ShapeKind::roundedRectangle) o.set("cornerRadius", n.cornerRadius);
        if (n.kind == ShapeKind::roundedRectangle || n.kind == ShapeKind::capsule)
          o.set("cornerStyle", n.cornerStyle == RoundedCornerStyle::continuous ? "continuous" : "circular");
        if (n.fill) {
          o.set("fill", Json::object({{"style", describe(n.fill->style)},
                                      {"eoFill", n.fill->fillStyle.eoFill},
                                      {"antialiased", n.fill->fillStyle.antialiased}}));
        }
      },
      [&](const GeometryReaderNode&) { o.set("type", "GeometryReader"); },
      [&](const EnvironmentReaderNode&) { o.set("type", "EnvironmentReader"); },
      [&](const ComponentNode& n) { o.set("type", n.typeName); },
      [&](const CustomNode& n) {
        // The properties function runs only here, when a dump is made; a result that is not an
        // object is ignored, and an object's keys are copied into this node's object.
        o.set("type", n.typeName);
        if (!n.properties) return;
        const Json properties = n.properties();
        if (properties.isObject())
          for (const auto& [k, v] : properties.asObject()) o.set(k, v);
      },
      [&](const ModifiedNode&) { o.set("type", "ModifiedContent"); },
  }, node.kind);
  return o;
}

// The "name" from modifierName comes first, then each kind's own fields. A nested view is dumped
// only for a background's content, through dumpView; the modified content itself is not included.
Json describeModifier(const Modifier& modifier, const std::function<Json(const View&)>& dumpView) {
  Json o = Json::object();
  o.set("name", modifierName(modifier));
  std::visit(fnd::Overloaded{
      [&](const FontModifier& m) { o.set("font", describe(m.font)); },
      [&](const ForegroundStyleModifier& m) { o.set("style", describe(m.style)); },
      [&](const LineLimitModifier& m) { o.set("lines", m.lines ? Json(*m.lines) : Json()); },
      [&](const MinimumScaleFactorModifier& m) { o.set("factor", m.factor); },
      [&](const MonospacedDigitModifier&) {},
      [&](const MultilineTextAlignmentModifier& m) { o.set("alignment", describe(m.alignment)); },
      [&](const ColorSchemeModifier& m) { o.set("scheme", describe(m.scheme)); },
      [&](const EnvironmentValueModifier& m) {
        // Three forms: a named key gives "key" and "value"; without a name, an object value is
        // spread into this object's fields and any other non-null value goes under "value". A null
        // value without a name adds nothing beyond "name".
        if (!m.keyName.empty()) {
          o.set("key", m.keyName);
          o.set("value", m.shownValue);
        } else if (m.shownValue.isObject()) {
          for (const auto& [k, v] : m.shownValue.asObject()) o.set(k, v);
        } else if (!m.shownValue.isNull()) {
          o.set("value", m.shownValue);
        }
      },
      [&](const FixedFrameModifier& m) {
        // An unset width or height is left out; alignment is always written.
        setIf(o, "width", m.frame.width);
        setIf(o, "height", m.frame.height);
        o.set("alignment", describe(m.frame.alignment));
      },
      [&](const FlexibleFrameModifier& m) {
        // Each unset bound is left out, e.g. a frame with only maxWidth set dumps just "maxWidth"
        // and "alignment".
        setIf(o, "minWidth", m.frame.minWidth);
        setIf(o, "idealWidth", m.frame.idealWidth);
        setIf(o, "maxWidth", m.frame.maxWidth);
        setIf(o, "minHeight", m.frame.minHeight);
        setIf(o, "idealHeight", m.frame.idealHeight);
        setIf(o, "maxHeight", m.frame.maxHeight);
        o.set("alignment", describe(m.frame.alignment));
      },
      [&](const PaddingModifier& m) {
        // Explicit insets replace edges and length; without them, length is null when absent.
        if (m.insets) {
          o.set("insets", Json::object({{"top", m.insets->top}, {"leading", m.insets->leading},
                                        {"bottom", m.insets->bottom}, {"trailing", m.insets->trailing}}));
        } else {
          o.set("edges", describe(m.edges));
          o.set("length", length(m.length));
        }
      },
      [&](const OffsetModifier& m) {
        o.set("x", m.x);
        o.set("y", m.y);
      },
      [&](const BackgroundModifier& m) {
        // The background view goes through dumpView, so its form is the caller's choice.
        o.set("alignment", describe(m.alignment));
        o.set("content", dumpView(m.background));
      },
      [&](const OpacityModifier& m) { o.set("opacity", m.opacity); },
      [&](const ContainerBackgroundModifier& m) {
        // The placement is written by the same name that findContainerBackground compares.
        o.set("style", describe(m.style));
        o.set("placement", m.placement.name);
      },
      [&](const ContentTransitionModifier& m) {
        // The transition kind indexes this table in the order identity, opacity, interpolate,
        // numericText; a value is added only when set.
        const char* kinds[] = {"identity", "opacity", "interpolate", "numericText"};
        o.set("transition", kinds[static_cast<int>(m.transition.kind)]);
        if (m.transition.value) o.set("value", *m.transition.value);
      },
      [&](const IdModifier& m) { o.set("id", m.identity); },
  }, modifier);
  return o;
}

}  // namespace ui
