// SPDX-License-Identifier: MIT
#include "App/Widget/StatusTexts.hpp"
#include "App/Widget/Views/Components.hpp"
#include "App/Widget/Views/Layouts.hpp"
#include "App/Widget/Views/Tint.hpp"
#include "Platform/UI/UI.hpp"

namespace pellora {

using namespace ui;

// The percent comes from the entry, while the limit, tint, time line and watts come from the
// snapshot.
View SmallView::body() const {
  // With no spacing and a frame that fills the widget, the zero-length Spacer pushes the mode
  // label to the top and everything below it to the bottom.
  return VStack(HorizontalAlignment::leading, 0,
                {
                    View(ModeLabel{s}),
                    Spacer(0),
                    View(BigPercent{entry.percent, 40}),
                    View(LevelBar{entry.percent, s.limit, barTint(s)}).padding(EdgeSet::vertical(), 6),
                    Text::verbatim(timeLine(s))
                        .font(Font::textStyle(TextStyle::callout, Weight::medium))
                        .lineLimit(1)
                        .minimumScaleFactor(0.8),
                    Text::localized("Using %@", watts(s.watts))
                        .font(Font::textStyle(TextStyle::caption))
                        .foregroundStyle(Color::secondary()),
                })
      .frame(FlexibleFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::leading()});
}

}  // namespace pellora
