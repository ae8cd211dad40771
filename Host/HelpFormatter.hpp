// SPDX-License-Identifier: MIT
#pragma once
// The program's --help text, written by us rather than by the command-line library: a usage
// line, the description, the commands, the options with what each accepts, and the footer, all
// wrapped to the width of the terminal (at most 80 columns).
#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Lines of at most `width` columns: words are moved to the next line, indented by `indent`
// columns; a word longer than a line stands on a line of its own. Line breaks in `text` are
// kept.
std::string wrapText(std::string_view text, std::size_t width, std::size_t indent = 0);

// Columns of `text` as a terminal shows it: one per UTF-8 character.
std::size_t columnsOf(std::string_view text);

// The width for help: the terminal's when standard output is one, at most 80; else 80.
std::size_t helpWidth();

// How an option is shown in help and messages: "-o, --output PATH", "--json", "FILE".
std::string optionSynopsis(const CLI::Option& option);

class HelpFormatter : public CLI::FormatterBase {
 public:
  explicit HelpFormatter(std::size_t width) : width_(width) {}
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;

 private:
  std::size_t width_;
};

}  // namespace host
