// SPDX-License-Identifier: MIT
// Layout remembers what the measurer answered, for one layout: the same request is measured
// once, and a request that differs in any one field is measured again.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "Tests/Support/TestMeasurer.hpp"
#include "Platform/Layout/detail/Engine.hpp"

namespace layout {
namespace {

// Counts every request that reaches the real measurer and forwards it unchanged, so a count that
// stays flat proves the engine answered from its cache. The counters are mutable because the
// measuring overrides are const.
class CountingMeasurer : public TestMeasurer {
 public:
  TextMeasure measureText(const TextRequest& request) const override {
    ++texts;
    return TestMeasurer::measureText(request);
  }
  SymbolMeasure measureSymbol(std::string_view systemName, const ui::Font& font) const override {
    ++symbols;
    return TestMeasurer::measureSymbol(systemName, font);
  }
  mutable int texts = 0;
  mutable int symbols = 0;
};

// Gives each field that a parameter changes a set value, so that resetting an optional field or
// setting it to −1 is a real difference from the base.
TextRequest baseRequest() {
  TextRequest r;
  r.text = "Charging";
  r.font = ui::Font::system(12, ui::Weight::regular);
  r.maxWidth = 80;
  r.lineLimit = 2;
  return r;
}

// Pairs a field name, used only to name and print the case, with a change to that single field.
struct TextChange {
  const char* field;
  std::function<void(TextRequest&)> change;
};

// Lets gtest print a failing parameter by its field name instead of dumping the std::function.
void PrintTo(const TextChange& c, std::ostream* os) { *os << c.field; }

class TextMeasureCache : public ::testing::TestWithParam<TextChange> {};

TEST_P(TextMeasureCache, MeasuresAgainOnlyWhenTheRequestDiffers) {
  CountingMeasurer measurer;
  detail::Engine engine(measurer);
  const TextRequest base = baseRequest();
  // The second identical request must not reach the measurer.
  engine.measureText(base);
  engine.measureText(base);
  ASSERT_EQ(measurer.texts, 1) << "an identical request is answered from memory";

  TextRequest changed = base;
  GetParam().change(changed);
  engine.measureText(changed);
  EXPECT_EQ(measurer.texts, 2);
  // Repeating the changed request and then the base one checks that the cache keeps both entries,
  // not only the most recent.
  engine.measureText(changed);
  engine.measureText(base);
  EXPECT_EQ(measurer.texts, 2) << "both answers are remembered";
}

// The cases include "no max width" beside "max width -1" and 80 against 81. This checks that the
// cache key tells an absent value from a negative one and compares widths exactly.
INSTANTIATE_TEST_SUITE_P(
    OneFieldChanged, TextMeasureCache,
    ::testing::Values(
        TextChange{"text", [](TextRequest& r) { r.text = "Charged"; }},
        TextChange{"font style", [](TextRequest& r) { r.font.style = ui::TextStyle::caption; }},
        TextChange{"font size", [](TextRequest& r) { r.font.size = 13; }},
        TextChange{"font weight", [](TextRequest& r) { r.font.weight = ui::Weight::bold; }},
        TextChange{"font design", [](TextRequest& r) { r.font.design = ui::Design::rounded; }},
        TextChange{"monospaced digits", [](TextRequest& r) { r.monospacedDigits = true; }},
        TextChange{"max width", [](TextRequest& r) { r.maxWidth = 81; }},
        TextChange{"no max width", [](TextRequest& r) { r.maxWidth.reset(); }},
        TextChange{"max width -1", [](TextRequest& r) { r.maxWidth = -1; }},
        TextChange{"line limit", [](TextRequest& r) { r.lineLimit = 1; }},
        TextChange{"no line limit", [](TextRequest& r) { r.lineLimit.reset(); }},
        TextChange{"line limit -1", [](TextRequest& r) { r.lineLimit = -1; }},
        TextChange{"scale", [](TextRequest& r) { r.scale = 0.75; }},
        TextChange{"alignment", [](TextRequest& r) { r.alignment = ui::TextAlignment::center; }}),
    [](const auto& info) {
      // gtest names may hold only letters, digits and underscores, so each other character becomes
      // '_'. For example, "max width -1" becomes "max_width__1".
      std::string name;
      for (const char c : std::string(info.param.field)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Holds a complete symbol name and font rather than a change. Each case differs from "bolt.fill"
// at system size 12, regular weight, in one field.
struct SymbolChange {
  const char* field;
  std::string name;
  ui::Font font;
};

void PrintTo(const SymbolChange& c, std::ostream* os) { *os << c.field; }

class SymbolMeasureCache : public ::testing::TestWithParam<SymbolChange> {};

TEST_P(SymbolMeasureCache, MeasuresAgainOnlyWhenTheRequestDiffers) {
  CountingMeasurer measurer;
  detail::Engine engine(measurer);
  const ui::Font font = ui::Font::system(12, ui::Weight::regular);
  // The first call measures and the identical second one is answered from memory.
  engine.measureSymbol("bolt.fill", font);
  engine.measureSymbol("bolt.fill", font);
  ASSERT_EQ(measurer.symbols, 1);
  engine.measureSymbol(GetParam().name, GetParam().font);
  EXPECT_EQ(measurer.symbols, 2);
}

INSTANTIATE_TEST_SUITE_P(
    OneFieldChanged, SymbolMeasureCache,
    ::testing::Values(SymbolChange{"name", "bolt", ui::Font::system(12, ui::Weight::regular)},
                      SymbolChange{"style", "bolt.fill", ui::Font{ui::TextStyle::body, 12, ui::Weight::regular}},
                      SymbolChange{"size", "bolt.fill", ui::Font::system(14, ui::Weight::regular)},
                      SymbolChange{"weight", "bolt.fill", ui::Font::system(12, ui::Weight::bold)},
                      SymbolChange{"design", "bolt.fill",
                                   ui::Font::system(12, ui::Weight::regular, ui::Design::rounded)}));

}  // namespace
}  // namespace layout
