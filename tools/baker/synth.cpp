// A small additive / plucked-string synthesiser: every game sound is a list of notes played by a
// few instruments, so a recipe is readable and editable by hand.
//
// Recipe: {"sample_rate": 44100, "bpm": 90, "peak": 0.7, "length_beats": 48, "loop": true,
//          "voices": [{"instrument": "bell", "gain": 0.5, "notes": [[beat, beats, "C5", vel], ...]}]}
// A looping recipe folds the tails of its last notes back onto its start, so the music loops
// without a click or a gap.
#include "synth.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace hb::bake {
namespace {

using nlohmann::json;
// Turns a JSON recipe into a mono 16-bit WAV file. Each note is converted from beats to seconds
// and Hz, rendered by its voice's instrument into a buffer of its own, then added to one mix at
// its start sample. The finished mix is folded or cut to length, trimmed, scaled to the requested
// peak and faded, in that order, before it is written. Besides the mix, the notes share one noise
// generator, so the order of voices and notes affects those that draw from it.
constexpr double kTau = 2.0 * std::numbers::pi;

struct Note {
  double start = 0;     // seconds
  double length = 0;    // seconds
  double frequency = 0; // Hz
  double velocity = 1;
};

// Equal temperament around MIDI 69 = 440 Hz: each 12 steps double the frequency, so 81 gives 880.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double parsePitch(const json& v, const std::string& where) {
  if (v.is_number()) return midiToHz(v.get<double>());
  if (!v.is_string()) throw std::runtime_error(where + ": a pitch is a MIDI number or a name such as \"C#5\"");
  const std::string s = v.get<std::string>();
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') throw std::runtime_error(where + ": bad pitch \"" + s + "\"");
  int semitone = kSemitone[s[0] - 'A'];
  std::size_t i = 1;
  // The accidental may step outside 0-11, which the sum below absorbs: Cb4 is 60 - 1 = 59, the
  // same as B3.
  if (i < s.size() && (s[i] == '#' || s[i] == 'b')) semitone += s[i++] == '#' ? 1 : -1;
  int octave = 0;
  try {
    std::size_t used = 0;
    // stoi stops at the first non-digit, so used must reach the end of the string: "C5x" is
    // refused. A missing octave makes stoi throw and ends in the same error.
    octave = std::stoi(s.substr(i), &used);
    if (used != s.size() - i) throw std::invalid_argument(s);
  } catch (const std::exception&) {
    throw std::runtime_error(where + ": bad pitch \"" + s + "\"");
  }
  return midiToHz((octave + 1) * 12 + semitone);
}

// Deterministic noise so that a bake always writes the same bytes.
struct Noise {
  // The seed must not be zero, because xorshift maps zero to itself and next() would return -1 for
  // ever.
  std::uint32_t state = 0x9e3779b9u;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Each instrument adds one note into `out` starting at sample `first`; the note may ring on past
// its nominal length (its tail).
using Render = void (*)(const Note&, int rate, std::vector<double>& out, std::size_t first, Noise& noise);

void addSample(std::vector<double>& out, std::size_t i, double v) {
  // Grows by a quarter more than needed to keep reallocations rare: writing index 100 into 100
  // samples gives 126. The spare zeros stay in the buffer, so its size can exceed the note's real
  // length.
  if (i >= out.size()) out.resize(i + 1 + out.size() / 4, 0.0);
  out[i] += v;
}

// Linear ramp from 0 to 1, then flat; starting at 0 avoids a jump at the note's first sample.
double attack(double t, double seconds) { return t < seconds ? t / seconds : 1.0; }

void renderBell(const Note& n, int rate, std::vector<double>& out, std::size_t first, Noise&) {
  const double tail = n.length + 1.2;
  const auto count = static_cast<std::size_t>(tail * rate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The extra decay factor is 1 at t = n.length, which lets the release begin without a step.
    const double env = attack(t, 0.004) * std::exp(-t * 3.2) * (t > n.length ? std::exp(-(t - n.length) * 6.0) : 1.0);
    const double w = kTau * n.frequency * t;
    const double v = std::sin(w) + 0.35 * std::sin(2.0 * w) * std::exp(-t * 6.0) + 0.12 * std::sin(3.01 * w) * std::exp(-t * 9.0);
    addSample(out, first + i, v * env * n.velocity * 0.6);
  }
}

void renderMarimba(const Note& n, int rate, std::vector<double>& out, std::size_t first, Noise&) {
  const auto count = static_cast<std::size_t>((n.length + 0.6) * rate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = attack(t, 0.002) * std::exp(-t * 7.0);
    const double w = kTau * n.frequency * t;
    const double v = std::sin(w) + 0.25 * std::sin(3.99 * w) * std::exp(-t * 25.0);
    addSample(out, first + i, v * env * n.velocity * 0.7);
  }
}

// Karplus-Strong plucked string: a delay line of one period with a soft low-pass in the loop.
void renderPluck(const Note& n, int rate, std::vector<double>& out, std::size_t first, Noise& noise) {
  // The delay is a whole number of samples, so the pitch is approximate: 440 Hz at 44100 gives 100
  // rather than 100.2. A minimum of 2 keeps the averaged neighbours distinct.
  const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(rate / n.frequency));
  std::vector<double> line(period);
  for (double& s : line) s = noise.next() * 0.5;
  const auto count = static_cast<std::size_t>((n.length + 0.8) * rate);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t k = i % period;
    const double v = line[k];
    // Each slot becomes the average of itself and its neighbour times 0.996, so the string loses
    // high frequencies fastest and dies away. v is read first because the slot is overwritten here
    // for the next pass.
    line[k] = 0.498 * (v + line[(k + 1) % period]);
    const double t = static_cast<double>(i) / rate;
    const double release = t > n.length ? std::exp(-(t - n.length) * 8.0) : 1.0;
    addSample(out, first + i, v * release * n.velocity);
  }
}

// Soft pad: three slightly detuned triangles with slow attack and release.
void renderPad(const Note& n, int rate, std::vector<double>& out, std::size_t first, Noise&) {
  // At most 30% of the note, so the ramp is complete before the release starts: a 1 s note fades
  // in over 0.3 s.
  const double fade = std::min(0.8, n.length * 0.3);
  const double release = 1.0;
  const auto count = static_cast<std::size_t>((n.length + release) * rate);
  // Phase is in cycles, not radians: 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
  auto triangle = [](double phase) { return 2.0 * std::abs(2.0 * (phase - std::floor(phase + 0.5))) - 1.0; };
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double env = attack(t, fade);
    if (t > n.length) env *= std::exp(-(t - n.length) * 4.0);
    const double f = n.frequency;
    const double v = triangle(f * t) + 0.7 * triangle(f * 1.003 * t) + 0.7 * triangle(f * 0.997 * t + 0.3);
    addSample(out, first + i, v * env * n.velocity * 0.25);
  }
}

void renderBass(const Note& n, int rate, std::vector<double>& out, std::size_t first, Noise&) {
  const auto count = static_cast<std::size_t>((n.length + 0.3) * rate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double env = attack(t, 0.01) * std::exp(-t * 1.5);
    if (t > n.length) env *= std::exp(-(t - n.length) * 15.0);
    const double w = kTau * n.frequency * t;
    addSample(out, first + i, (std::sin(w) + 0.2 * std::sin(2 * w)) * env * n.velocity * 0.8);
  }
}

// A short wooden tap: a damped tone with a breath of noise at the start.
void renderClick(const Note& n, int rate, std::vector<double>& out, std::size_t first, Noise& noise) {
  const auto count = static_cast<std::size_t>((n.length + 0.02) * rate);
  double low = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // One-pole low-pass: each sample moves 30% of the way towards the new noise value, which
    // softens the hiss.
    low += 0.3 * (noise.next() - low);
    const double tone = std::sin(kTau * n.frequency * t) * std::exp(-t * 90.0);
    const double burst = low * std::exp(-t * 400.0);
    addSample(out, first + i, (tone + 0.6 * burst) * attack(t, 0.0005) * n.velocity);
  }
}

// A water drop: a sine whose pitch rises by an octave as it fades.
void renderPop(const Note& n, int rate, std::vector<double>& out, std::size_t first, Noise&) {
  const auto count = static_cast<std::size_t>(n.length * rate);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / n.length;
    // Phase is accumulated because the frequency changes with each sample; multiplying the current
    // frequency by t would overshoot the intended pitch. The factor runs from 1 towards 2 as u
    // goes from 0 to 1.
    phase += kTau * n.frequency * (1.0 + u * u) / rate;
    const double env = attack(t, 0.003) * (1.0 - u) * (1.0 - u);
    addSample(out, first + i, std::sin(phase) * env * n.velocity);
  }
}

Render instrumentNamed(const std::string& name, const std::string& where) {
  if (name == "bell") return renderBell;
  if (name == "marimba") return renderMarimba;
  if (name == "pluck") return renderPluck;
  if (name == "pad") return renderPad;
  if (name == "bass") return renderBass;
  if (name == "click") return renderClick;
  if (name == "pop") return renderPop;
  throw std::runtime_error(where + ": unknown instrument \"" + name +
                           "\" (bell, marimba, pluck, pad, bass, click, pop)");
}

void writeWav(const std::filesystem::path& path, const std::vector<double>& samples, int rate) {
  std::vector<std::int16_t> pcm(samples.size());
  // Clamping first keeps the product within int16: 1.0 becomes 32767 and -1.0 becomes -32767.
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0, 1.0) * 32767.0));
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  // Written under a temporary name and renamed at the end, so a write error caught below leaves an
  // existing file at path untouched.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    // Bytes go out lowest first by shifting, so the file is little-endian on hosts of either byte
    // order.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    if (!out) throw std::runtime_error(tmp.string() + ": cannot write");
  }
  std::filesystem::rename(tmp, path);
}

}  // namespace

void synthesizeRecipe(const std::filesystem::path& recipe, const std::filesystem::path& wav) {
  const std::string where = recipe.string();
  std::ifstream in(recipe);
  if (!in) throw std::runtime_error(where + ": cannot open");
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(where + ": not valid JSON: " + e.what());
  }
  // Wrong types and missing keys raise json::exception, which the handler at the end prefixes with
  // the recipe path. The runtime_errors thrown inside pass through, already carrying it.
  try {
    const int rate = doc.value("sample_rate", 44100);
    const double bpm = doc.value("bpm", 120.0);
    const double peak = doc.value("peak", 0.7);
    const bool loop = doc.value("loop", false);
    if (rate < 8000 || rate > 96000 || bpm <= 0 || peak <= 0 || peak > 1)
      throw std::runtime_error(where + ": sample_rate 8000-96000, bpm > 0 and 0 < peak <= 1 are required");
    const double beat = 60.0 / bpm;
    if (!doc.contains("voices") || !doc["voices"].is_array() || doc["voices"].empty())
      throw std::runtime_error(where + ": needs a non-empty \"voices\" array");

    std::vector<double> mix;
    Noise noise;
    for (std::size_t v = 0; v < doc["voices"].size(); ++v) {
      const json& voice = doc["voices"][v];
      const std::string vwhere = where + ": voice " + std::to_string(v);
      const Render render = instrumentNamed(voice.at("instrument").get<std::string>(), vwhere);
      const double gain = voice.value("gain", 1.0);
      for (const json& item : voice.at("notes")) {
        if (!item.is_array() || item.size() < 3)
          throw std::runtime_error(vwhere + ": a note is [start beat, length in beats, pitch, velocity?]");
        Note n;
        n.start = item[0].get<double>() * beat;
        n.length = item[1].get<double>() * beat;
        n.frequency = parsePitch(item[2], vwhere);
        // Gain is folded into velocity, which every instrument applies as a plain factor.
        n.velocity = (item.size() > 3 ? item[3].get<double>() : 1.0) * gain;
        if (n.start < 0 || n.length <= 0) throw std::runtime_error(vwhere + ": notes need start >= 0 and length > 0");
        std::vector<double> one;
        render(n, rate, one, 0, noise);
        const auto first = static_cast<std::size_t>(n.start * rate);
        if (mix.size() < first + one.size()) mix.resize(first + one.size(), 0.0);
        for (std::size_t i = 0; i < one.size(); ++i) mix[first + i] += one[i];
      }
    }
    if (doc.contains("length_beats")) {
      const auto length = static_cast<std::size_t>(doc["length_beats"].get<double>() * beat * rate);
      if (length == 0) throw std::runtime_error(where + ": length_beats must be positive");
      // Has to run before the resize below, which would discard the tails. The modulo handles
      // tails longer than the loop: with length 1000, sample 2300 is added to 300.
      if (loop) {
        // Fold everything that rings past the end back onto the start.
        for (std::size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
      }
      mix.resize(length, 0.0);
    } else if (loop) {
      throw std::runtime_error(where + ": a looping recipe needs length_beats");
    }
    // Trim the inaudible end of one-shot sounds.
    if (!loop) {
      while (!mix.empty() && std::abs(mix.back()) < 1e-4) mix.pop_back();
    }
    if (mix.empty()) throw std::runtime_error(where + ": the recipe makes no sound");
    double highest = 0;
    for (double s : mix) highest = std::max(highest, std::abs(s));
    // Quiet mixes are raised as well as loud ones lowered: a maximum of 1.4 with peak 0.7 halves
    // every sample.
    for (double& s : mix) s *= peak / highest;
    // A 2 ms fade-out keeps a one-shot sound from ending in a click (every instrument fades in).
    if (!loop) {
      // At 44100 this is 88 samples; half the sound is the limit for very short ones.
      const std::size_t fade = std::min<std::size_t>(mix.size() / 2, static_cast<std::size_t>(rate / 500));
      for (std::size_t i = 0; i < fade; ++i) {
        // i counts back from the end, so the last sample is multiplied by 0 and, with 88 samples,
        // the earliest faded one by 87/88.
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        mix[mix.size() - 1 - i] *= g;
      }
    }
    writeWav(wav, mix, rate);
  } catch (const json::exception& e) {
    throw std::runtime_error(where + ": " + e.what());
  }
}

}  // namespace hb::bake
