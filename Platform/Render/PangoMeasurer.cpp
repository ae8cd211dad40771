// SPDX-License-Identifier: MIT
#include "Platform/Render/PangoMeasurer.hpp"

#include "Platform/Render/Symbols.hpp"
#include "Platform/Render/TextFont.hpp"
#include "Platform/Render/detail/TextLayout.hpp"

namespace render {

struct PangoMeasurer::Impl {
  // One measuring context is made with the measurer and shared by every measureText call.
  detail::ContextPtr context = detail::makeMeasuringContext();
};

PangoMeasurer::PangoMeasurer() : impl_(std::make_unique<Impl>()) {}
PangoMeasurer::~PangoMeasurer() = default;

layout::TextMeasure PangoMeasurer::measureText(const layout::TextRequest& request) const {
  // Each request gets a fresh layout built on that context, and that layout is then measured.
  return detail::measure(detail::buildLayout(impl_->context.get(), request));
}

layout::SymbolMeasure PangoMeasurer::measureSymbol(std::string_view systemName, const ui::Font& font) const {
  // Only the font's point size reaches the symbol's box.
  return symbolBox(systemName, font.pointSize());
}

}  // namespace render
