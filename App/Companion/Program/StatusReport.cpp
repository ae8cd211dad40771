// SPDX-License-Identifier: MIT
#include "App/Companion/Program/StatusReport.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "App/Companion/ChargeLimit/LimitSummary.hpp"
#include "App/Companion/Program/StatusLine.hpp"
#include "App/Companion/System/MessageText.hpp"
#include "PelloraShared/JSONWriting.hpp"
#include "PelloraShared/SnapshotJSON.hpp"

namespace companion {
namespace {

// Either the number's digits or the JSON literal null.
std::string number(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "null"; }

// Why a driver's limit is not what was wanted, or nothing when it is.
std::optional<std::string> driverRemark(const StatusReport& r) {
  if (r.limits.empty()) return std::nullopt;
  std::ostringstream out;
  // Each found limit is checked in turn. The first driver that fails either test writes its one
  // sentence and stops the loop, so at most one driver sentence appears, followed by the reset
  // count after "; ".
  for (const FoundLimit& f : r.limits) {
    // The end threshold this companion would write to this interface for the wanted limit; it is
    // what the driver is compared against.
    const std::int64_t given =
        settingFor(f.interface, wantedLimit(r.state, r.now), r.state).driverEnd;
    // Passed as a one-element list so each driver is judged on its own.
    if (!driverKeepsLimit(r.state, {f}, r.now)) {
      out << f.interface.battery << "'s driver holds "
          << (f.holds.end ? std::to_string(*f.holds.end) + "%" : std::string("nothing readable"))
          << " instead of " << given << "% (written again within a minute)";
      break;
    }
    // The last write matched, but the driver keeps another value. For example, given 80 and kept
    // 79 gives "the driver keeps 79% when given 80%".
    if (r.state.writtenEnd == given && r.state.keptEnd && *r.state.keptEnd != given) {
      out << "the driver keeps " << *r.state.keptEnd << "% when given " << given << "%";
      break;
    }
  }
  // Reached only when some limit was found, since an empty list returns early. Resets are
  // therefore never reported without a driver.
  if (r.state.driverResets > 0) {
    if (out.tellp() > 0) out << "; ";
    out << "the driver let go of the thresholds " << r.state.driverResets
        << (r.state.driverResets == 1 ? " time" : " times");
  }
  // Nothing was written to the stream: no remark at all.
  if (out.tellp() == 0) return std::nullopt;
  return out.str();
}

std::string modeWords(pellora::WidgetSnapshot::Mode m) {
  using Mode = pellora::WidgetSnapshot::Mode;
  switch (m) {
    case Mode::charging: return "charging";
    case Mode::onBattery: return "on battery";
    case Mode::held: return "held";
    case Mode::full: return "full";
    case Mode::sailing: return "sailing";
  }
  return "";
}

// Only the fields statusLine reads are copied, so text and JSON output use the widget's own
// wording.
std::string statusOf(const BatteryReading& r) {
  pellora::WidgetSnapshot s;
  s.percent = r.percent;
  s.mode = r.mode;
  s.minutesLeft = r.minutesLeft;
  s.limit = r.limit;
  return statusLine(s);
}

}  // namespace

std::string isoTime(pellora::Date date) {
  // Floored rather than truncated, so a time before 1970 lands on the right second, e.g. -0.5 → -1
  // → 1969-12-31T23:59:59Z. gmtime_r gives UTC.
  const std::time_t t = static_cast<std::time_t>(std::floor(pellora::secondsSince1970(date)));
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

StatusReport makeStatusReport(const std::filesystem::path& sysfs, const CompanionState& state,
                              pellora::Date now) {
  std::string failure;
  // Any failure message from reading the power supplies aborts the report. The state is copied
  // into the report, so the steps below change only that copy, never the caller's state.
  StatusReport r{readPowerSupplies(sysfs, &failure), {}, std::nullopt, state, now};
  if (!failure.empty()) throw std::runtime_error(failure);
  r.limits = readLimits(SysfsTree(sysfs), r.supplies);
  // Order matters. The limits are read from the supplies. The driver's limit may then be adopted
  // into the copied state. Only after that is the limit in force computed for the reading, so the
  // reading reflects the adjusted state.
  adoptDriverLimit(r.state, r.limits, now);
  r.reading = readBatteries(r.supplies, limitInForce(r.limits, r.state, now));
  // A deadline is shown as the daemon keeps it: one more than a day ahead ends a day from now.
  endExpiredFullCharge(r.state, now);
  return r;
}

std::string statusText(const StatusReport& r) {
  std::ostringstream out;
  if (!r.reading) {
    // Batteries whose charge level cannot be read are named, not hidden as "none".
    std::string unreadable;
    for (const PowerSupply& s : r.supplies) {
      // Only system batteries are named, joined by ", ". "none" is printed only when there are
      // none at all.
      if (s.isSystemBattery()) unreadable += (unreadable.empty() ? "" : ", ") + quotedIfNeeded(s.name);
    }
    if (unreadable.empty()) out << "Batteries: none\n";
    else out << "Batteries: " << unreadable << " — no readable charge level\n";
  } else {
    out << "Batteries: ";
    for (std::size_t i = 0; i < r.reading->batteries.size(); ++i) {
      out << (i ? ", " : "") << quotedIfNeeded(r.reading->batteries[i]);
    }
    out << " — " << r.reading->percent << "%, " << modeWords(r.reading->mode) << '\n';
    out << "Status: " << statusOf(*r.reading) << '\n';
  }
  // One line per found limit, plus an indented line saying what that driver keeps.
  for (const FoundLimit& f : r.limits) {
    out << "Charge limit: " << quotedIfNeeded(f.interface.battery) << " \u2014 " << driverName(f.interface) << ", "
        << f.interface.files << ": " << holdsText(f) << '\n';
    out << "  " << keepsSentence(f, r.state, r.now) << '\n';
  }
  if (r.limits.empty()) {
    out << "Charge limit: none found (see \"When status finds nothing\" in pellora(1))\n";
  }
  out << "Wanted limit: " << r.state.wantedLimit << "%, "
      << (r.state.limitOn.value_or(false) ? "on" : "off") << '\n';
  out << "Full charge: ";
  // The deadline is dereferenced only when fullChargeRunning holds, so an expired or absent one
  // reads "not running".
  if (fullChargeRunning(r.state, r.now)) out << "until " << isoTime(*r.state.fullUntil) << '\n';
  else out << "not running\n";
  if (const auto remark = driverRemark(r)) out << "Driver: " << *remark << '\n';
  return out.str();
}

std::string statusJSON(const StatusReport& r) {
  std::string j = "{\"batteries\":[";
  bool first = true;
  // Every system battery is listed, even when no reading could be made. One without a found limit
  // gets null thresholds and "chargeLimit":null.
  for (const PowerSupply& s : r.supplies) {
    if (!s.isSystemBattery()) continue;
    if (!first) j += ',';
    first = false;
    j += "{\"name\":";
    pellora::appendJSONString(j, s.name);
    // Limits are matched to a battery by name, and the first match wins.
    const auto f = std::find_if(r.limits.begin(), r.limits.end(),
                                [&](const FoundLimit& l) { return l.interface.battery == s.name; });
    j += ",\"startThreshold\":" + number(f == r.limits.end() ? std::nullopt : f->holds.start);
    j += ",\"endThreshold\":" + number(f == r.limits.end() ? std::nullopt : f->holds.end);
    j += ",\"chargeLimit\":";
    if (f == r.limits.end()) {
      j += "null}";
      continue;
    }
    const LimitInterface& l = f->interface;
    j += "{\"driver\":";
    pellora::appendJSONString(j, l.driver);
    j += ",\"title\":";
    pellora::appendJSONString(j, l.title);
    j += ",\"files\":";
    pellora::appendJSONString(j, l.files);
    j += ",\"keeps\":";
    pellora::appendJSONString(j, l.keeps.describe());
    j += std::string(",\"firmwareChoosesLevel\":") + (l.firmwareChoosesLevel ? "true" : "false");
    j += std::string(",\"softwareLimit\":") + (l.canInhibit ? "true" : "false");
    j += ",\"limit\":" + std::to_string(limitOf(*f, r.state, r.now));
    j += ",\"summary\":";
    pellora::appendJSONString(j, keepsSentence(*f, r.state, r.now));
    j += "}}";
  }
  j += "]";
  // Without a reading, the percent, mode, status and limit keys are left out entirely rather than
  // written as null.
  if (r.reading) {
    j += ",\"percent\":" + std::to_string(r.reading->percent);
    j += ",\"mode\":";
    pellora::appendJSONString(j, pellora::toString(r.reading->mode));
    j += ",\"status\":";
    pellora::appendJSONString(j, statusOf(*r.reading));
    j += ",\"limit\":" + std::to_string(r.reading->limit);
  }
  j += ",\"wantedLimit\":" + std::to_string(r.state.wantedLimit);
  j += std::string(",\"limitOn\":") + (r.state.limitOn.value_or(false) ? "true" : "false");
  j += ",\"fullChargeUntil\":";
  if (fullChargeRunning(r.state, r.now)) {
    pellora::appendJSONNumber(j, pellora::secondsSince1970(*r.state.fullUntil), "fullChargeUntil");
  } else {
    j += "null";
  }
  const auto remark = driverRemark(r);
  // Judged over all found limits together, unlike the per-driver sentence in "driver".
  j += std::string(",\"driverKeepsLimit\":") +
       (driverKeepsLimit(r.state, r.limits, r.now) ? "true" : "false");
  j += ",\"driverResets\":" + std::to_string(r.state.driverResets);
  j += ",\"driver\":";
  if (remark) pellora::appendJSONString(j, *remark);
  else j += "null";
  j += '}';
  return j;
}

}  // namespace companion
