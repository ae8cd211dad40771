// SPDX-License-Identifier: MIT
#pragma once
// The end values a driver keeps, as ascending ranges of whole percents: 1–100 for most, 80 or
// 100 for some, 50, 80 or 100 for others. A limit is a promise not to charge past it, so the
// value to give a driver for a wanted limit is the nearest it keeps at or below that limit.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace companion {

class KeptValues {
 public:
  using Range = std::pair<std::int64_t, std::int64_t>;  // both ends included

  KeptValues() = default;
  KeptValues(std::initializer_list<Range> ranges) : ranges_(ranges) {}
  // A set of single values: {80, 100}.
  static KeptValues only(std::initializer_list<std::int64_t> values);

  bool keeps(std::int64_t value) const;
  // The largest kept value at or below `value`, the smallest at or above it.
  std::optional<std::int64_t> atOrBelow(std::int64_t value) const;
  std::optional<std::int64_t> atOrAbove(std::int64_t value) const;
  std::int64_t lowest() const;

  // For a person: "1–100", "80 or 100", "50, 80 or 100", "55–100".
  std::string describe() const;

 private:
  std::vector<Range> ranges_;
};

}  // namespace companion
