// SPDX-License-Identifier: MIT
#include "App/Widget/Views/Components.hpp"

#include <algorithm>

#include "App/Widget/StatusTexts.hpp"
#include "App/Widget/Views/Tint.hpp"
#include "Platform/UI/UI.hpp"

namespace pellora {

using namespace ui;

// Symbol and title come from the status texts, and one colour from modeLabelColor is applied to
// both.
View ModeLabel::body() const {
  return HStack(VerticalAlignment::center, 4,
                {
                    Image::system(symbol(s)).font(Font::textStyle(TextStyle::caption2, Weight::bold)),
                    Text::verbatim(modeTitle(s)).font(Font::textStyle(TextStyle::caption, Weight::semibold)).lineLimit(1),
                })
      .foregroundStyle(modeLabelColor(s));
}

// The percent is formatted as a 64-bit integer. The numeric-text transition animates the digits
// when successive entries change the value.
View BigPercent::body() const {
  return HStack(VerticalAlignment::firstTextBaseline, 1,
                {
                    Text::localized("%lld", percent).font(Font::system(size, Weight::semibold, Design::rounded)).monospacedDigit(),
                    Text::localized("%").font(Font::system(size * 0.5, Weight::semibold, Design::rounded)).foregroundStyle(Color::secondary()),
                })
      .contentTransition(ContentTransition::numericText(static_cast<double>(percent)));
}

View LevelBar::body() const {
  // The values are copied into the closure, so the geometry callback has its own copy whenever it
  // runs.
  return GeometryReader([percent = percent, limit = limit, tint = tint](const GeometryProxy& geo) {
           const double w = geo.size.width;
           const double h = geo.size.height;
           const ShapeStyle paint = levelFill(tint);
           // The layers are a grey track and the charge fill. In a 200-point bar, 40 % fills 80
           // points, while 1 % would fill 2 points and is raised to 5.
           std::vector<View> layers{
               Capsule(RoundedCornerStyle::continuous).fill(Color::quaternary()),
               // Never narrower than 5 points, so an empty battery still shows a sliver.
               Capsule(RoundedCornerStyle::continuous)
                   .fill(paint)
                   .frame(std::max(5.0, w * static_cast<double>(percent) / 100), h),
           };
           // The limit marker appears only when the limit is 99 or less, meaning not charging to
           // full. It is 2 points wide and 4 points taller than the bar. The offset of w × limit /
           // 100 − 1 centres it on the limit: at 80 % of 200 points it spans 159 to 161.
           if (limit <= 99) {
             layers.push_back(Capsule(RoundedCornerStyle::continuous)
                                  .fill(Color::secondary())
                                  .frame(2.0, h + 4)
                                  .offset(w * static_cast<double>(limit) / 100 - 1, 0));
           }
           // Leading alignment makes the fill grow from the left, and the marker's offset is
           // measured from the left edge.
           return ZStack(Alignment::leading(), std::move(layers));
         })
      .frame(std::nullopt, 6.0);
}

}  // namespace pellora
