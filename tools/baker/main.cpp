// hb_bake: turns the sources in assets-src/ into the PNG, WAV, JSON and font files the game loads.
//
//   hb_bake --src assets-src --out build/assets [--font FILE] [--jobs N] [--stamp FILE]
//   hb_bake --out build/assets --contact-sheet sheet.png
//   hb_bake --icon game_icon.svg --icon-name ID --icon-sizes 16,32,... --icon-theme DIR
//
// Work is split into independent jobs run on a few threads; a job whose outputs are newer than
// its source and than the baker itself is skipped, so a rebuild after one edited picture re-bakes
// that picture only. Any broken source stops the bake with a message naming the file, and the
// stamp is then not written, so the build fails and tries again next time.
#include "image.hpp"
#include "svg.hpp"
#include "synth.hpp"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace hb::bake {
namespace {

// Parses the command line and runs one of three modes: an icon theme, a contact sheet of finished
// pictures, or the bake itself. For a bake, main sets bakerTime and creates the output folders,
// planJobs checks the source names and builds a list of closures, and runJobs drops those that
// upToDate accepts and shares the rest among threads. Each closure validates its source and throws
// on a problem; runJobs gathers the messages and turns them into the exit code. bakerTime is
// written before the threads start, and the folders must exist by then because the writers do not
// create parent folders.
constexpr int kPictureSize = 1024;
constexpr int kSmallSize = 256;
// Mask alpha above this is outline; the game uses the same threshold.
constexpr int kOutlineAlpha = 128;

// Filled by main from the arguments. An empty path means the option was not given, and main picks
// the mode by testing icon first, then contactSheet.
struct Options {
  fs::path src;
  fs::path out;
  fs::path font;
  fs::path stamp;
  fs::path contactSheet;
  fs::path icon;
  std::string iconName;
  std::vector<int> iconSizes;
  fs::path iconTheme;
  // Zero or less lets main choose the thread count from the hardware.
  int jobs = 0;
  bool force = false;
};

// One unit of work. inputs and outputs serve the freshness test, so each file that run reads or
// writes belongs in them; run is called on a worker thread and reports failure by throwing.
struct Job {
  std::string name;
  std::vector<fs::path> inputs;
  std::vector<fs::path> outputs;
  std::function<void()> run;
};

// Modification time of the running executable, used by upToDate as the oldest age an output may
// have. It must be set before runJobs is called.
fs::file_time_type bakerTime;

// Compares the newest of the baker and the inputs with each output in turn, so a single old or
// absent output re-bakes the whole job. Equal times count as fresh.
bool upToDate(const Job& job) {
  fs::file_time_type newestInput = bakerTime;
  // This overload throws if the input is gone, which is why planJobs checks that the inputs exist.
  for (const fs::path& in : job.inputs) newestInput = std::max(newestInput, fs::last_write_time(in));
  for (const fs::path& out : job.outputs) {
    std::error_code ec;
    // An output that cannot be queried sets ec instead of throwing, and the job is then simply
    // baked.
    const auto t = fs::last_write_time(out, ec);
    if (ec || t < newestInput) return false;
  }
  return true;
}

json readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    // The parser's own message does not know the file, so the path is added here.
    throw std::runtime_error(path.string() + ": not valid JSON: " + e.what());
  }
}

// Uses the same temporary file and rename as writePng, so a reader sees the old text or the new
// one, not a half-written file. The inner block closes the stream before the rename.
void writeText(const fs::path& path, const std::string& text) {
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error(tmp.string() + ": cannot write");
  }
  fs::rename(tmp, path);
}

// Sorted files of one extension in a folder; an absent folder is an error because every kind
// of asset is required by the game.
std::vector<fs::path> listFiles(const fs::path& dir, const std::string& ext) {
  if (!fs::is_directory(dir)) throw std::runtime_error(dir.string() + ": folder missing");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry.path());
  // Directory iteration has no defined order. The tutorial check in planJobs compares each
  // position with the number in the name and relies on this sort.
  std::sort(files.begin(), files.end());
  return files;
}

// Leading decimal digits of a file name ("007-owl.svg" gives 7), or nullopt.
std::optional<int> leadingNumber(const fs::path& file) {
  const std::string stem = file.stem().string();
  std::size_t i = 0;
  while (i < stem.size() && std::isdigit(static_cast<unsigned char>(stem[i]))) ++i;
  // At most six digits, so std::stoi cannot overflow an int.
  if (i == 0 || i > 6) return std::nullopt;
  return std::stoi(stem.substr(0, i));
}

// --- pictures -------------------------------------------------------------------------------

// The outline layer is black line art; white shapes inside it may hide lines that lie behind
// other shapes. Rendered over white, darkness is outline coverage.
std::vector<std::uint8_t> outlineCoverage(const Image& overWhite) {
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(overWhite.width) * overWhite.height);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    const std::uint8_t* p = &overWhite.rgba[i * 4];
    // The weights add up to 1000 and the 500 rounds to nearest. White gives 255500 / 1000 = 255
    // and so coverage 0; a grey of 127 gives coverage 128, which still counts as paintable because
    // the tests ask for more than kOutlineAlpha.
    const unsigned luminance = (p[0] * 299u + p[1] * 587u + p[2] * 114u + 500u) / 1000u;
    coverage[i] = static_cast<std::uint8_t>(255u - std::min(255u, luminance));
  }
  return coverage;
}

// Where lines meet at a sharp angle or nearly touch, anti-aliasing leaves pinholes: specks of a
// few paintable pixels that no child can see, let alone colour. They become outline.
constexpr std::size_t kPinholeArea = 150;

// Flood-fills each connected region of paintable pixels, counts its members and overwrites the
// region with full coverage if it has fewer than kPinholeArea; 149 pixels are filled, 150 stay.
// Regions are complete when they are filled, so filling one never changes the size of another. An
// explicit stack is used because a region can span the whole picture, too deep for recursion.
void fillPinholes(std::vector<std::uint8_t>& coverage, int w, int h) {
  std::vector<std::uint8_t> seen(coverage.size(), 0);
  std::vector<std::size_t> stack, members;
  for (std::size_t start = 0; start < coverage.size(); ++start) {
    if (seen[start] || coverage[start] > kOutlineAlpha) continue;
    members.clear();
    // Pixels are marked when pushed, not when popped; otherwise one could be pushed by several
    // neighbours and counted more than once.
    seen[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      members.push_back(i);
      const int x = static_cast<int>(i % static_cast<std::size_t>(w)), y = static_cast<int>(i / static_cast<std::size_t>(w));
      // At the borders these indices wrap around or fall in the next row, so they may be used only
      // where the matching inside flag is true. Neighbours are the four sides, so regions touching
      // just at a corner are separate.
      const std::size_t next[4] = {i - 1, i + 1, i - static_cast<std::size_t>(w), i + static_cast<std::size_t>(w)};
      const bool inside[4] = {x > 0, x < w - 1, y > 0, y < h - 1};
      for (int k = 0; k < 4; ++k)
        if (inside[k] && !seen[next[k]] && coverage[next[k]] <= kOutlineAlpha) {
          seen[next[k]] = 1;
          stack.push_back(next[k]);
        }
    }
    if (members.size() < kPinholeArea)
      for (std::size_t i : members) coverage[i] = 255;
  }
}

// Renders the outline and fill layers separately and combines them pixel by pixel into the mask
// and the reference. All checks come before the first writePng, so a rejected source leaves the
// earlier outputs untouched.
void bakePicture(int number, const fs::path& source, const fs::path& out) {
  Svg svg(source);
  for (const char* layer : {"outline", "fill"})
    if (!svg.hasElement(layer))
      throw std::runtime_error(source.string() + ": no element with id=\"" + layer +
                               "\" (a picture needs an outline layer and a fill layer, see assets-src/README.md)");
  std::vector<std::uint8_t> coverage = outlineCoverage(svg.render(kPictureSize, kPictureSize, "outline", true));
  // Must run before the loop below, so that the mask, the reference and the paintable count agree
  // on which specks became outline.
  fillPinholes(coverage, kPictureSize, kPictureSize);
  const Image fill = svg.render(kPictureSize, kPictureSize, "fill", false);

  Image mask(kPictureSize, kPictureSize);
  Image reference(kPictureSize, kPictureSize);
  std::size_t paintable = 0;
  std::size_t uncovered = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kPictureSize + x;
      const unsigned c = coverage[i];
      std::uint8_t* m = mask.at(x, y);
      std::uint8_t* r = reference.at(x, y);
      const std::uint8_t* f = fill.at(x, y);
      // Untouched paper is white with alpha 0. Any coverage, even 1, becomes black with that
      // coverage as its alpha.
      if (c == 0) {
        m[0] = m[1] = m[2] = 255;
        m[3] = 0;
      } else {
        m[0] = m[1] = m[2] = 0;
        m[3] = static_cast<std::uint8_t>(c);
      }
      // Outline pixels are solid black in the reference and skip the fill check, so the fill layer
      // may have holes beneath the lines.
      if (c > kOutlineAlpha) {
        r[0] = r[1] = r[2] = 0;
        r[3] = 255;
        continue;
      }
      ++paintable;
      // Even a slightly transparent fill counts as uncovered. The scan goes row by row, so the
      // position kept for the message is the leftmost one in the topmost affected row.
      if (f[3] < 255) {
        if (uncovered++ == 0) firstX = x, firstY = y;
      }
      // Black outline at coverage c over the fill colour: the anti-aliased edge of the line.
      for (int k = 0; k < 3; ++k) r[k] = static_cast<std::uint8_t>((f[k] * (255u - c) + 127u) / 255u);
      r[3] = 255;
    }
  }
  if (paintable == 0)
    throw std::runtime_error(source.string() + ": the outline layer covers the whole picture; nothing is left to paint");
  if (uncovered > 0)
    throw std::runtime_error(source.string() + ": the fill layer leaves " + std::to_string(uncovered) +
                             " paintable pixels without a colour (first at x=" + std::to_string(firstX) +
                             ", y=" + std::to_string(firstY) + "); give the fill layer a background shape");

  // The menu image is the page to colour: line art on white, rendered at its own size so the
  // lines stay crisp instead of being shrunk from the large mask.
  const Image small = svg.render(kSmallSize, kSmallSize, "outline", true);

  const std::string n = std::to_string(number);
  // Each file is replaced on its own, not the three together. If a bake stops between them,
  // upToDate finds the one that is still old or absent and the picture is baked again.
  writePng(out / "Mixer/Large" / (n + ".png"), mask);
  writePng(out / "Mixer" / (n + "Org.png"), reference);
  writePng(out / "Mixer/Small" / (n + ".png"), small);
}

// --- plain images ---------------------------------------------------------------------------

void bakeImage(const fs::path& source, const fs::path& target) {
  Svg svg(source);
  const auto [w, h] = svg.intrinsicSize();
  // Checked before rendering, so that an oversized drawing fails with its name instead of
  // allocating a huge image.
  if (w > 4096 || h > 4096) throw std::runtime_error(source.string() + ": larger than 4096 pixels");
  writePng(target, svg.render(w, h, std::nullopt, false));
}

// --- small data files -----------------------------------------------------------------------

void checkColour(const json& c, const std::string& where) {
  if (!c.is_array() || c.size() != 3) throw std::runtime_error(where + ": a colour is [r, g, b]");
  for (const json& v : c)
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 255)
      throw std::runtime_error(where + ": colour channels are integers 0-255");
}

void bakePalette(const fs::path& source, const fs::path& target) {
  const json doc = readJson(source);
  const std::string where = source.string();
  for (const char* key : {"palette", "buttons", "droppers"}) {
    // The contains test has to come first: indexing a const json object with a key it lacks is not
    // allowed.
    if (!doc.contains(key) || !doc[key].is_array()) throw std::runtime_error(where + ": needs an array \"" + std::string(key) + "\"");
    for (const json& c : doc[key]) checkColour(c, where + ": " + key);
  }
  if (doc["buttons"].size() != 8) throw std::runtime_error(where + ": \"buttons\" needs exactly 8 colours");
  if (doc["droppers"].size() < 5 || doc["droppers"].size() > 6)
    throw std::runtime_error(where + ": \"droppers\" needs 5 or 6 colours");
  // Writes the parsed document, not the source text, so formatting is normalised while keys not
  // checked here still pass through.
  writeText(target, doc.dump(1) + "\n");
}

void bakeSlices(const fs::path& source, const fs::path& target) {
  const json doc = readJson(source);
  for (const char* key : {"panel", "button", "pill"}) {
    // A null pointer stands for an absent key, so one condition covers absent, wrong type, wrong
    // length and bad numbers.
    const json* v = doc.contains(key) ? &doc[key] : nullptr;
    if (!v || !v->is_array() || v->size() != 4 ||
        !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number_integer() && e.get<int>() >= 0; }))
      throw std::runtime_error(source.string() + ": \"" + key + "\" needs [left, bottom, right, top] in pixels");
  }
  writeText(target, doc.dump(1) + "\n");
}

void copyFile(const fs::path& source, const fs::path& target) {
  fs::path tmp = target;
  tmp += ".tmp";
  // Overwriting lets a temporary file left by an interrupted bake be replaced rather than stop
  // this one.
  fs::copy_file(source, tmp, fs::copy_options::overwrite_existing);
  fs::rename(tmp, target);
}

// --- the job list ---------------------------------------------------------------------------

std::vector<Job> planJobs(const Options& o) {
  std::vector<Job> jobs;
  const fs::path& src = o.src;
  const fs::path& out = o.out;

  // Pictures: numbered 1..N without gaps, because the game opens them one after another.
  std::map<int, fs::path> pictures;
  for (const fs::path& file : listFiles(src / "pictures", ".svg")) {
    const auto number = leadingNumber(file);
    if (!number || *number < 1)
      throw std::runtime_error(file.string() + ": a picture's file name starts with its number, e.g. 007-owl.svg");
    // emplace does not replace an existing entry, so the map still holds the first file with this
    // number for the message.
    if (!pictures.emplace(*number, file).second)
      throw std::runtime_error(file.string() + ": picture number " + std::to_string(*number) + " is used twice (also " +
                               pictures[*number].string() + ")");
  }
  if (pictures.empty()) throw std::runtime_error((src / "pictures").string() + ": no pictures");
  int expected = 1;
  // The map iterates in ascending order, so the first mismatch is the first gap: with 1, 2 and 4,
  // expected is 3 when 4 arrives, and picture 3 is reported.
  for (const auto& [number, file] : pictures) {
    if (number != expected)
      throw std::runtime_error((src / "pictures").string() + ": picture " + std::to_string(expected) +
                               " is missing (the numbers must run 1, 2, 3 … without gaps)");
    ++expected;
    const std::string n = std::to_string(number);
    jobs.push_back({"picture " + n, {file},
                    {out / "Mixer/Large" / (n + ".png"), out / "Mixer" / (n + "Org.png"), out / "Mixer/Small" / (n + ".png")},
                    [number, file, out] { bakePicture(number, file, out); }});
  }

  for (const fs::path& file : listFiles(src / "ui", ".svg")) {
    const fs::path target = out / "UI" / (file.stem().string() + ".png");
    jobs.push_back({"ui " + file.stem().string(), {file}, {target}, [file, target] { bakeImage(file, target); }});
  }
  {
    const fs::path file = src / "ui/slices.json", target = out / "UI/slices.json";
    jobs.push_back({"slices", {file}, {target}, [file, target] { bakeSlices(file, target); }});
  }

  // Promotion icons: promos/0.svg becomes Promos/0Icon.png, in the order of the promoted apps.
  for (const fs::path& file : listFiles(src / "promos", ".svg")) {
    const auto k = leadingNumber(file);
    if (!k) throw std::runtime_error(file.string() + ": a promotion icon is named by its index, e.g. 0.svg");
    const fs::path target = out / "Promos" / (std::to_string(*k) + "Icon.png");
    jobs.push_back({"promo " + std::to_string(*k), {file}, {target}, [file, target] { bakeImage(file, target); }});
  }

  // The menu tutorial: frames numbered from 0, played in a loop at the fps of frames.json.
  {
    const std::vector<fs::path> frames = listFiles(src / "tutorial", ".svg");
    if (frames.empty()) throw std::runtime_error((src / "tutorial").string() + ": no frames");
    for (std::size_t i = 0; i < frames.size(); ++i) {
      // A name without a number gives nullopt, which equals no index and fails too. The sort is by
      // text, so names need leading zeros from ten frames on: unpadded, "10" would come before
      // "2".
      if (leadingNumber(frames[i]) != static_cast<int>(i))
        throw std::runtime_error(frames[i].string() + ": tutorial frames are numbered 000, 001, … without gaps");
      const fs::path file = frames[i], target = out / "Tutorial" / (std::to_string(i) + ".png");
      jobs.push_back({"tutorial " + std::to_string(i), {file}, {target}, [file, target] { bakeImage(file, target); }});
    }
    const fs::path info = src / "tutorial/frames.json", target = out / "Tutorial/frames.json";
    // The frame count is taken from the folder and added to the output, replacing any count the
    // source might contain.
    const std::size_t count = frames.size();
    jobs.push_back({"tutorial frames.json", {info}, {target}, [info, target, count] {
                      json doc = readJson(info);
                      if (!doc.contains("fps") || !doc["fps"].is_number() || doc["fps"].get<double>() <= 0)
                        throw std::runtime_error(info.string() + ": needs a positive \"fps\"");
                      doc["count"] = count;
                      writeText(target, doc.dump() + "\n");
                    }});
  }

  // The list is fixed here, unlike the folders scanned above, so an extra recipe in the folder is
  // ignored and a listed one that is absent is an error.
  for (const char* sound : {"click", "effect", "success", "failure", "choose", "drop", "clear", "undo", "hint", "star", "music"}) {
    const fs::path file = src / "sounds" / (std::string(sound) + ".json");
    if (!fs::exists(file)) throw std::runtime_error(file.string() + ": missing sound recipe");
    const fs::path target = out / "Sounds" / (std::string(sound) + ".wav");
    jobs.push_back({std::string("sound ") + sound, {file}, {target}, [file, target] { synthesizeRecipe(file, target); }});
  }

  {
    const fs::path file = src / "palette.json", target = out / "palette.json";
    jobs.push_back({"palette", {file}, {target}, [file, target] { bakePalette(file, target); }});
  }
  if (!o.font.empty()) {
    const fs::path file = o.font, target = out / "Fonts/game.ttf";
    jobs.push_back({"font", {file}, {target}, [file, target] { copyFile(file, target); }});
  }
  // A job's inputs must exist before the up-to-date test reads their times.
  for (const Job& job : jobs)
    for (const fs::path& in : job.inputs)
      if (!fs::exists(in)) throw std::runtime_error(in.string() + ": missing");
  return jobs;
}

// Returns 0 if all started jobs succeeded and 1 otherwise. A failing job does not stop the others,
// so one run reports the broken sources together.
int runJobs(std::vector<Job>& jobs, int threads, bool force) {
  // These pointers refer into jobs, which must not be resized while the workers run.
  std::vector<Job*> todo;
  for (Job& job : jobs)
    if (force || !upToDate(job)) todo.push_back(&job);
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::vector<std::string> errors;
  auto worker = [&] {
    // The atomic increment gives each index to exactly one worker, and a worker ends when its
    // index is past the list.
    for (std::size_t i = next++; i < todo.size(); i = next++) {
      try {
        todo[i]->run();
      } catch (const std::exception& e) {
        std::lock_guard guard(lock);
        errors.push_back(e.what());
      }
    }
  };
  std::vector<std::thread> pool;
  // No more threads than jobs, but at least one; with nothing to do, that one ends at once.
  const int count = std::max(1, std::min<int>(threads, static_cast<int>(todo.size())));
  for (int i = 0; i < count; ++i) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  // The threads are joined, so no lock is needed. Sorting gives the same order of messages
  // whichever job finished first.
  std::sort(errors.begin(), errors.end());
  for (const std::string& e : errors) std::cerr << "hb_bake: error: " << e << "\n";
  std::cout << "hb_bake: " << todo.size() << " of " << jobs.size() << " jobs baked";
  if (!errors.empty()) std::cout << ", " << errors.size() << " failed";
  std::cout << "\n";
  return errors.empty() ? 0 : 1;
}

// --- contact sheet --------------------------------------------------------------------------

// Every picture's reference beside its mask (over white), numbered, in one image for review.
void writeContactSheet(const fs::path& out, const fs::path& target) {
  constexpr int kTile = 128, kGap = 8, kLabel = 18, kPerRow = 8;
  std::vector<int> numbers;
  // Counts up from 1 and stops at the first number without a reference image, which suits the
  // gapless numbering planJobs enforces.
  for (int n = 1; fs::exists(out / "Mixer" / (std::to_string(n) + "Org.png")); ++n) numbers.push_back(n);
  if (numbers.empty()) throw std::runtime_error(out.string() + ": no baked pictures; run the bake first");
  // A cell is 2 * 128 + 3 * 8 = 280 wide and 128 + 18 + 8 = 154 high. Rows are rounded up: nine
  // pictures need (9 + 7) / 8 = 2 rows, so the sheet is 2248 by 316.
  const int cellW = 2 * kTile + 3 * kGap, cellH = kTile + kLabel + kGap;
  const int rows = (static_cast<int>(numbers.size()) + kPerRow - 1) / kPerRow;
  const int width = kPerRow * cellW + kGap, height = rows * cellH + kGap;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13);

  auto blit = [&](const Image& img, int ox, int oy) {
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards,
    // since text is drawn on the same surface between the copies.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < img.height; ++y) {
      // The stride is in bytes and may include padding, so the row address is computed on bytes
      // before the cast to 32-bit pixels. Nothing is clipped; the image must fit at the given
      // offset.
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(oy + y) * stride);
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.at(x, y);
        // Over white, as the game shows an unpainted page.
        const unsigned a = p[3];
        const unsigned r = (p[0] * a + 255 * (255 - a)) / 255, g = (p[1] * a + 255 * (255 - a)) / 255,
                       b = (p[2] * a + 255 * (255 - a)) / 255;
        row[ox + x] = (r << 16) | (g << 8) | b;
      }
    }
    cairo_surface_mark_dirty(surface);
  };

  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    // Index 9 lands in column 1, row 1: cx = 8 + 280 = 288 and cy = 8 + 154 = 162.
    const int cx = kGap + static_cast<int>(i % kPerRow) * cellW, cy = kGap + static_cast<int>(i / kPerRow) * cellH;
    const Image ref = readPng(out / "Mixer" / (std::to_string(n) + "Org.png"));
    const Image mask = readPng(out / "Mixer/Large" / (std::to_string(n) + ".png"));
    // A 1024 pixel image gives a factor of 8 and a tile of 128. The lower bound of 1 keeps an
    // image narrower than a tile from giving a factor of 0, which downscale would divide by.
    const int fr = std::max(1, ref.width / kTile), fm = std::max(1, mask.width / kTile);
    blit(downscale(ref, fr), cx, cy + kLabel);
    blit(downscale(mask, fm), cx + kTile + kGap, cy + kLabel);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    cairo_move_to(cr, cx, cy + kLabel - 5);
    cairo_show_text(cr, std::to_string(n).c_str());
  }
  cairo_surface_flush(surface);
  // The status is kept so that the context and surface can be released before the throw.
  const cairo_status_t status = cairo_surface_write_to_png(surface, target.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(target.string() + ": cannot write: " + cairo_status_to_string(status));
  std::cout << "hb_bake: contact sheet of " << numbers.size() << " pictures written to " << target.string() << "\n";
}

// The desktop's application icon: the SVG at each size, as a freedesktop icon theme lays it out
// (<theme>/<n>x<n>/apps/<name>.png). Rendered from the vector at every size rather than scaled
// down from one bitmap, so the small sizes stay sharp.
void writeIconTheme(const Options& o) {
  if (o.iconName.empty() || o.iconSizes.empty() || o.iconTheme.empty())
    throw std::runtime_error("--icon needs --icon-name, --icon-sizes and --icon-theme");
  Svg svg(o.icon);
  for (int size : o.iconSizes) {
    const std::string box = std::to_string(size) + "x" + std::to_string(size);
    const fs::path dir = o.iconTheme / box / "apps";
    fs::create_directories(dir);
    writePng(dir / (o.iconName + ".png"), svg.render(size, size, std::nullopt, false));
  }
}

// Splits at commas and stops at the first bad item. For "16,32" the items start at 0 and 3, and
// the next start, 6, is past the length 5 and ends the loop.
std::vector<int> parseSizes(const std::string& text) {
  std::vector<int> sizes;
  std::size_t start = 0;
  // Less than or equal, so that a trailing comma yields one last empty item, which is then refused
  // instead of being ignored.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const int n = std::atoi(item.c_str());
    // atoi reads "16px" as 16, so the digit test is what rejects it; an empty item becomes 0 and
    // fails the range test.
    if (n < 1 || n > 4096 || item.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error("--icon-sizes: \"" + item + "\" is not a size from 1 to 4096");
    sizes.push_back(n);
    start = comma + 1;
  }
  return sizes;
}

void usage() {
  std::cout << "usage: hb_bake --src DIR --out DIR [--font FILE] [--jobs N] [--stamp FILE] [--force]\n"
               "       hb_bake --out DIR --contact-sheet FILE\n"
               "       hb_bake --icon SVG --icon-name NAME --icon-sizes N,N,... --icon-theme DIR\n";
}

}  // namespace
}  // namespace hb::bake

// Exit code 2 means a wrong command line and 1 a failed run, which includes bad icon sizes since
// they are parsed inside the try block.
int main(int argc, char** argv) {
  using namespace hb::bake;
  Options o;
  std::string sizesText;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument and advances i, so the loop does not read the value as an
    // option. Call it once per option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "hb_bake: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--src") o.src = value();
    else if (a == "--out") o.out = value();
    else if (a == "--font") o.font = value();
    else if (a == "--stamp") o.stamp = value();
    else if (a == "--contact-sheet") o.contactSheet = value();
    else if (a == "--jobs") o.jobs = std::atoi(value().c_str());
    else if (a == "--force") o.force = true;
    else if (a == "--icon") o.icon = value();
    else if (a == "--icon-name") o.iconName = value();
    else if (a == "--icon-sizes") sizesText = value();
    else if (a == "--icon-theme") o.iconTheme = value();
    else if (a == "--help" || a == "-h") { usage(); return 0; }
    else {
      std::cerr << "hb_bake: unknown option " << a << "\n";
      usage();
      return 2;
    }
  }
  try {
    if (!o.icon.empty()) {
      if (!sizesText.empty()) o.iconSizes = parseSizes(sizesText);
      writeIconTheme(o);
      return 0;
    }
    if (o.out.empty()) { usage(); return 2; }
    if (!o.contactSheet.empty()) {
      writeContactSheet(o.out, o.contactSheet);
      return 0;
    }
    if (o.src.empty()) { usage(); return 2; }
    const auto started = std::chrono::steady_clock::now();
    // On Linux this link points to the running executable, so a rebuilt baker makes older outputs
    // stale.
    bakerTime = fs::last_write_time(fs::read_symlink("/proc/self/exe"));
    for (const char* dir : {"Mixer/Large", "Mixer/Small", "Promos", "UI", "Tutorial", "Sounds", "Fonts"})
      fs::create_directories(o.out / dir);
    std::vector<Job> jobs = planJobs(o);
    // hardware_concurrency may return 0 when the count is unknown; the minimum of 2 covers that.
    const int threads = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    const int rc = runJobs(jobs, threads, o.force);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("hb_bake: %.2f s on %d threads\n", seconds, threads);
    if (rc != 0) return rc;
    // Reached only when no job failed, so the stamp's time marks the last complete bake.
    if (!o.stamp.empty()) writeText(o.stamp, "baked\n");
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "hb_bake: error: " << e.what() << "\n";
    return 1;
  }
}
