#include "paint/UndoHistory.h"

#include "paint/RegionLabels.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace hb {

namespace {

// Pairs (length, value) of the runs of equal values in v. Positions where `fixed` is set never
// change (outlines), so they join whichever run they fall in and are never written back: the
// outlines crossing a row do not break its runs.
template <class T>
std::vector<std::uint32_t> runsOf(const T* v, const std::uint8_t* isFixed, std::size_t n) {
  auto fixed = [isFixed](std::size_t k) { return isFixed[k] != 0; };
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < n;) {
    std::size_t first = i;
    while (first < n && fixed(first)) ++first;
    const T value = v[first < n ? first : i];
    std::size_t j = i;
    while (j < n && (fixed(j) || v[j] == value)) ++j;
    out.push_back(static_cast<std::uint32_t>(j - i));
    out.push_back(static_cast<std::uint32_t>(value));
    i = j;
  }
  return out;
}

template <class T>
void writeRuns(const std::vector<std::uint32_t>& runs, const std::uint8_t* fixed, T* out) {
  std::size_t at = 0;
  for (std::size_t k = 0; k + 1 < runs.size(); k += 2) {
    const T value = static_cast<T>(runs[k + 1]);
    for (const std::size_t end = at + runs[k]; at < end; ++at)
      if (!fixed[at]) out[at] = value;
  }
}

// The smaller of the run list and the plain values (packed into 32-bit words); true for runs.
template <class T>
bool pack(const T* v, const std::uint8_t* fixed, std::size_t n, std::vector<std::uint32_t>& out) {
  std::vector<std::uint32_t> runs = runsOf(v, fixed, n);
  const std::size_t plainWords = (n * sizeof(T) + 3) / 4;
  if (runs.size() < plainWords) {
    runs.shrink_to_fit();
    out = std::move(runs);
    return true;
  }
  out.assign(plainWords, 0);
  std::memcpy(out.data(), v, n * sizeof(T));
  return false;
}

template <class T>
void unpack(const std::vector<std::uint32_t>& packed, bool runs, const std::uint8_t* fixed, std::size_t n, T* out) {
  if (runs) {
    writeRuns(packed, fixed, out);
  } else {
    std::memcpy(out, packed.data(), n * sizeof(T));
  }
}

}  // namespace

void UndoHistory::reset(int width, int height, const RegionLabels* regions) {
  assert((!regions || (regions->width() == width && regions->height() == height)) &&
         "UndoHistory::reset: the regions must be the picture's");
  clear();
  regions_ = regions;
  width_ = regions ? std::max(width, 0) : 0;
  height_ = regions ? std::max(height, 0) : 0;
  rowKept_.assign(static_cast<std::size_t>(height_), 0);
}

void UndoHistory::clear() {
  strokes_.clear();
  keptBytes_ = 0;
  open_ = false;
  openOverflowed_ = false;
  std::fill(rowKept_.begin(), rowKept_.end(), 0);
  std::vector<RawRow>().swap(openRows_);
  openBytes_ = 0;
}

void UndoHistory::beginStroke(int coloredPixelsCount) {
  // A stroke begun before any picture has nothing to keep.
  if (width_ == 0 || height_ == 0) return;
  open_ = true;
  openOverflowed_ = false;
  openCount_ = coloredPixelsCount;
}

void UndoHistory::keepRowSlow(int y, std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> marked) {
  assert(y >= 0 && y < height_ && "UndoHistory::keepRow: row outside the picture");
  rowKept_[static_cast<std::size_t>(y)] = 1;
  if (openOverflowed_) return;
  const std::size_t w = static_cast<std::size_t>(width_);
  const std::size_t need = w * 5 + sizeof(RawRow);
  if (!makeRoom(need)) {
    // A stroke larger than the whole history's memory cannot be taken back.
    openOverflowed_ = true;
    std::vector<RawRow>().swap(openRows_);
    openBytes_ = 0;
    return;
  }
  RawRow row{y, std::vector<std::uint32_t>(w), std::vector<std::uint8_t>(w)};
  const std::size_t at = static_cast<std::size_t>(y) * w;
  std::memcpy(row.pixels.data(), pixels.data() + at * 4, w * 4);
  std::memcpy(row.marks.data(), marked.data() + at, w);
  openRows_.push_back(std::move(row));
  openBytes_ += need;
}

const std::uint8_t* UndoHistory::outlinesOf(int y) {
  outlineRow_.assign(static_cast<std::size_t>(width_), 1);
  for (const RegionLabels::Run& r : regions_->row(y))
    std::fill(outlineRow_.begin() + r.x0, outlineRow_.begin() + r.x1, std::uint8_t{0});
  return outlineRow_.data();
}

bool UndoHistory::makeRoom(std::size_t needed) {
  while (keptBytes_ + openBytes_ + needed > maxBytes_ && !strokes_.empty()) dropOldest();
  return keptBytes_ + openBytes_ + needed <= maxBytes_;
}

void UndoHistory::dropOldest() {
  keptBytes_ -= strokes_.front().bytes;
  strokes_.pop_front();
}

void UndoHistory::endStroke(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> marked) {
  if (!open_) return;
  open_ = false;
  if (openOverflowed_) {
    // The strokes before it restore rows as they were before themselves, which would bring
    // back parts of this one's work and not others: the history starts afresh instead.
    clear();
    return;
  }
  const std::size_t w = static_cast<std::size_t>(width_);
  Stroke stroke{openCount_, {}, sizeof(Stroke)};
  std::fill(rowKept_.begin(), rowKept_.end(), 0);
  for (RawRow& raw : openRows_) {
    const std::size_t at = static_cast<std::size_t>(raw.y) * w;
    auto changed = [&](std::size_t x) {
      std::uint32_t now;
      std::memcpy(&now, pixels.data() + (at + x) * 4, 4);
      return now != raw.pixels[x] || marked[at + x] != raw.marks[x];
    };
    std::size_t x0 = 0, x1 = w;
    while (x0 < w && !changed(x0)) ++x0;
    if (x0 == w) continue;  // stamped only over outline, or with the colour already there
    while (x1 > x0 && !changed(x1 - 1)) --x1;
    Row row;
    row.y = raw.y;
    row.x0 = static_cast<int>(x0);
    row.x1 = static_cast<int>(x1);
    const std::uint8_t* fixed = outlinesOf(raw.y) + x0;
    row.pixelRuns = pack(raw.pixels.data() + x0, fixed, x1 - x0, row.pixels);
    row.markRuns = pack(raw.marks.data() + x0, fixed, x1 - x0, row.marks);
    stroke.bytes += row.bytes();
    stroke.rows.push_back(std::move(row));
  }
  std::vector<RawRow>().swap(openRows_);
  openBytes_ = 0;
  if (stroke.rows.empty()) return;  // a stroke that changed nothing is nothing to take back
  keptBytes_ += stroke.bytes;
  strokes_.push_back(std::move(stroke));
  while (strokes_.size() > kMaxStrokes) dropOldest();
}

std::optional<UndoHistory::Restored> UndoHistory::undo(std::span<std::uint8_t> pixels, std::span<std::uint8_t> marked) {
  if (open_) endStroke(pixels, marked);
  if (strokes_.empty()) return std::nullopt;
  Stroke stroke = std::move(strokes_.back());
  strokes_.pop_back();
  keptBytes_ -= stroke.bytes;
  Restored r{height_, 0, stroke.coloredPixelsCount};
  const std::size_t w = static_cast<std::size_t>(width_);
  for (const Row& row : stroke.rows) {
    const std::size_t at = static_cast<std::size_t>(row.y) * w + static_cast<std::size_t>(row.x0);
    const std::size_t n = static_cast<std::size_t>(row.x1 - row.x0);
    const std::uint8_t* fixed = outlinesOf(row.y) + row.x0;
    std::vector<std::uint32_t> words(n);
    std::memcpy(words.data(), pixels.data() + at * 4, n * 4);
    unpack(row.pixels, row.pixelRuns, fixed, n, words.data());
    std::memcpy(pixels.data() + at * 4, words.data(), n * 4);
    unpack(row.marks, row.markRuns, fixed, n, marked.data() + at);
    r.rowBegin = std::min(r.rowBegin, row.y);
    r.rowEnd = std::max(r.rowEnd, row.y + 1);
  }
  return r;
}

}  // namespace hb
