// SPDX-License-Identifier: MIT
#include "ScreenSupport.hpp"

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <simdjson.h>

// Declared so environmentWith can copy the test process's own environment.
extern char** environ;

namespace windowtest {
namespace fs = std::filesystem;
namespace {

constexpr auto pollInterval = std::chrono::milliseconds(20);

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Keeps each inherited entry whose name is neither set in `env` nor listed in `unset`, then
// appends `env`'s pairs in map order. For example, inherited FOO=1 with env {FOO: 2} gives only
// FOO=2.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& env,
                                         const std::vector<std::string>& unset) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = env.count(name) > 0;
    for (const std::string& u : unset) drop = drop || u == name;
    if (!drop) out.push_back(entry);
  }
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// The pointers borrow the strings' buffers, so `words` must outlive them and stay unchanged. The
// trailing nullptr ends the list as exec expects.
std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (std::string& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

// Retries waitpid when a signal interrupts it. Returns INT_MIN when nothing was reaped (a running
// child under WNOHANG, or an error); callers read that as "still running" or ignore it.
int waitStatus(pid_t pid, int options) {
  int status = 0;
  pid_t r;
  while ((r = waitpid(pid, &status, options)) < 0 && errno == EINTR) {
  }
  if (r <= 0) return std::numeric_limits<int>::min();
  return status;
}

}  // namespace

// With -displayfd, Xvfb writes its chosen display number and a newline to the pipe's write end
// once it is ready.
XvfbServer::XvfbServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    // All three standard streams go to /dev/null; only the pipe's descriptor number is passed on.
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    // Each poll waits at most 200 ms, so the 20 second deadline is checked between bytes.
    if (poll(&p, 1, 200) <= 0) continue;
    char c = 0;
    // The parent's copy of the write end is closed, so a 0-byte read means Xvfb exited without
    // writing. That and the newline both end the loop.
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  // `pid_` is still set on this path, so the destructor still ends the child.
  if (number.empty()) {
    ADD_FAILURE() << "Xvfb did not start (is the xvfb package installed?)";
    return;
  }
  // For example, Xvfb writing "99\n" gives ":99".
  display_ = ":" + number;
}

// There is no timeout: after SIGTERM this blocks until Xvfb exits.
XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitStatus(pid_, 0);
}

// Runs the tool with PATH lookup and the built environment, sending its stdout and stderr to files
// in a fresh temporary folder. It blocks until exit; status is the exit code, or -1 if a signal
// ended it. Both files are read back and the folder removed.
ToolRun runTool(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                const std::vector<std::string>& unset) {
  char dirPattern[] = "/tmp/pellora-tool-XXXXXX";
  ToolRun result;
  // Without a temporary folder nothing runs and a default ToolRun is returned.
  if (mkdtemp(dirPattern) == nullptr) return result;
  const fs::path dir = dirPattern;
  const std::string out = (dir / "out").string(), err = (dir / "err").string();
  std::vector<std::string> words = args;
  std::vector<std::string> environment = environmentWith(env, unset);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // The two pointers() vectors are temporaries that live to the end of this full expression, which
  // covers the spawn.
  const int rc = posix_spawnp(&pid, words[0].c_str(), &actions, nullptr, pointers(words).data(),
                              pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc == 0) {
    const int status = waitStatus(pid, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  result.out = slurp(out);
  result.err = slurp(err);
  fs::remove_all(dir);
  return result;
}

// Only lines ending in '\n' are parsed, so a last line still being written is left for a later
// call. Each line must be a JSON object, and a failing line is reported and skipped.
std::vector<Event> parseEvents(const std::string& text) {
  std::vector<Event> events;
  simdjson::dom::parser parser;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    Event e;
    e.text = text.substr(start, end - start);
    simdjson::dom::object o;
    if (parser.parse(e.text).get(o) != simdjson::SUCCESS) {
      ADD_FAILURE() << "not a JSON event line: " << e.text;
      continue;
    }
    for (auto [key, value] : o) {
      const std::string name(key);
      // String values are stored as they are. "frames" maps each frame name to x, y, width and
      // height, where a value neither integer nor floating point counts as 0. Any other value is
      // stored as minified JSON text, for example true as "true".
      if (value.type() == simdjson::dom::element_type::STRING) {
        e.fields[name] = std::string(std::string_view(value.get_string()));
      } else if (name == "frames") {
        for (auto [frameName, frame] : simdjson::dom::object(value)) {
          std::vector<double> r;
          for (const char* k : {"x", "y", "width", "height"}) {
            double d = 0;
            simdjson::dom::element v = frame[k];
            if (v.type() == simdjson::dom::element_type::INT64) d = double(int64_t(v));
            else if (v.type() == simdjson::dom::element_type::DOUBLE) d = double(v);
            r.push_back(d);
          }
          e.frames[std::string(frameName)] = r;
        }
      } else {
        e.fields[name] = simdjson::minify(value);
      }
    }
    // operator[] inserts an empty entry when there is no "event" field, so such a line gets an
    // empty event name.
    e.event = e.fields["event"];
    events.push_back(std::move(e));
  }
  return events;
}

// Starts the program with stdout going to events.jsonl and stderr to errors.txt in `folder`, and
// with its state and runtime folders inside it.
WindowProcess::WindowProcess(const std::vector<std::string>& args, const std::string& display,
                             const fs::path& folder, bool ignoreTerm,
                             const std::map<std::string, std::string>& extra)
    : out_(folder / "events.jsonl"), err_(folder / "errors.txt") {
  std::vector<std::string> words{PELLORA_WIDGETS_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  // A runtime folder of its own: the lock that keeps one window per display lives there.
  const fs::path runtime = folder / "runtime";
  fs::create_directories(runtime);
  // owner_all replaces every permission bit, leaving 0700.
  fs::permissions(runtime, fs::perms::owner_all);
  std::map<std::string, std::string> env{{"DISPLAY", display},
                                         {"XDG_STATE_HOME", (folder / "state").string()},
                                         {"XDG_RUNTIME_DIR", runtime.string()}};
  // `extra` overrides the defaults, and its names are removed from `unset`, so a test can pass for
  // example WAYLAND_DISPLAY or GDK_BACKEND through.
  for (const auto& [name, value] : extra) env[name] = value;
  std::vector<std::string> unset{"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS",
                                 "NO_AT_BRIDGE", "GDK_RENDERING", "GDK_GL", "GDK_BACKEND",
                                 "XDG_CURRENT_DESKTOP"};
  std::erase_if(unset, [&](const std::string& name) { return extra.count(name) > 0; });
  // An empty display drops DISPLAY both from what is set and from what is inherited, so the child
  // sees no X display.
  if (display.empty()) {
    env.erase("DISPLAY");
    unset.push_back("DISPLAY");
  }
  std::vector<std::string> environment = environmentWith(env, unset);
  const std::string out = out_.string(), err = err_.string();
  pid_ = fork();
  if (pid_ == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    // An ignored signal disposition survives execve, so the program starts with SIGTERM ignored.
    if (ignoreTerm) ::signal(SIGTERM, SIG_IGN);
    // execve does not search PATH, so words[0] must be a usable path.
    execve(words[0].c_str(), pointers(words).data(), pointers(environment).data());
    _exit(127);
  }
}

// Kills and reaps only when no exit status has been recorded yet.
WindowProcess::~WindowProcess() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitStatus(pid_, 0);
  }
}

std::vector<Event> WindowProcess::events() const { return parseEvents(slurp(out_)); }
std::string WindowProcess::errors() const { return slurp(err_); }

// Once the child is reaped its exit code, or -1 after a signal, is kept in `status_`, because a
// second waitpid on a reaped pid would fail. Later calls answer from it.
bool WindowProcess::running() const {
  if (status_) return false;
  const int status = waitStatus(pid_, WNOHANG);
  if (status == std::numeric_limits<int>::min()) return true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return false;
}

// Rereads and reparses the whole events file every 20 ms and returns the first match. `skip`
// ignores earlier lines; for example, skip 3 starts at the fourth event.
std::optional<Event> WindowProcess::waitFor(const std::function<bool(const Event&)>& match,
                                            std::chrono::seconds deadline, std::size_t skip) const {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const std::vector<Event> all = events();
    for (std::size_t i = skip; i < all.size(); ++i) {
      if (match(all[i])) return all[i];
    }
    if (!running() || std::chrono::steady_clock::now() > until) {
      // One more look: the line may have come with the end.
      const std::vector<Event> last = events();
      for (std::size_t i = skip; i < last.size(); ++i) {
        if (match(last[i])) return last[i];
      }
      return std::nullopt;
    }
    std::this_thread::sleep_for(pollInterval);
  }
}

// Only sends the signal; the exit status is collected by running() or wait().
void WindowProcess::signal(int number) const { kill(pid_, number); }

// Polls until exit. At the deadline it sends SIGKILL and records -1, so the returned value is the
// exit code or -1.
int WindowProcess::wait(std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (running()) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      waitStatus(pid_, 0);
      status_ = -1;
      break;
    }
    std::this_thread::sleep_for(pollInterval);
  }
  return *status_;
}

namespace {

// Casting through uint8_t keeps bytes of 0x80 and above from sign-extending. For example, 00 00 01
// 00 reads as 256.
std::uint32_t bigEndian(const std::string& b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Counts trailing zero bits. For example, 0x00FF0000 gives 16, and 0 gives 0.
int shiftOf(std::uint32_t mask) {
  int s = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

// Returns an empty Image when given fewer than 100 bytes, a format field other than 2, or a depth
// other than 24 or 32 bits.
Image readXwd(const std::string& bytes) {
  Image image;
  if (bytes.size() < 100) return image;
  // The header: 25 big-endian 32-bit fields.
  const std::uint32_t headerSize = bigEndian(bytes, 0), format = bigEndian(bytes, 8);
  const int width = int(bigEndian(bytes, 16)), height = int(bigEndian(bytes, 20));
  const std::uint32_t byteOrder = bigEndian(bytes, 28), bitsPerPixel = bigEndian(bytes, 44);
  const std::uint32_t bytesPerLine = bigEndian(bytes, 48);
  const std::uint32_t red = bigEndian(bytes, 56), green = bigEndian(bytes, 60), blue = bigEndian(bytes, 64);
  const std::uint32_t colors = bigEndian(bytes, 76);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return image;
  // Pixels start after the header and the colour entries of 12 bytes each. For example, headerSize
  // 100 with 256 colours puts them at 100 + 3072 = 3172.
  const std::size_t data = std::size_t(headerSize) + std::size_t(colors) * 12;
  if (bytes.size() < data + std::size_t(bytesPerLine) * height) return image;
  const std::size_t step = bitsPerPixel / 8;
  image.width = width;
  image.height = height;
  image.rgba.resize(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = data + std::size_t(y) * bytesPerLine + std::size_t(x) * step;
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < step; ++i) {
        const std::uint32_t byte = std::uint8_t(bytes[at + i]);
        // Byte order 0 takes the first byte as least significant. For example, bytes 11 22 33 00
        // at 32 bits give 0x00332211, and any other order gives 0x11223300.
        v |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (step - 1 - i));
      }
      std::uint8_t* p = &image.rgba[(std::size_t(y) * width + x) * 4];
      // Each mask isolates a channel, which is shifted down by its trailing zeros. For example,
      // mask 0xFF0000 on 0x00332211 gives 0x33. Alpha is always 255.
      p[0] = std::uint8_t((v & red) >> shiftOf(red));
      p[1] = std::uint8_t((v & green) >> shiftOf(green));
      p[2] = std::uint8_t((v & blue) >> shiftOf(blue));
      p[3] = 255;
    }
  }
  return image;
}

// Each pixel is read as a native 32-bit word with alpha in the top byte and premultiplied colour
// below it, then divided back out. For example, alpha 128 with stored red 64 gives 64 × 255 / 128
// = 127. On load failure the Image stays empty.
Image readPng(const fs::path& file) {
  Image image;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    image.width = cairo_image_surface_get_width(s);
    image.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        const int a = int(v >> 24);
        std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
        for (int c = 0; c < 3; ++c) {
          const int premultiplied = int((v >> (16 - 8 * c)) & 0xFF);
          p[c] = std::uint8_t(a == 0 ? 0 : premultiplied * 255 / a);
        }
        p[3] = std::uint8_t(a);
      }
    }
  }
  // The surface is destroyed whether or not loading succeeded.
  cairo_surface_destroy(s);
  return image;
}

// A rectangle reaching outside the image gives an empty Image; otherwise each row is copied whole.
Image crop(const Image& image, int x, int y, int width, int height) {
  Image out;
  if (x < 0 || y < 0 || x + width > image.width || y + height > image.height) return out;
  out.width = width;
  out.height = height;
  out.rgba.resize(std::size_t(width) * height * 4);
  for (int row = 0; row < height; ++row) {
    std::memcpy(&out.rgba[std::size_t(row) * width * 4],
                &image.rgba[(std::size_t(y + row) * image.width + x) * 4], std::size_t(width) * 4);
  }
  return out;
}

// Mean absolute difference over the R, G and B bytes, ignoring alpha, in the range 0 to 255. For
// example, one pixel differing by 30 in red only gives 30 / 3 = 10. It is infinite when `a` is
// invalid or the sizes differ.
double meanDifference(const Image& a, const Image& b) {
  if (!a.valid() || a.width != b.width || a.height != b.height) {
    return std::numeric_limits<double>::infinity();
  }
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
  }
  return sum / (double(a.rgba.size()) / 4 * 3);
}

long cpuTicks(pid_t pid) {
  const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
  // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
  std::istringstream in(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stol(field);
  }
  return ticks;
}

namespace {

// Whether a thread of the process is running or waiting for a core (state R).
bool anyThreadRunnable(pid_t pid) {
  std::error_code ec;
  // Each thread's state letter sits two characters after the last ')' in its stat line.
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const std::string stat = slurp((task.path() / "stat").string());
    const auto close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'R') return true;
  }
  return false;
}

}  // namespace

// Samples every 50 ms. Any change in the summed CPU ticks of the pids, or any runnable thread,
// restarts the quiet span. Returns true once a whole `quiet` span passes unchanged, or false when
// `bound` runs out first.
bool waitUntilQuiet(const std::vector<pid_t>& pids, std::chrono::milliseconds quiet,
                    std::chrono::milliseconds bound) {
  const auto start = std::chrono::steady_clock::now();
  auto since = start;
  const auto reading = [&] {
    std::vector<long> ticks;
    bool runnable = false;
    for (pid_t pid : pids) {
      ticks.push_back(cpuTicks(pid));
      runnable = runnable || anyThreadRunnable(pid);
    }
    return std::pair(ticks, runnable);
  };
  std::vector<long> ticks = reading().first;
  while (std::chrono::steady_clock::now() - since < quiet) {
    if (std::chrono::steady_clock::now() - start > bound) return false;
    std::this_thread::sleep_for(50ms);
    const auto [now, runnable] = reading();
    if (now != ticks || runnable) {
      ticks = now;
      since = std::chrono::steady_clock::now();
    }
  }
  return true;
}

}  // namespace windowtest
