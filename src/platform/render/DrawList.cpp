/*
 * Gathers geometry into commands: each add call takes its command from commandFor(), appends
 * vertices and shifts its indices past those already there. The clip stack is read at that moment,
 * so pushClip() and popClip() affect later draws only. Just the last command is ever extended,
 * which keeps draws in the order they were added.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace hb::platform {

// The reference lasts only until the next command is appended, which may move the vector's
// elements, so callers fill it at once.
DrawCommand& DrawList::commandFor(const std::shared_ptr<const Texture>& tex) {
  std::optional<ClipRect> clip;
  if (!clips_.empty()) clip = clips_.back();
  // Consecutive draws with the same texture and clip share a command (one geometry call).
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    bool sameClip = last.clip.has_value() == clip.has_value() &&
                    (!clip || (last.clip->x == clip->x && last.clip->y == clip->y && last.clip->w == clip->w &&
                               last.clip->h == clip->h));
    if (last.texture == tex && sameClip) return last;
  }
  commands_.push_back({tex, {}, {}, clip});
  return commands_.back();
}

void DrawList::addQuad(std::shared_ptr<const Texture> tex, const Vec2 corners[4], Color tint, Vec2 uvMin, Vec2 uvMax) {
  DrawCommand& cmd = commandFor(tex);
  int base = static_cast<int>(cmd.vertices.size());
  cmd.vertices.push_back({corners[0], {uvMin.x, uvMin.y}, tint});
  cmd.vertices.push_back({corners[1], {uvMax.x, uvMin.y}, tint});
  cmd.vertices.push_back({corners[2], {uvMax.x, uvMax.y}, tint});
  cmd.vertices.push_back({corners[3], {uvMin.x, uvMax.y}, tint});
  // Two triangles share the diagonal from corner 0 to 2. With four vertices already present, the
  // indices are 4, 5, 6, 4, 6, 7.
  for (int i : {0, 1, 2, 0, 2, 3}) cmd.indices.push_back(base + i);
}

void DrawList::addTriangles(std::shared_ptr<const Texture> tex, std::vector<DrawVertex> vertices, std::vector<int> indices) {
  DrawCommand& cmd = commandFor(tex);
  int base = static_cast<int>(cmd.vertices.size());
  cmd.vertices.insert(cmd.vertices.end(), vertices.begin(), vertices.end());
  for (int i : indices) cmd.indices.push_back(base + i);
}

std::span<DrawVertex> DrawList::addTriangles(const std::shared_ptr<const Texture>& tex, std::size_t count,
                                             std::span<const int> indices) {
  DrawCommand& cmd = commandFor(tex);
  const std::size_t first = cmd.vertices.size();
  const int base = static_cast<int>(first);
  cmd.vertices.resize(first + count);
  // Grown once for the whole range (a command per thumbnail would otherwise grow four times).
  const std::size_t at = cmd.indices.size();
  cmd.indices.resize(at + indices.size());
  for (std::size_t k = 0; k < indices.size(); ++k) cmd.indices[at + k] = base + indices[k];
  // The span points into the command's own vertices, so a later add that grows them leaves it
  // dangling.
  return std::span<DrawVertex>(cmd.vertices).subspan(first);
}

void DrawList::pushClip(ClipRect r) {
  if (!clips_.empty()) {
    const ClipRect& c = clips_.back();
    int x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    int x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
    // Rectangles that don't meet give size 0, not a negative one: x spans 0..10 and 20..30 yield
    // x0 = 20, x1 = 10, width 0. Clips nested inside stay empty too.
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.push_back(r);
}

void DrawList::popClip() {
  // A pop without a matching push does nothing.
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace hb::platform
