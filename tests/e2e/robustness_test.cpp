// The program against what a player's machine may hold: a store it cannot write, special files
// where its files should be, oversized pictures, leftovers of a killed save, bad inputs of its
// own, and no display at all. Nothing is lost, nothing hangs.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "ProgramRun.h"
#include "WriteBlock.h"
#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using e2e::readDump;
using e2e::RunResult;
using nlohmann::json;
using Robustness = e2e::ProgramTest;

// Log lines of a dump that contain `text`.
int logLinesWith(const json& dump, const std::string& text) {
  int n = 0;
  for (const json& l : dump["log"]["lines"])
    if (l["text"].get<std::string>().find(text) != std::string::npos) ++n;
  return n;
}

std::string thumbnailOf(const json& dump, int picture) {
  for (const json& t : dump["components"]["MainUiHandler"]["tiles"])
    if (t["tag"] == "Normal" && t["name"] == std::to_string(picture - 1)) return t["thumbnail"];
  return "?";
}

// A PNG of one colour, which compresses to almost nothing whatever its size.
std::vector<std::uint8_t> flatPng(int w, int h) {
  platform::Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
  return platform::Png::encode(img).value();
}

// Signature, a header that declares w x h, and the end: all a decoder needs to see the size.
std::vector<std::uint8_t> declaredOnlyPng(std::uint32_t w, std::uint32_t h) {
  auto crc = [](const std::vector<std::uint8_t>& bytes, std::size_t from) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
      c ^= bytes[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  auto put32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int shift = 24; shift >= 0; shift -= 8) v.push_back(static_cast<std::uint8_t>(x >> shift));
  };
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, crc(png, start));
  };
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IEND", {});
  return png;
}

void writeFile(const fs::path& p, std::span<const std::uint8_t> bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}

// The menu once its loading panel is gone (about three seconds), dumped.
constexpr const char* kToTheMenu = "wait 3.4\n";

TEST_F(Robustness, AStoreThatCannotBeWrittenShowsTheProgressAndSaysChangesWillNotBeKept) {
  const fs::path store = file("data") / platform::Prefs::kFileName;
  fs::create_directories(file("data"));
  { platform::Prefs::open(store).setInt("CurrentPuzzle", 4); }
  const std::string before = e2e::readAll(store);
  const fs::path out = file("menu.json");
  {
    test::WriteBlock block(store);
    if (!block.ok()) GTEST_SKIP() << "this file system cannot make files read-only";
    // Picture 1 is done again: the new progress holds for the run.
    RunResult r = run({"--size", "270x480", "--script", script(std::string(kToTheMenu) + "dump " + out.string() + "\n").string()});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const json dump = readDump(out);
  EXPECT_EQ(dump["preferences"]["CurrentPuzzle"], 4) << "the stored progress shows";
  const json& toasts = dump["components"]["MainUiHandler"]["toastsShown"];
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Progress will not be saved"), 1) << toasts;
  EXPECT_EQ(logLinesWith(dump, "changes are kept for this run only"), 1);
  EXPECT_FALSE(fs::exists(file("data/prefs.sqlite3.corrupt-1")));
  EXPECT_TRUE(e2e::readAll(store) == before) << "the store is untouched";
}

// FIFOs where the store, the analytics file and a saved painting should be (each would block an
// open or a read for ever): refused with a line each, and the game starts and runs.
TEST_F(Robustness, FifosWhereOurFilesShouldBeAreRefusedAndTheGameGoesOn) {
  fs::create_directories(file("data/Mixer/TargetTexture"));
  for (const char* name : {"data/prefs.sqlite3", "data/analytics.jsonl", "data/Mixer/TargetTexture/1.png"})
    ASSERT_EQ(::mkfifo(file(name).c_str(), 0600), 0) << name;
  const fs::path out = file("menu.json");
  RunResult r = run({"--size", "270x480", "--script", script(std::string(kToTheMenu) + "dump " + out.string() + "\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const json dump = readDump(out);
  EXPECT_EQ(logLinesWith(dump, "not a regular file"), 3) << dump["log"];
  EXPECT_EQ(thumbnailOf(dump, 1), "Mixer/Small/1");
  const json& toasts = dump["components"]["MainUiHandler"]["toastsShown"];
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Progress will not be saved"), 1) << toasts;
  for (const char* name : {"data/prefs.sqlite3", "data/analytics.jsonl", "data/Mixer/TargetTexture/1.png"})
    EXPECT_TRUE(fs::is_fifo(file(name))) << name << " is left as it was";
}

// Saved pictures are 256 x 256. One up to 1024 x 1024 still shows (kept at tile size); a larger
// one is refused before it is decoded, with one line, and its tile shows the built-in picture.
// A data folder full of large pictures costs the menu no more than one of tile size each.
TEST_F(Robustness, OversizedSavedPicturesAreRefusedOrShrunkAndTheMenuStaysSmall) {
  const fs::path folder = file("data/Mixer/TargetTexture");
  const auto medium = flatPng(512, 512);
  for (int n = 4; n <= 106; ++n) writeFile(folder / (std::to_string(n) + ".png"), medium);
  writeFile(folder / "1.png", flatPng(2048, 2048));
  writeFile(folder / "2.png", flatPng(1024, 1024));
  writeFile(folder / "3.png", declaredOnlyPng(8192, 8192));
  const fs::path out = file("menu.json");
  RunResult r = run({"--size", "270x480", "--script", script(std::string(kToTheMenu) + "dump " + out.string() + "\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const json dump = readDump(out);
  EXPECT_EQ(thumbnailOf(dump, 1), "Mixer/Small/1");
  EXPECT_EQ(thumbnailOf(dump, 2), "Mixer/TargetTexture/2.png");
  EXPECT_EQ(thumbnailOf(dump, 3), "Mixer/Small/3");
  EXPECT_EQ(thumbnailOf(dump, 50), "Mixer/TargetTexture/50.png");
  EXPECT_EQ(logLinesWith(dump, "exceeds the limit of 1024 x 1024"), 2) << dump["log"];
  const std::size_t bytes = dump["components"]["MainUiHandler"]["thumbnailBytes"];
  EXPECT_LE(bytes, std::size_t{106} * 256 * 256 * 4);
  EXPECT_LT(bytes, std::size_t{64} << 20);
}

// A save killed between writing its temporary and renaming it leaves ".N.png.tmp-PID-K" beside
// the picture. The next start removes those whose process is gone, and only those.
TEST_F(Robustness, LeftoversOfAKilledSaveAreRemovedAtTheNextStart) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const fs::path folder = file("data/Mixer/TargetTexture");
  fs::create_directories(folder);
  const fs::path stale = folder / (".3.png.tmp-" + std::to_string(gone) + "-0");
  const fs::path running = folder / (".4.png.tmp-" + std::to_string(::getpid()) + "-0");
  const fs::path lookalike = folder / ".5.png.tmp-notapid-0";
  for (const fs::path& p : {stale, running, lookalike}) writeFile(p, flatPng(4, 4));
  RunResult r = run({"--script", script("frames 1\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running)) << "a running process may still rename it";
  EXPECT_TRUE(fs::exists(lookalike));
}

TEST_F(Robustness, TheScriptMustBeAnOrdinaryFileOfSaneSize) {
  fs::create_directories(file("folder.hbs"));
  ASSERT_EQ(::mkfifo(file("pipe.hbs").c_str(), 0600), 0);
  { std::ofstream big(file("big.hbs")); }
  fs::resize_file(file("big.hbs"), (16u << 20) + 1);
  for (const std::string& path : {file("folder.hbs").string(), file("pipe.hbs").string(), std::string("/dev/zero"),
                                 file("big.hbs").string()}) {
    RunResult r = run({"--script", path});
    EXPECT_EQ(r.status, 2) << path << ": " << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path == file("big.hbs").string() ? "too large" : "not a regular file"), std::string::npos) << r.err;
  }
}

TEST_F(Robustness, AMissingOrMalformedAdsFileStopsWithWhereAndStatus2) {
  RunResult missing = run({"--ads", file("none.json").string(), "--script", script("frames 1\n").string()});
  EXPECT_EQ(missing.status, 2) << missing.err;
  EXPECT_NE(missing.err.find("no such file: " + file("none.json").string()), std::string::npos) << missing.err;

  std::ofstream(file("bad.json")) << "{\"networks\": {\n  \"netA\": {\"fill\": tru}\n}}\n";
  RunResult bad = run({"--ads", file("bad.json").string(), "--script", script("frames 1\n").string()});
  EXPECT_EQ(bad.status, 2) << bad.err;
  EXPECT_NE(bad.err.find("bad.json: line 2, column "), std::string::npos) << bad.err;
}

TEST_F(Robustness, ErrorMessagesQuoteAtMostEightyCharactersOfABadWord) {
  const std::string word(5000, 'x');
  for (const std::string& line : {"mouse down " + word + " 5\n", word + "\n", "tap " + word + "\n"}) {
    RunResult r = run({"--script", script(line).string()});
    EXPECT_EQ(r.status, 2) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(std::string(80, 'x')), std::string::npos) << r.err.substr(0, 300);
    EXPECT_EQ(r.err.find(std::string(81, 'x')), std::string::npos) << r.err.substr(0, 300);
  }
}

// No display and no --headless: SDL would open a window nobody sees and the game would run
// unseen for ever. It says so and stops instead.
TEST_F(Robustness, WithoutADisplayTheProgramSaysSoAndExits1) {
  unsetVariables = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  RunResult r = run({"--script", script("frames 3\n").string()}, false);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace hb
