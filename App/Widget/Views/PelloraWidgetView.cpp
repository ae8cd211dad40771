// SPDX-License-Identifier: MIT
#include "App/Widget/Views/Layouts.hpp"

#include "Platform/Foundation/Clock.hpp"
#include "Platform/UI/UI.hpp"
#include "Platform/WidgetKit/ContainerBackground.hpp"
#include "Platform/WidgetKit/WidgetFamily.hpp"

namespace pellora {

using namespace ui;

// The frame takes all the width and height offered, so the icon and its text sit in the middle of
// the widget whatever its size.
View EmptyStateView::body() const {
  return VStack(HorizontalAlignment::center, 6,
                {
                    Image::system("battery.100percent.bolt").font(Font::textStyle(TextStyle::title2)).foregroundStyle(Color::green()),
                    Text::localized("Open Pellora to start")
                        .font(Font::textStyle(TextStyle::caption))
                        .foregroundStyle(Color::secondary())
                        .multilineTextAlignment(TextAlignment::center),
                })
      .frame(FlexibleFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::center()});
}

View PelloraWidgetView::body() const {
  // Staleness is judged by the clock when the body is built, not by the entry's date.
  double opacity = 1.0;
  if (entry.snapshot) {
    // The age is the difference in seconds since 1970: a snapshot updated 7201 s ago is dimmed to
    // half, one exactly 7200 s old is not, and one dated ahead of the clock has a negative age and
    // stays at full opacity.
    const double age = fnd::secondsSince1970(fnd::Clock::now()) - secondsSince1970(entry.snapshot->updated);
    if (age > staleAfterSeconds) opacity = 0.5;
  }
  // The reader's closure keeps its own copy of the entry and does not refer back to this view.
  const Entry e = entry;
  const View content = EnvironmentReader([e](const Environment& env) -> View {
    if (!e.snapshot) return EmptyStateView{};
    // Any family other than medium and large falls back to the small layout.
    switch (env.get<wk::WidgetFamilyKey>()) {
      case wk::WidgetFamily::systemMedium: return MediumView{e, *e.snapshot};
      case wk::WidgetFamily::systemLarge: return LargeView{e, *e.snapshot};
      default: return SmallView{e, *e.snapshot};
    }
  });
  // The opacity covers only the chosen content; with no snapshot it stays at 1.
  return Group({content})
      .opacity(opacity)
      .containerBackground(Color::fill(Level::tertiary), wk::widgetBackgroundPlacement());
}

}  // namespace pellora
