// SPDX-License-Identifier: MIT
#include "App/Widget/Views/AppRows.hpp"

#include <algorithm>

#include "App/Widget/SandboxedFiles.hpp"
#include "App/Widget/StatusTexts.hpp"
#include "Platform/UI/UI.hpp"

namespace pellora {

using namespace ui;

// `file` names an entry in the icons folder, which is resolved through iconURL and read through
// the sandbox. When there is no name or the image cannot be read, the dashed symbol fills the same
// 16 by 16 frame, so the rows stay aligned.
View AppIconImage::body() const {
  // Read on every rendering: nothing is cached between them.
  if (file) {
    if (auto image = readIcon(WidgetSnapshot::iconURL(*file))) {
      // The image is stretched into the 16-point square with high-quality interpolation, whatever
      // its own size.
      return Image::platform(std::move(*image))
          .resizable(EdgeInsets{}, ResizingMode::stretch)
          .interpolation(Interpolation::high)
          .frame(16.0, 16.0);
    }
  }
  return Image::system("app.dashed").font(Font::system(13)).foregroundStyle(Color::tertiary()).frame(16.0, 16.0);
}

namespace {

// Each row shows the icon, then the name with the draw beside it, then a bar below them. The bar's
// width is the row's share of `scale`. With 20 W as the largest and a 200-point row, an
// application drawing 5 W gets a 50-point bar.
View row(const WidgetSnapshot::App& app, double scale) {
  return HStack(VerticalAlignment::center, 7,
                {
                    View(AppIconImage{app.icon}),
                    VStack(HorizontalAlignment::leading, 2,
                           {
                               HStack(VerticalAlignment::center, std::nullopt,
                                      {
                                          Text::verbatim(app.name).font(Font::textStyle(TextStyle::caption)).lineLimit(1),
                                          Spacer(4),
                                          Text::verbatim(watts(app.watts))
                                              .font(Font::textStyle(TextStyle::caption2))
                                              .foregroundStyle(Color::secondary())
                                              .monospacedDigit(),
                                      }),
                               GeometryReader([w = app.watts, scale](const GeometryProxy& geo) {
                                 // Never narrower than 3 points, so an idle application still shows.
                                 return Capsule(RoundedCornerStyle::continuous)
                                     .fill(Color::orange().withOpacity(0.65))
                                     .frame(std::max(3.0, geo.size.width * w / scale), geo.size.height);
                               }).frame(std::nullopt, 3.0),
                           }),
                });
}

}  // namespace

View AppRows::body() const {
  // Clamps the row count to between zero and the number of applications. A limit of 5 with 3
  // applications gives 3 rows, and a negative limit gives 0.
  const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(apps.size())));
  const std::vector<WidgetSnapshot::App> rows(apps.begin(), apps.begin() + static_cast<std::ptrdiff_t>(count));
  // `scale` is the largest draw among the shown rows only, not among all applications.
  double scale = 0;
  for (const auto& app : rows) scale = std::max(scale, app.watts);
  // An empty list or all-zero draws leaves `scale` at 0 or below. It is then raised to 0.01, so
  // the bar widths never divide by zero.
  if (!(scale > 0.01)) scale = 0.01;

  std::vector<View> children;
  // With no rows a message is shown instead. The ForEach below is still appended, but it holds
  // nothing.
  if (rows.empty()) {
    children.push_back(Text::localized("Nothing using much power").font(Font::textStyle(TextStyle::caption)).foregroundStyle(Color::secondary()));
  }
  // Rows are keyed by application name.
  children.push_back(ForEach(rows, [](const WidgetSnapshot::App& app) { return app.name; },
                             [scale](const WidgetSnapshot::App& app) { return row(app, scale); }));
  return VStack(HorizontalAlignment::leading, 6, std::move(children));
}

}  // namespace pellora
