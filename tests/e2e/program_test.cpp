// The huebrush program, started as a player or a CI job would start it, headless.
#include "ProgramRun.h"

#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using e2e::readAll;
using e2e::RunResult;
using Program = e2e::ProgramTest;

// Each row becomes its own script and its own run. The row passes only if the exit status, the
// reported line number and the wording all match, so a script refused for the wrong reason still
// fails.
TEST_F(Program, BadScriptLinesStopWithTheirNumberAndStatus2) {
  struct Case {
    const char* script;
    int line;
    const char* says;
  } cases[] = {
      {"wait 1\nfly away\n", 2, "unknown command"},
      {"# a comment\n\nwait -1\n", 3, "SECONDS"},
      {"frames 1.5\n", 1, "whole number"},
      {"touch down x 1 2\n", 1, "ID"},
      {"touch sideways 0 1 2\n", 1, "down, move or up"},
      {"mouse down 10\n", 1, "mouse down|move|up X Y"},
      {"stroke 0 0 10 10 nan\n", 1, "SECONDS"},
      {"frames 2\nkey front\n", 2, "back"},
      {"screenshot\n", 1, "FILE"},
  };
  // The checks in the loop are EXPECT, not ASSERT, so one failing row does not hide the rows after
  // it; the script text in the message tells which row it was.
  for (const Case& c : cases) {
    RunResult r = run({"--script", script(c.script).string()});
    EXPECT_EQ(r.status, 2) << c.script << r.err;
    EXPECT_NE(r.err.find("run.hbs:" + std::to_string(c.line) + ":"), std::string::npos) << c.script << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << r.err;
  }
}

TEST_F(Program, TapOfAnObjectThatIsNotThereListsWhyAndStops) {
  RunResult r = run({"--script", script("frames 2\ntap NoSuchButton\ndump " + file("never.json").string() + "\n").string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("run.hbs:2:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("NoSuchButton"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(file("never.json"))) << "the run stopped at the failing line";
}

TEST_F(Program, DumpHoldsEverySection) {
  const fs::path out = file("out/state.json");
  RunResult r = run({"--script", script("frames 3\ndump " + out.string() + "\n").string(), "--seed", "7"});
  // ASSERT, because everything below parses the file that a successful run leaves behind.
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = nlohmann::json::parse(readAll(out));
  for (const char* key : {"scene", "frame", "time", "screen", "GameConfig", "preferences", "objects", "components",
                          "sounds", "log"})
    EXPECT_TRUE(dump.contains(key)) << key;
  // The parsed dump is not const, so [] on a missing key adds a null instead of being undefined; a
  // missing name then fails this check.
  EXPECT_TRUE(dump["scene"]["name"].is_string());
  EXPECT_FALSE(dump["scene"]["name"].get<std::string>().empty());
  EXPECT_EQ(dump["frame"], 3);
  // The first frame is at time 0, so after three frames two steps of 1/60 s have passed: about
  // 0.0333.
  EXPECT_NEAR(dump["time"].get<double>(), 2.0 / 60.0, 1e-4);
  EXPECT_EQ(dump["screen"]["width"], 540);
  EXPECT_EQ(dump["screen"]["height"], 960);
  EXPECT_EQ(dump["GameConfig"]["folderName"], "Mixer");
  EXPECT_EQ(dump["GameConfig"]["TotalPuzzles"], 106);
  EXPECT_TRUE(dump["objects"].is_array());
  EXPECT_TRUE(dump["sounds"]["played"].is_array());
  EXPECT_EQ(dump["sounds"]["device"], false);
  EXPECT_TRUE(dump["log"]["lines"].is_array());
}

TEST_F(Program, TheSameScriptGivesTheSameScreenshot) {
  platform::Image shots[2];
  for (int i = 0; i < 2; ++i) {
    // Each run gets its own file name, so the second picture cannot be the first one read again.
    const fs::path shot = file("shot" + std::to_string(i) + ".png");
    RunResult r = run({"--size", "270x480", "--script", script("wait 0.5\nstroke 20 20 200 300 0.3\nwait 0.2\n").string(),
                 "--screenshot", shot.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto img = platform::Png::readFile(shot);
    ASSERT_TRUE(img) << img.error();
    shots[i] = std::move(*img);
  }
  EXPECT_EQ(shots[0].width, 270);
  EXPECT_EQ(shots[0].height, 480);
  // Exact equality of every byte, with no tolerance: any dependence on real time or on an unseeded
  // random number that reaches the pixels would show here.
  EXPECT_EQ(shots[0].rgba, shots[1].rgba);
}

TEST_F(Program, MissingAssetsAreOneClearErrorWithStatus1) {
  RunResult r = run({"--assets", file("no-such-folder").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("asset folder not found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(--assets)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
}

TEST_F(Program, CommandLineErrorsAndHelp) {
  // The false leaves out the headless mode that the other runs here use.
  RunResult help = run({"--help"}, false);
  EXPECT_EQ(help.status, 0);
  RunResult size = run({"--size", "big"});
  EXPECT_EQ(size.status, 2);
  EXPECT_NE(size.err.find("--size"), std::string::npos) << size.err;
  RunResult scene = run({"--scene", "Nowhere"});
  EXPECT_EQ(scene.status, 2);
  EXPECT_NE(scene.err.find("Nowhere"), std::string::npos) << scene.err;
  // A script file that is absent gives status 1, while a script that is read but holds a bad line
  // gives 2.
  RunResult missing = run({"--script", file("absent.hbs").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("absent.hbs"), std::string::npos) << missing.err;

  // Values a shell gets wrong: a negative seed, an empty file name from an unset variable. Each
  // is refused by name; none is dropped or wrapped round into something else.
  struct Case {
    // The option, then its value. The failure message below reads args[1], so a row needs both.
    std::vector<std::string> args;
    std::string named;
  } bad[] = {{{"--seed", "-1"}, "--seed"},
             {{"--seed", "18446744073709551616"}, "--seed"},
             {{"--screenshot", ""}, "--screenshot"},
             {{"--script", ""}, "--script"},
             {{"--ads", ""}, "--ads"},
             {{"--language", "d3"}, "--language"},
             {{"--language", ""}, "--language"}};
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number can hold: wrapped round
  // it would become seed 0, and -1 would become the largest seed.
  for (const Case& c : bad) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.named << " " << c.args[1] << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
  }
}

// The lock is held here as a running copy holds it; each run of the suite has its own folder,
// so headless runs elsewhere go on in parallel.
TEST_F(Program, ASecondCopyOnTheSameDataFolderSaysSoAndStops) {
  fs::create_directories(file("data"));
  std::string error;
  std::optional<platform::DataFolderLock> running = platform::DataFolderLock::acquire(file("data"), error);
  // The optional is tested first, so holdsLock is not called on an empty one.
  ASSERT_TRUE(running && running->holdsLock()) << error;
  RunResult second = run({});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("already running with the data folder " + file("data").string()), std::string::npos)
      << second.err;
  // This fixes the order at start-up: the lock must be taken before the store is opened, or a
  // refused copy would already have created the file.
  EXPECT_FALSE(fs::exists(file("data") / "prefs.sqlite3")) << "the second copy touched the store";
  // Destroying the lock object lets go of the folder. The same command then succeeds, which shows
  // that the lock alone caused the refusal.
  running.reset();
  EXPECT_EQ(run({}).status, 0);
}

// A window (SDL's dummy driver: a 1024 x 768 display nobody sees) opens where the last one was
// closed, fitted to the display, and leaves its place for the next start; --size and headless
// runs leave the remembered place alone.
TEST_F(Program, TheWindowOpensWhereItWasLeft) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  fs::create_directories(file("data"));
  const fs::path store = file("data") / platform::Prefs::kFileName;
  {
    // The inner scope closes the store before the program opens it.
    platform::Prefs prefs = platform::Prefs::open(store);
    // Chosen to overflow the display: 900 + 500 reaches 1400 on a width of 1024, and a height of
    // 2000 is more than 768.
    prefs.setInt("windowX", 900);
    prefs.setInt("windowY", 20);
    prefs.setInt("windowWidth", 500);
    prefs.setInt("windowHeight", 2000);
  }
  // Runs a script that only dumps, and returns the screen size it reports. A missing width or
  // height reads as 0, which matches no expected size.
  auto screenOf = [&](std::vector<std::string> args, bool headless) {
    args.insert(args.end(), {"--script", script("dump " + file("d.json").string() + "\n").string()});
    RunResult r = run(args, headless);
    EXPECT_EQ(r.status, 0) << r.err;
    nlohmann::json screen = e2e::readDump(file("d.json"))["screen"];
    return std::pair(screen.value("width", 0), screen.value("height", 0));
  };
  EXPECT_EQ(screenOf({}, false), std::pair(500, 768));
  // Opens the store afresh at each call, so it sees what the latest run wrote.
  auto stored = [&] {
    platform::Prefs prefs = platform::Prefs::open(store);
    return std::vector<int>{prefs.getInt("windowX"), prefs.getInt("windowY"), prefs.getInt("windowWidth"),
                            prefs.getInt("windowHeight")};
  };
  // The width fits and stays 500, so x moves left to 1024 - 500 = 524; the height is cut to 768,
  // which leaves only y = 0.
  EXPECT_EQ(stored(), (std::vector<int>{524, 0, 500, 768}));
  EXPECT_EQ(screenOf({"--size", "300x400"}, false), std::pair(300, 400));
  EXPECT_EQ(screenOf({"--size", "320x480"}, true), std::pair(320, 480));
  // Centred means (1024 - 300) / 2 = 362 and (768 - 400) / 2 = 184. Had the later headless run
  // been stored, the size would read 320 x 480.
  EXPECT_EQ(stored(), (std::vector<int>{362, 184, 300, 400})) << "the --size window, centred, is remembered; headless is not";
}

}  // namespace
}  // namespace hb
