// SPDX-License-Identifier: MIT
// The README's examples run as printed. Every fenced block whose info string is "sh tested" is
// run, in order, by /bin/sh in one scratch folder that is also HOME, with the built program
// first on PATH. A block of plain commands must succeed as a whole (set -e). A block in the
// form of a terminal session ("$ command" lines, each followed by what it prints) must print
// exactly what the README shows, standard error included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.hpp"

namespace {

namespace fs = std::filesystem;

struct Example {
  std::size_t line;  // where the block starts in the README, for messages
  std::vector<std::string> lines;
};

std::vector<Example> testedExamples(const fs::path& readme) {
  std::ifstream in(readme);
  std::vector<Example> examples;
  bool inside = false;
  std::size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!inside && line == "```sh tested") {
      inside = true;
      examples.push_back({number, {}});
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      examples.back().lines.push_back(line);
    }
  }
  return examples;
}

bool isSession(const Example& e) { return !e.lines.empty() && e.lines.front().starts_with("$ "); }

class ReadmeExampleTest : public hosttest::HostTest {
 protected:
  hosttest::Outcome shell(const std::string& script) const {
    const std::string programDir = fs::path(PELLORA_WIDGETS_PROGRAM).parent_path().string();
    const char* path = std::getenv("PATH");
    hosttest::RunOptions options;
    options.environment = {"HOME=" + home(), "PATH=" + programDir + ":" + (path ? path : "/usr/bin:/bin")};
    return hosttest::runArgv({"/bin/sh", "-c", "cd \"$HOME\" || exit 99\n" + script}, options);
  }
};

TEST_F(ReadmeExampleTest, EveryTestedExampleRunsAsPrinted) {
  const std::vector<Example> examples = testedExamples(fs::path(PELLORA_SOURCE_DIR) / "README.md");
  ASSERT_FALSE(examples.empty()) << "no ```sh tested block in the README";
  bool sawSession = false;
  for (const Example& e : examples) {
    SCOPED_TRACE("README line " + std::to_string(e.line));
    if (isSession(e)) {
      sawSession = true;
      std::string script = "exec 2>&1\n", expected;
      for (const std::string& line : e.lines) {
        if (line.starts_with("$ ")) {
          script += line.substr(2) + "\n";
        } else {
          expected += line + "\n";
        }
      }
      const hosttest::Outcome r = shell(script);
      EXPECT_EQ(r.out, expected);
    } else {
      std::string script = "set -e\n";
      for (const std::string& line : e.lines) script += line + "\n";
      const hosttest::Outcome r = shell(script);
      EXPECT_EQ(r.status, 0) << "stdout:\n" << r.out << "stderr:\n" << r.err;
    }
  }
  EXPECT_TRUE(sawSession) << "no example shows what the program prints";
}

}  // namespace
