// SPDX-License-Identifier: MIT
#include "Platform/WidgetKit/TimelineProvider.hpp"

#include <optional>
#include <string>

namespace wk {
namespace {

// Keeps the first value a completion receives and counts the calls.
template <class T>
struct Received {
  // Only the first value is stored; later ones are counted but dropped, so take can still report
  // how many calls there were.
  std::optional<T> value;
  int calls = 0;

  void receive(T v) {
    // calls++ == 0 holds only on the first call: a completion called twice keeps its first value
    // and leaves calls at 2.
    if (calls++ == 0) value.emplace(std::move(v));
  }
  T take(const char* request) {
    // Checked before the dereference, since with zero calls value is empty.
    if (calls != 1) {
      throw ProviderContractError(std::string("the timeline provider's ") + request +
                                  " called its completion " + std::to_string(calls) +
                                  " times instead of once");
    }
    return std::move(*value);
  }
};

}  // namespace

AnyEntry AnyTimelineProvider::snapshot(const TimelineProviderContext& context) const {
  Received<AnyEntry> received;
  // received is captured by reference, so the completion must run before getSnapshot returns.
  getSnapshot(context, [&received](AnyEntry e) { received.receive(std::move(e)); });
  return received.take("getSnapshot");
}

Timeline<AnyEntry> AnyTimelineProvider::timeline(const TimelineProviderContext& context) const {
  Received<Timeline<AnyEntry>> received;
  getTimeline(context, [&received](Timeline<AnyEntry> t) { received.receive(std::move(t)); });
  return received.take("getTimeline");
}

}  // namespace wk
