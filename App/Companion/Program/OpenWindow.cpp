// SPDX-License-Identifier: MIT
#include "App/Companion/Program/OpenWindow.hpp"

#include <cstdlib>
#include <stdexcept>

#include "App/Companion/System/ChildProcess.hpp"
#include "App/Companion/Program/StatusReport.hpp"
#include "App/Companion/System/TextFiles.hpp"

namespace companion {

// An empty PELLORA_WIDGETS counts as unset. The program beside this one is found through the
// /proc/self/exe link. If that link cannot be read, or no regular file of that name sits beside
// it, the bare name "pellora-widgets" is returned instead.
std::string widgetsProgram() {
  if (const char* p = std::getenv("PELLORA_WIDGETS"); p && *p) return p;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = self.parent_path() / "pellora-widgets";
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
  }
  return "pellora-widgets";
}

// The same --home goes to every call of the widgets program. The live window is tried first. The
// render-and-xdg-open path is taken only when --help fails or does not list a window command.
std::string openWindow(const CompanionOptions& options, const CompanionPaths& paths, pellora::Date now) {
  const std::string program = widgetsProgram();
  std::vector<std::string> base{program};
  if (options.home) base.insert(base.end(), {"--home", *options.home});

  // The program's help lists its commands, one per line, indented by two spaces.
  const ChildResult help = runProgram({program, "--help"});
  // The leading newline ties the match to the start of a help line, so a "window" that appears
  // only in a description does not count.
  if (help.status == 0 && help.out.find("\n  window ") != std::string::npos) {
    std::vector<std::string> argv = base;
    argv.push_back("window");
    // Started without waiting for it, so the window outlives this command.
    startDetached(argv);
    return "opened the Pellora widget window";
  }

  // One picture in the state folder, overwritten on each open. The folder is created first because
  // the renderer writes straight to this path.
  const auto picture = paths.state / "pellora-window.png";
  std::filesystem::create_directories(paths.state);
  std::vector<std::string> render = base;
  // The same time is passed as --now, so the drawn widget shows the moment this command runs as.
  render.insert(render.end(), {"--now", std::to_string(pellora::secondsSince1970(now)), "render",
                               "--family", "large", "-o", picture.string()});
  const ChildResult drawn = runProgram(render);
  if (drawn.status != 0) {
    // Only the first line of stderr is kept, trimmed. When it is empty, the exit status stands in,
    // e.g. "exit 1".
    std::string why(trimmed(drawn.err.substr(0, drawn.err.find('\n'))));
    throw std::runtime_error("cannot draw the widget with " + program + ": " +
                             (why.empty() ? "exit " + std::to_string(drawn.status) : why));
  }
  const ChildResult opened = runProgram({"xdg-open", picture.string()});
  if (opened.status != 0) {
    std::string why(trimmed(opened.err.substr(0, opened.err.find('\n'))));
    throw std::runtime_error("xdg-open could not open " + picture.string() +
                             (why.empty() ? "" : ": " + why));
  }
  return "opened " + picture.string();
}

}  // namespace companion
