// SPDX-License-Identifier: MIT
#pragma once
// Turns a refusal of the command-line parser into one line of ours that names the option, the
// command or the word at fault and what is accepted there. The parser's own wording never
// reaches the user.
#include <CLI/CLI.hpp>

#include <string>

namespace host {

std::string usageMessage(const CLI::App& program, const CLI::ParseError& error);

}  // namespace host
