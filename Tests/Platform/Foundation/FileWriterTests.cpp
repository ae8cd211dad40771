// SPDX-License-Identifier: MIT
// What the file writer does with each kind of thing at the path it is given, and the names of
// its temporary files. Failing writes (limits, full devices, permissions) are in the fault
// tests, where they run in children.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

#include "Platform/Foundation/FileWriter.hpp"

namespace {

namespace fs = std::filesystem;
using fnd::WriteMethod;

// Makes a uniquely named temporary folder (mkdtemp fills in XXXXXX) and resolves it with
// canonical, so expected paths compare equal to the writer's resolved paths even when the temp
// folder is reached through a link; the destructor passes an error_code so removal can never
// throw.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "pellora-writer-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = fs::canonical(pattern);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The entries are sorted so that before/after comparisons do not depend on directory order.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// ---- What is planned for each kind of thing at the path -------------------------------------

struct PlanCase {
  // Used as the test name suffix and by PrintTo.
  const char* name;
  // Makes what is at the path; returns the path to give the writer.
  std::function<fs::path(const fs::path& folder)> arrange;
  WriteMethod method;
  // The path written, relative to the folder (absolute when it starts with '/').
  std::string written;
  // No table case sets this, so every case here expects false.
  bool append = false;
};

// Regular files and new names are replaced; links are followed to their final target, even a
// missing one; FIFOs and devices are written directly; sockets are connected to.
const PlanCase planCases[] = {
    {"NewName", [](const fs::path& f) { return f / "new.png"; }, WriteMethod::replace, "new.png"},
    {"RegularFile",
     [](const fs::path& f) {
       writeText(f / "old.png", "old");
       return f / "old.png";
     },
     WriteMethod::replace, "old.png"},
    {"RelativeName", [](const fs::path& f) { return fs::relative(f / "rel.png"); }, WriteMethod::replace,
     "rel.png"},
    {"LinkToAFile",
     [](const fs::path& f) {
       fs::create_directory(f / "real");
       writeText(f / "real/picture.png", "old");
       // A relative link target resolves against the link's own folder, so the plan names
       // folder/real/picture.png.
       fs::create_symlink("real/picture.png", f / "link.png");
       return f / "link.png";
     },
     WriteMethod::replace, "real/picture.png"},
    {"LinkToALinkToAFile",
     [](const fs::path& f) {
       writeText(f / "end.png", "old");
       // An absolute link to end.png sits behind a relative link, so the chain mixes both kinds
       // and still ends at end.png.
       fs::create_symlink(f / "end.png", f / "middle.png");
       fs::create_symlink("middle.png", f / "start.png");
       return f / "start.png";
     },
     WriteMethod::replace, "end.png"},
    {"DanglingLink",
     [](const fs::path& f) {
       // The target does not exist, yet the plan still writes to it, creating missing.png rather
       // than replacing the link.
       fs::create_symlink("missing.png", f / "dangling.png");
       return f / "dangling.png";
     },
     WriteMethod::replace, "missing.png"},
    {"FIFO",
     [](const fs::path& f) {
       ::mkfifo((f / "pipe").c_str(), 0600);
       return f / "pipe";
     },
     WriteMethod::direct, "pipe"},
    {"LinkToAFIFO",
     [](const fs::path& f) {
       ::mkfifo((f / "pipe").c_str(), 0600);
       fs::create_symlink("pipe", f / "out.png");
       return f / "out.png";
     },
     WriteMethod::direct, "pipe"},
    {"Socket",
     [](const fs::path& f) {
       // The socket is bound and then closed, which leaves a socket entry on disk for planWrite to
       // inspect.
       const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un a{};
       a.sun_family = AF_UNIX;
       std::strcpy(a.sun_path, (f / "sock").c_str());
       ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
       ::close(s);
       return f / "sock";
     },
     WriteMethod::socket, "sock"},
    // Character devices are only looked at here: nothing is written.
    {"NullDevice", [](const fs::path&) { return fs::path("/dev/null"); }, WriteMethod::direct, "/dev/null"},
    {"FullDevice", [](const fs::path&) { return fs::path("/dev/full"); }, WriteMethod::direct, "/dev/full"},
    {"LinkToADevice",
     [](const fs::path& f) {
       fs::create_symlink("/dev/full", f / "full.png");
       return f / "full.png";
     },
     WriteMethod::direct, "/dev/full"},
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class WritePlans : public testing::TestWithParam<PlanCase> {};

TEST_P(WritePlans, FollowLinksAndReplaceOnlyRegularFiles) {
  const PlanCase& c = GetParam();
  const Folder folder;
  const fs::path previous = fs::current_path();
  // RelativeName calls fs::relative against the current folder, so the test moves into the folder
  // first; the old folder is restored before the Folder is removed.
  fs::current_path(folder.path());
  const fs::path target = c.arrange(folder.path());
  const fnd::WritePlan plan = fnd::planWrite(target);
  fs::current_path(previous);
  EXPECT_EQ(plan.method, c.method);
  // Device paths are absolute, and every other expected path is joined to the folder.
  EXPECT_EQ(plan.path, c.written.front() == '/' ? fs::path(c.written) : folder.path() / c.written);
  EXPECT_EQ(plan.append, c.append);
}

// Names each test after its case, for example
// Table/WritePlans.FollowLinksAndReplaceOnlyRegularFiles/NewName.
INSTANTIATE_TEST_SUITE_P(Table, WritePlans, testing::ValuesIn(planCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A descriptor link names whatever the descriptor holds, here a pipe: written as it is, at its
// end.
TEST(WritePlan, DescriptorLinksAreWrittenAsTheyAre) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // fds[1] is the write end, so this /dev/fd link names the pipe.
  const fs::path link = "/dev/fd/" + std::to_string(fds[1]);
  const fnd::WritePlan plan = fnd::planWrite(link);
  EXPECT_EQ(plan.method, WriteMethod::direct);
  // Expected to write at the descriptor's current end instead of truncating or replacing.
  EXPECT_TRUE(plan.append);
  fnd::writeFile(link, "through the descriptor");
  ::close(fds[1]);
  char buffer[64] = {};
  // read returns the number of bytes received, so the string holds exactly what was written.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(::read(fds[0], buffer, sizeof buffer))),
            "through the descriptor");
  ::close(fds[0]);
}

struct RefusedCase {
  const char* name;
  std::function<fs::path(const fs::path& folder)> arrange;
  int error;
};

// Each path is expected to fail with this errno; the 256-character name is one byte over the
// 255-byte limit for a folder entry.
const RefusedCase refusedCases[] = {
    {"Folder",
     [](const fs::path& f) {
       fs::create_directory(f / "pictures");
       return f / "pictures";
     },
     EISDIR},
    {"LinkToAFolder",
     [](const fs::path& f) {
       fs::create_directory(f / "pictures");
       fs::create_symlink("pictures", f / "link");
       return f / "link";
     },
     EISDIR},
    {"TrailingSeparator", [](const fs::path& f) { return f / "new.png/"; }, EISDIR},
    {"MissingFolder", [](const fs::path& f) { return f / "missing/new.png"; }, ENOENT},
    {"FileWhereTheFolderShouldBe",
     [](const fs::path& f) {
       writeText(f / "file", "x");
       return f / "file/new.png";
     },
     ENOTDIR},
    {"NameLongerThanAFolderEntry", [](const fs::path& f) { return f / std::string(256, 'n'); }, ENAMETOOLONG},
    {"LoopOfLinks",
     [](const fs::path& f) {
       // a and b point at each other, so resolving either never ends.
       fs::create_symlink("b", f / "a");
       fs::create_symlink("a", f / "b");
       return f / "a";
     },
     ELOOP},
    {"EmptyPath", [](const fs::path&) { return fs::path(); }, ENOENT},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedWrites : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedWrites, FailBeforeAnythingIsMade) {
  const RefusedCase& c = GetParam();
  const Folder folder;
  const fs::path target = c.arrange(folder.path());
  // Comparing the entries after the write shows that no temporary or partial file was left behind.
  const std::vector<std::string> before = names(folder.path());
  try {
    fnd::writeFile(target, "bytes");
    FAIL() << "written";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), c.error) << e.what();
    // The message names the path the user gave, on one line.
    EXPECT_NE(std::string(e.what()).find("cannot write " + target.string()), std::string::npos) << e.what();
    // A newline in the message would split the one-line error.
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
  EXPECT_EQ(names(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedWrites, testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Writes that succeed --------------------------------------------------------------------

TEST(WriteFile, ReplacesThroughALinkAndKeepsTheLinkAndTheMode) {
  const Folder folder;
  const fs::path real = folder.path() / "real.png";
  writeText(real, "old");
  // Sets mode 0640 on the real file, which the replacement must keep.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real.png", folder.path() / "link.png");

  fnd::writeFile(folder.path() / "link.png", "new");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
  EXPECT_EQ(readFile(real), "new");
  EXPECT_EQ(fs::status(real).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Only these two entries remain: the link was not replaced by a regular file, and no temporary
  // file is left over.
  EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"link.png", "real.png"}));
}

TEST(WriteFile, ANewFileHasTheModeOfAnyNewFile) {
  const Folder folder;
  // Under umask 027, a file created with mode 0666 gets 0640, which is the owner read/write plus
  // group read checked below.
  const mode_t mask = ::umask(027);
  fnd::writeFile(folder.path() / "new.png", "new");
  ::umask(mask);
  EXPECT_EQ(fs::status(folder.path() / "new.png").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Names up to a folder entry's limit are written: the temporary name is shortened to fit.
TEST(WriteFile, NamesUpToTheLimitAreWritten) {
  // Lengths are in bytes: 248, then exactly 255, then 253 plus two more bytes for 255 in all, so
  // the temporary names for the last two must be shortened.
  for (const std::string& name : {std::string(248, 'a'), std::string(255, 'b'),
                                  std::string(253, 'c') + "\xc3\xa9"}) {
    const Folder folder;
    fnd::writeFile(folder.path() / name, "bytes");
    EXPECT_EQ(names(folder.path()), std::vector<std::string>{name}) << name.size();
  }
}

TEST(WriteFile, AFIFOIsWrittenAndStaysAFIFO) {
  const Folder folder;
  const fs::path fifo = folder.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // With no reader, the write fails at once rather than waiting for one.
  try {
    fnd::writeFile(fifo, "nobody reads");
    ADD_FAILURE() << "written";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENXIO);
    EXPECT_NE(std::string(e.what()).find("a FIFO with no reader"), std::string::npos) << e.what();
  }

  // Opening nonblocking stops open from waiting for a writer; clearing the flags afterwards makes
  // the reads block.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETFL, 0);
  std::string received;
  std::thread reading([&] {
    // Nothing to read before a writer comes: wait for its first bytes, then read to the end.
    pollfd p{reader, POLLIN, 0};
    ::poll(&p, 1, 60000);  // a bound for a writer that never comes
    char buffer[4096];
    // read returns 0 only once the writer closes, and EINTR and EAGAIN are retried; 100000 bytes
    // is more than a typical pipe buffer holds, so the writer has to wait for this reader.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) != 0;) {
      if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
      if (n < 0 && errno != EINTR && errno != EAGAIN) break;
    }
  });
  fnd::writeFile(fifo, std::string(100000, 'x'));
  reading.join();
  ::close(reader);
  EXPECT_EQ(received, std::string(100000, 'x'));
  // Writing did not replace the FIFO with a regular file.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(WriteFile, ASocketIsConnectedToAndStaysASocket) {
  const Folder folder;
  const fs::path path = folder.path() / "sock";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strcpy(a.sun_path, path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  std::string received;
  // Accepts one connection and reads until the writer closes it.
  std::thread reader([&] {
    const int c = ::accept(listener, nullptr, nullptr);
    char buffer[4096];
    for (ssize_t n; (n = ::read(c, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    ::close(c);
  });
  fnd::writeFile(path, "over the socket");
  reader.join();
  ::close(listener);
  EXPECT_EQ(received, "over the socket");
  EXPECT_TRUE(fs::is_socket(path));
}

// ---- Temporary names ------------------------------------------------------------------------

struct OwnerCase {
  // owner is the expected pid, or 0 when the entry is not recognised.
  const char* entry;
  const char* name;
  pid_t owner;
};

TEST(TemporaryNames, OnlyOurOwnAreRecognised) {
  const std::string longName(250, 'l');
  // Gives the temporary prefix used for a 250-byte name; the tests append a pid and ".tmp-abcdef"
  // to it.
  const std::string longPrefix = fnd::temporaryPrefix(longName);
  // The accepted form is "." + name + "." + pid + ".tmp-" + 6 letters or digits; a pid of 0,
  // 2147483648 (2^31), an overflowing or non-digit pid, an empty pid, a 3-character suffix,
  // another file's name or the name itself all give 0, while 4194304 (2^22) is accepted.
  const OwnerCase cases[] = {
      {".snapshot.json.1234.tmp-abcdef", "snapshot.json", 1234},
      {".snapshot.json.4194304.tmp-AbC123", "snapshot.json", 4194304},
      {".snapshot.json.99999999999999999999.tmp-abcdef", "snapshot.json", 0},  // no pid
      {".snapshot.json.2147483648.tmp-abcdef", "snapshot.json", 0},
      {".snapshot.json.0.tmp-abcdef", "snapshot.json", 0},
      {".snapshot.json.12a4.tmp-abcdef", "snapshot.json", 0},
      {".snapshot.json..tmp-abcdef", "snapshot.json", 0},
      {".snapshot.json.1234.tmp-abc", "snapshot.json", 0},
      {".other.json.1234.tmp-abcdef", "snapshot.json", 0},
      {"snapshot.json", "snapshot.json", 0},
  };
  for (const OwnerCase& c : cases) EXPECT_EQ(fnd::temporaryOwner(c.entry, c.name), c.owner) << c.entry;
  EXPECT_EQ(fnd::temporaryOwner(longPrefix + "4194304.tmp-abcdef", longName), 4194304);
  // The widest temporary name fits in a folder entry.
  EXPECT_LE((longPrefix + "1234567890.tmp-abcdef").size(), 255u);
}

}  // namespace
