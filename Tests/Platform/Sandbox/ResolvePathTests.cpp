// SPDX-License-Identifier: MIT
#include "Platform/Sandbox/ResolvePath.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "Tests/Platform/Sandbox/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

// When `resolved` is empty, the expected result is the scratch folder itself. `exists` states
// whether the final target is present on disk.
struct ResolveCase {
  const char* name;
  const char* path;      // below the scratch folder, or absolute
  const char* resolved;  // the same; empty for the scratch folder itself
  bool exists;
};

void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.name; }

// `link/sub/link-up/file.txt` resolves via link to real/sub, whose link-up is "..", giving real
// and then real/file.txt. `deep-link/..` goes to real/sub first, so ".." gives real, not the
// scratch root a purely textual step would give. Above the root, ".." stays at "/".
const ResolveCase resolveCases[] = {
    {"PlainFile", "real/file.txt", "real/file.txt", true},
    {"RelativeLinkToFolder", "link/file.txt", "real/file.txt", true},
    {"AbsoluteLinkToFolder", "absolute-link/sub", "real/sub", true},
    {"ChainOfLinksThenDotDot", "chain/sub/../file.txt", "real/file.txt", true},
    {"DotDotAfterLinkLeavesItsTarget", "link/sub/link-up/file.txt", "real/file.txt", true},
    {"DotDotOfALinkIsTheTargetsParent", "deep-link/..", "real", true},
    {"LinkToFile", "real/file-link", "real/file.txt", true},
    {"DanglingLinkIsFollowed", "dangling", "real/absent.txt", false},
    {"MissingTailIsWrittenDown", "real/absent/./x/../y", "real/absent/y", false},
    {"BelowARegularFile", "real/file.txt/..", "real", false},
    {"Root", "/", "/", true},
    {"AboveRoot", "/../..", "/", true},
};

class ResolvePath : public testing::TestWithParam<ResolveCase> {};

// A fresh tree is built for each case. Because TempFolder's root is canonical, expected paths can
// be joined to it and compared directly with the resolved result.
TEST_P(ResolvePath, FollowsLinksAndDotDotLikeTheKernel) {
  const ResolveCase& c = GetParam();
  testing_support::TempFolder tmp;
  tmp.file("real/file.txt", "x");
  tmp.folder("real/sub");
  tmp.link("link", "real");
  tmp.link("absolute-link", tmp / "real");
  tmp.link("chain", "link");
  tmp.link("real/sub/link-up", "..");
  tmp.link("deep-link", "real/sub");
  tmp.link("real/file-link", "file.txt");
  tmp.link("dangling", "link/absent.txt");

  std::error_code error;
  const sandbox::ResolvedPath result = sandbox::resolvePath(tmp / c.path, error);

  // Every case expects resolution to succeed, including those whose target is absent.
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(result.path, *c.resolved ? tmp / c.resolved : tmp.path());
  EXPECT_EQ(result.exists, c.exists);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResolvePath, testing::ValuesIn(resolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
