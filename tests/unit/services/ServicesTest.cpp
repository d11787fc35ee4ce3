// The desktop services: what reaches the helper programs, the files written, and the recorders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "EngineFixture.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Clock.h"
#include "platform/services/Gallery.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/Process.h"
#include "platform/core/DumpSections.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Png.h"

namespace hb::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Binary mode and a whole-buffer copy keep every byte, including the NULs that separate the
// probe's arguments. A file that can't be opened gives an empty string.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Text that a shell would take apart or act on.
const std::string kHostile = "a b;touch pwned 'q' \"dq\" $(touch pwned2) `touch pwned3` | & > out < in \\ *";

// Runs the argv probe through the given service call and returns the arguments it received.
class ProbeTest : public ::testing::Test {
 protected:
  // A child process inherits the environment at its start, so the variable has to be set before
  // any test body spawns the probe. It is removed again in TearDown so that later tests in this
  // process don't see it.
  void SetUp() override { ::setenv("HB_PROBE_OUT", (fs::path(dir.path()) / "argv").c_str(), 1); }
  void TearDown() override { ::unsetenv("HB_PROBE_OUT"); }
  // Waits for the children first, since the probe's file is complete only once it has exited.
  // Every NUL ends one argument: "a\0b c\0" becomes {"a", "b c"}, and an empty argument is kept as
  // an empty string. If the probe never ran, the list is empty.
  std::vector<std::string> received() {
    EXPECT_TRUE(spawner.waitForAll(5s));
    std::string raw = readAll(fs::path(dir.path()) / "argv");
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '\0') {
        args.push_back(raw.substr(start, i - start));
        start = i + 1;
      }
    return args;
  }
  test::TempDir dir;
  ProcessSpawner spawner;
  std::vector<std::string> logLines;
  // Copies each line into `logLines`, because a string_view need not outlive the call. Tests count
  // these lines to see that a failure is reported exactly once.
  LogSink log = [this](std::string_view l) { logLines.emplace_back(l); };
};

TEST_F(ProbeTest, AShellMetacharacterPathReachesTheProgramLiterally) {
  // `touch` makes exactly the one file named; a shell would have made pwned files.
  fs::path odd = fs::path(dir.path()) / kHostile;
  // The text in kHostile has no slash, so all of it can be a single file name inside the temporary
  // folder.
  ASSERT_TRUE(spawner.spawn({"touch", odd.string()}).ok());
  ASSERT_TRUE(spawner.waitForAll(5s));
  EXPECT_TRUE(fs::exists(odd));
  // These names are relative, so they are looked up in the working directory, where a shell run
  // from here would have created them.
  for (const char* p : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_EQ(spawner.runningCount(), 0u) << "reaped, no zombie";
}

TEST_F(ProbeTest, AUrlWithSpacesQuotesAndSemicolonsIsOneArgument) {
  XdgUrlOpener opener(spawner, log, HB_ARGV_PROBE);
  std::string url = "https://huebrush.app/a page?q=" + kHostile;
  opener.openUrl(url);
  // Comparing the whole list proves that the address was neither split nor joined by extra
  // arguments.
  EXPECT_EQ(received(), std::vector<std::string>{url});
}

// A program given "--help" would take it for one of its own options. The refusal has to come
// before the spawn: no child is running, the probe wrote no file, and one line is logged.
TEST_F(ProbeTest, AnAddressThatLooksLikeAnOptionIsRefused) {
  XdgUrlOpener opener(spawner, log, HB_ARGV_PROBE);
  opener.openUrl("--help");
  EXPECT_EQ(spawner.runningCount(), 0u);
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "argv"));
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(ProbeTest, TheShareSheetPassesSubjectBodyAndAttachmentAndFillsTheClipboard) {
  RecordingClipboard clipboard;
  XdgShareSheet sheet(spawner, &clipboard, log, HB_ARGV_PROBE);
  std::string file = (fs::path(dir.path()) / ("shot " + kHostile + ".png")).string();
  std::string text = "Mix Colors and Paint it. Challenge Your Friends\nhttps://x/?id=a;b\n";
  sheet.share({.files = {file}, .subject = "Huebrush; $(x)", .text = text});
  // The order matters as well as the content: each option stands directly before its value. The
  // line breaks and the semicolon in the body must arrive unchanged.
  EXPECT_EQ(received(), (std::vector<std::string>{"--utf8", "--subject", "Huebrush; $(x)", "--body", text,
                                                  "--attach", file}));
  // The clipboard gets the body text alone, once, without the subject or the file.
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{text});
}

TEST_F(ProbeTest, AMissingProgramIsOneLogLine) {
  XdgUrlOpener opener(spawner, log, "huebrush-no-such-program");
  opener.openUrl("https://huebrush.app");
  // The program doesn't exist, so the failed start must come back to the opener, which logs it
  // with the program's name.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("huebrush-no-such-program"), std::string::npos);
}

TEST(ProcessCapture, ReturnsOutputAndBoundsTheWait) {
  // printf repeats its format for each further argument, so a split "a b" would print two lines
  // instead of one.
  auto out = ProcessSpawner::capture({"printf", "%s\\n", "a b"}, 5000ms);
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(out.value(), "a b\n");
  auto start = std::chrono::steady_clock::now();
  // The limit is 200 ms against a sleep of 10 s. The generous 5 s bound below tolerates a slow
  // machine yet still proves that capture did not wait for the program to finish.
  EXPECT_FALSE(ProcessSpawner::capture({"sleep", "10"}, 200ms).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // A program that runs but exits with a nonzero status counts as a failure, as does one that
  // can't be started.
  EXPECT_FALSE(ProcessSpawner::capture({"false"}, 5000ms).ok());
  EXPECT_FALSE(ProcessSpawner::capture({"huebrush-no-such-program"}, 5000ms).ok());
}

// Case tells the fields apart: MM is the month and mm the minutes, here 03 and 07. Single digits
// are padded to two, and the separators are copied as they stand.
TEST(LocalTimeFormat, FormatsTheGamesFileNamePatterns) {
  LocalTime t{2024, 3, 5, 14, 7, 9};
  EXPECT_EQ(formatLocalTime(t, "dd-MM-yyyy_HH:mm:ss"), "05-03-2024_14:07:09");
  EXPECT_EQ(formatLocalTime(t, "yyyy-MM-dd_HH-mm-ss") + ".png", "2024-03-05_14-07-09.png");
  EXPECT_EQ(formatLocalTime({2031, 12, 31, 0, 59, 0}, "HH:mm dd.MM."), "00:59 31.12.");
}

TEST(StoreLink, BuildsTheDetailsPageAndEncodesTheId) {
  AppInfo app;
  EXPECT_EQ(app.ownStoreUrl(), "https://play.google.com/store/apps/details?id=com.huebrush.game");
  // Left as it is, the & would end the id parameter and the # would begin a fragment, cutting the
  // id down to "a". The = and the space are encoded too.
  EXPECT_EQ(app.storeDetailsUrl("a&b=c #d"), "https://play.google.com/store/apps/details?id=a%26b%3Dc%20%23d");
}

// The answer is taken without its line break and used only if it is an absolute path other than
// the home folder, with or without a trailing slash. An empty or relative answer falls back to
// Pictures under home.
TEST(Gallery, PicturesFolderComesFromXdgElseHomePictures) {
  struct Case {
    const char* answer;
    const char* expected;
  } cases[] = {{"/home/u/Bilder\n", "/home/u/Bilder"},
               {"/home/u\n", "/home/u/Pictures"},  // nothing configured: xdg-user-dir answers home
               {"/home/u/\n", "/home/u/Pictures"},
               {"", "/home/u/Pictures"},
               {"Pictures\n", "/home/u/Pictures"}};
  for (const Case& c : cases) EXPECT_EQ(DesktopGallery::choosePicturesFolder(c.answer, "/home/u"), c.expected) << c.answer;
}

TEST(Gallery, SavesIntoTheAlbumAndCallsBackAfterTheWrite) {
  test::TempDir dir;
  std::vector<std::string> logLines;
  DesktopGallery gallery([&](std::string_view l) { logLines.emplace_back(l); }, fs::path(dir.path()));
  // One pixel wide and two high, four bytes each. The second pixel is half transparent, so the
  // comparison after reading the file back also shows that alpha and colour survive.
  Image img{1, 2, {255, 0, 0, 255, 0, 0, 255, 128}};
  std::vector<std::string> saved;
  auto onSaved = [&](const std::string& s) { saved.push_back(s); };
  EXPECT_EQ(gallery.saveImageToGallery(img, "Huebrush", "2024-03-05_14-07-09.png", onSaved), GalleryPermission::Granted);
  // The same name again: the number goes before the extension and starts at 2.
  EXPECT_EQ(gallery.saveImageToGallery(img, "Huebrush", "2024-03-05_14-07-09.png", onSaved), GalleryPermission::Granted);
  fs::path first = fs::path(dir.path()) / "Huebrush" / "2024-03-05_14-07-09.png";
  fs::path second = fs::path(dir.path()) / "Huebrush" / "2024-03-05_14-07-09 (2).png";
  EXPECT_EQ(saved, (std::vector<std::string>{first.string(), second.string()})) << "an earlier save is kept";
  auto back = Png::readFile(first);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->rgba, img.rgba);

  // Album names that would leave the pictures folder, or name no folder below it, are refused: the
  // callback stays silent and nothing is written.
  for (const char* album : {"../outside", "", ".."}) {
    saved.clear();
    gallery.saveImageToGallery(img, album, "x.png", onSaved);
    EXPECT_TRUE(saved.empty()) << album;
  }
  EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "outside"));
  // One line for each of the three refused albums, which also means that the two good saves logged
  // nothing.
  EXPECT_EQ(logLines.size(), 3u);
  EXPECT_EQ(permissionName(GalleryPermission::Granted), "Granted");
}

TEST(Gallery, WhenEveryNumberedNameIsTakenNothingIsOverwritten) {
  test::TempDir dir;
  std::vector<std::string> logLines;
  DesktopGallery gallery([&](std::string_view l) { logLines.emplace_back(l); }, fs::path(dir.path()));
  fs::path album = fs::path(dir.path()) / "Huebrush";
  fs::create_directories(album);
  std::ofstream(album / "a.png") << "first";
  // With a.png this takes 999 names, up to "a (999).png", the last one the gallery tries before it
  // gives up.
  for (int n = 2; n <= 999; ++n) std::ofstream(album / ("a (" + std::to_string(n) + ").png")) << "earlier";
  bool saved = false;
  auto onSaved = [&](const std::string&) { saved = true; };
  gallery.saveImageToGallery(Image{1, 1, {1, 2, 3, 255}}, "Huebrush", "a.png", onSaved);
  EXPECT_FALSE(saved);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("taken"), std::string::npos) << logLines[0];
  // The last numbered file is the likeliest to be overwritten if the search simply stopped there,
  // so its content is checked.
  std::ifstream last(album / "a (999).png");
  std::string content((std::istreambuf_iterator<char>(last)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "earlier");
}

// A denied save returns the permission, and neither runs the callback nor records an image, so
// callers can't take the callback for granted.
TEST(Gallery, TheRecorderSavesOnlyWhenGranted) {
  RecordingGallery gallery;
  int calls = 0;
  gallery.permission = GalleryPermission::Denied;
  EXPECT_EQ(gallery.saveImageToGallery(Image{1, 1, {0, 0, 0, 0}}, "Huebrush", "a.png", [&](const std::string&) { ++calls; }),
            GalleryPermission::Denied);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(gallery.saves.empty());
}

TEST(Analytics, WritesOneJsonLinePerEvent) {
  test::TempDir dir;
  FixedClock clock({2024, 3, 5, 14, 7, 9});
  fs::path file = fs::path(dir.path()) / JsonlAnalytics::kFileName;
  {
    // The inner scope destroys this writer before the next one opens the same file, as when the
    // game is closed and started again.
    JsonlAnalytics analytics(file, clock);
    analytics.initialize();
    analytics.designEvent("videoStarted");
    analytics.designEvent("color Mixer", 3.5f);
  }
  JsonlAnalytics again(file, clock);  // a later run appends
  // No initialize() in this second run, so the total is three lines plus one.
  again.designEvent("inHouseAd");
  // `again` is still alive here, so its line must have reached the file when the event was sent,
  // not when the writer is destroyed.
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2024-03-05T14:07:09"}, {"event", "initialize"}}));
  // Equality on the whole object shows that an event sent without a number has no "value" key at
  // all.
  EXPECT_EQ(lines[1], (nlohmann::json{{"time", "2024-03-05T14:07:09"}, {"event", "design"}, {"name", "videoStarted"}}));
  // 3.5 is exact in both float and double, so it can be compared without a tolerance.
  EXPECT_EQ(lines[2]["value"], 3.5);
  EXPECT_EQ(lines[3]["name"], "inHouseAd");
}

TEST(Analytics, AnUnwritableFileIsReportedOnce) {
  test::TempDir dir;
  FixedClock clock;
  std::vector<std::string> logLines;
  // The parent folder "missing" is never created, so the file can't be opened. Two events follow,
  // but only the first failure may be logged.
  JsonlAnalytics analytics(fs::path(dir.path()) / "missing" / "analytics.jsonl", clock,
                           [&](std::string_view l) { logLines.emplace_back(l); });
  analytics.initialize();
  analytics.designEvent("videoStarted");
  EXPECT_EQ(logLines.size(), 1u);
}

// A FIFO (no reader: an open for writing would wait for ever), a folder or a device where the
// file should be: refused at the first event with one line, and the game goes on.
TEST(Analytics, SomethingThatIsNotAFileIsRefusedAtOnce) {
  test::TempDir dir;
  const fs::path folder = dir.path();
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_directory(folder / "folder");
  fs::create_symlink("/dev/null", folder / "device");
  FixedClock clock;
  for (const char* name : {"pipe", "folder", "device"}) {
    SCOPED_TRACE(name);
    // A fresh list for each kind, so that the count of one below belongs to this name alone, after
    // two events.
    std::vector<std::string> logLines;
    JsonlAnalytics analytics(folder / name, clock, [&](std::string_view l) { logLines.emplace_back(l); });
    analytics.initialize();
    analytics.designEvent("videoStarted");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("not a regular file"), std::string::npos) << logLines[0];
  }
}

class OutsideServicesTest : public test::EngineFixture {};

TEST_F(OutsideServicesTest, HeadlessRecordsEveryRequestForTheDumpAndStartsNothing) {
  test::TempDir dir;
  OutsideServices outside(engine, {.dataFolder = dir.path(), .fixedTime = LocalTime{2024, 3, 5, 14, 7, 9}});
  outside.provideTo(engine.services());
  // The sections are added before the first request and written after the last, so they have to
  // read the recorders at the time of the dump.
  DumpSections sections;
  outside.addDumpSections(sections);

  auto& s = engine.services();
  s.require<Analytics>().designEvent("videoStarted");
  s.require<UrlOpener>().openUrl(s.require<AppInfo>().ownStoreUrl());
  s.require<ShareSheet>().share({.files = {"/x.png"}, .subject = "Huebrush", .text = "hi"});
  int saved = 0;
  s.require<Gallery>().saveImageToGallery(Image{1, 1, {0, 0, 0, 255}}, "Huebrush", "a.png",
                                          [&](const std::string&) { ++saved; });
  // The headless gallery still runs the callback, so game code that waits for a save carries on as
  // it would on a desktop.
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(formatLocalTime(s.require<Clock>().now(), "yyyy-MM-dd"), "2024-03-05");
  ASSERT_NE(s.get<AdNetworks>(), nullptr);
  // Neither the address nor the share sheet has started a helper program.
  EXPECT_EQ(outside.processes().runningCount(), 0u);

  nlohmann::json dump;
  sections.writeAll(dump);
  EXPECT_EQ(dump["analytics"][0]["name"], "videoStarted");
  EXPECT_EQ(dump["urlsOpened"][0], "https://play.google.com/store/apps/details?id=com.huebrush.game");
  EXPECT_EQ(dump["shares"][0]["subject"], "Huebrush");
  EXPECT_EQ(dump["gallerySaves"][0]["fileName"], "a.png");
  EXPECT_TRUE(dump.contains("ads"));
  // Analytics is a file in the data folder in every mode.
  EXPECT_NE(readAll(fs::path(dir.path()) / "analytics.jsonl").find("videoStarted"), std::string::npos);
}

}  // namespace
}  // namespace hb::platform
