// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PelloraShared/SnapshotJSON.hpp"
#include "ProgramRun.hpp"

namespace {

namespace fs = std::filesystem;
namespace dom = simdjson::dom;

// The required keys of a valid snapshot, for building bad ones around them.
const std::string required =
    R"("updated":1765238400,"percent":72,"mode":"onBattery","status":"On battery","limit":80)";

// Adds to HostTest a way to put exact bytes into a named file in the scratch folder, so that each
// case hands the `check` command contents it controls byte for byte.
class CheckTest : public hosttest::HostTest {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) const {
    const fs::path p = scratch() / name;
    // The temporary stream opens in binary mode, so the bytes go in unaltered, and it is closed at
    // the end of this statement, so the contents are on disk before the program reads them. A name
    // used twice replaces the earlier file.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

// Every malformed file must give status 1, nothing on standard output, and exactly one line on
// standard error: the program's prefix, the path, then only the first reason found. Nested faults
// carry their place, as in topApps[2] or history[0].
TEST_F(CheckTest, ABadFileIsNamedWithItsFirstReason) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  // Most cases wrap the 85 characters of `required` in braces and add one fault. In garbage.json,
  // "{" plus `required` fills bytes 0 to 85, and `,"topApps":[] ` takes 86 to 99, so the stray x
  // is at byte 100, counted from zero. In the surrogate cases, byte 11 is the backslash that
  // starts the escape.
  const Case cases[] = {
      {"percent.json", R"({"updated":1765238400,"percent":72.5,"mode":"onBattery","status":"x","limit":80,"topApps":[]})",
       R"("percent" must be a whole number, got 72.5)"},
      {"mode.json", R"({"updated":1765238400,"percent":72,"mode":"Charging","status":"x","limit":80,"topApps":[]})",
       R"("mode" must be one of charging, onBattery, held, full, sailing, got "Charging")"},
      {"no-apps.json", "{" + required + "}", R"(missing required key "topApps")"},
      {"app-watts.json", "{" + required + R"(,"topApps":[{"name":"a","watts":1},{"name":"b","watts":1},{"name":"c"}]})",
       R"(topApps[2]: missing required key "watts")"},
      {"history-null.json", "{" + required + R"(,"topApps":[],"history":[{"t":1,"p":null}]})",
       R"(history[0]: "p" must be a whole number, got null)"},
      {"cycles-text.json", "{" + required + R"(,"topApps":[],"cycles":"12"})", R"("cycles" must be a whole number, got a string)"},
      {"array.json", "[1,2]", "the snapshot must be a JSON object, got an array"},
      {"garbage.json", "{" + required + R"(,"topApps":[] x})", "not JSON: unexpected character at byte 100"},
      {"cut.json", "{" + required, "not JSON: unexpected end of input"},
      {"huge-number.json", "{" + required + R"(,"topApps":[],"watts":1e400})",
       R"("watts" must be a number within the range of a 64-bit float, got 1e400)"},
      {"empty.json", "", "empty file"},
      // The parser's refusals of lone UTF-16 surrogates, in our words with the place.
      {"high-surrogate.json", R"({"status":"\ud800x"})", "not JSON: a high surrogate \\u escape without a low one at byte 11"},
      {"low-surrogate.json", R"({"status":"\udc00"})", "not JSON: a low surrogate \\u escape without a high one at byte 11"},
  };
  for (const Case& c : cases) {
    // Names the failing file in gtest's message, since the assertions inside the loop are the same
    // for every case.
    SCOPED_TRACE(c.file);
    const fs::path file = write(c.file, c.bytes);
    const hosttest::Outcome r = hosttest::run({"check", file.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // An exact match, so a second reason or a second line would fail the case.
    EXPECT_EQ(r.err, "pellora-widgets: " + file.string() + ": " + c.reason + "\n");
  }
}

// Files that cannot be read give status 2. A file of exactly 16 MiB is still read and then refused
// as JSON with status 1, which shows that the cap allows its own size.
TEST_F(CheckTest, AnUnreadableFileIsStatus2) {
  const fs::path big = scratch() / "big.json";
  std::ofstream(big) << "{";
  // Growing the file leaves a hole of zero bytes that are never written. 16 MiB + 1 is one byte
  // over the cap.
  fs::resize_file(big, 16u * 1024 * 1024 + 1);  // sparse: quick to make
  const fs::path capped = scratch() / "capped.json";
  std::ofstream(capped) << " ";
  // A space followed by zero bytes: it is read in full and then fails to parse. Only the "not
  // JSON: " prefix is checked, because the parser's detail is not fixed here.
  fs::resize_file(capped, 16u * 1024 * 1024);  // at the cap: read, then judged
  struct Case {
    fs::path file;
    int status;
    const char* reason;
  };
  // A missing file and a file inside a missing folder both give the same reason.
  const Case cases[] = {
      {scratch(), 2, "a folder, not a file"},
      {scratch() / "missing.json", 2, "no such file"},
      {scratch() / "missing" / "snapshot.json", 2, "no such file"},
      {big, 2, "larger than 16 MiB"},
      {capped, 1, "not JSON: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const hosttest::Outcome r = hosttest::run({"check", c.file.string()});
    EXPECT_EQ(r.status, c.status);
    // rfind with position 0 is a starts-with test, so each reason only needs to begin the message.
    EXPECT_EQ(r.err.rfind("pellora-widgets: " + c.file.string() + ": " + c.reason, 0), 0u) << r.err;
    // The only newline is the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  // perms::none clears every permission bit, but the superuser can still read the file, so the
  // check runs only for other users. The reason here is the system's own error text.
  if (::geteuid() != 0) {  // the superuser reads every file
    const fs::path locked = scratch() / "locked.json";
    std::ofstream(locked) << "{}";
    fs::permissions(locked, fs::perms::none);
    const hosttest::Outcome r = hosttest::run({"check", locked.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "pellora-widgets: " + locked.string() + ": Permission denied\n");
  }
}

// A valid file prints its path and a one-line summary. The app count and the history-point count
// are the sizes of topApps and history. The updated time, 1765270800, is 3600 seconds before
// 1765274400.
TEST_F(CheckTest, AValidFileIsSummedUp) {
  pellora::WidgetSnapshot s = snapshot(72, 80, 3600);
  s.topApps = {{.name = "Safari", .watts = 1.8}};
  s.history = std::vector<pellora::WidgetSnapshot::Point>{{s.updated, 73}, {s.updated, 72}};
  const fs::path file = write("good.json", pellora::encodeSnapshot(s));
  const hosttest::Outcome r = hosttest::run({"check", file.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The summary shows the same updated moment in two forms: ISO 8601 in UTC, and the raw seconds
  // in parentheses.
  EXPECT_EQ(r.out, file.string() + ": valid snapshot\n" +
                       "  72% onBattery · limit 80 · 1 app · 2 history points · updated "
                       "2025-12-09T09:00:00Z (1765270800)\n");
}

// With --json, standard output holds one object whose keys come in a fixed order. It carries the
// snapshot when the file is valid and the reason when it is not. Failures still print the usual
// line on standard error.
TEST_F(CheckTest, JSONHasTheFileTheVerdictAndTheReasonOrTheSnapshot) {
  const pellora::WidgetSnapshot s = snapshot(40, 100, 0);
  const fs::path good = write("good.json", pellora::encodeSnapshot(s));
  const fs::path bad = write("bad.json", "{" + required + "}");
  struct Case {
    fs::path file;
    int status;
    bool valid;
    const char* reason;  // absent when valid
  };
  const Case cases[] = {
      {good, 0, true, nullptr},
      {bad, 1, false, R"(missing required key "topApps")"},
      {scratch() / "missing.json", 2, false, "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const hosttest::Outcome r = hosttest::run({"check", "--json", c.file.string()});
    EXPECT_EQ(r.status, c.status);
    // Stops the case here, so that parsing is never tried on output that is not a single line.
    ASSERT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    dom::parser parser;
    const dom::object o = parser.parse(r.out).get_object();
    std::vector<std::string> keys;
    // The keys are collected in document order, so the comparisons below check their order as well
    // as their names.
    for (auto [key, value] : o) keys.emplace_back(key);
    EXPECT_EQ(std::string_view(o["file"]), c.file.string());
    EXPECT_EQ(bool(o["valid"]), c.valid);
    if (c.valid) {
      EXPECT_EQ(keys, (std::vector<std::string>{"file", "valid", "snapshot"}));
      // minify turns the nested object back into text for decodeSnapshot. Equality with `s` shows
      // that the round trip through the JSON output loses nothing.
      const pellora::DecodeResult back = pellora::decodeSnapshot(simdjson::minify(o["snapshot"]));
      ASSERT_TRUE(back.snapshot) << back.error;
      EXPECT_EQ(*back.snapshot, s);
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(keys, (std::vector<std::string>{"file", "valid", "reason"}));
      EXPECT_EQ(std::string_view(o["reason"]), c.reason);
      EXPECT_EQ(r.err, "pellora-widgets: " + c.file.string() + ": " + c.reason + "\n");
    }
  }
}

// "-" is reported as "standard input", while /dev/stdin keeps its own path in the messages. Both
// are read through a pipe under the same 16 MiB cap as files.
TEST_F(CheckTest, StandardInputAndPipesAreReadLikeFiles) {
  const std::string valid = pellora::encodeSnapshot(snapshot(72, 80, 0));
  const std::string oversized(16u * 1024 * 1024 + 1, ' ');
  // Trailing spaces are JSON whitespace, so the padded text stays valid at exactly 16 MiB.
  // `oversized` is one byte more and is refused with status 2 even though it is only spaces.
  const std::string atTheCap = valid + std::string(16u * 1024 * 1024 - valid.size(), ' ');
  struct Case {
    const char* file;
    std::string input;  // through a pipe
    int status;
    const char* errStart;  // after "pellora-widgets: "; empty when valid
  };
  const Case cases[] = {
      {"-", valid, 0, ""},
      {"/dev/stdin", valid, 0, ""},
      {"-", atTheCap, 0, ""},
      {"-", "{" + required + "}", 1, "standard input: missing required key \"topApps\""},
      {"/dev/stdin", "{", 1, "/dev/stdin: not JSON: unexpected end of input"},
      {"-", "", 1, "standard input: empty file"},
      {"-", oversized, 2, "standard input: larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    // Adds the input size to the trace, because several cases share the name "-".
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.input.size()));
    hosttest::RunOptions piped;
    piped.input = c.input;
    const hosttest::Outcome r = hosttest::run({"check", c.file}, piped);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
      // Only the first line of the summary is checked: the name the input is shown under, then
      // "valid snapshot".
      EXPECT_EQ(r.out.rfind(std::string(c.file == std::string("-") ? "standard input" : c.file) + ": valid snapshot\n", 0), 0u) << r.out;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.rfind(std::string("pellora-widgets: ") + c.errStart, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

// Without a FILE argument, the usage error gives status 2.
TEST_F(CheckTest, AFileIsRequired) {
  const hosttest::Outcome r = hosttest::run({"check"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("FILE is required"), std::string::npos) << r.err;
}

}  // namespace
