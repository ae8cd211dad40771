// SPDX-License-Identifier: MIT
#include "TreeQuery.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace treequery {

// Sets the geometry size and puts the widget family in the environment, so size-reading and
// family-dependent views lay out as they would in that widget.
ui::Json dump(const ui::View& view, ui::Size size, wk::WidgetFamily family) {
  ui::DumpOptions options;
  options.geometrySize = size;
  options.environment.set<wk::WidgetFamilyKey>(family);
  return ui::dumpJSON(view, options);
}

namespace {
// Collects matches in pre-order: a node comes before its children, and children come in array
// order. A non-object node, or one without a children array, ends the descent there.
void collect(const ui::Json& node, const std::string& type, std::vector<const ui::Json*>& out) {
  if (!node.isObject()) return;
  if (const ui::Json* t = node.find("type"); t && t->isString() && t->asString() == type) out.push_back(&node);
  if (const ui::Json* c = node.find("children"); c && c->isArray()) {
    for (const auto& child : c->asArray()) collect(child, type, out);
  }
}
}  // namespace

std::vector<const ui::Json*> all(const ui::Json& tree, const std::string& type) {
  std::vector<const ui::Json*> out;
  collect(tree, type, out);
  return out;
}

const ui::Json& first(const ui::Json& tree, const std::string& type) {
  // The function-local static gives a reference that outlives the call when nothing matches, so
  // callers can keep calling find() on it after the failure is recorded.
  static const ui::Json none = ui::Json::object();
  const auto found = all(tree, type);
  if (found.empty()) {
    // This is a non-fatal failure because a helper that returns a value cannot use ASSERT_*. The
    // text dump shows what the tree held instead.
    ADD_FAILURE() << "no " << type << " in\n" << ui::dumpText(tree);
    return none;
  }
  return *found.front();
}

const ui::Json* modifier(const ui::Json& node, const std::string& name) {
  const ui::Json* mods = node.find("modifiers");
  if (!mods || !mods->isArray()) return nullptr;
  for (const auto& m : mods->asArray()) {
    // Returns the first modifier with that name; later modifiers with the same name are not
    // reached.
    if (const ui::Json* n = m.find("name"); n && n->isString() && n->asString() == name) return &m;
  }
  return nullptr;
}

std::vector<std::string> texts(const ui::Json& tree) {
  std::vector<std::string> out;
  // Reads the "text" field of each Text node in the order all() yields them.
  for (const ui::Json* t : all(tree, "Text")) out.push_back(t->find("text")->asString());
  return out;
}

std::vector<std::string> modifierNames(const ui::Json& node) {
  std::vector<std::string> out;
  if (const ui::Json* mods = node.find("modifiers"); mods && mods->isArray()) {
    for (const auto& m : mods->asArray()) out.push_back(m.find("name")->asString());
  }
  return out;
}

const ui::Json& children(const ui::Json& node) {
  // The static empty array gives nodes without children an empty list to iterate.
  static const ui::Json empty = ui::Json(ui::Json::Array{});
  const ui::Json* c = node.find("children");
  return c ? *c : empty;
}

std::string str(const ui::Json* j) { return j ? (j->isString() ? j->asString() : j->serialize()) : "<none>"; }

// Accepts either a positive infinite number or the string "infinity". Negative infinity and finite
// numbers do not count.
bool unbounded(const ui::Json* j) {
  return j && ((j->isNumber() && std::isinf(j->asNumber()) && j->asNumber() > 0) ||
               (j->isString() && j->asString() == "infinity"));
}

}  // namespace treequery
