// SPDX-License-Identifier: MIT
#include "Platform/UI/Dump.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Describe.hpp"
#include "Platform/UI/Node.hpp"

namespace ui {

namespace {

// One walk of the tree: the options, and how many geometry readers it has met.
struct Walk {
  // Borrowed from the caller of dumpJSON, which outlives the walk.
  const DumpOptions& options;
  std::size_t readersMet = 0;

  // Hands out sizes in the order readers are met: the i-th reader gets geometrySizes[i], and any
  // reader past the list gets geometrySize, so with two sizes given the third reader gets
  // geometrySize. Each call counts one reader, so it must run exactly once per reader.
  Size nextReaderSize() {
    const std::size_t i = readersMet++;
    return i < options.geometrySizes.size() ? options.geometrySizes[i] : options.geometrySize;
  }
};

// Declared ahead because dumpChildren and dumpNode call each other.
Json dumpNode(const View& view, Environment env, Walk& walk);

Json dumpChildren(const std::vector<View>& children, const Environment& env, Walk& walk) {
  Json out = Json::Array{};
  for (const auto& child : children) out.push(dumpNode(child, env, walk));
  return out;
}

// The environment is taken by value so that what a modifier sets reaches only this subtree, never
// the siblings that dumpChildren hands the same environment to.
Json dumpNode(const View& view, Environment env, Walk& walk) {
  // 1. Modifiers from the outside in, each seeing the environment that reaches it.
  Json::Array modifiers;
  View current = view;
  while (const auto* modified = nodeAs<ModifiedNode>(current)) {
    // The lambda sees env by reference, so a carried view dumped during this call sees the
    // modifiers outside this one but not this one. Being dumped before the content, its geometry
    // readers take their sizes first.
    modifiers.push_back(describeModifier(
        modified->modifier, [&](const View& carried) { return dumpNode(carried, env, walk); }));
    applyToEnvironment(modified->modifier, env);
    // Steps inward; the loop ends at the first view that is not a modified node.
    current = modified->content;
  }
  // 2. They are listed in the order applied: the innermost first.
  std::reverse(modifiers.begin(), modifiers.end());

  Json out = describeNode(current.node());
  out.set("modifiers", std::move(modifiers));

  // 3. Children, with geometry and environment readers evaluated.
  Json children = Json::Array{};
  const Node& node = current.node();
  // Stacks and groups dump their children in order; every kind not listed below gets an empty
  // children array.
  if (const auto* n = std::get_if<HStackNode>(&node.kind)) children = dumpChildren(n->children, env, walk);
  else if (const auto* n = std::get_if<VStackNode>(&node.kind)) children = dumpChildren(n->children, env, walk);
  else if (const auto* n = std::get_if<ZStackNode>(&node.kind)) children = dumpChildren(n->children, env, walk);
  else if (const auto* n = std::get_if<GroupNode>(&node.kind)) children = dumpChildren(n->children, env, walk);
  else if (const auto* n = std::get_if<ForEachNode>(&node.kind)) {
    // Only the element views are dumped; identities do not appear.
    for (const auto& e : n->elements) children.push(dumpNode(e.view, env, walk));
  } else if (const auto* n = std::get_if<ComponentNode>(&node.kind)) {
    // A component shows its body as its only child.
    children.push(dumpNode(n->body, env, walk));
  } else if (const auto* n = std::get_if<GeometryReaderNode>(&node.kind)) {
    // The size is consumed even when the reader has no content, so later readers keep their place
    // in geometrySizes.
    const Size size = walk.nextReaderSize();
    out.set("size", Json::object({{"width", size.width}, {"height", size.height}}));
    if (n->content) children.push(dumpNode(n->content(GeometryProxy{size}), env, walk));
  } else if (const auto* n = std::get_if<EnvironmentReaderNode>(&node.kind)) {
    // env already holds every modifier wrapping the reader, since step 1 applied them.
    if (n->content) children.push(dumpNode(n->content(env), env, walk));
  }
  out.set("children", std::move(children));
  return out;
}

// Null reads as default; anything else is compact JSON, so strings keep their quotes:
// title="Title".
std::string shown(const Json& value) {
  if (value.isNull()) return "default";
  return value.serialize();
}

// A length for reading: at most three decimals, no trailing zeros.
std::string lengthText(const Json* v) {
  if (!v || !v->isNumber()) return "?";
  // Rounds to thousandths: 12.34567 becomes 12.346, and 10.5 stays 10.5.
  return formatNumber(std::round(v->asNumber() * 1000) / 1000);
}

// {x:0, y:4, width:100, height:20.5} reads (0, 4, 100x20.5); a missing or non-number field reads
// ?.
std::string rectText(const Json& r) {
  // Appended in order: GCC 12 takes "(" + std::string&& (an insert at the front) for an
  // overlapping copy (-Wrestrict).
  std::string text = "(";
  text += lengthText(r.find("x"));
  text += ", ";
  text += lengthText(r.find("y"));
  text += ", ";
  text += lengthText(r.find("width"));
  text += 'x';
  text += lengthText(r.find("height"));
  text += ')';
  return text;
}

// Node lines indent two spaces per depth; modifier lines sit two spaces deeper, a carried view
// four spaces deeper, and children one level (two spaces) deeper.
void writeText(std::string& out, const Json& node, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  const Json* type = node.find("type");
  out += indent + (type && type->isString() ? type->asString() : "?");
  if (node.isObject()) {
    for (const auto& [key, value] : node.asObject()) {
      if (key == "type" || key == "modifiers" || key == "children") continue;
      if ((key == "frame" || key == "contentFrame") && value.isObject()) {
        out += (key == "frame" ? " @" : " content@") + rectText(value);
        continue;
      }
      out += " " + key + "=" + shown(value);
    }
  }
  out += "\n";
  if (const Json* modifiers = node.find("modifiers"); modifiers && modifiers->isArray()) {
    for (const auto& m : modifiers->asArray()) {
      const Json* name = m.find("name");
      out += indent + "  ." + (name && name->isString() ? name->asString() : "?") + "(";
      bool first = true;
      const Json* carried = nullptr;
      for (const auto& [key, value] : m.asObject()) {
        if (key == "name") continue;
        if (key == "content" && value.isObject()) { carried = &value; continue; }
        out += (first ? "" : ", ") + key + ": " + shown(value);
        first = false;
      }
      out += ")\n";
      if (carried) writeText(out, *carried, depth + 2);
    }
  }
  if (const Json* children = node.find("children"); children && children->isArray())
    for (const auto& child : children->asArray()) writeText(out, child, depth + 1);
}

}  // namespace

// A new Walk per call, so reader sizes are matched from the first one again.
Json dumpJSON(const View& view, const DumpOptions& options) {
  Walk walk{options};
  return dumpNode(view, options.environment, walk);
}

std::string dumpText(const View& view, const DumpOptions& options) {
  return dumpText(dumpJSON(view, options));
}

std::string dumpText(const Json& tree) {
  std::string out;
  writeText(out, tree, 0);
  return out;
}

}  // namespace ui
