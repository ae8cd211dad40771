// SPDX-License-Identifier: MIT
#include "App/Companion/Program/StatusReport.hpp"

#include <cmath>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "App/Companion/ChargeLimit/ChargeControl.hpp"
#include "App/Companion/Program/StatusLine.hpp"
#include "App/Companion/System/MessageText.hpp"
#include "PelloraShared/JSONWriting.hpp"
#include "PelloraShared/SnapshotJSON.hpp"

namespace companion {
namespace {

std::string threshold(const std::optional<std::int64_t>& v) {
  return v ? std::to_string(*v) : std::string("none");
}

// Why the driver's end threshold is not what was wanted, or nothing when it is.
std::optional<std::string> driverRemark(const StatusReport& r) {
  if (!r.reading || r.reading->limitBatteries.empty()) return std::nullopt;
  const std::int64_t wanted = wantedThresholds(r.state, r.now).end;
  std::ostringstream out;
  if (!driverKeepsLimit(r.state, *r.reading, r.now)) {
    out << "the driver holds " << *r.reading->endThreshold << "% instead of " << wanted
        << "% (written again within a minute)";
  } else if (r.state.writtenEnd == wanted && r.state.keptEnd && *r.state.keptEnd != wanted) {
    out << "the driver keeps " << *r.state.keptEnd << "% when given " << wanted << "%";
  }
  if (r.state.driverResets > 0) {
    if (out.tellp() > 0) out << "; ";
    out << "the driver let go of the thresholds " << r.state.driverResets
        << (r.state.driverResets == 1 ? " time" : " times");
  }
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
  StatusReport r{readPowerSupplies(sysfs, &failure), std::nullopt, state, now};
  if (!failure.empty()) throw std::runtime_error(failure);
  r.reading = readBatteries(r.supplies);
  if (r.reading && !r.state.limitOn) adoptDriverLimit(r.state, *r.reading, now);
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
  out << "Threshold files:";
  bool any = false;
  for (const PowerSupply& s : r.supplies) {
    if (!s.isSystemBattery() || !s.endThreshold) continue;
    out << (any ? ";" : "") << ' ' << quotedIfNeeded(s.name) << " start " << threshold(s.startThreshold) << ", end "
        << *s.endThreshold;
    any = true;
  }
  out << (any ? "\n" : " none (the driver has no charge limit)\n");
  out << "Wanted limit: " << r.state.wantedLimit << "%, "
      << (r.state.limitOn.value_or(false) ? "on" : "off") << '\n';
  out << "Full charge: ";
  if (fullChargeRunning(r.state, r.now)) out << "until " << isoTime(*r.state.fullUntil) << '\n';
  else out << "not running\n";
  if (const auto remark = driverRemark(r)) out << "Driver: " << *remark << '\n';
  return out.str();
}

std::string statusJSON(const StatusReport& r) {
  std::string j = "{\"batteries\":[";
  bool first = true;
  for (const PowerSupply& s : r.supplies) {
    if (!s.isSystemBattery()) continue;
    if (!first) j += ',';
    first = false;
    j += "{\"name\":";
    pellora::appendJSONString(j, s.name);
    j += ",\"startThreshold\":" + (s.startThreshold ? std::to_string(*s.startThreshold) : "null");
    j += ",\"endThreshold\":" + (s.endThreshold ? std::to_string(*s.endThreshold) : "null");
    j += '}';
  }
  j += "]";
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
  j += std::string(",\"driverKeepsLimit\":") +
       (r.reading && !driverKeepsLimit(r.state, *r.reading, r.now) ? "false" : "true");
  j += ",\"driverResets\":" + std::to_string(r.state.driverResets);
  j += ",\"driver\":";
  if (remark) pellora::appendJSONString(j, *remark);
  else j += "null";
  j += '}';
  return j;
}

}  // namespace companion
