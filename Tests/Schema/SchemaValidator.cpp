// SPDX-License-Identifier: MIT
#include "Tests/Schema/SchemaValidator.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

// Declares environ for posix_spawn, so the validator inherits the test process's environment.
extern char** environ;

namespace schematest {

namespace {

namespace fs = std::filesystem;

// Both paths are fixed at build time from the source folder, so the tests use the checked-in
// schema and script whatever the working directory is.
const std::string schemaPath = PELLORA_SOURCE_DIR "/schema/widget-snapshot.schema.json";
const std::string scriptPath = PELLORA_SOURCE_DIR "/Tests/Schema/validate.py";

// A folder for the case files of one run, removed with everything in it afterwards.
class CaseFolder {
 public:
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable buffer; each run gets
  // its own new folder.
  CaseFolder() {
    std::string pattern = (fs::temp_directory_path() / "pellora-schema-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    path_ = pattern;
  }
  ~CaseFolder() {
    // Uses the error_code overload, so a failed removal is ignored and the destructor never
    // throws.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Copies are deleted because two copies would both remove the same folder.
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;

  // Writes case-<index>.json and returns its full path as a string; the validator's output lines
  // are matched against that exact string.
  std::string write(std::size_t index, const std::string& bytes) const {
    const fs::path file = path_ / ("case-" + std::to_string(index) + ".json");
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    // A failed open or write shows up when flush fails, and it throws instead of handing the
    // validator a missing or partial file.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
    return file.string();
  }

 private:
  fs::path path_;
};

struct Run {
  // Holds the raw waitpid status, which validateTexts reads with WIFEXITED, WEXITSTATUS and
  // WTERMSIG.
  int status = 0;
  std::string output;  // standard output and standard error together
};

// Runs `argv` with its standard output and error into one pipe, never through a shell.
Run run(const std::vector<std::string>& argv) {
  // fds[0] is the read end that this process keeps; fds[1] is the write end that the child
  // receives.
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the read end is closed, and the write end is closed after being duplicated onto
  // stdout and stderr, so those two are its only writers into the pipe.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[1]);

  std::vector<char*> args;
  // posix_spawn takes char* const*, but it only reads the strings; argv outlives the call, so the
  // pointers stay valid. posix_spawn does not search PATH, so argv[0] must be a path.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(spawned));
  }

  Run result;
  char buffer[4096];
  // Reads until end of file, retrying on EINTR and stopping on any other error. The whole output
  // is read before waitpid, so the child cannot block on a full pipe.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  // Repeats waitpid only when a signal interrupts it.
  while (::waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace

std::vector<Verdict> validateTexts(const std::vector<std::string>& texts) {
  // The build puts a non-empty text here when it found no usable validator; throwing makes the
  // test fail instead of looking like refused input.
  const std::string problem = PELLORA_SCHEMA_PROBLEM;
  if (!problem.empty()) throw std::runtime_error("no schema validator: " + problem);

  // The folder lives until the function returns, so the case files exist while the validator runs
  // and are removed afterwards.
  CaseFolder folder;
  // Isolated mode: PYTHONPATH and the user site of another Python installation stay out.
  std::vector<std::string> argv = {PELLORA_SCHEMA_PYTHON, "-I", scriptPath, schemaPath};
  std::vector<std::string> files;
  for (std::size_t i = 0; i < texts.size(); ++i) files.push_back(folder.write(i, texts[i]));
  argv.insert(argv.end(), files.begin(), files.end());

  const Run r = run(argv);
  // Only exit codes 0 and 1 count as verdicts given; any other code, or death by a signal, throws
  // with the captured output.
  const bool verdictsGiven =
      WIFEXITED(r.status) && (WEXITSTATUS(r.status) == 0 || WEXITSTATUS(r.status) == 1);
  if (!verdictsGiven) {
    const std::string how = WIFEXITED(r.status)
                                ? "exited with " + std::to_string(WEXITSTATUS(r.status))
                                : "was ended by signal " + std::to_string(WTERMSIG(r.status));
    throw std::runtime_error("the schema validator (" + std::string(PELLORA_SCHEMA_PYTHON) + " " +
                             scriptPath + ") gave no verdicts; it " + how + ":\n" + r.output);
  }

  // Lines read "file<TAB>valid" or "file<TAB>invalid<TAB>reason".
  std::map<std::string, Verdict> byFile;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    const auto tab = line.find('\t');
    // Skips lines without a tab, so other output mixed into the pipe is ignored.
    if (tab == std::string::npos) continue;
    const std::string file = line.substr(0, tab);
    const std::string rest = line.substr(tab + 1);
    if (rest == "valid") {
      byFile[file] = {true, {}};
    } else if (rest.rfind("invalid", 0) == 0) {
      // "invalid" is 7 characters and the tab makes 8, so substr(8) is the reason:
      // "invalid\tmissing key" gives "missing key".
      byFile[file] = {false, rest.size() > 8 ? rest.substr(8) : std::string()};
    }
  }
  std::vector<Verdict> verdicts;
  // Orders the verdicts by files, which follow the order of texts; a file with no line throws, so
  // a text the validator never reported on cannot pass.
  for (const std::string& file : files) {
    const auto found = byFile.find(file);
    if (found == byFile.end())
      throw std::runtime_error("the schema validator said nothing about " + file + ":\n" +
                               r.output);
    verdicts.push_back(found->second);
  }
  return verdicts;
}

}  // namespace schematest
