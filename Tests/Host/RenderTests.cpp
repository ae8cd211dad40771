// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PictureFiles.hpp"
#include "Platform/Render/ControlTile.hpp"
#include "ProgramRun.hpp"

namespace {

namespace fs = std::filesystem;
using hosttest::fileBytes;
using hosttest::pngPixels;

// Counts newlines, so a single message ending in '\n' counts as 1.
int lineCount(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

class RenderTest : public hosttest::HostTest {
 protected:
  // Runs `render ARGS`, which must succeed and print the files it wrote, one a line.
  std::string rendered(std::vector<std::string> args) {
    // "render" goes after the global options that runAtHome puts first.
    args.insert(args.begin(), "render");
    const hosttest::Outcome r = runAtHome(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // A successful render writes nothing to standard error, not even a warning about fonts.
    EXPECT_EQ(r.err, "");
    return r.out;
  }
  std::string out(const char* name) const { return (scratch() / name).string(); }
};

// One output file to write and how to check what was written.
struct FileCase {
  std::vector<std::string> args;  // -o names the file in the scratch folder
  const char* file;
  const char* start;              // how the file begins
  const char* size;               // PNG: "W×H" in pixels; SVG and PDF: how they state the page
};

// Pixel sizes are the canvas in points times the scale, which defaults to 2: small is 210 points
// square, so 420x420; medium 404x210 at scale 3 gives 1212x630; small at 0.5 gives 105x105. SVG
// and PDF state the size in points, without the scale.
TEST_F(RenderTest, WritesEachFormatAtTheCanvasSizeTimesTheScale) {
  save(snapshot(72, 80, 0));
  // "m.out" and "p" get their format from --format, "upper.PDF" from its upper-case extension, and
  // "agreeing.png" has a --format that matches its name.
  const FileCase cases[] = {
      {{}, "small.png", "\x89PNG", "420x420"},
      {{"--family", "medium", "--scale", "3"}, "m.png", "\x89PNG", "1212x630"},
      {{"--family", "large", "--scale", "1", "--appearance", "dark"}, "l.png", "\x89PNG", "404x422"},
      {{"--family", "small", "--scale", "0.5"}, "half.png", "\x89PNG", "105x105"},
      {{"--family", "large"}, "l.svg", "<?xml", "width=\"404pt\" height=\"422pt\""},
      {{"--family", "medium", "--format", "pdf"}, "m.out", "%PDF-", "/MediaBox [ 0 0 404 210 ]"},
      {{"--placeholder", "--format", "svg"}, "p", "<?xml", "width=\"210pt\" height=\"210pt\""},
      {{"--placeholder"}, "upper.PDF", "%PDF-", "/MediaBox [ 0 0 210 210 ]"},
      {{"--placeholder", "--format", "png"}, "agreeing.png", "\x89PNG", "420x420"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", out(c.file)});
    // The command prints the path it wrote and nothing else.
    EXPECT_EQ(rendered(args), out(c.file) + "\n");
    const std::string bytes = fileBytes(out(c.file));
    // rfind from position 0 only matches at the start, so this checks a prefix.
    EXPECT_EQ(bytes.rfind(c.start, 0), 0u);
    // PNGs are decoded to check their pixel size; SVG and PDF are searched for their size text.
    if (std::string(c.start) == "\x89PNG") {
      const auto px = pngPixels(out(c.file));
      EXPECT_EQ(std::to_string(px.width()) + "x" + std::to_string(px.height()), c.size);
    } else {
      EXPECT_NE(bytes.find(c.size), std::string::npos);
    }
  }
  // Nothing is left beside the files: each was written under a temporary name, then renamed.
  int files = 0;
  // A name starting with '.' would be a temporary file left behind; exactly 9 files, one per case,
  // means nothing else remains.
  for (const auto& entry : fs::directory_iterator(scratch())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 9);
}

// --family all writes small, medium and large in that order, each named after its family with the
// extension of the chosen format, and prints each path on its own line.
TEST_F(RenderTest, AllFamiliesIntoAFolder) {
  struct Case {
    std::vector<std::string> args;
    const char* extension;
  };
  const Case cases[] = {{{}, ".png"}, {{"--format", "pdf"}, ".pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const fs::path folder = scratch() / "new" / c.extension;  // created if missing
    std::vector<std::string> args{"--placeholder", "--family", "all", "-o", folder.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string expected;
    for (const char* family : {"small", "medium", "large"})
      expected += (folder / (std::string(family) + c.extension)).string() + "\n";
    EXPECT_EQ(rendered(args), expected);
    for (const char* family : {"small", "medium", "large"})
      EXPECT_TRUE(fs::is_regular_file(folder / (std::string(family) + c.extension))) << family;
  }
  // The medium placeholder at the default scale is 404 points times 2, or 808 pixels wide.
  EXPECT_EQ(pngPixels(scratch() / "new/.png/medium.png").width(), 808);
}

// When -o names a folder that exists, the file is named after the family or the control, with the
// format's extension; --json prints the written paths as a list.
TEST_F(RenderTest, AnExistingFolderGetsTheDefaultName) {
  const std::string folder = scratch().string();
  EXPECT_EQ(rendered({"--placeholder", "--family", "large", "-o", folder}), (scratch() / "large.png").string() + "\n");
  EXPECT_EQ(rendered({"--control", "full", "--format", "svg", "-o", folder}), (scratch() / "full.svg").string() + "\n");
  EXPECT_EQ(rendered({"--placeholder", "--json", "-o", folder}),
            "{\"files\":[\"" + (scratch() / "small.png").string() + "\"]}\n");
}

// The probes are in points at scale 2: (5,5) lies on the backdrop and (170,30) on the tile, and
// each must come near the colour that appearance gives.
TEST_F(RenderTest, AppearancesDifferInTileAndBackdrop) {
  rendered({"--placeholder", "-o", out("light.png")});
  rendered({"--placeholder", "--appearance", "dark", "-o", out("dark.png")});
  const auto light = pngPixels(out("light.png")), dark = pngPixels(out("dark.png"));
  EXPECT_TRUE(render::testing::near(light.at(5, 5), hosttest::pixelOf(render::backdrop(ui::ColorScheme::light))));
  EXPECT_TRUE(render::testing::near(dark.at(5, 5), hosttest::pixelOf(render::backdrop(ui::ColorScheme::dark))));
  EXPECT_TRUE(render::testing::near(light.at(170, 30), hosttest::tileTone(ui::ColorScheme::light)));
  EXPECT_TRUE(render::testing::near(dark.at(170, 30), hosttest::tileTone(ui::ColorScheme::dark)));
}

// The two forced states are drawn first; without --state the toggle must match one of them byte
// for byte: on for a stored limit of 80 or 99, off for 100 or when no snapshot is stored.
TEST_F(RenderTest, TheToggleShowsTheStateItsProviderReadsUnlessGivenOne) {
  rendered({"--control", "limit", "--state", "on", "-o", out("on.png")});
  rendered({"--control", "limit", "--state", "off", "-o", out("off.png")});
  const std::string on = fileBytes(out("on.png")), off = fileBytes(out("off.png"));
  ASSERT_NE(on, off);
  // Where the switch is, the two differ.
  const render::ControlTileGeometry g = render::controlTileGeometry();
  const auto onPx = pngPixels(out("on.png")), offPx = pngPixels(out("off.png"));
  EXPECT_EQ(onPx.width(), int(g.canvas.width * 2));
  // The probe is 5 points inside the switch's well at its vertical middle, and the two pictures
  // must differ there by more than the tolerance of 40.
  EXPECT_FALSE(render::testing::near(onPx.at(g.well.x + 5, g.well.midY()), offPx.at(g.well.x + 5, g.well.midY()), 40));

  struct Case {
    const char* name;
    std::optional<std::int64_t> limit;  // of the stored snapshot; absent: none stored
    bool on;
  };
  const Case cases[] = {{"no snapshot", std::nullopt, false}, {"limit 80", 80, true}, {"limit 99", 99, true},
                        {"limit 100", 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The snapshot lives under Library, so removing it keeps one case's snapshot out of the next.
    fs::remove_all(home() + "/Library");
    if (c.limit) save(snapshot(72, *c.limit, 0));
    rendered({"--control", "limit", "-o", out("current.png")});
    EXPECT_EQ(fileBytes(out("current.png")), c.on ? on : off);
  }
}

TEST_F(RenderTest, ButtonsDrawTheirLabel) {
  rendered({"--control", "full", "-o", out("full.png")});
  rendered({"--control", "open", "-o", out("open.png")});
  const std::string full = fileBytes(out("full.png")), open = fileBytes(out("open.png"));
  EXPECT_FALSE(full.empty());
  EXPECT_NE(full, open);
  const render::ControlTileGeometry g = render::controlTileGeometry();
  const auto px = pngPixels(out("full.png"));
  // More than 50 pixels in the text area differing from the plain tile tone show that a label was
  // drawn.
  EXPECT_GT(px.countDiffering(g.text.x, g.text.y, g.text.width, g.text.height, hosttest::tileTone(ui::ColorScheme::light)), 50);
}

// Usage mistakes exit 2 and failures while working exit 1; either way standard error holds one
// line with the program's prefix and standard output stays empty.
TEST_F(RenderTest, BadUsageAndFailuresAreOneLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* messagePart;
  };
  // A regular file where --family all needs a folder.
  std::ofstream(out("file-in-the-way")) << "a file, not a folder";
  const Case cases[] = {
      {{"render", "--state", "on"}, 2, "--state"},
      {{"render", "--control", "full", "--state", "on"}, 2, "only the limit toggle has a state"},
      {{"render", "--control", "limit", "--family", "large"}, 2, "cannot be given together"},
      {{"render", "--control", "open", "--placeholder"}, 2, "cannot be given together"},
      // The format comes from --format or from -o's name; the two must agree.
      {{"render", "-o", out("x.jpg")}, 2, ".jpg is not a picture format of ours"},
      {{"render", "--format", "svg", "-o", out("x.png")}, 2, "x.png\" disagree"},
      {{"render", "--control", "full", "--format", "pdf", "-o", out("x.svg")}, 2, "disagree"},
      {{"render", "--control", "dimmer"}, 2, "--control"},
      {{"render", "--family", "huge"}, 2, "--family"},
      {{"render", "--format", "gif"}, 2, "--format"},
      {{"render", "--scale", "0"}, 2, "--scale"},
      {{"render", "--scale", "9"}, 2, "--scale"},
      {{"render", "--scale", "two"}, 2, "--scale"},
      {{"render", "--appearance", "sepia"}, 2, "--appearance"},
      {{"render", "--entry", "3"}, 2, "the timeline has 1 entry"},
      {{"render", "-o", "/nonexistent/pellora/small.png"}, 1, "/nonexistent/pellora"},
      {{"render", "--family", "all", "-o", out("file-in-the-way")}, 1, "file-in-the-way: "},
      {{"render", "--family", "all", "-o", "-"}, 2, "--family all draws three pictures"},
      {{"--os-version", "15.7", "render", "--control", "open"}, 1, "not offered on system 15.7"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const hosttest::Outcome r = runAtHome(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind("pellora-widgets: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// `-o -` and a descriptor link put the picture, and nothing else, on standard output.
TEST_F(RenderTest, StandardOutputTakesThePictureAlone) {
  struct Case {
    std::vector<std::string> args;
    std::string start, end;
  };
  // Both the start and the end of the output are checked, so a picture that is cut short or
  // followed by other text fails.
  const std::string png = "\x89PNG\r\n", pngEnd("IEND\xae\x42\x60\x82", 8);
  // A link to the program's own standard output, as /dev/stdout is, but in our home: were the
  // writer ever to replace a link instead of writing through it, only this link would go.
  const std::string stdoutLink = home() + "/stdout";
  // The link resolves inside the program to its own standard output, which run sends to its output
  // file.
  fs::create_symlink("/proc/self/fd/1", stdoutLink);
  const Case cases[] = {
      {{"-o", "-"}, png, pngEnd},
      {{"--family", "large", "--format", "svg", "-o", "-"}, "<?xml", "</svg>\n"},
      {{"--format", "pdf", "-o", "-"}, "%PDF-", "%%EOF\n"},
      {{"--control", "limit", "-o", "-"}, png, pngEnd},
      {{"-o", stdoutLink}, png, pngEnd},
      {{"--json", "-o", stdoutLink}, png, pngEnd},
      {{"--json", "-o", "-"}, png, pngEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    std::vector<std::string> args{"render"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const hosttest::Outcome r = runAtHome(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, c.start.size()), c.start);
    // On failure, shows at most the last 40 bytes of the output.
    EXPECT_TRUE(r.out.ends_with(c.end)) << r.out.substr(r.out.size() - std::min<std::size_t>(r.out.size(), 40));
  }
  // Writing to standard output leaves no file, temporary or final, in scratch; the link itself
  // lives in home.
  EXPECT_TRUE(fs::is_empty(scratch()));
}

// --family all that fails on its second file lists the file it did write, then the error.
TEST_F(RenderTest, AllFamiliesFailingHalfwayListWhatWasWritten) {
  // A folder named medium.png makes the second of the three writes fail.
  const fs::path folder = scratch() / "pictures";
  fs::create_directories(folder / "medium.png");
  struct Case {
    std::vector<std::string> global;
    std::string out;
  };
  const Case cases[] = {
      {{}, (folder / "small.png").string() + "\n"},
      {{"--json"}, "{\"files\":[\"" + (folder / "small.png").string() + "\"]}\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.global;
    // Global options such as --json come before the command.
    for (const char* a : {"render", "--family", "all", "-o"}) args.push_back(a);
    args.push_back(folder.string());
    const hosttest::Outcome r = runAtHome(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("cannot write " + (folder / "medium.png").string() + ": Is a directory"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(folder / "small.png"));
    // After the failure no further family is written.
    EXPECT_FALSE(fs::exists(folder / "large.png"));
  }
}

// Without the widget's own fonts the picture would come out in some other face with its
// symbols lost: render still draws, and says so in one line. With them it says nothing.
TEST_F(RenderTest, MissingFontsAreNamedInOneLine) {
  // A fontconfig file that lists only an empty folder, with its own cache folder, so the program
  // finds none of its fonts.
  const fs::path fonts = scratch() / "fonts";
  fs::create_directories(fonts / "none");
  {
    std::ofstream config(fonts / "fonts.conf");
    config << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (fonts / "none").string()
           << "</dir><cachedir>" << (fonts / "cache").string() << "</cachedir></fontconfig>\n";
  }
  const std::string picture = (scratch() / "bare.png").string();
  hosttest::RunOptions bare;
  bare.environment = {"FONTCONFIG_FILE=" + (fonts / "fonts.conf").string()};
  const hosttest::Outcome r = hosttest::run(
      {"--home", home(), "--now", "2025-12-09T10:00:00Z", "render", "--placeholder", "-o", picture}, bare);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lineCount(r.err), 1) << r.err;
  for (const char* family : {"Inter", "Quicksand", "Material Icons"})
    EXPECT_NE(r.err.find(family), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(picture));

  // Without the override the installed fonts are found and nothing is reported.
  const hosttest::Outcome installed = runAtHome({"render", "--placeholder", "-o", picture});
  EXPECT_EQ(installed.status, 0);
  EXPECT_EQ(installed.err, "");
}

// Each drawing command's --help succeeds without a home, shows a usage line, and has an example
// that names the command.
TEST_F(RenderTest, HelpOfTheDrawingCommandsHasExamples) {
  for (const char* command : {"render", "tree", "check", "demo"}) {
    SCOPED_TRACE(command);
    const hosttest::Outcome r = hosttest::run({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
    EXPECT_NE(r.out.find("Example"), std::string::npos);
    EXPECT_NE(r.out.find(std::string("pellora-widgets ") + command), std::string::npos);
  }
}

}  // namespace
