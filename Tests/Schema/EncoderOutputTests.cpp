// SPDX-License-Identifier: MIT
// What the companion application's writer produces must be valid under the schema: the
// placeholder and snapshots at the edges of every field's range, encoded by encodeSnapshot.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "PelloraShared/SnapshotJSON.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"
#include "Tests/Schema/SchemaValidator.hpp"

namespace {

using pellora::WidgetSnapshot;
using Mode = WidgetSnapshot::Mode;

// Pairs a case name with the snapshot it writes; the name leads each failure message so that a
// failing case can be told apart from the others.
struct Written {
  const char* name;
  WidgetSnapshot snapshot;
};

// Sets only the members given here, with the mode chosen by the caller, and leaves every other
// member at its default, so the cases built from it check how the encoder writes absent values.
WidgetSnapshot required(Mode mode) {
  return {.updated = pellora::dateFromSeconds(1765238400),
          .percent = 72,
          .mode = mode,
          .status = "",
          .limit = 80,
          .topApps = {}};
}

TEST(SnapshotSchema, AcceptsWhatTheEncoderWrites) {
  using int64 = std::numeric_limits<std::int64_t>;
  using float64 = std::numeric_limits<double>;
  // Pushes each field to an edge of its type: 64-bit integer minimum and maximum, the smallest
  // subnormal and the largest double, zero minutes, a fractional second and a negative
  // temperature.
  WidgetSnapshot extremes = required(Mode::sailing);
  extremes.updated = pellora::dateFromSeconds(1765238400.123);
  extremes.percent = int64::max();
  extremes.limit = int64::min();
  extremes.minutesLeft = 0;
  extremes.cycles = int64::min();
  extremes.watts = float64::denorm_min();
  extremes.health = 1e300;
  extremes.temperature = -40.5;
  extremes.adapterWatts = float64::max();
  // The text holds quotes, a backslash, a newline, a control character and multibyte UTF-8, so
  // every kind of string escaping passes through the encoder.
  extremes.insight = "\"quoted\" \\ line\nbreak \x01 \u00B7 \U0001F50B";
  // The first app has a non-ASCII name, negative zero watts and an icon name with spaces; the
  // second has an empty name and no icon.
  extremes.topApps = {{.name = "Caf\u00E9", .watts = -0.0, .icon = "icon with spaces.png"},
                      {.name = "", .watts = 1e-7}};
  // History is present but empty, which differs from the absent history that the other cases use.
  extremes.history = std::vector<WidgetSnapshot::Point>{};

  // Puts history timestamps far before and far after the other dates, with percents at both 64-bit
  // integer extremes.
  WidgetSnapshot farHistory = required(Mode::full);
  farHistory.history = {{.t = pellora::dateFromSeconds(-1e10), .p = int64::max()},
                        {.t = pellora::dateFromSeconds(1e15 + 0.5), .p = int64::min()}};

  const std::vector<Written> written = {
      {"the placeholder", WidgetSnapshot::placeholder()},
      {"only the required fields, charging", required(Mode::charging)},
      {"only the required fields, on battery", required(Mode::onBattery)},
      {"only the required fields, held", required(Mode::held)},
      {"only the required fields, full", required(Mode::full)},
      {"every field at an edge of its range", extremes},
      {"history far in the past and future", farHistory},
  };

  // Sends all texts to one validator call, which returns verdicts in the same order, so
  // verdicts[i], texts[i] and written[i] describe the same case.
  std::vector<std::string> texts;
  for (const Written& w : written) texts.push_back(pellora::encodeSnapshot(w.snapshot));
  const auto verdicts = schematest::validateTexts(texts);
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_TRUE(verdicts[i].valid)
        << written[i].name << ": " << texts[i] << "\n  validator: " << verdicts[i].reason;
    // Also decodes each text, so a case fails if the schema accepts it but the widget's reader
    // refuses it.
    const auto decoded = pellora::decodeSnapshot(texts[i]);
    EXPECT_TRUE(decoded.snapshot.has_value()) << written[i].name << ": " << decoded.error;
  }
}

}  // namespace
