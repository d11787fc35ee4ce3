// Taking back strokes: before a stroke first changes a row of the working image, the row's
// pixels and painted flags are kept; when the stroke ends, only the stretch of each row that
// the stroke really changed stays, run-length packed (the paper and the flat fills a stroke
// covers pack to a few runs a row, outlines left out). Undoing a stroke writes its rows back and gives back the
// progress count it started from, so the picture is exactly as it was before the stroke.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace hb {

class RegionLabels;

class UndoHistory {
 public:
  // How many strokes can be taken back, and the memory the history may hold (strokes kept
  // and the one being painted); the oldest strokes go first when a new one needs the room.
  static constexpr std::size_t kMaxStrokes = 20;
  static constexpr std::size_t kMaxBytes = 16u << 20;

  // `maxBytes`: the memory the history may hold (tests give it less).
  explicit UndoHistory(std::size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}

  // The rows an undo wrote back, [rowBegin, rowEnd), and the progress count before the stroke.
  struct Restored {
    int rowBegin = 0, rowEnd = 0;
    int coloredPixelsCount = 0;
  };

  // A picture of `width` x `height` pixels whose regions are `regions` (kept by the caller for
  // the history's life: strokes never change outline pixels, so those need no keeping);
  // forgets every stroke. Without regions nothing is kept.
  void reset(int width, int height, const RegionLabels* regions);
  void clear();

  // A stroke starts; `coloredPixelsCount` is the progress count before it. Ends an open one.
  void beginStroke(int coloredPixelsCount);
  bool strokeOpen() const { return open_; }
  // Before the open stroke changes row y the first time: keeps the row as it stands. Does
  // nothing when no stroke is open or the row is kept already, so it is cheap to call per
  // row of every stamp.
  void keepRow(int y, std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> marked) {
    if (open_ && !rowKept_[static_cast<std::size_t>(y)]) keepRowSlow(y, pixels, marked);
  }
  // The stroke ends: keeps what it changed (nothing when it changed nothing).
  void endStroke(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> marked);

  // Takes back the last stroke (ending an open one first).
  std::optional<Restored> undo(std::span<std::uint8_t> pixels, std::span<std::uint8_t> marked);

  std::size_t strokes() const { return strokes_.size(); }
  bool canUndo() const { return !strokes_.empty() || open_; }
  // Memory held, in bytes, kept strokes and the open one together.
  std::size_t bytes() const { return keptBytes_ + openBytes_; }

 private:
  // One row's changed stretch [x0, x1) as it was before the stroke. A run list holds pairs
  // (length, value); when a row does not pack well the values are kept as they stand.
  struct Row {
    int y = 0, x0 = 0, x1 = 0;
    bool pixelRuns = false, markRuns = false;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> marks;
    std::size_t bytes() const { return (pixels.capacity() + marks.capacity()) * 4 + sizeof(Row); }
  };
  struct Stroke {
    int coloredPixelsCount = 0;
    std::vector<Row> rows;
    std::size_t bytes = 0;
  };
  // A row as it was when the open stroke first touched it.
  struct RawRow {
    int y = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> marks;
  };

  void keepRowSlow(int y, std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> marked);
  // Drops the oldest strokes until `needed` more bytes fit; false when even none kept leaves
  // too little room.
  bool makeRoom(std::size_t needed);
  const std::uint8_t* outlinesOf(int y);
  void dropOldest();

  std::size_t maxBytes_;
  int width_ = 0, height_ = 0;
  const RegionLabels* regions_ = nullptr;
  std::vector<std::uint8_t> outlineRow_;  // scratch: 1 where row y is outline, see outlinesOf
  std::deque<Stroke> strokes_;
  std::size_t keptBytes_ = 0;
  bool open_ = false;
  bool openOverflowed_ = false;  // the open stroke outgrew the memory: it cannot be taken back
  int openCount_ = 0;
  std::vector<RawRow> openRows_;
  std::vector<std::uint8_t> rowKept_;  // per row: kept for the open stroke
  std::size_t openBytes_ = 0;
};

}  // namespace hb
