// The menu "Main" as a player meets it, through the built program: first run, locked and
// promotion tiles, a picture painted and the menu coming back with it (also after a restart of
// the program), restart of a picture, the music and sound switches, the rate request and the
// back key. Every story starts with a fresh data folder. Logic runs use a small screen: the
// software renderer's cost grows with the pixels, the layout and the names do not change.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "ProgramRun.h"
#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Menu = e2e::ProgramTest;

const std::string kSmall = "180x320";
// The first menu entry of a process: about three seconds of loading panel, then the tutorial
// over the grid until the player closes it.
const std::string kFirstEntry = "wait 3.2\ntap CloseTutorial\nframes 2\n";

// The first object of the dumped tree with this name (depth first), or null.
const json* findObject(const json& list, const std::string& name) {
  if (!list.is_array()) return nullptr;
  for (const json& o : list) {
    if (o.value("name", "") == name) return &o;
    if (auto kids = o.find("children"); kids != o.end())
      if (const json* hit = findObject(*kids, name)) return hit;
  }
  return nullptr;
}

bool activeInTree(const json& dump, const std::string& name) {
  const json* o = findObject(dump["objects"], name);
  return o && o->value("activeInHierarchy", false);
}

struct Tile {
  std::string tag, name, thumbnail;
  bool locked = false;
};

std::vector<Tile> tilesOf(const json& dump) {
  std::vector<Tile> out;
  for (const json& t : dump["components"]["MainUiHandler"]["tiles"])
    out.push_back({t["tag"], t["name"], t["thumbnail"], t["locked"]});
  return out;
}

std::optional<Tile> picture(const std::vector<Tile>& tiles, int number) {
  for (const Tile& t : tiles)
    if (t.tag == "Normal" && t.name == std::to_string(number - 1)) return t;
  return std::nullopt;
}

// The centre, in screen pixels, of the tile at a grid position (0 is the first promotion), from
// a dump's object tree. Names do not tell tiles apart: promotion tiles carry promotion indices.
std::pair<int, int> tileCentre(const json& dump, int gridPosition) {
  const json* content = findObject(dump["objects"], "PictureGrid");
  const json* c = content ? findObject((*content)["children"], "scrollerContent") : nullptr;
  if (!c) return {-1, -1};
  const json& r = (*c)["children"].at(static_cast<std::size_t>(gridPosition))["rect"];
  return {static_cast<int>(r[0].get<float>() + r[2].get<float>() / 2),
          static_cast<int>(r[1].get<float>() + r[3].get<float>() / 2)};
}

std::string longPress(std::pair<int, int> at, double seconds = 0.9) {
  const std::string xy = std::to_string(at.first) + " " + std::to_string(at.second);
  return "touch down 0 " + xy + "\nwait " + std::to_string(seconds) + "\ntouch up 0 " + xy + "\nframes 2\n";
}

// A saved picture file as the painting screen writes it: 256 x 256, opaque.
void seedPicture(const fs::path& data, int number, std::uint8_t shade) {
  fs::create_directories(data / "Mixer" / "TargetTexture");
  platform::Image img;
  img.width = img.height = 256;
  img.rgba.assign(img.byteCount(), shade);
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  platform::Png::writeFile(data / "Mixer" / "TargetTexture" / (std::to_string(number) + ".png"), img);
}

void seedCurrentPuzzle(const fs::path& data, int value) {
  fs::create_directories(data);
  platform::Prefs prefs = platform::Prefs::open(data / platform::Prefs::kFileName);
  prefs.setInt("CurrentPuzzle", value);
}

TEST_F(Menu, FirstRunShowsPictureOneOpenAndEveryOtherLockedBesidePromotions) {
  auto r = run({"--size", kSmall, "--script", script(kFirstEntry + "dump " + file("d.json").string() + "\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json d = e2e::readDump(file("d.json"));
  EXPECT_EQ(d["scene"]["name"], "Main");
  std::vector<Tile> tiles = tilesOf(d);
  int pictures = 0, promos = 0;
  for (std::size_t p = 0; p < tiles.size(); ++p) {
    const Tile& t = tiles[p];
    if (t.tag == "Ad") {
      ++promos;
      EXPECT_EQ(p % 6, 0u) << "promotion at grid position " << p;
      EXPECT_FALSE(t.locked);
      EXPECT_EQ(t.thumbnail, "Promos/" + t.name + "Icon");
      continue;
    }
    ++pictures;
    const int number = std::stoi(t.name) + 1;
    EXPECT_EQ(t.locked, number != 1) << "picture " << number;
    EXPECT_EQ(t.thumbnail, "Mixer/Small/" + std::to_string(number)) << "picture " << number;
  }
  EXPECT_EQ(pictures, 106);
  EXPECT_EQ(promos, 22);  // positions 0, 6, ... up to the last picture
  EXPECT_FALSE(activeInTree(d, "loadingPanel"));
  EXPECT_FALSE(activeInTree(d, "tutorialPanel"));
  EXPECT_TRUE(activeInTree(d, "PictureGrid"));

  // Thumb-friendly: every button on the menu is at least 96 reference pixels each way (the
  // 180 x 320 screen is the 1080 x 1920 layout divided by 6).
  int buttons = 0;
  auto walk = [&](auto& self, const json& list) -> void {
    for (const json& o : list) {
      const json& kinds = o["components"];
      if (o.value("activeInHierarchy", false) && std::find(kinds.begin(), kinds.end(), "Button") != kinds.end()) {
        ++buttons;
        EXPECT_GE(o["rect"][2].get<float>() * 6, 95.5f) << o["name"];
        EXPECT_GE(o["rect"][3].get<float>() * 6, 95.5f) << o["name"];
      }
      if (auto kids = o.find("children"); kids != o.end()) self(self, *kids);
    }
  };
  walk(walk, d["objects"]);
  EXPECT_GT(buttons, 128);  // the tiles, the category, the bar and the panels' buttons
}

// Started at the welcome screen: its start button leads to the menu at build index 1, and the
// menu then has both kept objects and every thumbnail although the welcome screen ran first.
TEST_F(Menu, EntrySceneStartButtonLeadsToAFullyStartedMenu) {
  auto r = run({"--scene", "Start", "--size", kSmall, "--script",
                script("frames 2\ndump " + file("start.json").string() + "\ntap PlayButton\nframes 2\n" + kFirstEntry +
                       "dump " + file("menu.json").string() + "\n")
                    .string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json start = e2e::readDump(file("start.json"));
  EXPECT_EQ(start["scene"]["name"], "Start");
  EXPECT_EQ(start["scene"]["buildIndex"], 0);
  json d = e2e::readDump(file("menu.json"));
  EXPECT_EQ(d["scene"]["name"], "Main");
  EXPECT_EQ(d["scene"]["buildIndex"], 1);
  auto roots = [&](const std::string& name) {
    int n = 0;
    for (const json& o : d["objects"]) n += o.value("name", "") == name;
    return n;
  };
  EXPECT_EQ(roots("Mediation"), 1);
  EXPECT_EQ(roots("GameSounds"), 1);
  EXPECT_TRUE(d["sounds"]["musicPlaying"].get<bool>());
  const json& menu = d["components"]["MainUiHandler"];
  EXPECT_EQ(menu["pendingThumbnails"], 0);
  int pictures = 0;
  for (const Tile& t : tilesOf(d))
    if (t.tag == "Normal") {
      ++pictures;
      EXPECT_EQ(t.thumbnail, "Mixer/Small/" + std::to_string(std::stoi(t.name) + 1));
    }
  EXPECT_EQ(pictures, 106);
}

TEST_F(Menu, LockedTileToastsSolvePreviousPuzzleAndStaysOnTheMenu) {
  auto r = run({"--size", kSmall, "--script",
                script(kFirstEntry + "tap Normal:1\nframes 3\ndump " + file("toast.json").string() +
                       "\nwait 2\ndump " + file("later.json").string() + "\n")
                    .string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json d = e2e::readDump(file("toast.json"));
  EXPECT_EQ(d["scene"]["name"], "Main");
  EXPECT_TRUE(activeInTree(d, "toast"));
  const json* text = findObject(d["objects"], "ToastText");
  ASSERT_TRUE(text);
  EXPECT_EQ((*text)["text"], "Solve Previous Puzzle");
  EXPECT_EQ(d["components"]["MainUiHandler"]["toastsShown"], json::array({"Solve Previous Puzzle"}));
  json later = e2e::readDump(file("later.json"));
  EXPECT_EQ(later["scene"]["name"], "Main");
  EXPECT_FALSE(activeInTree(later, "toast"));  // gone after a second and a half
}

TEST_F(Menu, PromotionTileOpensItsStorePageAndChangesNothingElse) {
  auto r = run({"--size", kSmall, "--script",
                script(kFirstEntry + "dump " + file("before.json").string() + "\ntap Ad:1\nframes 3\ndump " +
                       file("asked.json").string() + "\nhold GrownUpHold 3.1\nframes 3\ndump " +
                       file("after.json").string() + "\n")
                    .string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json before = e2e::readDump(file("before.json")), after = e2e::readDump(file("after.json"));
  // A child's tap opened nothing: the store page waited for the grown-up check.
  const json asked = e2e::readDump(file("asked.json"));
  EXPECT_TRUE(asked["urlsOpened"].empty()) << asked["urlsOpened"];
  // Promotion 1 stands at grid position 6; position 0 shows promotion 0.
  const std::string app = after["components"]["MainUiHandler"]["inHousePromoUrls"][1];
  ASSERT_EQ(after["urlsOpened"].size(), 1u) << after["urlsOpened"];
  const std::string url = after["urlsOpened"][0].is_string() ? after["urlsOpened"][0].get<std::string>()
                                                               : after["urlsOpened"][0].value("url", "");
  EXPECT_NE(url.find("/store/apps/details?id=" + app), std::string::npos) << url;
  EXPECT_EQ(after["scene"]["name"], "Main");
  for (const char* field : {"regionNumber", "folderName", "resetRegionProgress", "categoryIndex"})
    EXPECT_EQ(after["GameConfig"][field], before["GameConfig"][field]) << field;
  EXPECT_EQ(after["preferences"], before["preferences"]);
  std::vector<Tile> a = tilesOf(after), b = tilesOf(before);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].locked, b[i].locked) << i;
  EXPECT_TRUE(after["components"]["MainUiHandler"]["toastsShown"].empty());
}

// Menu -> picture 1 -> painting -> Done -> result -> menu, all through the real program, then
// the program is started again on the same data folder.
TEST_F(Menu, FinishedPictureOneShowsItsPaintingAndOpensPictureTwoAlsoAfterARestart) {
  std::string s = kFirstEntry + "tap Normal:0\nwait 0.6\ndump " + file("painter.json").string() + "\n";
  // White strokes over the whole picture, slow enough to leave no gap: white matches the ball's
  // white stripes and its sky, two stars.
  for (int x = 12; x <= 170; x += 7) s += "stroke " + std::to_string(x) + " 90 " + std::to_string(x) + " 262 0.3\n";
  s += "tap DoneeButton\nwait 2.5\ndump " + file("result.json").string() + "\ntap MenuButton\nwait 2.5\ndump " +
       file("menu.json").string() + "\nscreenshot " + file("menu.png").string() + "\n";
  auto r = run({"--size", kSmall, "--script", script(s).string()});
  ASSERT_EQ(r.status, 0) << r.err;

  json painter = e2e::readDump(file("painter.json"));
  EXPECT_EQ(painter["scene"]["name"], "Painter");
  EXPECT_EQ(painter["GameConfig"]["regionNumber"], 1);
  json result = e2e::readDump(file("result.json"));
  EXPECT_GT(result["components"]["MobilePaint"]["coloredPixelsCount"].get<int>(), 0);
  ASSERT_GE(result["components"]["RegionsManager"]["getStars"].get<int>(), 2) << result["components"]["RegionsManager"];
  EXPECT_EQ(result["preferences"]["CurrentPuzzle"], 2);
  const fs::path saved = file("data") / "Mixer" / "TargetTexture" / "1.png";
  EXPECT_TRUE(fs::is_regular_file(saved));

  auto check = [](const json& menu, const char* when) {
    EXPECT_EQ(menu["scene"]["name"], "Main") << when;
    std::vector<Tile> tiles = tilesOf(menu);
    auto one = picture(tiles, 1), two = picture(tiles, 2), three = picture(tiles, 3);
    ASSERT_TRUE(one && two && three) << when;
    EXPECT_EQ(one->thumbnail, "Mixer/TargetTexture/1.png") << when;
    EXPECT_FALSE(one->locked) << when;
    EXPECT_EQ(two->thumbnail, "Mixer/Small/2") << when;
    EXPECT_FALSE(two->locked) << when;
    EXPECT_TRUE(three->locked) << when;
  };
  check(e2e::readDump(file("menu.json")), "on return");

  r = run({"--size", kSmall, "--script", script(kFirstEntry + "dump " + file("again.json").string() + "\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  check(e2e::readDump(file("again.json")), "after starting again");
}

TEST_F(Menu, RestartDeletesExactlyThatPicturesFile) {
  const fs::path data = file("data");
  seedCurrentPuzzle(data, 3);
  seedPicture(data, 1, 200);
  seedPicture(data, 2, 90);
  const fs::path folder = data / "Mixer" / "TargetTexture";
  auto r = run({"--size", kSmall, "--script", script(kFirstEntry + "dump " + file("grid.json").string() + "\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json grid = e2e::readDump(file("grid.json"));
  ASSERT_EQ(picture(tilesOf(grid), 2)->thumbnail, "Mixer/TargetTexture/2.png");
  // Grid position 2 is picture 2 (position 0 is a promotion).
  const std::string s = kFirstEntry + longPress(tileCentre(grid, 2)) + "wait 1.2\ndump " + file("panel.json").string() +
                        "\ntap RestartButton\nwait 1.2\ntap ConfirmRestartButton\nwait 0.6\ndump " +
                        file("after.json").string() + "\n";
  r = run({"--size", kSmall, "--script", script(s).string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json panel = e2e::readDump(file("panel.json"));
  EXPECT_TRUE(activeInTree(panel, "overlay"));
  json after = e2e::readDump(file("after.json"));
  EXPECT_EQ(after["scene"]["name"], "Painter");
  EXPECT_EQ(after["GameConfig"]["regionNumber"], 2);
  EXPECT_TRUE(fs::exists(folder / "1.png"));
  EXPECT_FALSE(fs::exists(folder / "2.png"));
  EXPECT_EQ(after["preferences"]["CurrentPuzzle"], 3);
}

TEST_F(Menu, MusicAndSoundSwitchesPersistAcrossRuns) {
  auto r = run({"--size", kSmall, "--script",
                script(kFirstEntry + "tap MusicButton\ntap SoundButton\nframes 2\ndump " + file("off.json").string() +
                       "\n")
                    .string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto sprites = [](const json& d) {
    const json* m = findObject(d["objects"], "MusicButton");
    const json* s = findObject(d["objects"], "SoundButton");
    return std::make_pair(m ? m->value("sprite", "") : "", s ? s->value("sprite", "") : "");
  };
  json off = e2e::readDump(file("off.json"));
  EXPECT_EQ(off["preferences"]["music"], 1);
  EXPECT_EQ(off["preferences"]["sound"], 1);
  EXPECT_EQ(sprites(off), std::make_pair(std::string("icon_music_off"), std::string("icon_sound_off")));
  EXPECT_FALSE(off["sounds"]["musicPlaying"].get<bool>());

  r = run({"--size", kSmall, "--script",
           script(kFirstEntry + "dump " + file("again.json").string() + "\ntap MusicButton\nframes 2\ndump " +
                  file("on.json").string() + "\n")
               .string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json again = e2e::readDump(file("again.json"));
  EXPECT_EQ(again["preferences"]["music"], 1);
  EXPECT_EQ(again["preferences"]["sound"], 1);
  EXPECT_EQ(sprites(again), std::make_pair(std::string("icon_music_off"), std::string("icon_sound_off")));
  EXPECT_FALSE(again["sounds"]["musicPlaying"].get<bool>());
  json on = e2e::readDump(file("on.json"));
  EXPECT_EQ(on["preferences"]["music"], 0);
  EXPECT_EQ(sprites(on).first, "icon_music_on");
  EXPECT_TRUE(on["sounds"]["musicPlaying"].get<bool>());
}

TEST_F(Menu, RatePanelAppearsOnTheThirdMenuEntry) {
  // Entry 1, then picture 1 and back twice: entries 2 and 3.
  const std::string trip = "tap Normal:0\nwait 0.6\ntap BackButton\nwait 2\n";
  const std::string s = kFirstEntry + "dump " + file("e1.json").string() + "\n" + trip + "dump " +
                        file("e2.json").string() + "\n" + trip + "dump " + file("e3.json").string() + "\n";
  auto r = run({"--size", kSmall, "--script", script(s).string()});
  ASSERT_EQ(r.status, 0) << r.err;
  for (int entry = 1; entry <= 3; ++entry) {
    std::string name = "e";
    name += std::to_string(entry);
    name += ".json";
    json d = e2e::readDump(file(name));
    EXPECT_EQ(d["scene"]["name"], "Main") << entry;
    EXPECT_EQ(d["GameConfig"]["rateCounter"], entry);
    EXPECT_EQ(activeInTree(d, "ratePanel"), entry == 3) << entry;
    EXPECT_EQ(activeInTree(d, "overlay"), entry == 3) << entry;
  }
}

TEST_F(Menu, BackKeyClosesTheOpenPanelWithTheOverlayUpAndQuitsWithoutIt) {
  auto r = run({"--size", kSmall, "--script", script(kFirstEntry + "dump " + file("grid.json").string() + "\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // A long press on locked picture 2 (grid position 2) brings the unlock panel and the overlay.
  const std::string s = kFirstEntry + longPress(tileCentre(e2e::readDump(file("grid.json")), 2)) + "wait 1.2\ndump " +
                        file("open.json").string() + "\nkey back\nwait 1.2\ndump " + file("closed.json").string() +
                        "\nkey back\ndump " + file("never.json").string() + "\n";
  r = run({"--size", kSmall, "--script", script(s).string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json open = e2e::readDump(file("open.json")), closed = e2e::readDump(file("closed.json"));
  EXPECT_TRUE(activeInTree(open, "overlay"));
  EXPECT_FALSE(activeInTree(closed, "overlay"));
  EXPECT_EQ(closed["scene"]["name"], "Main");
  const json* panel = findObject(closed["objects"], "unlockPanel");
  ASSERT_TRUE(panel);
  EXPECT_GT((*panel)["rect"][1].get<float>(), 320.0f) << "the unlock panel is back below the screen";
  EXPECT_FALSE(fs::exists(file("never.json"))) << "the second back key quits the program";
}

// The demo that scripts/play runs on a machine without a display: menu, picture 1, painting,
// result and back to the menu.
TEST_F(Menu, DemoScriptEndsOnTheMenu) {
  // The demo lives beside this file (HB_SOURCE_DIR names the source tree when it is set).
  const char* source = std::getenv("HB_SOURCE_DIR");
  const fs::path demo =
      source ? fs::path(source) / "tests" / "e2e" / "demo.hbs" : fs::path(__FILE__).parent_path() / "demo.hbs";
  const fs::path out = file("shots");
  fs::create_directories(out);
  // A copy of the demo: its screenshots go to `out` (they are relative to the folder it runs
  // in), its strokes are scaled to a half-size screen (the software renderer's time grows with
  // the pixels) and its last line dumps the state.
  std::string text = e2e::readAll(demo);
  ASSERT_FALSE(text.empty()) << demo;
  std::string rewritten;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("screenshot ", 0) == 0) line = "screenshot " + (out / line.substr(11)).string();
    if (line.rfind("stroke ", 0) == 0) {
      std::istringstream in(line.substr(7));
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      std::string seconds;
      in >> x0 >> y0 >> x1 >> y1 >> seconds;
      line = "stroke " + std::to_string(x0 / 2) + " " + std::to_string(y0 / 2) + " " + std::to_string(x1 / 2) + " " +
             std::to_string(y1 / 2) + " " + seconds;
    }
    rewritten += line + "\n";
  }
  rewritten += "dump " + file("end.json").string() + "\n";
  auto r = run({"--size", "270x480", "--script", script(rewritten, "demo.hbs").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json end = e2e::readDump(file("end.json"));
  EXPECT_EQ(end["scene"]["name"], "Main");
  EXPECT_EQ(end["preferences"]["CurrentPuzzle"], 2);
  EXPECT_GT(end["GameConfig"]["rateCounter"].get<int>(), 1) << "the menu came back";
  int shots = 0;
  for (const auto& f : fs::directory_iterator(out)) shots += f.path().extension() == ".png";
  EXPECT_GE(shots, 5);
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST_F(Menu, TheGameSpeaksTheSystemsLanguageUntilTheParentsCornerChoosesOneWhichLasts) {
  pinEnglish = false;
  unsetVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  extraVariables = {"LANGUAGE=it:fr", "LANG=de_DE.UTF-8"};
  // Automatic, English, Deutsch: two taps on the language button.
  auto r = run({"--size", kSmall, "--script",
                script(kFirstEntry + "dump " + file("auto.json").string() +
                       "\ntap ParentsButton\nhold GrownUpHold 3.1\nframes 2\ntap LanguageButton\nframes 2\n"
                       "tap LanguageButton\nframes 2\ndump " + file("chosen.json").string() + "\n")
                    .string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto title = [](const json& d) {
    const json* card = findObject(d["objects"], "ParentsCard");
    return card ? findObject((*card)["children"], "Title") : nullptr;
  };
  json automatic = e2e::readDump(file("auto.json"));
  EXPECT_EQ(automatic["language"]["system"], json::array({"it", "fr", "de"}));
  EXPECT_EQ(automatic["language"]["shown"], "fr") << "Italian has no catalogue; French is next";
  ASSERT_TRUE(title(automatic));
  EXPECT_EQ((*title(automatic))["text"], "Parents'  corner") << "the game's own texts stay English";
  EXPECT_EQ((*title(automatic))["shown"], "Coin  des  parents");

  json chosen = e2e::readDump(file("chosen.json"));
  EXPECT_EQ(chosen["preferences"]["language"], "de");
  EXPECT_EQ(chosen["language"]["shown"], "de");
  ASSERT_TRUE(title(chosen));
  EXPECT_EQ((*title(chosen))["shown"], "Für  Eltern") << "the open corner follows at once";
  const json* button = findObject(chosen["objects"], "LanguageButton");
  ASSERT_TRUE(button);
  EXPECT_EQ((*button)["children"][0]["text"], "Deutsch");

  // The stored choice outlasts the run and outranks the system; --language outranks both
  // without storing anything. After Español the round comes back to Automatic, which forgets
  // the stored choice and follows the system again.
  r = run({"--size", kSmall, "--script", script("frames 2\ndump " + file("again.json").string() + "\n").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::readDump(file("again.json"))["language"]["shown"], "de");
  r = run({"--language", "es_MX", "--size", kSmall, "--script",
           script(kFirstEntry + "dump " + file("es.json").string() +
                  "\ntap ParentsButton\nhold GrownUpHold 3.1\nframes 2\ntap LanguageButton\nframes 2\ndump " +
                  file("round.json").string() + "\n")
               .string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json es = e2e::readDump(file("es.json"));
  EXPECT_EQ(es["language"]["shown"], "es");
  EXPECT_EQ(es["preferences"]["language"], "de");
  json round = e2e::readDump(file("round.json"));
  EXPECT_FALSE(round["preferences"].contains("language")) << round["preferences"];
  EXPECT_EQ(round["language"]["shown"], "fr");
}

}  // namespace
}  // namespace hb
