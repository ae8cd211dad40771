// SPDX-License-Identifier: MIT
#include "Host/UsageMessage.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "Host/HelpFormatter.hpp"

namespace host {
namespace {

// The program and the commands chosen below it, outermost first.
std::vector<const CLI::App*> chosenChain(const CLI::App& program) {
  // The chain starts at the program and descends one level per round through the first subcommand
  // that the parser entered, so it ends at the deepest chosen command: "prog watch" gives {prog,
  // watch}.
  std::vector<const CLI::App*> chain{&program};
  for (;;) {
    const std::vector<CLI::App*> chosen = chain.back()->get_subcommands();
    if (chosen.empty()) return chain;
    chain.push_back(chosen.front());
  }
}

std::string commandPath(const std::vector<const CLI::App*>& chain) {
  std::string path;
  // Names are joined with single spaces and no leading space, so {prog, watch} gives "prog watch".
  for (const CLI::App* app : chain) path += (path.empty() ? "" : " ") + app->get_name();
  return path;
}

std::vector<std::string> commandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub :
       app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); })) {
    names.push_back(sub->get_name());
  }
  return names;
}

// "a, b or c".
std::string listed(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // "or" goes before the last word and ", " before the others: {a, b, c} gives "a, b or c", {a,
    // b} gives "a or b", one word stands alone and no words give "".
    if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
  return out;
}

// Single-character edits that turn `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // Levenshtein distance kept in two rows: previous[j] is the distance from the first i-1
  // characters of `a` to the first j of `b`. Row 0 is j, because j insertions are needed.
  std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The three choices are deleting a[i-1], inserting b[j-1] or replacing one with the other
      // (free when they match): "famly" to "family" costs 1.
      current[j] = std::min(
          {previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
    // After the swap, `previous` holds the row just finished, so once the loop ends it holds row
    // a.size(); when `a` is empty the result is b.size().
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// "; did you mean --family?" when one candidate is a typing slip away from `word`.
std::string suggestion(const std::string& word, const std::vector<std::string>& candidates) {
  const std::string* best = nullptr;
  // Only distances 0 to 2 pass, and the strict `<` keeps the earliest candidate among equally
  // close ones.
  std::size_t bestDistance = 3;  // at most two slips
  for (const std::string& c : candidates) {
    const std::size_t d = editDistance(word, c);
    // `d < c.size()` rejects a short candidate that shares nothing with the word: "x" against "-o"
    // is 2 edits for a 2-character name and is not suggested, but "-q" against "-o" (1 edit) is.
    if (d < bestDistance && d < c.size()) {
      best = &c;
      bestDistance = d;
    }
  }
  return best == nullptr ? "" : "; did you mean " + *best + "?";
}

// Every long and short name of every command in the chain, with its dashes, so a slip can be
// matched to an option of the program or of any chosen command.
std::vector<std::string> optionNames(const std::vector<const CLI::App*>& chain) {
  std::vector<std::string> names;
  for (const CLI::App* app : chain) {
    for (const CLI::Option* o : app->get_options()) {
      for (const std::string& l : o->get_lnames()) names.push_back("--" + l);
      for (const std::string& s : o->get_snames()) names.push_back("-" + s);
    }
  }
  return names;
}

bool looksLikeOption(const std::string& word) {
  if (word.size() < 2 || word.front() != '-') return false;
  // A second character that is a digit or '.' marks a number such as "-5" or "-.5"; a lone "-" is
  // already refused by the length check.
  return !(word[1] >= '0' && word[1] <= '9') && word[1] != '.';  // not a negative number
}

// The first word that no command or option took, named with what was expected there.
std::string unexpectedWord(const CLI::App& program, const std::vector<const CLI::App*>& chain) {
  const std::vector<std::string> left = program.remaining(true);
  // The leftovers are searched for an option before any plain word is blamed, so a stray option is
  // reported even when a stray word comes before it.
  for (const std::string& word : left) {
    if (looksLikeOption(word)) {
      // Anything from '=' on is dropped, so "--famly=small" is reported and matched as "--famly";
      // without '=' the whole word is kept.
      const std::string name = word.substr(0, word.find('='));
      return "unknown option \"" + name + "\"" + suggestion(name, optionNames(chain));
    }
  }
  if (left.empty()) return {};
  const std::string& word = left.front();
  const CLI::App& deepest = *chain.back();
  const std::vector<std::string> commands = commandNames(deepest);
  // A leftover word is called a command only where the deepest command has listed subcommands and
  // none was chosen; anywhere else it is a surplus argument.
  if (!commands.empty() && deepest.get_subcommands().empty()) {
    const std::string hint = suggestion(word, commands);
    return "unknown command \"" + word + "\"" +
           (hint.empty() ? "; the commands are " + listed(commands) : hint);
  }
  return "unexpected argument \"" + word + "\"";
}

const CLI::Option* optionNamed(const std::vector<const CLI::App*>& chain, const std::string& name) {
  // The search runs from the deepest command outward, so a subcommand's option shadows a program
  // option with the same name.
  for (auto app = chain.rbegin(); app != chain.rend(); ++app) {
    if (const CLI::Option* o = (*app)->get_option_no_throw(name)) return o;
  }
  return nullptr;
}

// "--output DIR", "FILE": how a message names an option.
std::string shortSynopsis(const CLI::Option& o) {
  if (o.get_positional() && o.get_lnames().empty() && o.get_snames().empty())
    return o.get_name(true);
  std::string name =
      o.get_lnames().empty() ? "-" + o.get_snames().front() : "--" + o.get_lnames().front();
  // A type size of 0 marks a flag, which gets no value placeholder; "--output" with type name
  // "DIR" gives "--output DIR".
  if (o.get_type_size() != 0 && !o.get_type_name().empty()) name += " " + o.get_type_name();
  return name;
}

std::string missingRequirement(const std::vector<const CLI::App*>& chain) {
  const CLI::App& deepest = *chain.back();
  // A missing subcommand is reported before any missing option.
  if (deepest.get_require_subcommand_min() > 0 && deepest.get_subcommands().empty()) {
    const std::vector<std::string> commands = commandNames(deepest);
    if (chain.size() == 1) return "no command given; the commands are " + listed(commands);
    // The path leaves out the program's name: {prog, store} gives "store needs a command: …".
    return commandPath({chain.begin() + 1, chain.end()}) + " needs a command: " + listed(commands);
  }
  // Commands are checked from the program inward and each one's options in order; only the first
  // unset required option is reported.
  for (const CLI::App* app : chain) {
    for (const CLI::Option* o : app->get_options()) {
      if (o->get_required() && o->count() == 0) {
        const std::string prefix =
            app == chain.front() ? "" : commandPath({chain.begin() + 1, chain.end()}) + ": ";
        return prefix + shortSynopsis(*o) + " is required";
      }
    }
  }
  return {};
}

// "--home" from a message that starts with the option's name and a colon.
std::string leadingName(const std::string& message) {
  const std::size_t colon = message.find(':');
  if (colon == std::string::npos) return {};
  const std::string name = message.substr(0, colon);
  // "--home: bad" gives "--home"; text before the colon that contains a space is not a name, so ""
  // is returned.
  return name.find(' ') == std::string::npos ? name : std::string();
}

// The two names of "A excludes B" or "A requires B".
std::pair<std::string, std::string> namesAround(const std::string& message,
                                                std::string_view joiner) {
  const std::size_t at = message.find(joiner);
  if (at == std::string::npos) return {};
  // The message is split at the first occurrence of the joiner; with no joiner both names are
  // empty, which the callers test through the first name.
  return {message.substr(0, at), message.substr(at + joiner.size())};
}

std::string translated(const CLI::App& program, const CLI::ParseError& error) {
  const std::vector<const CLI::App*> chain = chosenChain(program);
  const std::string message = error.what();

  // A word nobody took explains most refusals best: a mistyped option or command leaves a
  // required value or command missing too.
  if (std::string word = unexpectedWord(program, chain); !word.empty()) return word;

  // The branch is chosen by the CLI11 error class; any branch that cannot find its names falls
  // through to the generic wording at the end.
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    if (std::string missing = missingRequirement(chain); !missing.empty()) return missing;
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (const CLI::Option* o = optionNamed(chain, leadingName(message))) {
      // A flag given a value and an option given none both raise this error; the type size tells
      // which one it was.
      if (o->get_type_size() == 0) return leadingName(message) + " takes no value";
      return leadingName(message) + " needs a value: " + o->get_type_name();
    }
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    const auto [a, b] = namesAround(message, " excludes ");
    if (!a.empty()) return a + " and " + b + " cannot be given together";
  }
  if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
    const auto [a, b] = namesAround(message, " requires ");
    if (!a.empty()) return a + " needs " + b;
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
    // Every check of ours words its own refusal: "--family: "tiny" is not one of …".
    return message;
  }
  // As a last resort the message is checked for a leading option name, so the user still learns
  // which option was refused.
  const std::string name = leadingName(message);
  if (optionNamed(chain, name) != nullptr) return name + ": this value cannot be used";
  return "the command line cannot be read";
}

}  // namespace

std::string usageMessage(const CLI::App& program, const CLI::ParseError& error) {
  const std::vector<const CLI::App*> chain = chosenChain(program);
  // The hint names --help on the deepest chosen command, as in "(see prog watch --help)".
  return translated(program, error) + " (see " + commandPath(chain) + " --help)";
}

}  // namespace host
