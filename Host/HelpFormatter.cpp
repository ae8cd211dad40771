// SPDX-License-Identifier: MIT
#include "Host/HelpFormatter.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace host {
namespace {

// Help is never wider than 80 columns or narrower than 40, whatever COLUMNS or the terminal
// reports; helpWidth clamps to this range.
constexpr std::size_t widest = 80;
constexpr std::size_t narrowest = 40;
// Where option and command descriptions start.
constexpr std::size_t descriptionColumn = 24;

std::string spaces(std::size_t n) {
  return std::string(n, ' ');
}

// The first sentence of a description: what a list of commands shows.
std::string summaryOf(const std::string& description) {
  // The cut falls just after the period of the first ". ", so the period is kept: "List things.
  // More." gives "List things."; a description with no ". ", including one that ends in a lone
  // period, is used whole.
  const std::size_t end = description.find(". ");
  return end == std::string::npos ? description : description.substr(0, end + 1);
}

// The commands below `app` that help lists, in the order they were added.
std::vector<const CLI::App*> listedCommands(const CLI::App* app) {
  // Only subcommands with a non-empty group are listed; a subcommand whose group is empty is left
  // out of help.
  return app->get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
}

std::vector<const CLI::Option*> listedOptions(const CLI::App* app, bool positional) {
  return app->get_options([positional](const CLI::Option* o) {
    // For positional == true, an option must be positional and have no short or long name; for
    // false, it must be non-positional and have at least one name, so each option lands in at most
    // one section.
    return !o->get_group().empty() && o->get_positional() == positional &&
           (o->get_snames().empty() && o->get_lnames().empty()) == positional;
  });
}

// "pellora-widgets press limit": the names from the program down to `app`.
std::string commandPath(const CLI::App* app) {
  // Each parent's name is put in front, so the program's name comes first.
  std::string path = app->get_name();
  for (const CLI::App* p = app->get_parent(); p != nullptr; p = p->get_parent()) {
    path = p->get_name() + " " + path;
  }
  return path;
}

const CLI::App* programOf(const CLI::App* app) {
  while (app->get_parent() != nullptr) app = app->get_parent();
  return app;
}

// "  NAME  description", the description wrapped beside the name, or below it when the name
// reaches into the description's column.
std::string row(const std::string& name, const std::string& description, std::size_t width) {
  const std::string left = "  " + name;
  if (description.empty()) return left + "\n";
  const std::size_t used = columnsOf(left);
  // The description starts on the name's line only if at least two spaces remain before column 24:
  // "  --output PATH" (15 columns) is padded with 9 spaces, while a 23-column name puts the
  // description on the next line at column 24.
  const std::string start = used + 2 <= descriptionColumn ? left + spaces(descriptionColumn - used)
                                                          : left + "\n" + spaces(descriptionColumn);
  // Wrapped as if it stood in its column from the first line on, then put after the name.
  const std::string wrapped =
      wrapText(spaces(descriptionColumn) + description, width, descriptionColumn);
  // Cutting 24 characters removes only the placeholder spaces, which are ASCII, so bytes and
  // columns agree; continuation lines already carry the 24-space indent from wrapText.
  return start + wrapped.substr(descriptionColumn) + "\n";
}

// A footer: lines that start with spaces (examples) are kept, other lines are wrapped.
std::string wrapFooter(const std::string& footer, std::size_t width) {
  std::string out;
  std::size_t start = 0;
  // "<=" also handles the text after the last newline; since every line gets its own '\n', the
  // footer "a\n" comes out as "a\n\n".
  while (start <= footer.size()) {
    std::size_t end = footer.find('\n', start);
    if (end == std::string::npos) end = footer.size();
    const std::string line = footer.substr(start, end - start);
    out += line.starts_with(' ') ? line : wrapText(line, width);
    out += '\n';
    start = end + 1;
  }
  return out;
}

std::string optionDescription(const CLI::Option& o) {
  std::string d = o.get_description();
  // Positional arguments never get the "(required)" mark.
  if (o.get_required() && !o.get_positional()) d += " (required)";
  return d;
}

}  // namespace

std::size_t columnsOf(std::string_view text) {
  // Every byte that is not a UTF-8 continuation byte (10xxxxxx) counts, so "é" (two bytes) is one
  // column; wide characters also count as one.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string wrapText(std::string_view text, std::size_t width, std::size_t indent) {
  std::string out;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    // A newline goes before every line but the first, so the input's line breaks come back one for
    // one and none is added at the end.
    if (lineStart != 0) out += '\n';
    // Leading spaces of the line stay; then words are laid out.
    std::size_t at = line.find_first_not_of(' ');
    // A line made only of spaces keeps its spaces unchanged.
    if (at == std::string_view::npos) at = line.size();
    std::string current(line.substr(0, at));
    std::size_t column = at;
    bool lineHasWord = false;
    while (at < line.size()) {
      // Words are split at single spaces; a run of spaces yields empty words, which are skipped,
      // so inner runs collapse to one space.
      std::size_t end = line.find(' ', at);
      if (end == std::string_view::npos) end = line.size();
      const std::string_view word = line.substr(at, end - at);
      if (!word.empty()) {
        const std::size_t w = columnsOf(word);
        // A break happens only once the line holds a word, so an overlong word stands alone
        // instead of leaving an empty line; at width 10, "abc defgh" fits (3+1+5=9), but a further
        // "ij" would need 12 and moves down.
        if (lineHasWord && column + 1 + w > width) {
          out += current + '\n';
          // Continuation lines start at `indent`; the original line's leading spaces apply only to
          // its first line.
          current = spaces(indent);
          column = indent;
          lineHasWord = false;
        }
        if (lineHasWord) {
          current += ' ';
          ++column;
        }
        current += word;
        column += w;
        lineHasWord = true;
      }
      at = end + 1;
    }
    out += current;
    lineStart = lineEnd + 1;
  }
  return out;
}

std::size_t helpWidth() {
  std::size_t width = widest;
  // A set, non-empty COLUMNS takes precedence; unless it is all digits and positive, the width
  // stays 80 and the terminal is not asked.
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr && *columns != '\0') {
    std::size_t n = 0;
    const char* last = columns + std::char_traits<char>::length(columns);
    const auto [end, ec] = std::from_chars(columns, last, n);
    if (ec == std::errc{} && end == last && n > 0) width = n;
  } else if (winsize size{}; ::isatty(STDOUT_FILENO) &&
                             ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    // The terminal is asked only when standard output is one, so piped help is 80 wide.
    width = size.ws_col;
  }
  // COLUMNS=200 gives 80; a 30-column terminal gives 40.
  return std::clamp(width, narrowest, widest);
}

std::string optionSynopsis(const CLI::Option& option) {
  if (option.get_snames().empty() && option.get_lnames().empty()) return option.get_name(true);
  std::string names;
  // Short names come first, then long ones: "-o, --output".
  for (const std::string& s : option.get_snames()) names += (names.empty() ? "-" : ", -") + s;
  for (const std::string& l : option.get_lnames()) names += (names.empty() ? "--" : ", --") + l;
  // A type name is added only for an option that takes a value, so a flag such as --json shows
  // none.
  if (option.get_type_size() != 0 && !option.get_type_name().empty()) {
    names += " " + option.get_type_name();
  }
  return names;
}

// Sections come in a fixed order, each after a blank line: usage, description, commands,
// arguments, options, the global-options reminder (subcommands only), footer.
std::string HelpFormatter::make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const {
  const CLI::App* program = programOf(app);
  const bool isProgram = app == program;
  const std::vector<const CLI::App*> commands = listedCommands(app);
  const std::vector<const CLI::Option*> arguments = listedOptions(app, true);
  const std::vector<const CLI::Option*> options = listedOptions(app, false);

  // Program: "Usage: P [global options] COMMAND [options]"; a subcommand shows its path after the
  // program name, e.g. "Usage: P [global options] gallery [options]" when it has options.
  std::string usage = "Usage: " + program->get_name() + " [global options]";
  if (!isProgram) usage += commandPath(app).substr(program->get_name().size());
  if (!isProgram && !options.empty()) usage += " [options]";
  for (const CLI::Option* a : arguments) usage += " " + optionSynopsis(*a);
  if (!commands.empty()) usage += " COMMAND";
  if (isProgram) usage += " [options]";
  // Continuation lines of the usage are indented 7 columns, the width of "Usage: ".
  std::string out = wrapText(usage, width_, 7) + "\n";

  if (!app->get_description().empty())
    out += "\n" + wrapText(app->get_description(), width_) + "\n";

  if (!commands.empty()) {
    out += "\nCommands:\n";
    for (const CLI::App* c : commands)
      out += row(c->get_name(), summaryOf(c->get_description()), width_);
  }
  if (!arguments.empty()) {
    out += "\nArguments:\n";
    for (const CLI::Option* a : arguments)
      out += row(optionSynopsis(*a), optionDescription(*a), width_);
  }
  if (!options.empty()) {
    out += isProgram ? "\nGlobal options (before or after the command):\n" : "\nOptions:\n";
    for (const CLI::Option* o : options)
      out += row(optionSynopsis(*o), optionDescription(*o), width_);
  }
  if (!isProgram) {
    std::string globals;
    for (const CLI::Option* o : listedOptions(program, false)) {
      // Help and version are left out of the reminder.
      if (o == program->get_help_ptr() || o == program->get_version_ptr()) continue;
      globals += (globals.empty() ? "" : ", ") + optionSynopsis(*o);
    }
    if (!globals.empty()) {
      out += "\n" +
             wrapText("Global options may come before or after the command: " + globals + " (see " +
                          program->get_name() + " --help).",
                      width_) +
             "\n";
    }
  }
  if (!app->get_footer().empty()) out += "\n" + wrapFooter(app->get_footer(), width_);
  return out;
}

}  // namespace host
