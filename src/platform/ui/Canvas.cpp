/*
 * Lays out a canvas's rectangles, draws its tree and finds the graphic under a screen point.
 * layoutNow scales the root to the screen and places the cached nodes parents first; drawing and
 * hit testing then walk the live object tree in the same order, so what is drawn last is also what
 * is hit. Drawing lays out afresh each time, while a raycast reuses a layout already made in the
 * current uiFrame. Both do nothing on a canvas that has a parent transform.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroups.h"

namespace hb::platform {

namespace {
struct UiFrameCounter {
  long frames = 0;
};
}  // namespace

// The first call creates the counter and hooks it to the frame start, so it returns 0 and counting
// begins with the next frame that starts.
long uiFrame(Engine& engine) {
  if (auto* c = engine.services().get<UiFrameCounter>()) return c->frames;
  // Owned by the hook, which lives exactly as long as the engine.
  auto counter = std::make_shared<UiFrameCounter>();
  engine.services().provide<UiFrameCounter>(counter.get());
  engine.addFrameStartHook([counter] { ++counter->frames; });
  return counter->frames;
}

// On a 1080 x 2400 screen with the default reference the ratios are 1 and 1.25: Expand gives 1,
// and a blend at 0.5 gives their geometric mean, about 1.118.
float Canvas::scaleFactor() const {
  const Screen& s = engine().screen();
  float rw = static_cast<float>(s.width) / std::max(1.0f, referenceResolution.x);
  float rh = static_cast<float>(s.height) / std::max(1.0f, referenceResolution.y);
  float f = 1;
  if (scaleMode == CanvasScaleMode::Expand) {
    f = std::min(rw, rh);
  } else {
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    f = std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m);
  }
  // A zero-sized screen gives 0 or NaN here; both fail the test and become 1, so size() never
  // divides by zero.
  return f > 0 ? f : 1;
}

Vec2 Canvas::size() const {
  const Screen& s = engine().screen();
  float f = scaleFactor();
  return {static_cast<float>(s.width) / f, static_cast<float>(s.height) / f};
}

void Canvas::awake() {
  if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
  layoutNow();
}

// Appends a node before its descendants, so a parent's index is lower than its children's. An
// object without a RectTransform adds no node and breaks the chain: rectangles directly below it
// get kNoParentRect, not the nearest rectangle further up.
void Canvas::collectLayoutNodes(Transform& t, int parent) {
  GameObject& go = t.gameObject();
  int own = kNoParentRect;
  if (auto* rt = go.getComponent<RectTransform>()) {
    own = static_cast<int>(layoutNodes_.size());
    layoutNodes_.push_back({rt, parent, go.getComponent<LayoutGroup>() != nullptr});
  }
  for (Transform* ch : t.children()) collectLayoutNodes(*ch, own);
}

void Canvas::layoutNow() {
  // A canvas inside another is a plain container: the outer one lays it out and draws it.
  if (Transform* p = transform().parent()) {
    if (auto* rt = p->gameObject().getComponent<RectTransform>())
      if (Canvas* outer = rt->canvas()) outer->layoutNow();
    return;
  }
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return;
  const Screen& s = engine().screen();
  float f = scaleFactor();
  // The root sits in the middle of the screen, scaled so that one reference unit covers f
  // pixels: its world space is then screen pixels.
  transform().localPosition = {static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0};
  transform().localRotation = Quat::identity();
  transform().localScale = {f, f, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->setRootRect(size());
  const Rect own = rt->rect();
  Engine& e = engine();
  // The nodes hold raw pointers, so the list must be rebuilt before use once either version has
  // moved.
  if (nodesTreeVersion_ != e.treeVersion() || nodesComponentsVersion_ != e.componentsVersion()) {
    layoutNodes_.clear();
    for (Transform* ch : transform().children()) collectLayoutNodes(*ch, kInCanvas);
    nodesTreeVersion_ = e.treeVersion();
    nodesComponentsVersion_ = e.componentsVersion();
  }
  layoutRects_.resize(layoutNodes_.size());
  for (std::size_t i = 0; i < layoutNodes_.size(); ++i) {
    const LayoutNode& n = layoutNodes_[i];
    const Rect* parentRect = n.parent == kInCanvas       ? &own
                             : n.parent == kNoParentRect ? nullptr
                                                         : &layoutRects_[static_cast<std::size_t>(n.parent)];
    n.rect->applyLayout(parentRect);
    // Groups run after the node's own placement and before its rectangle is stored, so children
    // are laid out against the size a group may have given it.
    if (n.hasGroups)
      n.rect->gameObject().forEachComponent<LayoutGroup>([&](LayoutGroup& group) {
        if (group.enabled) group.arrange(*n.rect, parentRect);
      });
    layoutRects_[i] = n.rect->rect();
  }
  layoutFrame_ = uiFrame(engine());
}

// Changes made after this frame's layout stay unseen here until something calls layoutNow.
void Canvas::ensureLayout() {
  if (layoutFrame_ != uiFrame(engine())) layoutNow();
}

namespace {

// The axis-aligned box around the four transformed corners; a 100 x 100 square turned by 45
// degrees gives a box about 141 wide.
Rect boundsOf(const Mat4& m, Rect r) {
  Vec3 c[4] = {m.transformPoint({r.x, r.y, 0}), m.transformPoint({r.x, r.yMax(), 0}),
               m.transformPoint({r.xMax(), r.yMax(), 0}), m.transformPoint({r.xMax(), r.y, 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Mat4 localMatrix(const Transform& t) { return Mat4::trs(t.localPosition, t.localRotation, t.localScale); }

struct DrawWalker {
  DrawList& list;
  float screenH;
  float canvasScale;

  // World transforms and press feedback travel down separately and are multiplied only when
  // drawing or clipping, so the shrink never enters the objects' own transforms. Tints multiply on
  // the way: nested groups at alpha 0.5 and 0.5 leave 0.25.
  void walk(Transform& t, const Mat4& parentWorld, const Mat4& post, Color tint) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.isDestroying()) return;
    Mat4 world = parentWorld * localMatrix(t);
    Mat4 feedback = post;
    Color inherited = tint;
    go.forEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
      if (g.enabled) inherited.a *= std::clamp(g.alpha, 0.0f, 1.0f);
    });
    if (inherited.a <= 0.0f) return;  // a fully faded group draws nothing
    auto* rt = go.getComponent<RectTransform>();
    if (auto* b = go.getComponent<Button>(); b && b->enabled && rt) {
      if (!b->isInteractable()) {
        inherited = inherited * b->disabledTint;
      } else if (b->isPressed()) {
        // Shrink around the button's centre, in world space, after its own transform.
        Vec2 cl = rt->rect().center();
        Vec3 cw = world.transformPoint({cl.x, cl.y, 0});
        float k = b->pressedScale;
        // Moves the centre to the origin, scales, and moves it back: with k = 0.94 a point 100
        // pixels from the centre is drawn 94 from it.
        Mat4 f = Mat4::trs(cw, Quat::identity(), Vec3::one()) * Mat4::trs({}, Quat::identity(), {k, k, 1}) *
                 Mat4::trs(-cw, Quat::identity(), Vec3::one());
        feedback = post * f;
        inherited = inherited * b->pressedTint;
      }
    }
    bool clipped = false;
    if (auto* mask = go.getComponent<RectMask2D>(); mask && mask->enabled && rt) {
      Rect r = boundsOf(feedback * world, rt->rect());
      int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
      // Clip rectangles count y from the top: on a 1920-high screen a mask spanning y 100 to 300
      // becomes 1620 to 1820. Rounding outwards keeps partly covered edge pixels.
      int y0 = static_cast<int>(std::floor(screenH - r.yMax())), y1 = static_cast<int>(std::ceil(screenH - r.y));
      list.pushClip({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
      clipped = true;
    }
    UiDrawContext ctx{list, screenH, feedback * world, inherited, canvasScale};
    go.forEachComponent<Graphic>([&](Graphic& g) {
      if (g.enabled) g.populate(ctx);
    });
    // Children draw over their parent's graphics and inside its clip, which is popped only after
    // the whole subtree.
    for (Transform* ch : t.children()) walk(*ch, world, feedback, inherited);
    if (clipped) list.popClip();
  }
};

struct RayWalker {
  Vec2 p;
  Graphic* hit = nullptr;

  // Visits objects in draw order and lets each later hit replace the earlier one, so the graphic
  // left at the end is the top-most. A blocked group drops its whole subtree.
  void walk(Transform& t) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.isDestroying()) return;
    bool blocked = false;
    go.forEachComponent<CanvasGroup>(
        [&](const CanvasGroup& g) { blocked = blocked || (g.enabled && !g.blocksRaycasts); });
    if (blocked) return;
    auto* rt = go.getComponent<RectTransform>();
    if (auto* mask = go.getComponent<RectMask2D>(); mask && mask->enabled && rt) {
      Vec3 s = t.lossyScale();
      // A mask squashed to almost nothing on one axis has no area to map the point back into.
      if (std::abs(s.x) < 1e-6f || std::abs(s.y) < 1e-6f) return;
      if (!rt->rect().contains(rt->screenToLocal(p))) return;  // nothing below shows here
    }
    go.forEachComponent<Graphic>([&](Graphic& g) {
      if (g.enabled && g.raycastTarget && g.hitTest(p)) hit = &g;
    });
    for (Transform* ch : t.children()) walk(*ch);
  }
};

}  // namespace

Graphic* Canvas::raycast(Vec2 screen) {
  if (!isActiveAndEnabled() || transform().parent()) return nullptr;
  ensureLayout();
  RayWalker w{screen};
  w.walk(transform());
  return w.hit;
}

void Canvas::drawOverlay(DrawList& list, int screenWidth, int screenHeight) {
  (void)screenWidth;
  if (!isActiveAndEnabled() || transform().parent()) return;
  layoutNow();
  DrawWalker w{list, static_cast<float>(screenHeight), scaleFactor()};
  w.walk(transform(), Mat4{}, Mat4{}, Color::white());
}

void Canvas::dumpState(nlohmann::json& out) const {
  out["scaleFactor"] = scaleFactor();
  out["sortOrder"] = sortOrder;
}

void CanvasGroup::dumpState(nlohmann::json& out) const {
  out["alpha"] = alpha;
  out["blocksRaycasts"] = blocksRaycasts;
  out["interactable"] = interactable;
}

}  // namespace hb::platform
