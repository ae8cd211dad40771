// SPDX-License-Identifier: MIT
#include "Host/PictureOptions.hpp"

#include "Host/Command.hpp"
#include "Host/OptionChecks.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace host {

// Any family other than medium or large is named "small", so this never returns an empty name.
std::string_view familyName(wk::WidgetFamily family) {
  switch (family) {
    case wk::WidgetFamily::systemMedium: return "medium";
    case wk::WidgetFamily::systemLarge: return "large";
    default: return "small";
  }
}

// Searches desktopFamilies through familyName, so the accepted names always match the printed
// ones; the match is case-sensitive, so "Small" is no family.
std::optional<wk::WidgetFamily> familyNamed(std::string_view name) {
  for (wk::WidgetFamily f : desktopFamilies) {
    if (familyName(f) == name) return f;
  }
  return std::nullopt;
}

// An unknown name gives an empty vector, not an error; callers rely on oneOf having refused such
// names already.
std::vector<wk::WidgetFamily> familiesNamed(std::string_view name) {
  if (name == "all") return {std::begin(desktopFamilies), std::end(desktopFamilies)};
  if (const auto family = familyNamed(name)) return {*family};
  return {};
}

// from_chars must consume the whole text, so "2x" fails; isfinite refuses "inf" and "nan", which
// from_chars parses; value > 0 refuses "0" and "-1". With largest 8, "8" passes and "8.5" gives
// "\"8.5\" is not a scale above 0 and up to 8". An empty return tells CLI11 the value is accepted.
CLI::Validator positiveNumber(double largest, const std::string& what) {
  return CLI::Validator(
      [largest, what](std::string& text) -> std::string {
        double value = 0;
        const char* last = text.data() + text.size();
        const auto [end, ec] = std::from_chars(text.data(), last, value);
        if (ec == std::errc{} && end == last && std::isfinite(value) && value > 0 && value <= largest) return {};
        return "\"" + text + "\" is not " + what;
      },
      "", "");
}

void addAppearanceAndScaleOptions(CLI::App& command, PictureOptions& options) {
  command.add_option("--appearance", options.appearance, "Light or dark (default: light)")
      ->type_name("light|dark")
      ->check(oneOf({"light", "dark"}));
  command.add_option("--scale", options.scale, "PNG pixels per point, above 0 and up to 8 (default: 2)")
      ->type_name("S")
      ->check(positiveNumber(largestScale, "a scale above 0 and up to 8"));
}

void addPictureOptions(CLI::App& command, PictureOptions& options) {
  addAppearanceAndScaleOptions(command, options);
  // A function option leaves options.format empty unless --format is given, which pictureFormat
  // needs in order to tell "not given" from a value.
  command
      .add_option_function<std::string>(
          "--format", [&options](const std::string& f) { options.format = f; },
          "The file format (default: from the output's extension, else png)")
      ->type_name("png|svg|pdf")
      ->check(oneOf({"png", "svg", "pdf"}));
}

ui::ColorScheme colorScheme(const PictureOptions& options) {
  // Any appearance other than "dark" draws light.
  return options.appearance == "dark" ? ui::ColorScheme::dark : ui::ColorScheme::light;
}

std::optional<render::Format> formatNamedBy(const std::filesystem::path& file) {
  // extension() keeps the dot and is lowercased, so "Out.PNG" gives ".png" and png.
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return render::Format::png;
  if (extension == ".svg") return render::Format::svg;
  if (extension == ".pdf") return render::Format::pdf;
  return std::nullopt;
}

render::Format pictureFormat(const PictureOptions& options,
                             const std::optional<std::filesystem::path>& output) {
  std::optional<render::Format> given;
  // --format is mapped through the same extension table by making up the name "picture.<format>".
  if (options.format) given = formatNamedBy("picture." + *options.format);
  // Without -o, or with an -o that has no extension such as "out", only --format decides, else
  // png.
  if (!output || !output->has_extension()) return given.value_or(render::Format::png);
  const std::string file = output->string();
  const std::string extension = output->extension().string();
  const std::optional<render::Format> named = formatNamedBy(*output);
  // "out.txt" without --format fails here; "out.txt" with --format png passes on, since no format
  // is named there to disagree.
  if (!given && !named) {
    throw UsageError("-o \"" + file + "\": " + extension +
                     " is not a picture format of ours; name the file .png, .svg or .pdf, or "
                     "give --format");
  }
  // "out.svg" with --format pdf fails here; "out.svg" with --format svg goes on to return svg.
  if (given && named && *given != *named) {
    throw UsageError("--format " + *options.format + " and -o \"" + file +
                     "\" disagree; give a name that ends in " + render::extension(*given) +
                     ", or leave out --format");
  }
  return given ? *given : *named;
}

}  // namespace host
