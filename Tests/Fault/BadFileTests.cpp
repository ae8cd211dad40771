// SPDX-License-Identifier: MIT
// Files that are not a snapshot, in every way we could think of: each must load as no
// snapshot, without a crash, without a hang and without reading or keeping more than a little
// memory. Each group runs in a forked child that measures its own peak resident set.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <functional>

#include <gtest/gtest.h>

#include "PelloraShared/SnapshotFile.hpp"
#include "Tests/Fault/ChildProcess.hpp"
#include "Tests/Fault/NumberedSnapshots.hpp"

namespace {

namespace fs = std::filesystem;
using pellora::WidgetSnapshot;

// Loading one bad file may cost a few buffers of its size; none of these files is larger than
// a few kilobytes once the size cap has refused the big ones.
constexpr long memoryBudgetKiB = 4 * 1024;

// One bad input: a label used in reports, and a maker that puts the bad thing at the path. The
// maker may write bytes, create a link, FIFO, directory or socket, or create nothing.
struct BadFile {
  std::string label;
  std::function<void(const fs::path&)> make;  // puts the bad thing at the path
};

// The files member is a function, so the list is built in the test body when the group runs, not
// when the suite is instantiated.
struct Group {
  std::string name;
  std::function<std::vector<BadFile>()> files;
};

void writeBytes(const fs::path& p, const std::string& bytes) {
  // O_TRUNC drops any earlier content, so a shorter file never keeps trailing bytes from a longer
  // one.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + p.string());
  // report() loops until every byte is written, so it serves as a full write here too; a failed
  // write stops it silently.
  faulttest::report(fd, bytes);
  ::close(fd);
}

BadFile bytes(std::string label, std::string content) {
  // The content is moved into the lambda, so each BadFile owns its bytes.
  return {std::move(label), [content = std::move(content)](const fs::path& p) { writeBytes(p, content); }};
}

// The encoded form of faulttest::numbered(7) is built once and cached for every group, as a
// known-good starting point.
const std::string& valid() {
  static const std::string text = pellora::encodeSnapshot(faulttest::numbered(7));
  return text;
}

// The JSON form with one top-level key's value replaced, or the key left out (value empty).
// App and Point keys are reached through a one-element topApps or history.
std::string replacing(const std::string& key, const std::string& value) {
  // Values are raw JSON text, and an empty value means the key is left out. The topApps and
  // history entries are filled in below.
  std::vector<std::pair<std::string, std::string>> top = {
      {"updated", "1765238400"}, {"percent", "72"}, {"mode", R"("onBattery")"}, {"status", R"("s")"},
      {"minutesLeft", "320"}, {"watts", "6.4"}, {"limit", "80"}, {"topApps", ""}, {"health", "0.94"},
      {"cycles", "212"}, {"temperature", "31"}, {"adapterWatts", "96"}, {"insight", R"("i")"}, {"history", ""}};
  std::vector<std::pair<std::string, std::string>> app = {{"name", R"("Safari")"}, {"watts", "1.8"}, {"icon", R"("s.png")"}};
  std::vector<std::pair<std::string, std::string>> point = {{"t", "1765238400"}, {"p", "72"}};
  // A field's path is the prefix plus its key, so "topApps.name" only matches inside the app
  // object. For example, replacing("topApps.name", "1") yields
  // "topApps":[{"name":1,"watts":1.8,"icon":"s.png"}].
  auto object = [&](const std::vector<std::pair<std::string, std::string>>& fields, const std::string& prefix) {
    std::string out = "{";
    for (const auto& [k, v] : fields) {
      const std::string path = prefix + k;
      const std::string& shown = path == key ? value : v;
      // A comma is written only after the first written field, so leaving out the first key still
      // gives well-formed JSON.
      if (shown.empty()) continue;
      if (out.size() > 1) out += ",";
      out += "\"" + k + "\":" + shown;
    }
    return out + "}";
  };
  // Positions 7 and 13 are the topApps and history entries of top, and must stay in step with that
  // list.
  top[7].second = "[" + object(app, "topApps.") + "]";
  top[13].second = "[" + object(point, "history.") + "]";
  return object(top, "");
}

enum class Kind { number, integer, text, mode, list };

struct Field {
  const char* key;
  Kind kind;
  bool required;
};

// Keys with a dot name a field of the single element in topApps or history.
constexpr Field fields[] = {
    {"updated", Kind::number, true}, {"percent", Kind::integer, true}, {"mode", Kind::mode, true},
    {"status", Kind::text, true}, {"minutesLeft", Kind::integer, false}, {"watts", Kind::number, false},
    {"limit", Kind::integer, true}, {"topApps", Kind::list, true}, {"health", Kind::number, false},
    {"cycles", Kind::integer, false}, {"temperature", Kind::number, false}, {"adapterWatts", Kind::number, false},
    {"insight", Kind::text, false}, {"history", Kind::list, false}, {"topApps.name", Kind::text, true},
    {"topApps.watts", Kind::number, true}, {"topApps.icon", Kind::text, false}, {"history.t", Kind::number, true},
    {"history.p", Kind::integer, true},
};

// Every kind is tried with a boolean, an array and an object, then with values wrong for that kind
// in particular.
std::vector<std::string> wrongValues(const Field& f) {
  std::vector<std::string> values = {"true", "[]", "{}"};
  switch (f.kind) {
    case Kind::number: values.insert(values.end(), {R"("1")", R"("")"}); break;
    // "1.5", "-0.5" and "1e-1" are numbers that are not whole, so an integer field gets a number
    // of the wrong shape.
    case Kind::integer: values.insert(values.end(), {R"("1")", "1.5", "-0.5", "1e-1"}); break;
    case Kind::text: values.insert(values.end(), {"1", "0.5", R"(["s"])"}); break;
    case Kind::mode: values.insert(values.end(), {"1", R"("")", R"("OnBattery")", R"("onbattery")", R"(" onBattery")", R"(["held"])"}); break;
    case Kind::list: values.insert(values.end(), {"1", R"("[]")", "[1]", R"(["x"])", "[null]", "[[]]", "[true]"}); break;
  }
  // For lists, "[]" is removed because an empty list is a right value. For other kinds, the empty
  // string is removed, since replacing() would read it as leaving the key out.
  values.erase(std::remove(values.begin(), values.end(), f.kind == Kind::list ? "[]" : ""), values.end());
  // null is added only for required keys; optional keys are not tried with null here.
  if (f.required) values.push_back("null");
  return values;
}

std::vector<BadFile> truncations() {
  std::vector<BadFile> files;
  // Every proper prefix, from an empty file to one byte short. n stops below the size, so the
  // whole valid text is never among them.
  for (std::size_t n = 0; n < valid().size(); ++n) files.push_back(bytes("first " + std::to_string(n) + " bytes", valid().substr(0, n)));
  return files;
}

std::vector<BadFile> wrongTypes() {
  std::vector<BadFile> files;
  for (const Field& f : fields) {
    // One file per wrong value, labelled like "percent = 1.5". Required keys also get a file with
    // the key left out.
    for (const auto& v : wrongValues(f)) files.push_back(bytes(std::string(f.key) + " = " + v, replacing(f.key, v)));
    if (f.required) files.push_back(bytes(std::string(f.key) + " missing", replacing(f.key, "")));
  }
  return files;
}

std::vector<BadFile> bigIntegers() {
  std::vector<BadFile> files;
  for (const Field& f : fields) {
    if (f.kind != Kind::integer) continue;
    // These are values one past the signed 64-bit range in each direction, the unsigned maximum
    // and one past it, a far larger number, and exponent forms that are too big for a signed
    // 64-bit integer (1e19, -1e19, 9.3e18) or for a double (1e400).
    for (const char* v : {"9223372036854775808", "-9223372036854775809", "18446744073709551615", "18446744073709551616",
                          "123456789012345678901234567890", "1e19", "-1e19", "9.3e18", "1e400"}) {
      files.push_back(bytes(std::string(f.key) + " = " + v, replacing(f.key, v)));
    }
  }
  return files;
}

std::vector<BadFile> deepNesting() {
  // Nesting 5000 deep, as arrays and as objects, and in one case left unclosed.
  const std::string arrays = std::string(5000, '[') + std::string(5000, ']');
  std::string objects;
  for (int i = 0; i < 5000; ++i) objects += "{\"a\":";
  objects += "1" + std::string(5000, '}');
  // valid().substr(1) drops the opening brace, so the deep value sits under an extra unknown key
  // ahead of a complete valid snapshot. The 1025-level case puts nesting one past 1024.
  return {
      bytes("5000 arrays", arrays),
      bytes("5000 objects", objects),
      bytes("5000 arrays, unclosed", std::string(5000, '[')),
      bytes("5000 arrays as insight", replacing("insight", arrays)),
      bytes("5000 objects under an unknown key", "{\"deep\":" + objects + "," + valid().substr(1)),
      bytes("1025 arrays under an unknown key", "{\"deep\":" + std::string(1025, '[') + std::string(1025, ']') + "," + valid().substr(1)),
  };
}

std::vector<BadFile> invalidUTF8() {
  std::vector<BadFile> files;
  const std::pair<const char*, const char*> sequences[] = {
      {"0xFF", "\xff"}, {"lone continuation", "\x80"}, {"overlong slash", "\xc0\xaf"}, {"surrogate", "\xed\xa0\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80"}, {"cut short", "\xe2\x82"}, {"escaped lone surrogate", "\\ud800"},
      {"escaped lone low surrogate", "\\udc00x"}};
  for (const auto& [name, seq] : sequences) {
    files.push_back(bytes(std::string(name) + " in status", replacing("status", std::string("\"On ") + seq + "\"")));
    files.push_back(bytes(std::string(name) + " in an app name", replacing("topApps.name", std::string("\"") + seq + "\"")));
    // As with deep nesting, the bad key is spliced in before the valid object's first key.
    files.push_back(bytes(std::string(name) + " in an unknown key", "{\"x" + std::string(seq) + "\":1," + valid().substr(1)));
  }
  // A raw 0xFF directly after the opening brace, outside any string.
  files.push_back(bytes("0xFF between tokens", "{\xff" + valid().substr(1)));
  return files;
}

std::vector<BadFile> nulBytes() {
  // The NUL is built as std::string(1, '\0') because a "\0" inside a string literal would end the
  // C string there.
  const std::string nul(1, '\0');
  std::string inStatus = replacing("status", "\"On" + nul + "battery\"");
  return {
      bytes("before the object", nul + valid()),
      bytes("after the object", valid() + nul),
      bytes("inside a string", inStatus),
      bytes("inside a key", "{\"a" + nul + "b\":1," + valid().substr(1)),
      bytes("a kilobyte of NULs", std::string(1024, '\0')),
  };
}

std::vector<BadFile> specialFiles() {
  // Writes the prefix, then grows the file to 100 MB with resize_file, which leaves a hole rather
  // than written bytes.
  auto sparse = [](std::string prefix) {
    return [prefix = std::move(prefix)](const fs::path& p) {
      writeBytes(p, prefix);
      fs::resize_file(p, 100'000'000);  // a hole: costs no disk
    };
  };
  // Links to device and proc files, whose reported size does not match what reading them returns.
  auto link = [](const char* to) { return [to](const fs::path& p) { fs::create_symlink(to, p); }; };
  return {
      {"100 MB sparse file", sparse("")},
      {"100 MB sparse file that starts with a snapshot", sparse(valid())},
      {"just above the size cap", [](const fs::path& p) {
         writeBytes(p, valid());
         // The file starts with a valid snapshot and is one byte over
         // pellora::maxSnapshotFileBytes, so only the size cap can refuse it.
         fs::resize_file(p, pellora::maxSnapshotFileBytes + 1);
       }},
      {"FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
      {"link to /dev/zero", link("/dev/zero")},
      {"link to /dev/urandom", link("/dev/urandom")},
      {"link to /dev/null", link("/dev/null")},
      {"link to /proc/self/status (no size, some text)", link("/proc/self/status")},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"link to a directory", link("/")},
      {"dangling link", link("/nonexistent/pellora")},
      {"link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }},
      {"socket", [](const fs::path& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // snprintf cuts a path longer than sun_path, which is why the test keeps its file names
         // short. The socket descriptor stays open for the rest of the child.
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
         ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
       }},
      {"missing", [](const fs::path&) {}},
  };
}

// Gives gtest the group name when it prints a parameter.
void PrintTo(const Group& c, std::ostream* os) { *os << c.name; }

class BadFiles : public testing::TestWithParam<Group> {};

TEST_P(BadFiles, LoadAsNoSnapshotWithinBoundedMemory) {
  const Group& group = GetParam();
  // The list is built in the test process; the makers run only inside the child.
  const std::vector<BadFile> files = group.files();
  const faulttest::ScratchFolder scratch(fs::temp_directory_path());
  // Short: a socket's path must fit in sockaddr_un.
  const fs::path good = scratch.path() / "g.json";
  // Every bad file is made at this one path and removed after its load.
  const fs::path bad = scratch.path() / "b.json";
  // The good file is written before the fork, so the child only loads it.
  writeBytes(good, valid());

  // All loading runs in the forked child, so a crash, a hang or memory growth shows in its outcome
  // and not in the test process. An exception from a maker is reported, and the child exits with
  // 120.
  const auto child = faulttest::runInChild([&](int out) {
    // Warm up: the first load sets up the decoder's buffers.
    if (!WidgetSnapshot::load(good)) faulttest::report(out, "the valid file did not load\n");
    // The baseline is taken after the warm-up load, so one-time setup is not charged against the
    // budget.
    const long before = faulttest::peakResidentKiB();
    for (const BadFile& f : files) {
      f.make(bad);
      if (WidgetSnapshot::load(bad)) faulttest::report(out, "loaded: " + f.label + "\n");
      std::error_code ec;
      // The error_code overload does not throw when nothing was created, as for "missing", or when
      // removal fails.
      fs::remove(bad, ec);
    }
    // ru_maxrss is a peak, so growth is the largest resident set reached anywhere in the group,
    // even if memory was freed afterwards.
    const long growth = faulttest::peakResidentKiB() - before;
    if (growth > memoryBudgetKiB) {
      faulttest::report(out, "peak resident set grew by " + std::to_string(growth) + " KiB\n");
    }
    // The child exits 0; every problem travels as report text instead.
    return 0;
  });
  EXPECT_TRUE(child.exitedNormally()) << child.describe();
  // Empty output means no bad file loaded, the valid one did, and peak memory stayed within the
  // budget.
  EXPECT_EQ(child.output, "");
}

// The name generator makes each instantiation end in its group's name.
INSTANTIATE_TEST_SUITE_P(Table, BadFiles,
                         testing::Values(Group{"TruncatedAtEveryByte", truncations}, Group{"WrongTypes", wrongTypes},
                                         Group{"IntegersBeyond64Bits", bigIntegers}, Group{"DeepNesting", deepNesting},
                                         Group{"InvalidUTF8", invalidUTF8}, Group{"NULBytes", nulBytes},
                                         Group{"SpecialFiles", specialFiles}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
