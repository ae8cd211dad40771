// SPDX-License-Identifier: MIT
// Where the snapshot lives, and reading and writing it. The writer replaces the file
// atomically (FileWriting.hpp), so a reader in another process sees either the old file or the
// new one.
#include <cerrno>
#include <string>
#include <system_error>

#include "FileWriting.hpp"
#include "SnapshotFile.hpp"
#include "PelloraShared/SnapshotJSON.hpp"
#include "UserDatabase.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace pellora {

namespace fs = std::filesystem;

namespace {
// The folder's path as text, with its trailing separator. Joined as text and made a path once:
// each `/` of a path parses the whole path again, and the timeline asks for this every time.
std::string folderText() {
  std::string text = homeDirectory();
  if (text.back() != '/') text += '/';
  text += "Library/Application Support/Pellora/Widget/";
  return text;
}
}  // namespace

fs::path WidgetSnapshot::folder() {
  // The trailing separator marks the location as a folder.
  return fs::path(folderText());
}

fs::path WidgetSnapshot::fileURL() { return fs::path(folderText() + "snapshot.json"); }

fs::path WidgetSnapshot::iconURL(std::string_view name) {
  // Joined as text, so that the name is taken verbatim (an absolute name does not replace the
  // folder, as path concatenation would make it).
  return fs::path(folderText() + "icons/" + std::string(name));
}

std::optional<WidgetSnapshot> WidgetSnapshot::load(const fs::path& from) {
  FileContents contents = readSnapshotFile(from);
  if (!contents.bytes) return std::nullopt;
  return decodeSnapshot(*contents.bytes).snapshot;
}

void WidgetSnapshot::save(const fs::path& to) const {
  const fs::path dir = to.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw std::system_error(ec, "cannot create the folder " + dir.string());
  }
  const std::string bytes = encodeSnapshot(*this);  // throws EncodingError before any write
  // A file that load(from) would refuse is not written: it would blank the widget for good.
  if (bytes.size() > maxSnapshotFileBytes) {
    throw std::system_error(EFBIG, std::generic_category(),
                            "cannot save " + to.string() + ": the snapshot is " + std::to_string(bytes.size()) +
                                " bytes, more than the " + std::to_string(maxSnapshotFileBytes / (1024 * 1024)) +
                                " MiB a reader loads");
  }
  detail::writeFile(to, bytes);
}

}  // namespace pellora
