// SPDX-License-Identifier: MIT
// --help, the manual page and the README agree. The commands are the ones the program's own
// --help lists, followed down through commands of commands, so that a command added later is
// covered without touching this test; so is a program added to the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.hpp"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* path;
  const char* manual;  // below the source folder
};
const Program programs[] = {
    {PELLORA_WIDGETS_PROGRAM, "docs/pellora-widgets.1"},
};

std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What one --help shows: the commands it lists, and its options and arguments.
struct Help {
  std::string text;
  std::vector<std::string> commands;
  std::set<std::string> options;  // "--family", "-o", "FILE"
};

Help helpOf(const Program& program, const std::vector<std::string>& command) {
  std::vector<std::string> argv{program.path};
  argv.insert(argv.end(), command.begin(), command.end());
  argv.push_back("--help");
  const hosttest::Outcome r = hosttest::runArgv(argv, {});
  EXPECT_EQ(r.status, 0) << r.err;
  Help help{r.out, {}, {}};
  std::string section;
  for (const std::string& line : linesOf(r.out)) {
    if (!line.empty() && line.front() != ' ') {
      section = line;
      continue;
    }
    if (!line.starts_with("  ") || line.size() < 3 || line[2] == ' ') continue;  // not a row
    const std::string first = line.substr(2, line.find(' ', 2) - 2);
    if (section == "Commands:") {
      help.commands.push_back(first);
    } else if (section == "Arguments:") {
      help.options.insert(first);
    } else if (section.find("ptions") != std::string::npos) {  // "Options:", "Global options …"
      // "-o, --output PATH   …": the names before the value's name.
      std::istringstream words(line.substr(2));
      for (std::string w; words >> w && w.front() == '-';) {
        if (w.back() == ',') w.pop_back();
        help.options.insert(w);
      }
    }
  }
  return help;
}

// The manual's sections: ".SH NAME" and ".SS name" start one; each holds the names that its
// ".TP" tags show ("\-\-family", "\-o", ".I FILE").
std::map<std::string, std::set<std::string>> manualOptions(const std::string& manual) {
  std::map<std::string, std::set<std::string>> sections;
  std::string current;
  bool tagNext = false;
  const std::regex name(R"((?:\\-)+[a-z](?:[a-z]|\\-)*|^\.I ([A-Z]+)$)");
  for (std::string line : linesOf(manual)) {
    if (line.starts_with(".SH ") || line.starts_with(".SS ")) {
      current = line.substr(4);
      current.erase(std::remove(current.begin(), current.end(), '"'), current.end());
      sections[current];  // a command without options has its section too
      tagNext = false;
      continue;
    }
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    if (!tagNext) continue;
    tagNext = false;
    for (std::sregex_iterator m(line.begin(), line.end(), name), end; m != end; ++m) {
      std::string found = (*m)[1].matched ? (*m)[1].str() : m->str();
      found = std::regex_replace(found, std::regex(R"(\\-)"), "-");
      sections[current].insert(found);
    }
  }
  return sections;
}

// Every command below `prefix`, as paths of names: {"render"}, {"press", "limit"}, …
void collectCommands(const Program& program, const std::vector<std::string>& prefix,
                     std::vector<std::vector<std::string>>& out) {
  for (const std::string& c : helpOf(program, prefix).commands) {
    std::vector<std::string> path = prefix;
    path.push_back(c);
    out.push_back(path);
    collectCommands(program, path, out);
  }
}

std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

std::string listed(const std::set<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n + " ";
  return s;
}

TEST(HelpAndManual, EveryCommandsOptionsAreTheSameInHelpAndInTheManualPage) {
  for (const Program& program : programs) {
    SCOPED_TRACE(program.manual);
    const auto manual = manualOptions(fileText(fs::path(PELLORA_SOURCE_DIR) / program.manual));

    std::set<std::string> globals = helpOf(program, {}).options;
    EXPECT_EQ(listed(globals), listed(manual.count("GLOBAL OPTIONS") ? manual.at("GLOBAL OPTIONS") : std::set<std::string>{}))
        << "help's global options (left) and the manual's GLOBAL OPTIONS (right)";

    std::vector<std::vector<std::string>> commands;
    collectCommands(program, {}, commands);
    ASSERT_FALSE(commands.empty());
    for (const auto& command : commands) {
      const std::string name = joined(command);
      SCOPED_TRACE(name);
      std::set<std::string> inHelp = helpOf(program, command).options;
      inHelp.erase("-h");
      inHelp.erase("--help");  // every command has it; the manual says so once
      ASSERT_TRUE(manual.count(name)) << "the manual has no section .SS \"" << name << "\"";
      EXPECT_EQ(listed(inHelp), listed(manual.at(name))) << "help (left) and manual (right)";
    }
  }
}

TEST(HelpAndManual, TheReadmeNamesEveryCommandAndOption) {
  const std::string readme = fileText(fs::path(PELLORA_SOURCE_DIR) / "README.md");
  for (const Program& program : programs) {
    std::vector<std::vector<std::string>> commands;
    collectCommands(program, {}, commands);
    commands.push_back({});
    for (const auto& command : commands) {
      SCOPED_TRACE(joined(command));
      if (!command.empty()) {
        EXPECT_NE(readme.find("`" + command.back()), std::string::npos) << "command not in the README";
      }
      for (const std::string& option : helpOf(program, command).options) {
        if (option == "-h" || option.front() != '-') continue;
        EXPECT_TRUE(std::regex_search(readme, std::regex("[`|( \\[]" + option + "[` =|)\\]\\\\,.]")))
            << option << " not in the README";
      }
    }
  }
}

TEST(HelpAndManual, TheManualHasAnEnvironmentSection) {
  for (const Program& program : programs) {
    const std::string manual = fileText(fs::path(PELLORA_SOURCE_DIR) / program.manual);
    const std::size_t at = manual.find(".SH ENVIRONMENT");
    ASSERT_NE(at, std::string::npos) << program.manual;
    const std::string section = manual.substr(at, manual.find(".SH ", at + 1) - at);
    for (const char* variable : {"HOME", "TZ", "LC_ALL", "LC_TIME", "LANG"}) {
      EXPECT_NE(section.find(variable), std::string::npos) << variable;
    }
  }
}

TEST(HelpAndManual, HelpFitsEightyColumnsAndShowsNoParserArtefacts) {
  for (const Program& program : programs) {
    std::vector<std::vector<std::string>> commands;
    collectCommands(program, {}, commands);
    commands.push_back({});
    const Help top = helpOf(program, {});
    for (const auto& command : commands) {
      SCOPED_TRACE(joined(command));
      const std::string text = helpOf(program, command).text;
      EXPECT_NE(text.find("Usage: "), std::string::npos);
      EXPECT_NE(text.find("Example"), std::string::npos) << "help without an example";
      for (const std::string& line : linesOf(text)) {
        std::size_t columns = 0;
        for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(columns, 80u) << line;
        EXPECT_NE(line.back(), ' ') << "trailing space: " << line;
      }
      // The parser's own decorations: a type named twice, sets in braces, ranges, REQUIRED.
      EXPECT_EQ(text.find("REQUIRED"), std::string::npos) << text;
      EXPECT_FALSE(std::regex_search(text, std::regex(R"(\w:\{\w)"))) << text;
      EXPECT_EQ(text.find("18446744073709551615"), std::string::npos) << text;
      EXPECT_FALSE(std::regex_search(text, std::regex(R"(\b([A-Z]+) \1\b)"))) << text;
      EXPECT_FALSE(std::regex_search(text, std::regex(R"(\[[0-9.]+ - [0-9.]+\])"))) << text;
      EXPECT_EQ(text.find("TEXT"), std::string::npos) << text;
    }
    // The program's description names every command.
    const std::string description = top.text.substr(0, top.text.find("Commands:"));
    for (const std::string& c : top.commands) {
      EXPECT_NE(description.find(c), std::string::npos) << c << " not named in the description";
    }
  }
}

TEST(HelpAndManual, HelpWrapsToANarrowerTerminal) {
  hosttest::RunOptions narrow;
  narrow.environment = {"COLUMNS=50"};
  const hosttest::Outcome r = hosttest::run({"render", "--help"}, narrow);
  EXPECT_EQ(r.status, 0);
  for (const std::string& line : linesOf(r.out)) {
    if (line.starts_with("  pellora-widgets")) continue;  // examples are kept whole
    std::size_t columns = 0;
    for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // A single word longer than the line (a value list) may stand alone.
    if (line.find(' ', line.find_first_not_of(' ')) != std::string::npos) {
      EXPECT_LE(columns, 50u) << line;
    }
  }
}

}  // namespace
