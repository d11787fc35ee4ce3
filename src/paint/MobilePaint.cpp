#include "paint/MobilePaint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "camera/CameraPan.h"
#include "paint/MatchCount.h"
#include "platform/core/Engine.h"
#include "platform/input/SelectionQuery.h"
#include "platform/render/Mesh.h"
#include "platform/storage/Png.h"
#include "platform/storage/Resources.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

// Mask alpha above this is outline; at or below it the pixel is paintable.
constexpr std::uint8_t kOutlineAlpha = 128;
// Brush radii up to this keep their disc shape in a table; larger ones compute it per row.
constexpr int kMaxCachedRadius = 1024;

// Largest a >= 0 with a² + dy² < r², or -1 when the row dy holds no offset of the disc.
int discHalfWidth(std::int64_t r, std::int64_t dy) {
  const std::int64_t rem = r * r - dy * dy - 1;
  if (rem < 0) return -1;
  auto a = static_cast<std::int64_t>(std::sqrt(static_cast<double>(rem)));
  while (a * a > rem) --a;
  while ((a + 1) * (a + 1) <= rem) ++a;
  return static_cast<int>(a);
}

// The integer part of a texture position; positions far outside any picture are pinned so the
// conversion stays defined (NaN reads as 0).
int integerPart(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

// A stretch of paintable pixels [from, to) of one stamp row gets the colour; pixels painted
// for the first time are flagged and counted. Branch-free, so the compiler runs it several
// pixels at a time.
void paintRun(std::uint8_t* px, std::uint8_t* marked, std::size_t from, std::size_t to, std::uint32_t colourWord,
              int& painted) {
  int fresh = 0;
  for (std::size_t i = from; i < to; ++i) {
    fresh += marked[i] ^ 1;
    marked[i] = 1;
    std::memcpy(px + 4 * i, &colourWord, 4);
  }
  painted += fresh;
}

// A file image has its top row first; the surface's buffers have the bottom row first.
void flipRows(Image& image) {
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::uint8_t* data = image.rgba.data();
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(image.height); top + 1 < bottom; ++top, --bottom)
    std::swap_ranges(data + top * row, data + (top + 1) * row, data + (bottom - 1) * row);
}

struct PointerState {
  bool pressed = false, held = false, released = false;
  Vec2 position;
};

// The primary pointer: the first touch on a device, else the left mouse button.
PointerState readPointer(const Input& in) {
  PointerState p;
  if (in.touchCount() > 0) {
    const Touch& t = in.getTouch(0);
    p.position = t.position;
    p.pressed = t.phase == TouchPhase::Began;
    p.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.held = !p.released;
  } else {
    p.position = in.mousePosition();
    p.pressed = in.getMouseButtonDown(0);
    p.held = in.getMouseButton(0);
    p.released = in.getMouseButtonUp(0);
  }
  return p;
}

}  // namespace

void MobilePaint::awake() { InitializeEverything(); }

void MobilePaint::fail(std::string_view line) {
  engine().log().warning(line);
  usable_ = false;
  maskTex.reset();
  coloredPixels = {};  // it pointed into coloredTex
  coloredTex.reset();
  texWidth = texHeight = 0;
  if (auto* r = gameObject().getComponent<MeshRenderer>()) r->enabled = false;
}

void MobilePaint::InitializeEverything() {
  const std::string maskPath = maskAsset(GameConfig::regionNumber);
  const std::string referencePath = referenceAsset(GameConfig::regionNumber);

  // The pictures are decoded here rather than shared through the asset cache: each is used by
  // this surface alone, and owning the decoded pixels lets them become the surface's buffers
  // without another copy.
  Resources* res = engine().services().get<Resources>();
  std::string problem;
  auto load = [&](const std::string& path, const char* role) -> std::shared_ptr<Image> {
    if (!problem.empty()) return nullptr;
    auto bytes = res ? res->loadFile(path + ".png") : Outcome<std::vector<std::uint8_t>>(Failure{"no asset service"});
    if (!bytes) {
      problem = std::string("MobilePaint: picture ") + role + " " + path + " is missing; the picture cannot be painted";
      return nullptr;
    }
    auto image = Png::decode(*bytes, {}, Png::kBuiltInDecoder);
    if (!image || image->empty()) {
      problem = std::string("MobilePaint: picture ") + role + " " + path + " is not a readable image (" +
                image.error() + "); the picture cannot be painted";
      return nullptr;
    }
    return std::make_shared<Image>(std::move(image).value());
  };
  std::shared_ptr<Image> mask = load(maskPath, "mask");
  std::shared_ptr<Image> reference = load(referencePath, "reference");
  if (problem.empty() && (mask->width != reference->width || mask->height != reference->height)) {
    problem = "MobilePaint: picture mask " + maskPath + " is " + std::to_string(mask->width) + "x" +
              std::to_string(mask->height) + " but its reference " + referencePath + " is " +
              std::to_string(reference->width) + "x" + std::to_string(reference->height) +
              "; the picture cannot be painted";
  }

  if (!problem.empty()) {
    // The camera zoom is still set: the puzzle screen's start-up reads it.
    CreateFullScreenQuad();
    fail(problem);
    if (pointer) pointer->gameObject().setActive(false);
    return;
  }

  maskTex = std::move(mask);
  flipRows(*reference);
  coloredTex = std::make_shared<Texture>(reference->width, reference->height, std::move(reference->rgba));
  coloredTex->name = referencePath;
  reference.reset();

  if (ColorImage) ColorImage(coloredTex);

  texWidth = maskTex->width;
  texHeight = maskTex->height;
  markedPixels.assign(static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(texHeight), 0);

  CreateFullScreenQuad();
  ReadMaskImage();

  auto* renderer = gameObject().getComponent<MeshRenderer>();
  if (!renderer) renderer = &gameObject().addComponent<MeshRenderer>();
  if (!renderer->material) renderer->material = std::make_shared<Material>();
  renderer->material->setMainTexture(tex);
  tex->filterMode = FilterMode::Bilinear;
  tex->wrapMode = WrapMode::Clamp;

  if (pointer) pointer->gameObject().setActive(false);
  usable_ = true;
}

void MobilePaint::CreateFullScreenQuad() {
  Camera* c = Camera::main(engine());
  cam = c;
  if (!c) {
    engine().log().warning("MobilePaint: no camera tagged MainCamera; the picture has no quad");
    return;
  }
  const float s = c->orthographicSize;
  const float h = 0.5f * s;
  const float z = c->nearClipPlane + 0.1f;

  auto* filter = gameObject().getComponent<MeshFilter>();
  if (!filter) filter = &gameObject().addComponent<MeshFilter>();
  Mesh& mesh = filter->mesh();
  mesh.clear();
  mesh.vertices = {{-h, -h, z}, {-h, h, z}, {h, h, z}, {h, -h, z}};
  mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  mesh.recalculateNormals();
  mesh.tangents.assign(4, Vec4{1, 0, 0, -1});

  if (!gameObject().getComponent<MeshCollider>()) gameObject().addComponent<MeshCollider>().sharedMesh = filter->sharedMesh;

  // The view starts at its widest; the quad keeps the size it got from the camera beforehand.
  c->orthographicSize = CameraPan::ZoomBounds[1];
}

void MobilePaint::ReadMaskImage() {
  // Reading a channel as a 0..1 float and storing its integer part × 255 gives back the very
  // byte for all 256 values, so the decoded bytes are the mask's buffer as they stand. The
  // first call takes them from the mask image; a later one decodes again from maskPixels.
  const std::size_t count = static_cast<std::size_t>(std::max(texWidth, 0)) * static_cast<std::size_t>(std::max(texHeight, 0));
  if (maskTex && maskTex->width == texWidth && maskTex->height == texHeight && maskTex->rgba.size() == count * 4) {
    flipRows(*maskTex);
    maskPixels = std::move(maskTex->rgba);
    maskTex->rgba.clear();
  }
  if (count == 0 || !coloredTex || maskPixels.size() != count * 4 || coloredTex->width() != texWidth ||
      coloredTex->height() != texHeight) {
    engine().log().warning("MobilePaint: ReadMaskImage has no picture to decode; the surface is left as it was");
    return;
  }
  // The working image starts again as the bare mask, so nothing counts as painted.
  markedPixels.assign(count, 0);
  coloredPixelsCount = 0;
  // The regions are labelled in the same read of the mask that counts the paintable pixels.
  emptyPixelsCount = regions_.build(maskPixels, texWidth, texHeight, kOutlineAlpha);
  regionReference_.clear();
  undo_.reset(texWidth, texHeight, &regions_);
  strokeRegion_ = RegionLabels::kOutline;
  coloredPixels = coloredTex->data();

  // The surface texture starts as the bare mask, and so does the working image. A texture that
  // already has the picture's size is refilled in place: the material and the puzzle screen
  // hold it.
  if (tex && tex->width() == texWidth && tex->height() == texHeight) {
    tex->loadRawTextureData(maskPixels);
  } else {
    tex = std::make_shared<Texture>(texWidth, texHeight, maskPixels);
    tex->name = "MobilePaint surface";
  }
  tex->apply();
  pixels = maskPixels;
  textureNeedsUpdate = false;
  dirtyBegin_ = dirtyEnd_ = 0;
}

void MobilePaint::update() {
  if (!usable_) return;
  if (enableMouse) MousePaint();
  UpdateTexture();
}

void MobilePaint::UpdateTexture() {
  if (!textureNeedsUpdate) return;
  textureNeedsUpdate = false;
  // Only the rows painted since the last upload can differ from the texture, so sending them
  // leaves it exactly as a whole-buffer upload would.
  if (dirtyBegin_ < dirtyEnd_) tex->loadRawRows(pixels, dirtyBegin_, dirtyEnd_);
  dirtyBegin_ = dirtyEnd_ = 0;
  tex->apply();
}

bool MobilePaint::castAt(Vec2 screen) {
  Camera* c = cam.get();
  if (!c) c = Camera::main(engine());
  if (!c) return false;
  return Physics::raycast(engine(), c->screenPointToRay(screen), hit, std::numeric_limits<float>::infinity(),
                          paintLayerMask);
}

void MobilePaint::MousePaint() {
  Input& in = engine().input();
  // Two fingers belong to zoom and pan. A stroke that goes on once the second finger is lifted
  // restarts where the finger then is, as one that re-enters the picture does: the zoom or pan
  // in between moved the picture under the finger, so a line from the old point would cross
  // parts of it that no finger touched.
  if (in.touchCount() > 1) {
    wentOutside = true;
    return;
  }
  // A press that selected a control is the control's, not the picture's.
  if (auto* selection = engine().services().get<SelectionQuery>(); selection && selection->hasSelection()) return;
  // On a desktop the mouse is always a single pointer.
  clickable = in.touchCount() == 1 || in.mousePresent();
  const PointerState p = readPointer(in);

  // The paint point stands pointerOffset above the finger.
  Camera* c = cam.get();
  if (!c) c = Camera::main(engine());
  if (!c) return;
  Vec3 world = c->screenToWorldPoint({p.position.x, p.position.y, 0});
  world.y += pointerOffset;
  const Vec3 screen = c->worldToScreenPoint(world);
  clickPos = {screen.x, screen.y};

  if (p.pressed) {
    // A press starts a stroke when its paint point or the finger itself is on the picture: the
    // bottom strip, whose paint point a finger on the picture never reaches, is painted by a
    // finger just below it, and a finger near the top paints once its point comes down onto
    // the picture. Decided afresh at every press, so a release that went unseen (it came while
    // a second finger was down) cannot let a press off the picture paint.
    canDraw = castAt(clickPos) || castAt(p.position);
    if (canDraw) {
      beginStroke();
      if (pointer) pointer->gameObject().setActive(true);
    }
  }
  if (p.released) {
    canDraw = false;
    endStroke();
    if (pointer) pointer->gameObject().setActive(false);
  }
  if (!clickable || !canDraw) return;
  if (pointer) pointer->setPosition({clickPos.x, clickPos.y, 0});

  if (p.held) {
    if (!castAt(clickPos)) {
      wentOutside = true;
      return;
    }
    pixelUVOld = pixelUV;
    pixelUV = {hit.textureCoord.x * static_cast<float>(texWidth), hit.textureCoord.y * static_cast<float>(texHeight)};
    if (wentOutside) {
      // Re-entering the picture starts the stroke afresh instead of bridging from where it left.
      pixelUVOld = pixelUV;
      wentOutside = false;
    }
    DrawCircle(integerPart(pixelUV.x), integerPart(pixelUV.y));
    textureNeedsUpdate = true;
  }
  if (p.pressed) {
    if (!castAt(clickPos)) return;
    pixelUVOld = pixelUV;  // a new stroke never joins the end of the previous one
  }
  // Stamps a brush radius apart or closer overlap; wider gaps get a line.
  if (Vec2::distance(pixelUV, pixelUVOld) > static_cast<float>(brushSize)) {
    DrawLine(pixelUVOld, pixelUV);
    pixelUVOld = pixelUV;
    textureNeedsUpdate = true;
  }
}

void MobilePaint::prepareBrushSpans() {
  spanRadius_ = brushSize;
  brushSpans_.clear();
  if (brushSize <= 0 || brushSize > kMaxCachedRadius) return;
  for (int dy = -brushSize; dy < brushSize; ++dy) brushSpans_.push_back(discHalfWidth(brushSize, dy));
}

void MobilePaint::DrawCircle(int x, int y) {
  // Done-limit test, before this stamp counts anything: the button appears at the first stamp
  // after the limit was reached.
  showResultButtonOnceDone();

  const int r = brushSize;
  if (r <= 0 || pixels.empty()) return;
  if (spanRadius_ != r) prepareBrushSpans();

  // Inside the lines, the stroke keeps to the region under its first stamp's centre (or, on an
  // outline, the nearest region the stamp reaches); a stamp that reaches none leaves the
  // choice to the next one.
  std::int64_t yFrom = std::max<std::int64_t>(static_cast<std::int64_t>(y) - r + 1, 0);
  std::int64_t yTo = std::min<std::int64_t>(static_cast<std::int64_t>(y) + r - 1, texHeight - 1);
  std::int64_t xMin = 0, xMax = texWidth - 1;
  if (stayInRegion_) {
    if (strokeRegion_ == RegionLabels::kOutline) strokeRegion_ = regions_.nearest(x, y, r);
    if (strokeRegion_ == RegionLabels::kOutline) return;
    // Rows and columns outside the region's box hold none of its pixels.
    const RegionLabels::Info& box = regions_.info(strokeRegion_);
    yFrom = std::max<std::int64_t>(yFrom, box.minY);
    yTo = std::min<std::int64_t>(yTo, box.maxY);
    xMin = box.minX;
    xMax = box.maxX;
  }

  // The disc of integer offsets strictly inside radius r, visited row by row as one span of
  // pixels per row, of which the paintable runs (of the stroke's region, inside the lines) are
  // painted: the same pixels as testing every offset of the 2r × 2r square and its mask, without
  // a test per pixel.
  const std::int64_t cx = x, cy = y;
  const std::uint8_t colour[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  std::uint32_t colourWord;
  std::memcpy(&colourWord, colour, 4);
  std::uint8_t* const px = pixels.data();
  std::uint8_t* const marked = markedPixels.data();
  int painted = coloredPixelsCount;
  int rowsFrom = texHeight, rowsTo = -1;
  for (std::int64_t yy = yFrom; yy <= yTo; ++yy) {
    const std::int64_t dy = yy - cy;
    const int a = r <= kMaxCachedRadius ? brushSpans_[static_cast<std::size_t>(dy + r)] : discHalfWidth(r, dy);
    if (a < 0) continue;
    const std::int64_t xFrom = std::max<std::int64_t>(cx - a, xMin);
    const std::int64_t xTo = std::min<std::int64_t>(cx + a, xMax);
    if (xFrom > xTo) continue;
    rowsFrom = std::min(rowsFrom, static_cast<int>(yy));
    rowsTo = std::max(rowsTo, static_cast<int>(yy));
    const std::span<const RegionLabels::Run> runs = regions_.row(static_cast<int>(yy));
    // The first run that ends past the span's start.
    auto run = std::partition_point(runs.begin(), runs.end(), [xFrom](const RegionLabels::Run& rr) { return rr.x1 <= xFrom; });
    if (run == runs.end() || run->x0 > xTo) continue;
    undo_.keepRow(static_cast<int>(yy), pixels, markedPixels);
    const std::size_t base = static_cast<std::size_t>(yy) * static_cast<std::size_t>(texWidth);
    for (; run != runs.end() && run->x0 <= xTo; ++run) {
      if (stayInRegion_ && run->label != strokeRegion_) continue;
      const std::int64_t from = std::max<std::int64_t>(run->x0, xFrom), to = std::min<std::int64_t>(run->x1 - 1, xTo) + 1;
      paintRun(px, marked, base + static_cast<std::size_t>(from), base + static_cast<std::size_t>(to), colourWord, painted);
    }
  }
  coloredPixelsCount = painted;
  markDirty(rowsFrom, rowsTo + 1);
}

void MobilePaint::markDirty(int rowBegin, int rowEnd) {
  if (rowEnd <= rowBegin) return;
  if (dirtyBegin_ == dirtyEnd_) {
    dirtyBegin_ = rowBegin;
    dirtyEnd_ = rowEnd;
  } else {
    dirtyBegin_ = std::min(dirtyBegin_, rowBegin);
    dirtyEnd_ = std::max(dirtyEnd_, rowEnd);
  }
}

void MobilePaint::beginStroke() {
  endStroke();
  undo_.beginStroke(coloredPixelsCount);
  stayInRegion_ = GameConfig::brushEnabled;
  strokeRegion_ = RegionLabels::kOutline;
}

void MobilePaint::endStroke() {
  if (undo_.strokeOpen()) undo_.endStroke(pixels, markedPixels);
  stayInRegion_ = false;
}

MobilePaint::HeldStroke MobilePaint::holdStroke() {
  HeldStroke held{undo_.strokeOpen(), stayInRegion_};
  endStroke();
  return held;
}

void MobilePaint::resumeStroke(HeldStroke held, int colouredCount) {
  // A finger still down paints on as a new stroke, in the same region, so that every change
  // stays one that can be taken back.
  if (!held.open) return;
  undo_.beginStroke(colouredCount);
  stayInRegion_ = held.inRegion;
}

bool MobilePaint::undoLastStroke() {
  const HeldStroke held = holdStroke();
  const auto restored = undo_.undo(pixels, markedPixels);
  resumeStroke(held, restored ? restored->coloredPixelsCount : coloredPixelsCount);
  if (!restored) return false;
  coloredPixelsCount = restored->coloredPixelsCount;
  markDirty(restored->rowBegin, restored->rowEnd);
  textureNeedsUpdate = true;
  // Below the limit again, the result button goes and comes back at the next stamp past it.
  if (canShowResult && !doneLimitReached()) {
    canShowResult = false;
    if (resultButton) resultButton->setActive(false);
  }
  return true;
}

const RegionReference& MobilePaint::regionReference(bool withCentres) {
  if (!regionReference_.built() && usable_) regionReference_.build(regions_, coloredPixels);
  if (withCentres) regionReference_.placeCentres(regions_);
  return regionReference_;
}

std::vector<std::uint32_t> MobilePaint::regionsStillWrong() {
  std::vector<std::uint32_t> wrong;
  if (!usable_) return wrong;
  const RegionReference& want = regionReference();
  // Matches counted a run at a time with the rating's own loop, so "right" here is what the
  // rating will call right.
  std::vector<std::int64_t> matched(static_cast<std::size_t>(regions_.count()) + 1, 0);
  const std::size_t w = static_cast<std::size_t>(texWidth);
  for (int y = 0; y < texHeight; ++y)
    for (const RegionLabels::Run& r : regions_.row(y)) {
      const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(r.x0);
      matched[r.label] += countMatches(coloredPixels.data() + 4 * i, pixels.data() + 4 * i, markedPixels.data() + i,
                                       static_cast<std::size_t>(r.x1 - r.x0), differenceThreshold);
    }
  for (std::uint32_t label = 1; label <= static_cast<std::uint32_t>(regions_.count()); ++label) {
    const int tested = want.region(label).testedPixels;
    if (tested > 0 && static_cast<double>(matched[label]) < kRightShare * tested) wrong.push_back(label);
  }
  std::stable_sort(wrong.begin(), wrong.end(), [this](std::uint32_t a, std::uint32_t b) {
    return regions_.info(a).pixelCount > regions_.info(b).pixelCount;
  });
  return wrong;
}

bool MobilePaint::fillRegion(std::uint32_t label, Color32 colour) {
  if (!usable_ || label == RegionLabels::kOutline || label > static_cast<std::uint32_t>(regions_.count())) return false;
  // A stroke of its own, so that one undo takes the whole fill back; a finger still down goes
  // on as a fresh stroke after it.
  const HeldStroke held = holdStroke();
  beginStroke();
  const std::uint8_t bytes[4] = {colour.r, colour.g, colour.b, colour.a};
  std::uint32_t colourWord;
  std::memcpy(&colourWord, bytes, 4);
  const RegionLabels::Info& box = regions_.info(label);
  int painted = coloredPixelsCount;
  for (int y = box.minY; y <= box.maxY; ++y) {
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(texWidth);
    bool kept = false;
    for (const RegionLabels::Run& r : regions_.row(y)) {
      if (r.label != label) continue;
      if (!kept) undo_.keepRow(y, pixels, markedPixels);
      kept = true;
      paintRun(pixels.data(), markedPixels.data(), base + static_cast<std::size_t>(r.x0), base + static_cast<std::size_t>(r.x1),
               colourWord, painted);
    }
  }
  coloredPixelsCount = painted;
  endStroke();
  resumeStroke(held, coloredPixelsCount);
  markDirty(box.minY, box.maxY + 1);
  textureNeedsUpdate = true;
  // A fill can reach the limit with no stamp to follow it, so the button is shown at once.
  showResultButtonOnceDone();
  return true;
}

Vec3 MobilePaint::texelToWorld(int x, int y) const {
  const auto* filter = gameObject().getComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
  if (!mesh || mesh->vertices.size() < 4 || texWidth <= 0 || texHeight <= 0) return transform().position();
  // The quad runs from vertex 0 (texel corner 0, 0) to vertex 2 (the far corner).
  const Vec3 lo = mesh->vertices[0], hi = mesh->vertices[2];
  const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(texWidth);
  const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(texHeight);
  return transform().transformPoint({lo.x + (hi.x - lo.x) * u, lo.y + (hi.y - lo.y) * v, lo.z});
}

void MobilePaint::showResultButtonOnceDone() {
  if (canShowResult || !doneLimitReached()) return;
  canShowResult = true;
  if (resultButton) resultButton->setActive(true);
}

bool MobilePaint::doneLimitReached() const {
  // Multiplying first keeps the edge exact (19 of 20 is 95).
  return emptyPixelsCount > 0 &&
         static_cast<double>(coloredPixelsCount) * 100.0 / static_cast<double>(emptyPixelsCount) >= doneLimit;
}

void MobilePaint::DrawLine(Vec2 start, Vec2 end) {
  std::int64_t x0 = integerPart(start.x), y0 = integerPart(start.y);
  const std::int64_t x1 = integerPart(end.x), y1 = integerPart(end.y);
  const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const std::int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const std::int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  std::int64_t err = dx - dy;
  // Every (spacing + 1)-th point of the walk is stamped, so consecutive stamps overlap by about
  // half the brush; the start was stamped in an earlier frame and is not stamped again.
  const int spacing = brushSize >> 1;
  int count = 0;
  for (;;) {
    if (++count > spacing) {
      DrawCircle(static_cast<int>(x0), static_cast<int>(y0));
      count = 0;
    }
    if (x0 == x1 && y0 == y1) break;
    const std::int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
  }
}

bool MobilePaint::CompareThreshold(std::uint8_t a, std::uint8_t b) const {
  return (a > b ? a - b : b - a) <= differenceThreshold;
}

void MobilePaint::calculateResult() {
  enableMouse = false;
  // A rated picture is what was rated: its strokes can no longer be taken back.
  endStroke();
  undo_.clear();
  int stars = 1;
  // A picture that could not be set up, or whose mask has no paintable pixel, has nothing to
  // rate: it gets one star instead of a division by zero.
  if (usable_ && emptyPixelsCount > 0) {
    const std::size_t count = std::min({coloredPixels.size() / 4, pixels.size() / 4, markedPixels.size()});
    const std::int64_t matched =
        countMatches(coloredPixels.data(), pixels.data(), markedPixels.data(), count, differenceThreshold);
    matchedPixelsCount_ = static_cast<int>(matched);
    const double percent = static_cast<double>(matched) * 100.0 / static_cast<double>(emptyPixelsCount);
    stars = percent >= 85 ? 3 : percent >= 60 ? 2 : 1;
  }
  if (instance) instance->ShowResult(stars);
}

void MobilePaint::onDestroy() {
  std::vector<std::uint8_t>().swap(pixels);
  std::vector<std::uint8_t>().swap(maskPixels);
  regions_.clear();
  regionReference_.clear();
  undo_.reset(0, 0, nullptr);
  coloredPixels = {};
  std::vector<std::uint8_t>().swap(markedPixels);
  maskTex.reset();
  coloredTex.reset();
  if (auto* r = gameObject().getComponent<MeshRenderer>(); r && r->material && r->material->mainTexture() == tex)
    r->material->setMainTexture(nullptr);
  tex.reset();
  usable_ = false;
  if (auto* res = engine().services().get<Resources>()) res->unloadUnusedAssets();
}

void MobilePaint::dumpState(nlohmann::json& out) const {
  out["enableMouse"] = enableMouse;
  out["paintColor"] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  out["brushSize"] = brushSize;
  out["doneLimit"] = doneLimit;
  out["pointerOffset"] = pointerOffset;
  out["texWidth"] = texWidth;
  out["texHeight"] = texHeight;
  out["emptyPixelsCount"] = emptyPixelsCount;
  out["coloredPixelsCount"] = coloredPixelsCount;
  out["canShowResult"] = canShowResult;
  out["canDraw"] = canDraw;
  out["textureNeedsUpdate"] = textureNeedsUpdate;
  out["usable"] = usable_;
  out["matchedPixelsCount"] = matchedPixelsCount_;
  out["regionCount"] = regions_.count();
  // Painted pixels of each region, from region 1 on: which shapes a stroke reached.
  std::vector<int> paintedByRegion(static_cast<std::size_t>(regions_.count()), 0);
  for (int y = 0; y < regions_.height() && !markedPixels.empty(); ++y)
    for (const RegionLabels::Run& r : regions_.row(y)) {
      const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(texWidth);
      paintedByRegion[r.label - 1] += static_cast<int>(
          std::count(markedPixels.begin() + static_cast<std::ptrdiff_t>(base + static_cast<std::size_t>(r.x0)),
                     markedPixels.begin() + static_cast<std::ptrdiff_t>(base + static_cast<std::size_t>(r.x1)), 1));
    }
  out["paintedByRegion"] = paintedByRegion;
  out["undoStrokes"] = undo_.strokes();
  out["undoBytes"] = undo_.bytes();
}

}  // namespace hb
