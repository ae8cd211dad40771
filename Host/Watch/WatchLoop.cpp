// SPDX-License-Identifier: MIT
#include "Host/Watch/WatchLoop.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Host/HostBundle.hpp"
#include "Host/Watch/WatchFolder.hpp"
#include "Host/Watch/ScheduledTimeline.hpp"
#include "Host/Watch/WatchLog.hpp"
#include "Host/Watch/WatchSchedule.hpp"
#include "Host/Watch/WatchSignals.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"
#include "Platform/Foundation/Clock.hpp"
#include "Platform/Foundation/ISO8601.hpp"
#include "Platform/Render/WidgetRenderer.hpp"

namespace host::watch {
namespace fs = std::filesystem;

namespace {

// The longest single wait. A wait on the real clock does not count time the machine spends
// suspended, nor follow changes of the system time; waking now and then to look at the clock
// again bounds how late a render can be after either.
constexpr int longestWaitMilliseconds = 5 * 60 * 1000;

const char* const snapshotFileName = "snapshot.json";

void prepareOutput(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    throw std::runtime_error("cannot create the output folder " + folder.string() + ": " +
                             ec.message());
  }
  if (!fs::is_directory(folder, ec)) {
    throw std::runtime_error("cannot create the output folder " + folder.string() +
                             ": a file is in the way");
  }
  // Write permission lets the pictures be created in the folder and search permission lets paths
  // inside it be opened; both are needed.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    // errno is copied before the message strings are built, since those calls may change it.
    const int error = errno;
    throw std::runtime_error("cannot write into the output folder " + folder.string() + ": " +
                             std::generic_category().message(error));
  }
}

// Real milliseconds until `due` on a clock that runs `speed` times real time.
int waitMilliseconds(const std::optional<Action>& next, fnd::Date now, double speed) {
  // With nothing ever due, the loop still wakes after the longest wait to look at the clock again.
  if (!next) return longestWaitMilliseconds;
  const double real = (next->due - now).count() / speed;
  // A due moment now or already past, or a result that is not a number, gives 0, so poll returns
  // at once.
  if (!(real > 0)) return 0;
  // Rounding up keeps the loop from waking just before the due moment and spinning on zero waits;
  // example: due 30 s ahead at speed 10 is 3 s real, 3000 ms, while 10 minutes ahead at speed 1 is
  // capped at 300000.
  return static_cast<int>(std::min(std::ceil(real * 1000), double{longestWaitMilliseconds}));
}

// Owns one watch run: the schedule says what is due, the loop performs it with the widget's
// provider and the renderer, reports the outcome back to the schedule and logs each step.
class Loop {
 public:
  explicit Loop(const WatchSettings& settings)
      : settings_(settings), log_(std::cerr, settings.json), schedule_(settings.until) {}

  WatchResult run() {
    // Checked before the signals are redirected and the folder is watched, so a bad output folder
    // throws before anything else is set up.
    prepareOutput(settings_.output);
    StopSignals signals;
    std::optional<FolderWatch> folder;
    try {
      // Without a folder watch the loop still runs, reloading only as the timeline's policy says.
      folder.emplace(pellora::WidgetSnapshot::folder(), snapshotFileName);
    } catch (const std::system_error& e) {
      log_.error(fnd::Clock::now(), std::string(e.what()) +
                                        "; the snapshot is read again only as the timeline says");
    }
    // A pending request is due at once, so the first turn fetches a timeline.
    schedule_.requestReload("start");

    for (;;) {
      // A negative descriptor makes poll ignore that slot and leave its revents at zero, so a lost
      // folder watch needs no case of its own.
      pollfd fds[2] = {{signals.fd(), POLLIN, 0}, {folder ? folder->fd() : -1, POLLIN, 0}};
      const fnd::Date before = fnd::Clock::now();
      const int wait = waitMilliseconds(schedule_.next(before), before, settings_.speed);
      // An interrupted poll counts as an ordinary wake-up.
      if (::poll(fds, 2, wait) < 0 && errno != EINTR) {
        throw std::system_error(errno, std::generic_category(), "cannot wait for events");
      }
      // Every wake-up, whatever caused it, lets a render that failed earlier be tried again.
      schedule_.wokeUp();
      if (fds[0].revents != 0) {
        if (const std::optional<int> signal = signals.take()) {
          log_.stop(fnd::Clock::now(), withFailures(signalName(*signal)));
          return result_;
        }
      }
      // The optional is passed by reference so that a read error can drop the watch for the rest
      // of the run.
      if (folder && fds[1].revents != 0) readFileEvents(folder);

      // One action per turn, so that signals and file events are seen between renders even
      // while the loop catches up with a timeline.
      const fnd::Date now = fnd::Clock::now();
      // Waiting for the dates of a timeline made before the clock went back would leave the
      // last picture in place until they came again.
      if (schedule_.clockSetBack(now)) schedule_.requestReload("clock set back");
      const std::optional<Action> action = schedule_.next(now);
      // Nothing due yet: back to poll, with the wait computed afresh.
      if (!action || action->due > now) continue;
      switch (action->kind) {
        case ActionKind::reload:
          reload(action->why);
          break;
        case ActionKind::render:
          // The first render after a reload is logged as a new timeline, the ones after it by
          // their entry date.
          render(action->entry, firstOfTimeline_ ? "new timeline" : "entry date");
          firstOfTimeline_ = false;
          break;
        case ActionKind::restyle:
          render(action->entry, "snapshot over two hours old");
          break;
        case ActionKind::stop:
          // A stop action exists only when `until` was set, since it becomes the schedule's stop
          // moment, so the optional holds a value here.
          log_.stop(now, withFailures("until " + fnd::formatISO8601(*settings_.until) + " reached"));
          return result_;
      }
      // Failed renders count towards the limit as well; example: a limit of 3 reached with one
      // failure logs "3 renders done (1 failed)".
      if (settings_.exitAfter && result_.renders >= *settings_.exitAfter) {
        const std::size_t n = result_.renders;
        std::string why = std::to_string(n) + (n == 1 ? " render done" : " renders done");
        if (result_.failed > 0) why += " (" + std::to_string(result_.failed) + " failed)";
        log_.stop(fnd::Clock::now(), why);
        return result_;
      }
    }
  }

 private:
  // The stop line says how many renders failed, as the exit status 1 does.
  std::string withFailures(std::string why) const {
    // Example: with two failures, "SIGTERM" becomes "SIGTERM (2 renders failed)".
    if (result_.failed == 0) return why;
    return why + " (" + std::to_string(result_.failed) +
           (result_.failed == 1 ? " render failed)" : " renders failed)");
  }

  void readFileEvents(std::optional<FolderWatch>& folder) {
    try {
      if (const std::optional<std::string> changes = folder->readChanges()) {
        // While a request is already pending, the earlier reason stays in the log.
        schedule_.requestReload(*changes);
      }
    } catch (const std::system_error& e) {
      log_.error(fnd::Clock::now(), std::string(e.what()) +
                                        "; the snapshot is read again only as the timeline says");
      // After a read error the watch is closed and the next poll ignores its slot.
      folder.reset();
    }
  }

  void reload(const std::string& why) {
    wk::TimelineProviderContext context;
    // Never empty, since watch() rejects an empty list; one timeline, asked for the first family,
    // serves every family.
    context.family = settings_.families.front();
    wk::Timeline<wk::AnyEntry> timeline = widget_.provider().timeline(context);
    const fnd::Date at = fnd::Clock::now();

    // The schedule takes its view of the entries before they are moved into entries_, so both hold
    // the same timeline and the indices it hands out index entries_.
    schedule_.replace(scheduledEntries(timeline.entries), timeline.policy, at);
    entries_ = std::move(timeline.entries);
    firstOfTimeline_ = true;

    ReloadRecord record;
    record.entries = entries_.size();
    if (!entries_.empty()) {
      record.first = entries_.front().date;
      record.last = entries_.back().date;
      record.snapshot = entryOf(entries_.front()).snapshot.has_value();
    }
    record.policy = timeline.policy.kind();
    // Read after replace, so it is the reload moment of the new policy.
    record.next = schedule_.reloadAt();
    log_.reload(at, record, why);
  }

  void render(std::size_t index, const std::string& why) {
    // The view judges staleness by the clock when its body is built, just after this reading.
    const fnd::Date at = fnd::Clock::now();
    // at() throws std::out_of_range for an index past the timeline.
    const wk::AnyEntry& any = entries_.at(index);
    const pellora::Entry& e = entryOf(any);
    RenderRecord record;
    // One-based in the log: the first of four entries reads as 1 of 4.
    record.entry = index + 1;
    record.of = entries_.size();
    record.date = e.date;
    record.snapshot = e.snapshot.has_value();
    record.percent = e.percent;
    record.dimmed = dimmedAt(any, at);

    std::error_code ec;
    // Its error is ignored: a folder that still cannot be written shows up as a failed render
    // below.
    fs::create_directories(settings_.output, ec);  // in case it was removed meanwhile
    bool failed = false;
    for (wk::WidgetFamily family : settings_.families) {
      render::WidgetRendering rendering;
      rendering.family = family;
      rendering.scheme = settings_.scheme;
      rendering.format = render::Format::png;
      rendering.scale = settings_.scale;
      const fs::path name = outputFileName(family);
      try {
        render::renderWidgetToFile(widget_.view(any, family), rendering, settings_.output / name);
        // Only files actually written are listed in the log line.
        record.files.push_back(name.string());
      } catch (const std::exception& failure) {
        log_.error(at, "cannot render " + name.string() + ": " + failure.what());
        failed = true;
      }
    }
    log_.render(at, record, why);
    ++result_.renders;
    // One failing family fails the whole render: the entry is not marked shown, so the schedule
    // offers it again after the next wake-up.
    if (failed) {
      ++result_.failed;
      schedule_.renderFailed();
    } else {
      // Marks the entry shown at this moment, which moves the schedule past it and bases its
      // restyling on that time.
      schedule_.rendered(index, at);
    }
  }

  const WatchSettings& settings_;
  WatchLog log_;
  Schedule schedule_;
  const wk::StaticConfiguration widget_ = batteryWidget();
  std::vector<wk::AnyEntry> entries_;
  bool firstOfTimeline_ = false;
  WatchResult result_;
};

}  // namespace

fs::path outputFileName(wk::WidgetFamily family) {
  switch (family) {
    case wk::WidgetFamily::systemMedium: return "medium.png";
    case wk::WidgetFamily::systemLarge: return "large.png";
    case wk::WidgetFamily::systemSmall: return "small.png";
    default: return std::string(wk::toString(family)) + ".png";
  }
}

WatchResult watch(const WatchSettings& settings) {
  // Rejected here because every reload takes the first family for the provider's context.
  if (settings.families.empty()) throw std::invalid_argument("no widget family to render");
  return Loop(settings).run();
}

}  // namespace host::watch
