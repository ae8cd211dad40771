// SPDX-License-Identifier: MIT
// controls: each offered control's kind and template, with the toggle's title, state and value
// label, and each button's label, as the system's control surfaces would show them.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "Host/Commands.hpp"
#include "Host/HostBundle.hpp"
#include "Host/Output.hpp"

namespace host {
namespace {

// Nests the label under "label" as {"text", "symbol"}, the same shape for a toggle's value label
// and for a button's label.
void writeLabel(JSONWriter& w, const wk::Label& label) {
  w.key("label").beginObject().key("text").string(label.title.text());
  w.key("symbol").string(label.systemImage).endObject();
}

// The text form of a label: its title, then its system image name in parentheses.
std::string labelText(const wk::Label& label) {
  return label.title.text() + " (" + label.systemImage + ")";
}

// Collects the offered controls once, then prints them either as JSON or as text; both forms walk
// the same list in the order the bundle offers them.
void run(const GlobalOptions& options, bool inPreview) {
  struct Shown {
    std::string kind;
    wk::ControlTemplate shape;
  };
  std::vector<Shown> shown;
  for (const wk::BundleItem& item : offeredItems()) {
    // Bundle items that are not static controls are skipped.
    const auto* control = std::get_if<wk::StaticControlConfiguration>(&item);
    if (control == nullptr) continue;
    // With --in-preview the preview template is kept, otherwise the template the control gives
    // now, so the printed state is the preview value in one case and the provider's in the other.
    shown.push_back({control->kind(), inPreview ? control->previewTemplate()
                                                : control->currentTemplate().get()});
  }

  // JSON is written even when nothing is offered, as an empty "controls" array, so a reader always
  // gets one object.
  if (options.json) {
    JSONWriter w;
    w.beginObject().key("controls").beginArray();
    for (const Shown& s : shown) {
      w.beginObject().key("kind").string(s.kind).key("template").string(wk::templateName(s.shape));
      if (const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&s.shape)) {
        w.key("title").string(toggle->title.text()).key("isOn").boolean(toggle->isOn);
        writeLabel(w, toggle->currentValueLabel());
      } else {
        writeLabel(w, std::get<wk::ControlWidgetButton>(s.shape).label);
      }
      w.endObject();
    }
    w.endArray().endObject();
    std::cout << w.text() << '\n';
    return;
  }
  // Only the text form has a line of its own for the empty case.
  if (shown.empty()) {
    std::cout << "no controls on system " << options.osVersion.text() << '\n';
    return;
  }
  for (const Shown& s : shown) {
    std::cout << s.kind << "  " << wk::templateName(s.shape) << '\n';
    if (const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&s.shape)) {
      std::cout << "  title: " << toggle->title.text() << '\n'
                << "  isOn:  " << (toggle->isOn ? "true" : "false") << '\n'
                << "  label: " << labelText(toggle->currentValueLabel()) << '\n';
    } else {
      std::cout << "  label: " << labelText(std::get<wk::ControlWidgetButton>(s.shape).label)
                << '\n';
    }
  }
}

}  // namespace

void addControlsCommand(CLI::App& program, CommandRegistry& registry) {
  CLI::App* controls = program.add_subcommand(
      "controls", "Show the controls as control surfaces do. For each control the bundle "
                  "offers: its kind and template; for the toggle its title, state and value "
                  "label; for each button its label.");
  // Shared so the flag's storage outlives this function: CLI11 writes to *inPreview while parsing,
  // and the registered lambda reads it later, when the command runs.
  auto inPreview = std::make_shared<bool>(false);
  controls->add_flag("--in-preview", *inPreview,
                     "Show the controls as previews do (the toggle's preview value)");
  controls->footer("Example:\n  pellora-widgets --home /tmp/home controls --json");
  registry.add(controls, [inPreview](const GlobalOptions& options) { run(options, *inPreview); });
}

}  // namespace host
