// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/ThresholdFiles.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// Both names are relative to a battery's folder.
constexpr const char* startFile = "charge_control_start_threshold";
constexpr const char* endFile = "charge_control_end_threshold";

void writeValue(const std::filesystem::path& file, std::int64_t value) {
  // There is no O_CREAT, so a missing file fails with ENOENT rather than being made; O_NOFOLLOW
  // makes a link as the last component fail, which lands in the other kind.
  const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  // The value goes out as decimal with a newline: 80 is written as "80\n".
  const std::string text = std::to_string(value) + "\n";
  int error = 0;
  if (fd < 0) {
    error = errno;
  } else {
    ssize_t n;
    // One write, repeated only while it is interrupted by a signal.
    do {
      n = ::write(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) error = errno;
    // A close failure is reported only when the open and the write succeeded, so the first errno
    // is the one kept.
    if (::close(fd) != 0 && error == 0) error = errno;
  }
  if (error == 0) return;
  const std::string name = file.filename().string();
  // errno picks the kind of error: a driver rejecting the number with EINVAL or ERANGE is refused,
  // a vanished file is missing.
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      throw ThresholdError(ThresholdError::Kind::permission,
                           "permission refused to write " + file.string());
    case EINVAL:
    case ERANGE:
      throw ThresholdError(ThresholdError::Kind::refused,
                           "the driver refused " + std::to_string(value) + " for " + name);
    case ENOENT:
      throw ThresholdError(ThresholdError::Kind::missing, "the driver has no " + name);
    default:
      throw ThresholdError(ThresholdError::Kind::other,
                           "cannot write " + file.string() + ": " + std::strerror(error));
  }
}

}  // namespace

Thresholds readThresholds(const std::filesystem::path& batteryFolder) {
  return {readInteger(batteryFolder / startFile), readInteger(batteryFolder / endFile)};
}

Thresholds writeThresholds(const std::filesystem::path& batteryFolder, std::int64_t start,
                           std::int64_t end) {
  // The current start decides which file goes first.
  const Thresholds now = readThresholds(batteryFolder);
  std::error_code ec;
  const bool hasStart = std::filesystem::exists(batteryFolder / startFile, ec);
  // Without a start file, only the end is written and the requested start is ignored.
  if (!hasStart) {
    writeValue(batteryFolder / endFile, end);
  } else if (now.start && start < *now.start) {
    // Moving down: the start first, so it is below both the old and the new end.
    writeValue(batteryFolder / startFile, start);
    writeValue(batteryFolder / endFile, end);
  } else {
    // Moving up: the end first, so the new start never meets the old end.
    writeValue(batteryFolder / endFile, end);
    // For example, old 40/80 and new 70/100: the end 100 goes first, then the start 70. An
    // unreadable start also takes this branch.
    writeValue(batteryFolder / startFile, start);
  }
  // The values are read back, because the driver may keep something other than what was asked.
  return readThresholds(batteryFolder);
}

}  // namespace companion
