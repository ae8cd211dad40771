// SPDX-License-Identifier: MIT
// tree: the battery widget's view tree for one entry, as indented text or JSON: each node's
// type, properties, modifiers and children; with --layout, laid out as render lays it out,
// with each node's frame in points of the rendered picture.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Host/Commands.hpp"
#include "Host/OptionChecks.hpp"
#include "Host/EntryChoice.hpp"
#include "Host/PictureOptions.hpp"
#include "Host/WidgetPicture.hpp"
#include "Platform/Layout/LayoutDump.hpp"
#include "Platform/Render/PangoMeasurer.hpp"
#include "Platform/UI/Dump.hpp"
#include "Platform/UI/Node.hpp"

namespace host {
namespace {

// Defaults: the small family, no forced reader size, plain tree without layout.
struct TreeArguments {
  std::string family = "small";
  EntryChoice entry;
  std::optional<ui::Size> size;
  bool layout = false;
  PictureOptions picture;
};

// Accepts zero and rejects anything but one whole finite number: "328.5" gives 328.5, while "12pt"
// (text left over), "-1" and "inf" give nothing.
std::optional<double> positiveLength(std::string_view text) {
  double value = 0;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  if (ec != std::errc{} || end != last || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// "138x138", "328.5x150": width and height in points.
std::optional<ui::Size> parseSize(std::string_view text) {
  // Splits at the first 'x': "10x20x30" leaves "20x30" as height, which fails, and "x5" fails on
  // its empty width.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = positiveLength(text.substr(0, x)), h = positiveLength(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return ui::Size{*w, *h};
}

// The sizes of the laid-out geometry readers, in the order a depth-first walk meets them.
void collectReaderSizes(const layout::LayoutNode& node, std::vector<ui::Size>& sizes) {
  // Pre-order: a reader's size comes before those of readers inside it, the same order the dump
  // meets them in.
  if (ui::nodeAs<ui::GeometryReaderNode>(node.view)) sizes.push_back(node.frame.size());
  for (const auto& child : node.children) collectReaderSizes(child, sizes);
}

std::vector<ui::Size> geometryReaderSizes(const layout::LayoutNode& tree) {
  std::vector<ui::Size> sizes;
  collectReaderSizes(tree, sizes);
  return sizes;
}

void run(const TreeArguments& args, const GlobalOptions& options) {
  // The family name was checked against small, medium and large when parsed, so it resolves to a
  // family here.
  const render::WidgetRendering rendering = widgetRendering(
      *familyNamed(args.family), colorScheme(args.picture), render::Format::png, args.picture.scale);
  const ui::View view = widgetView(chosenEntry(args.entry));
  std::string out;
  if (args.layout) {
    const render::PangoMeasurer measurer;
    // --layout and --size exclude each other, so a laid-out dump never sees a forced reader size.
    const layout::LayoutNode tree = layoutInPicture(view, rendering, measurer);
    out = options.json ? layout::dumpJSON(tree).serialize() : layout::dumpText(tree);
  } else {
    ui::DumpOptions dump;
    // Geometry readers show what they build at the sizes that layout gives each of them,
    // unless a size is asked for.
    if (args.size) dump.geometrySize = *args.size;
    else dump.geometrySizes = geometryReaderSizes(layoutInPicture(view, rendering, render::PangoMeasurer{}));
    dump.environment = rootEnvironment(rendering);
    out = options.json ? ui::dumpJSON(view, dump).serialize() : ui::dumpText(view, dump);
  }
  // Ends the output with exactly one newline whether or not the dump already has one.
  std::cout << out << (out.ends_with('\n') ? "" : "\n");
}

}  // namespace

void addTreeCommand(CLI::App& program, CommandRegistry& registry) {
  // Shared with the option callbacks and the registered run, which outlive this function.
  auto args = std::make_shared<TreeArguments>();
  CLI::App* tree = program.add_subcommand(
      "tree", "Print the widget's view tree. For a timeline entry (or the placeholder) in a "
              "family: each node's type, properties, modifiers in the order applied, and "
              "children; as indented text, or JSON with --json.");
  tree->add_option("--family", args->family, "The size whose view to build (default: small)")
      ->type_name("small|medium|large")
      ->check(oneOf({"small", "medium", "large"}));
  addEntryOptions(*tree, args->entry);
  // Kept so that --size can exclude it below.
  CLI::Option* layoutFlag = tree->add_flag(
      "--layout", args->layout,
      "Lay the tree out as render does and give every node its frame "
      "(\"frame\":{\"x\",\"y\",\"width\",\"height\"}) in points of the rendered picture, tile "
      "and desktop margin included: times the scale, a frame is the picture's pixels that "
      "show the node");
  tree->add_option_function<std::string>(
          "--size",
          [args](const std::string& text) { args->size = parseSize(text); },
          "The size at which every geometry reader is evaluated, in points (default: the "
          "size that layout gives each reader)")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // The same parser as the callback, so text accepted here always yields a size there.
            if (parseSize(text)) return {};
            return "\"" + text + "\" is not a size such as 138x138";
          },
          "", ""))
      ->excludes(layoutFlag);
  tree->add_option("--appearance", args->picture.appearance,
                   "The appearance in the root's environment (default: light)")
      ->type_name("light|dark")
      ->check(oneOf({"light", "dark"}));
  tree->footer(
      "Examples:\n"
      "  pellora-widgets tree --placeholder --family medium\n"
      "  pellora-widgets --home /tmp/home tree --entry 3 --family large --json\n"
      "  pellora-widgets tree --placeholder --layout --json");
  // The registered callback runs with the parsed arguments and the global options, which carry
  // --json.
  registry.add(tree, [args](const GlobalOptions& options) { run(*args, options); });
}

}  // namespace host
