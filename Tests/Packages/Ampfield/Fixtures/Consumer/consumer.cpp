// SPDX-License-Identifier: MIT
// A companion-application-like program: writes a snapshot with the installed module, reads it
// back, and sees a save that cannot be encoded refused with the old file kept. It includes one
// header only: what save(to) throws must be declared there.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <PelloraShared/WidgetSnapshot.hpp>

namespace {
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using namespace pellora;
  WidgetSnapshot s = WidgetSnapshot::placeholder();
  const std::filesystem::path file = std::filesystem::path(argv[1]) / "snapshot.json";
  s.save(file);
  const auto back = WidgetSnapshot::load(file);
  if (!back || !back->sameContent(s)) return 1;

  const std::string saved = contents(file);
  WidgetSnapshot broken = s;
  broken.watts = std::nan("");
  try {
    broken.save(file);
    std::fprintf(stderr, "consumer: a NaN was saved\n");
    return 1;
  } catch (const EncodingError& e) {
    if (contents(file) != saved) {
      std::fprintf(stderr, "consumer: the refused save changed the file\n");
      return 1;
    }
  }
  std::printf("consumer: %lld%%\n", static_cast<long long>(back->percent));
  return 0;
}
