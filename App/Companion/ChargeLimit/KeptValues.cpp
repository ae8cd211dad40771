// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/KeptValues.hpp"

#include <algorithm>

namespace companion {

// Each value becomes a range whose ends are equal, so only({80, 100}) gives the ranges 80–80 and
// 100–100, which describe() shows as "80 or 100".
KeptValues KeptValues::only(std::initializer_list<std::int64_t> values) {
  KeptValues kept;
  for (std::int64_t v : values) kept.ranges_.emplace_back(v, v);
  return kept;
}

bool KeptValues::keeps(std::int64_t value) const {
  return std::any_of(ranges_.begin(), ranges_.end(),
                     [&](const Range& r) { return r.first <= value && value <= r.second; });
}

std::optional<std::int64_t> KeptValues::atOrBelow(std::int64_t value) const {
  std::optional<std::int64_t> best;
  for (const Range& r : ranges_) {
    // Relies on the ranges being ascending: each later range that starts at or below `value`
    // replaces the earlier answer. With 80 or 100 and value 90, the answer is 80; with value 60,
    // no range qualifies and the result is none.
    if (r.first <= value) best = std::min(value, r.second);
  }
  return best;
}

std::optional<std::int64_t> KeptValues::atOrAbove(std::int64_t value) const {
  for (const Range& r : ranges_) {
    // The first range reaching `value` answers, with `value` itself if it falls inside the range,
    // else the range's start. With 50, 80 or 100 and value 60, the answer is 80.
    if (r.second >= value) return std::max(value, r.first);
  }
  return std::nullopt;
}

// An empty set reports 100, which callers read as keeping no level below "no limit".
std::int64_t KeptValues::lowest() const { return ranges_.empty() ? 100 : ranges_.front().first; }

std::string KeptValues::describe() const {
  std::string text;
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    const Range& r = ranges_[i];
    // Every separator is ", " except the last, which is " or ".
    if (i > 0) text += i + 1 == ranges_.size() ? " or " : ", ";
    text += std::to_string(r.first);
    if (r.second != r.first) text += "\u2013" + std::to_string(r.second);
  }
  return text;
}

}  // namespace companion
