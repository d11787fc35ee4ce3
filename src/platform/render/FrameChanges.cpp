#include "platform/render/FrameChanges.h"

#include <algorithm>
#include <cstring>

namespace hb::platform {

namespace {

// Vertices compare as bytes: a position, UV or colour that is bitwise the same draws the same.
static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "DrawVertex must have no padding to compare as bytes");

// The part of the pass a command can draw on: the pass, cut by the command's clip.
struct Area {
  float x0, y0, x1, y1;
};

Area visibleArea(const std::optional<ClipRect>& clip, int passWidth, int passHeight) {
  Area a{0, 0, static_cast<float>(passWidth), static_cast<float>(passHeight)};
  if (clip) {
    a.x0 = std::max(a.x0, static_cast<float>(clip->x));
    a.y0 = std::max(a.y0, static_cast<float>(clip->y));
    a.x1 = std::min(a.x1, static_cast<float>(clip->x + clip->w));
    a.y1 = std::min(a.y1, static_cast<float>(clip->y + clip->h));
  }
  return a;
}

bool touches(const Area& area, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  const float x0 = std::min({a.position.x, b.position.x, c.position.x});
  const float x1 = std::max({a.position.x, b.position.x, c.position.x});
  const float y0 = std::min({a.position.y, b.position.y, c.position.y});
  const float y1 = std::max({a.position.y, b.position.y, c.position.y});
  return x1 > area.x0 && x0 < area.x1 && y1 > area.y0 && y0 < area.y1;
}

bool sameVertex(const DrawVertex& a, const DrawVertex& b) { return std::memcmp(&a, &b, sizeof(DrawVertex)) == 0; }

// Calls `visible` with the corners of each of the command's triangles that reach the area, in
// draw order; stops early when it returns false. Triangles outside it change no pixel, so a
// panel waiting off-screen may animate (its shines turn and blink) without a frame being drawn.
template <class F>
bool forVisibleTriangles(const DrawCommand& command, const Area& area, F&& visible) {
  const auto& v = command.vertices;
  const auto& idx = command.indices;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const auto i = static_cast<std::size_t>(idx[t]), j = static_cast<std::size_t>(idx[t + 1]),
               k = static_cast<std::size_t>(idx[t + 2]);
    if (std::max({i, j, k}) >= v.size()) continue;  // the renderer skips it as well
    if (touches(area, v[i], v[j], v[k]) && !visible(v[i], v[j], v[k])) return false;
  }
  return true;
}

bool sameClip(const std::optional<ClipRect>& a, const std::optional<ClipRect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

}  // namespace

FrameChanges::TextureMark FrameChanges::markOf(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return {};
  return {texture, texture->version(), texture->filterMode};
}

bool FrameChanges::same(const TextureMark& mark, const std::shared_ptr<const Texture>& texture) {
  // Owner order compares the control blocks: the weak mark keeps its block alive, so a texture
  // made later, even at the freed one's address, never matches it.
  const bool sameOwner = !mark.texture.owner_before(texture) && !texture.owner_before(mark.texture);
  if (!sameOwner) return false;
  return !texture || (mark.version == texture->version() && mark.filter == texture->filterMode);
}

bool FrameChanges::same(const CommandMark& mark, const DrawCommand& command, int passWidth, int passHeight) {
  if (!same(mark.texture, command.texture) || !sameClip(mark.clip, command.clip)) return false;
  std::size_t at = 0;
  const bool alike = forVisibleTriangles(command, visibleArea(command.clip, passWidth, passHeight),
                                         [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
                                           if (at + 3 > mark.triangles.size()) return false;
                                           const bool same = sameVertex(mark.triangles[at], a) &&
                                                             sameVertex(mark.triangles[at + 1], b) &&
                                                             sameVertex(mark.triangles[at + 2], c);
                                           at += 3;
                                           return same;
                                         });
  return alike && at == mark.triangles.size();
}

bool FrameChanges::same(const PassMark& mark, const RenderPass& pass) {
  const auto& commands = pass.list.commands();
  if (mark.width != pass.width || mark.height != pass.height || mark.clearColor != pass.clearColor) return false;
  if (!same(mark.target, pass.target) || mark.commands.size() != commands.size()) return false;
  return std::equal(mark.commands.begin(), mark.commands.end(), commands.begin(),
                    [&](const CommandMark& m, const DrawCommand& c) { return same(m, c, pass.width, pass.height); });
}

bool FrameChanges::differ(const std::vector<RenderPass>& passes, int canvasWidth, int canvasHeight) const {
  if (!known_ || canvasWidth != canvasWidth_ || canvasHeight != canvasHeight_ || passes.size() != passes_.size())
    return true;
  return !std::equal(passes_.begin(), passes_.end(), passes.begin(),
                     [](const PassMark& m, const RenderPass& p) { return same(m, p); });
}

void FrameChanges::remember(const std::vector<RenderPass>& passes, int canvasWidth, int canvasHeight) {
  known_ = true;
  canvasWidth_ = canvasWidth;
  canvasHeight_ = canvasHeight;
  passes_.resize(passes.size());
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const RenderPass& pass = passes[p];
    PassMark& mark = passes_[p];
    mark.target = markOf(pass.target);
    mark.clearColor = pass.clearColor;
    mark.width = pass.width;
    mark.height = pass.height;
    const auto& commands = pass.list.commands();
    // Resized, not rebuilt: the vectors keep their memory from one frame to the next.
    mark.commands.resize(commands.size());
    for (std::size_t c = 0; c < commands.size(); ++c) {
      CommandMark& cm = mark.commands[c];
      cm.texture = markOf(commands[c].texture);
      cm.clip = commands[c].clip;
      cm.triangles.clear();
      forVisibleTriangles(commands[c], visibleArea(cm.clip, pass.width, pass.height),
                          [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& v) {
                            cm.triangles.insert(cm.triangles.end(), {a, b, v});
                            return true;
                          });
    }
  }
}

}  // namespace hb::platform
