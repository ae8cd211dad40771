// SPDX-License-Identifier: MIT
#include "UserDatabase.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Replaceable.hpp"

namespace pellora {

namespace {

// An empty slot means realLookup answers; setUserDatabaseLookup fills it or empties it again.
detail::Replaceable<UserDatabaseLookup>& replacement() {
  static detail::Replaceable<UserDatabaseLookup> lookup;
  return lookup;
}

std::optional<UserDatabaseEntry> realLookup() {
  // sysconf gives -1 when the system states no limit, and the buffer then starts at 16 KiB.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // ERANGE means the buffer was too small, so it doubles (16 KiB, 32 KiB, and so on). The last try
  // is made with 1 MiB; a further ERANGE ends the loop with result still null.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  // result is null both when the user has no entry and when the call failed, so both give no
  // value.
  if (!result) return std::nullopt;
  UserDatabaseEntry found;
  if (result->pw_dir) found.homeDirectory = std::string(result->pw_dir);
  return found;
}

}  // namespace

void setUserDatabaseLookup(UserDatabaseLookup lookup) { replacement().set(std::move(lookup)); }

std::string homeDirectory() {
  const auto lookup = replacement().get();
  const std::optional<UserDatabaseEntry> entry = lookup ? (*lookup)() : realLookup();
  // An empty home directory counts as none, so HOME is tried next.
  if (entry && entry->homeDirectory && !entry->homeDirectory->empty()) return *entry->homeDirectory;
  // No entry for this user, or one without a home directory: the environment's HOME.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  return "/";
}

}  // namespace pellora
