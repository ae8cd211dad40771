// SPDX-License-Identifier: MIT
// One table of writes that fail, run against every writer of files: the platform's writer,
// save(to), and the render, demo and watch commands. Each write must fail with its reason (an
// error to the caller, or one line from the program and exit status 1), leave what was at the
// path as it was (an old file byte for byte, a FIFO a FIFO, a device or a link to one as it
// was), and leave no temporary file. Every writer runs in a forked child, so that limits and dropped
// privileges stay there.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PelloraShared/FileWriting.hpp"
#include "Platform/Foundation/FileWriter.hpp"
#include "Tests/Fault/ChildProcess.hpp"
#include "Tests/Fault/NumberedSnapshots.hpp"

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;

// ---- Writers ----------------------------------------------------------------------------------

struct Writer {
  const char* name;
  // Where it writes, given a folder: the file it is told to write, or, for a writer that is
  // given a folder, the first file it writes there.
  const char* fileName;
  bool givenAFolder;
  // Runs in the child: writes to `target` (or into its folder). In-process writers report
  // "error:<errno>" or "written"; programs are executed with their stderr on the report.
  std::function<int(const fs::path& target, const fs::path& home, int report)> write;
  bool program;
};

int reportOutcome(int report, const std::function<void()>& write) {
  try {
    write();
    faulttest::report(report, "written");
  } catch (const std::system_error& e) {
    faulttest::report(report, "error:" + std::to_string(e.code().value()));
  }
  return 0;
}

// Executes pellora-widgets with `args`: stderr on the report pipe, stdout to nowhere.
int execProgram(int report, std::vector<std::string> args) {
  args.insert(args.begin(), PELLORA_WIDGETS_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int devnull = ::open("/dev/null", O_WRONLY);
  ::dup2(devnull, STDOUT_FILENO);
  ::dup2(report, STDERR_FILENO);
  ::setenv("HOME", "/nonexistent", 1);
  ::execv(argv[0], argv.data());
  return 127;
}

std::string bigBytes() { return std::string(100000, 'p'); }

pellora::WidgetSnapshot bigSnapshot() {
  pellora::WidgetSnapshot s = faulttest::numbered(2);
  for (int i = 0; i < 400; ++i) s.history->push_back({.t = pellora::dateFromSeconds(1765300000.0 + i), .p = i % 101});
  return s;
}

// The program on an empty home, at a fixed time, then `args`.
std::vector<std::string> atHome(const fs::path& home, const std::vector<std::string>& args) {
  std::vector<std::string> all{"--home", home.string(), "--now", "2025-12-09T10:00:00Z"};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

const Writer writers[] = {
    {"PlatformWriter", "picture.png", false,
     [](const fs::path& target, const fs::path&, int report) {
       return reportOutcome(report, [&] { fnd::writeFile(target, bigBytes()); });
     },
     false},
    {"SnapshotSave", "snapshot.json", false,
     [](const fs::path& target, const fs::path&, int report) {
       const pellora::WidgetSnapshot s = bigSnapshot();
       return reportOutcome(report, [&] { s.save(target); });
     },
     false},
    {"Render", "small.png", false,
     [](const fs::path& target, const fs::path& home, int report) {
       return execProgram(report, atHome(home, {"render", "--placeholder", "--family", "small", "-o",
                                                target.string()}));
     },
     true},
    {"Demo", "small-light.png", true,
     [](const fs::path& target, const fs::path& home, int report) {
       return execProgram(report, atHome(home, {"demo", "-o", target.parent_path().string()}));
     },
     true},
    {"Watch", "small.png", true,
     [](const fs::path& target, const fs::path& home, int report) {
       return execProgram(report, atHome(home, {"watch", "--family", "small", "--exit-after", "1", "-o",
                                                target.parent_path().string()}));
     },
     true},
};

// ---- Failing writes ---------------------------------------------------------------------------

// What the child needs besides the target: a reader's descriptor to close, a limit to set.
struct Situation {
  std::function<void()> inChild = [] {};
  std::function<void()> afterStart = [] {};  // in this process, while the child runs
  std::function<void()> afterEnd = [] {};
};

struct FailingWrite {
  const char* name;
  // Makes the situation at `target` (whose folder exists); may replace the target path.
  std::function<Situation(fs::path& target)> arrange;
  int error;
  bool onlyForFilePaths = false;   // the writers given a folder choose their own short names
  bool notForFolderOutput = false; // render -o writes into a folder that is at the path
};

void writeOld(const fs::path& p) { std::ofstream(p, std::ios::binary) << "old content"; }

void limitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
}

// As root, permissions do not stop a write: become nobody first.
void becomeSomeoneElseWhenRoot() {
  if (::geteuid() != 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(91);
}

// The kernel's full device at `target`. As root the test makes a node of its own there, so
// that no system node is ever an output; where that cannot be opened (no CAP_MKNOD, a nodev
// mount), and for everyone else, a link to /dev/full, which only root could replace.
void makeFullDevice(const fs::path& target) {
  if (::geteuid() == 0 && ::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    fs::remove(target);
  }
  fs::create_symlink("/dev/full", target);
}

const FailingWrite failingWrites[] = {
    {"FileSizeLimit",
     [](fs::path& target) {
       writeOld(target);
       return Situation{.inChild = [] { limitFileSize(20); }};
     },
     EFBIG},
    // A full disk, as the kernel's full device shows it, at the file the writer names; the
    // device is written to as it is, never replaced.
    {"FullDevice",
     [](fs::path& target) {
       makeFullDevice(target);
       // The device must be opened as it is: never run a writer that could replace it.
       if (fnd::planWrite(target).method != fnd::WriteMethod::direct ||
           pellora::detail::planWrite(target).method != pellora::detail::WriteMethod::direct) {
         throw std::runtime_error("/dev/full would be replaced");
       }
       return Situation{};
     },
     ENOSPC},
    {"ReadOnlyFolder",
     [](fs::path& target) {
       writeOld(target);
       fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
       return Situation{.inChild = becomeSomeoneElseWhenRoot};
     },
     EACCES},
    {"FileInTheWay",
     [](fs::path& target) {
       writeOld(target.parent_path() / "in-the-way");
       target = target.parent_path() / "in-the-way" / target.filename();
       return Situation{};
     },
     ENOTDIR},
    {"FolderAtTheTarget",
     [](fs::path& target) {
       fs::create_directories(target / "kept");
       return Situation{};
     },
     EISDIR, false, true},
    // A FIFO whose reader takes one byte and leaves: the rest cannot be written.
    {"FIFOWhoseReaderLeaves",
     [](fs::path& target) {
       if (::mkfifo(target.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
       const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
       ::fcntl(reader, F_SETPIPE_SZ, 4096);
       auto thread = std::make_shared<std::thread>();
       return Situation{.inChild = [reader] { ::close(reader); },
                    .afterStart =
                        [reader, thread] {
                          *thread = std::thread([reader] {
                            pollfd p{reader, POLLIN, 0};
                            ::poll(&p, 1, 60000);  // a bound for a writer that never comes
                            char byte;
                            (void)!::read(reader, &byte, 1);
                            ::close(reader);
                          });
                        },
                    .afterEnd = [thread] {
                      if (thread->joinable()) thread->join();
                    }};
     },
     EPIPE},
    {"NameTooLong",
     [](fs::path& target) {
       target = target.parent_path() / std::string(256, 'n');
       return Situation{};
     },
     ENAMETOOLONG, true},
};

// What is at a path, to compare before and after.
std::string fingerprint(const fs::path& p) {
  struct stat info {};
  if (::lstat(p.c_str(), &info) != 0) return "nothing";
  if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(p).string();
  if (S_ISFIFO(info.st_mode)) return "FIFO";
  if (S_ISCHR(info.st_mode)) {
    return "character device " + std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev));
  }
  if (S_ISDIR(info.st_mode)) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(p)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text = "folder:";
    for (const std::string& n : names) text += " " + n;
    return text;
  }
  if (S_ISREG(info.st_mode)) {
    std::ifstream in(p, std::ios::binary);
    return "file: " + std::string(std::istreambuf_iterator<char>(in), {});
  }
  return "other";
}

struct Combination {
  Writer writer;
  FailingWrite failing;
};

void PrintTo(const Combination& c, std::ostream* os) { *os << c.writer.name << "/" << c.failing.name; }

class FailingWrites : public testing::TestWithParam<Combination> {};

TEST_P(FailingWrites, ReportTheReasonAndLeaveWhatWasThere) {
  const Writer& writer = GetParam().writer;
  const FailingWrite& failing = GetParam().failing;
  if (failing.onlyForFilePaths && writer.givenAFolder) GTEST_SKIP() << "the writer chooses its own names";
  if (failing.notForFolderOutput && writer.program && !writer.givenAFolder) {
    GTEST_SKIP() << "render -o writes into a folder at the path";
  }

  const faulttest::ScratchFolder scratch(fs::temp_directory_path());
  // Open to the unprivileged user that the read-only case becomes.
  fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  const fs::path home = scratch.path() / "home";
  fs::create_directory(home);
  const fs::path folder = scratch.path() / "out";
  fs::create_directory(folder);
  fs::path target = folder / writer.fileName;
  const Situation setup = failing.arrange(target);
  const std::string before = fingerprint(target);
  std::vector<std::string> namesBefore;
  for (const auto& e : fs::directory_iterator(folder)) namesBefore.push_back(e.path().filename().string());

  setup.afterStart();
  const faulttest::ChildOutcome child = faulttest::runInChild([&](int report) {
    setup.inChild();
    return writer.write(target, home, report);
  });
  setup.afterEnd();
  fs::permissions(folder, fs::perms::owner_all);

  const std::string reason = std::strerror(failing.error);
  if (writer.program) {
    // Killed by SIGXFSZ or SIGPIPE, it would have said nothing.
    ASSERT_TRUE(WIFEXITED(child.status)) << child.describe() << "\n" << child.output;
    EXPECT_EQ(WEXITSTATUS(child.status), 1) << child.output;
    EXPECT_NE(child.output.find(reason), std::string::npos) << child.output;
    // One line, except the watch, whose log tells what it did before it stops.
    if (std::string(writer.name) != "Watch") {
      EXPECT_EQ(std::count(child.output.begin(), child.output.end(), '\n'), 1) << child.output;
    }
  } else {
    ASSERT_TRUE(child.exitedNormally()) << child.describe() << "\n" << child.output;
    EXPECT_EQ(child.output, "error:" + std::to_string(failing.error)) << reason;
  }
  EXPECT_EQ(fingerprint(target), before);
  std::vector<std::string> namesAfter;
  for (const auto& e : fs::directory_iterator(folder)) namesAfter.push_back(e.path().filename().string());
  std::sort(namesBefore.begin(), namesBefore.end());
  std::sort(namesAfter.begin(), namesAfter.end());
  EXPECT_EQ(namesAfter, namesBefore) << "a temporary file was left";
}

std::vector<Combination> combinations() {
  std::vector<Combination> all;
  for (const Writer& w : writers) {
    for (const FailingWrite& f : failingWrites) all.push_back({w, f});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Table, FailingWrites, testing::ValuesIn(combinations()), [](const auto& info) {
  return std::string(info.param.writer.name) + "_" + info.param.failing.name;
});

// ---- Both copies of the writer decide alike ---------------------------------------------------

// /dev/full is opened, never created or renamed over; so is every other device, FIFO or socket.
// Both writers plan the same for each kind of thing, so the table above covers both policies.
TEST(WriterPolicies, DevicesAreWrittenInPlaceByBoth) {
  for (const char* device : {"/dev/full", "/dev/null", "/dev/zero"}) {
    EXPECT_EQ(fnd::planWrite(device).method, fnd::WriteMethod::direct) << device;
    EXPECT_EQ(pellora::detail::planWrite(device).method, pellora::detail::WriteMethod::direct) << device;
  }
  for (const std::string& name : {std::string("snapshot.json"), std::string(240, 'x')}) {
    EXPECT_EQ(fnd::temporaryPrefix(name), pellora::detail::temporaryPrefix(name));
  }
  EXPECT_EQ(pellora::detail::temporaryOwner(".snapshot.json.99999999999999999999.tmp-abcdef", "snapshot.json"), 0);
}

}  // namespace
