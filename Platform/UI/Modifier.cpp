// SPDX-License-Identifier: MIT
#include "Platform/UI/Modifier.hpp"

#include "Platform/Foundation/Overloaded.hpp"

namespace ui {

// Interprets modifiers by kind: modifierName gives the label a dump shows, setsEnvironment
// classifies a modifier through the isEnvironmentModifier trait, and applyToEnvironment writes an
// environment modifier's value into an Environment and returns that same classification. An
// EnvironmentValueModifier is labelled by its own name field, so a typed key shows as
// "environment" and another layer's modifier shows under its chosen name. Both frame kinds share
// the label "frame".
std::string modifierName(const Modifier& modifier) {
  if (const auto* m = std::get_if<EnvironmentValueModifier>(&modifier)) return m->name;
  return std::visit(fnd::Overloaded{
      [](const FontModifier&) { return "font"; },
      [](const ForegroundStyleModifier&) { return "foregroundStyle"; },
      [](const LineLimitModifier&) { return "lineLimit"; },
      [](const MinimumScaleFactorModifier&) { return "minimumScaleFactor"; },
      [](const MonospacedDigitModifier&) { return "monospacedDigit"; },
      [](const MultilineTextAlignmentModifier&) { return "multilineTextAlignment"; },
      [](const ColorSchemeModifier&) { return "colorScheme"; },
      [](const EnvironmentValueModifier&) { return "environment"; },
      [](const FixedFrameModifier&) { return "frame"; },
      [](const FlexibleFrameModifier&) { return "frame"; },
      [](const PaddingModifier&) { return "padding"; },
      [](const OffsetModifier&) { return "offset"; },
      [](const BackgroundModifier&) { return "background"; },
      [](const OpacityModifier&) { return "opacity"; },
      [](const ContainerBackgroundModifier&) { return "containerBackground"; },
      [](const ContentTransitionModifier&) { return "contentTransition"; },
      [](const IdModifier&) { return "id"; },
  }, modifier);
}

bool setsEnvironment(const Modifier& modifier) {
  return std::visit([](const auto& m) { return isEnvironmentModifier<std::decay_t<decltype(m)>>; }, modifier);
}

// Each environment kind writes its own field, and every other kind falls to the generic lambda and
// changes nothing. For an EnvironmentValueModifier, an empty apply function is skipped.
bool applyToEnvironment(const Modifier& modifier, Environment& env) {
  std::visit(fnd::Overloaded{
      [&](const FontModifier& m) { env.font = m.font; },
      [&](const ForegroundStyleModifier& m) { env.foregroundStyle = m.style; },
      [&](const LineLimitModifier& m) { env.lineLimit = m.lines; },
      [&](const MinimumScaleFactorModifier& m) { env.minimumScaleFactor = m.factor; },
      [&](const MonospacedDigitModifier&) { env.monospacedDigit = true; },
      [&](const MultilineTextAlignmentModifier& m) { env.multilineTextAlignment = m.alignment; },
      [&](const ColorSchemeModifier& m) { env.colorScheme = m.scheme; },
      [&](const EnvironmentValueModifier& m) { if (m.apply) m.apply(env); },
      [](const auto& m) {
        // Compile-time guard: adding an environment modifier kind to the variant without a handler
        // above fails to build here.
        static_assert(!isEnvironmentModifier<std::decay_t<decltype(m)>>, "an environment modifier that sets nothing");
      },
  }, modifier);
  // The result depends only on the kind, so an EnvironmentValueModifier with no apply still
  // returns true.
  return setsEnvironment(modifier);
}

}  // namespace ui
