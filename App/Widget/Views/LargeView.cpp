// SPDX-License-Identifier: MIT
#include "App/Widget/StatusTexts.hpp"
#include "App/Widget/Views/AppRows.hpp"
#include "App/Widget/Views/Components.hpp"
#include "App/Widget/Views/HistoryChart.hpp"
#include "App/Widget/Views/Layouts.hpp"
#include "App/Widget/Views/StatsRow.hpp"
#include "App/Widget/Views/Tint.hpp"
#include "Platform/UI/UI.hpp"

namespace pellora {

using namespace ui;

namespace {

// The caption font used by the header and the banner.
Font caption() { return Font::textStyle(TextStyle::caption); }

// The left column shows the mode label and the entry's percent, which is the charge projected for
// the entry's date, at 44 points. The right column shows the time line, the draw and possibly the
// charger.
View header(const Entry& entry, const WidgetSnapshot& s) {
  std::vector<View> lines{
      Text::verbatim(timeLine(s)).font(Font::textStyle(TextStyle::callout, Weight::semibold)),
      Text::localized("Using %@", watts(s.watts)).font(caption()).foregroundStyle(Color::secondary()),
  };
  // The charger line appears only when the mode is not on battery and an adapter wattage is
  // present.
  if (s.mode != WidgetSnapshot::Mode::onBattery && s.adapterWatts) {
    lines.push_back(Text::localized("Charger %@", watts(s.adapterWatts)).font(caption()).foregroundStyle(Color::secondary()));
  }
  return HStack(VerticalAlignment::top, std::nullopt,
                {
                    VStack(HorizontalAlignment::leading, 2, {View(ModeLabel{s}), View(BigPercent{entry.percent, 44})}),
                    Spacer(),
                    VStack(HorizontalAlignment::trailing, 3, std::move(lines)).padding(EdgeSet::top(), 4),
                });
}

// A full-width, lightly tinted strip with a bulb and one line of advice.
View insightBanner(const std::string& insight) {
  // The insight is cut to one line. The strip stretches to the full width with its content aligned
  // to the leading edge.
  return HStack(VerticalAlignment::center, 6,
                {
                    Image::system("lightbulb.fill").font(caption()).foregroundStyle(Color::orange()),
                    Text::verbatim(insight).font(caption()).lineLimit(1),
                })
      .padding(EdgeSet::horizontal(), 8)
      .padding(EdgeSet::vertical(), 5)
      .frame(FlexibleFrame{.maxWidth = infinity, .alignment = Alignment::leading()})
      .background(RoundedRectangle(7, RoundedCornerStyle::continuous).fill(Color::orange().withOpacity(0.1)));
}

}  // namespace

// The layout runs top to bottom: header, level bar, a 78-point chart, the optional banner, the
// heading and the application rows. The statistics come last.
View LargeView::body() const {
  std::vector<View> children{
      header(entry, s),
      View(LevelBar{entry.percent, s.limit, barTint(s)}),
      View(HistoryChart{s}).frame(std::nullopt, 78.0),
  };
  if (s.insight) children.push_back(insightBanner(*s.insight));
  children.push_back(Text::localized("Using power")
                         .font(Font::textStyle(TextStyle::caption, Weight::semibold))
                         .foregroundStyle(Color::secondary()));
  // With the banner there is room for one row fewer.
  children.push_back(View(AppRows{s.topApps, s.insight ? 4 : 5}));
  // A spacer with zero minimum length pushes the statistics row to the bottom of any spare height.
  children.push_back(Spacer(0));
  children.push_back(View(StatsRow{s}));
  return VStack(HorizontalAlignment::leading, 10, std::move(children));
}

}  // namespace pellora
