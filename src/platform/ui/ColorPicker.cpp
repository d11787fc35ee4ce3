#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

namespace hb::platform {

namespace {

Color hsvToRgb(float h, float s, float v, float a) {
  h = h - std::floor(h);
  float x = h * 6;
  int i = static_cast<int>(std::floor(x)) % 6;
  float f = x - std::floor(x);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

}  // namespace

Color ColorPicker::CurrentColor() const { return hsvToRgb(h_, s_, v_, a_); }

void ColorPicker::setCurrentColor(Color c, bool notify) {
  float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  v_ = mx;
  s_ = mx > 0 ? d / mx : 0;
  // A grey keeps the hue the bar shows, so picking grey and back does not jump the hue.
  if (d > 0) {
    float h = mx == r ? (g - b) / d : mx == g ? 2 + (b - r) / d : 4 + (r - g) / d;
    h /= 6;
    h_ = h < 0 ? h + 1 : h;
  }
  a_ = std::clamp(c.a, 0.0f, 1.0f);
  if (notify) report();
}

Rect ColorPicker::svRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  float hueW = r.w * hueBarFraction, gap = r.w * gapFraction;
  return {r.x, r.y, std::max(0.0f, r.w - hueW - gap), r.h};
}

Rect ColorPicker::hueRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  float hueW = r.w * hueBarFraction;
  return {r.xMax() - hueW, r.y, hueW, r.h};
}

void ColorPicker::report() {
  auto handlers = onValueChanged;
  Ref<Component> self(this);
  for (auto& h : handlers) {
    if (h) h(*this);
    if (!self.get()) return;
  }
}

void ColorPicker::onPointerDown(const PointerEventData& e) { pick(e.position, true); }

void ColorPicker::pick(Vec2 screen, bool pressing) {
  if (!isInteractable()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Vec2 p = rt->screenToLocal(screen);
  Rect sv = svRect(), hue = hueRect();
  if (pressing) {
    // The gap belongs to the hue bar, so a press just beside it still grabs it.
    Rect hueHit{sv.xMax(), hue.y, hue.xMax() - sv.xMax(), hue.h};
    dragging_ = sv.contains(p) ? Part::Square : hueHit.contains(p) ? Part::Hue : Part::None;
  }
  float h = h_, s = s_, v = v_;
  if (dragging_ == Part::Square && sv.w > 0 && sv.h > 0) {
    s = std::clamp((p.x - sv.x) / sv.w, 0.0f, 1.0f);
    v = std::clamp((p.y - sv.y) / sv.h, 0.0f, 1.0f);
  } else if (dragging_ == Part::Hue && hue.h > 0) {
    h = std::clamp((p.y - hue.y) / hue.h, 0.0f, 1.0f);
    if (h >= 1) h = 0.9999f;  // the top of the bar is red again; keep it distinct from the bottom
  } else {
    return;
  }
  if (h == h_ && s == s_ && v == v_) return;
  h_ = h, s_ = s, v_ = v;
  report();
}

void ColorPicker::populate(UiDrawContext& ctx) {
  Rect sv = svRect(), hue = hueRect();
  if (sv.w <= 0 || sv.h <= 0) return;
  std::vector<DrawVertex> verts;
  std::vector<int> idx;
  // The square in a grid of cells: vertex colours interpolate linearly per triangle, and the
  // value/saturation blend is bilinear, so a few cells keep it true to the picked colour.
  constexpr int kCells = 8;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      float s = static_cast<float>(i) / kCells, v = static_cast<float>(j) / kCells;
      verts.push_back({{sv.x + s * sv.w, sv.y + v * sv.h}, {0, 0}, hsvToRgb(h_, s, v, 1) * color});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      int a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
      for (int k : {a, b, d, a, d, c}) idx.push_back(k);
    }
  // The hue bar: six bands, each a straight blend between two primary/secondary colours.
  int base = static_cast<int>(verts.size());
  for (int k = 0; k <= 6; ++k) {
    float t = static_cast<float>(k) / 6;
    Color c = hsvToRgb(k == 6 ? 0 : t, 1, 1, 1) * color;
    verts.push_back({{hue.x, hue.y + t * hue.h}, {0, 0}, c});
    verts.push_back({{hue.xMax(), hue.y + t * hue.h}, {0, 0}, c});
  }
  for (int k = 0; k < 6; ++k) {
    int a = base + 2 * k;
    for (int n : {a, a + 1, a + 3, a, a + 3, a + 2}) idx.push_back(n);
  }
  ctx.triangles(nullptr, std::move(verts), std::move(idx));

  if (!knobLoaded_) {
    knob_ = loadUiSprite(engine(), "circle");
    knobLoaded_ = true;
  }
  // Knobs: a white ring with the picked colour inside, and a white bar on the hue strip.
  float r = std::clamp(std::min(sv.w, sv.h) * 0.06f, 18.0f, 34.0f);
  Vec2 k{sv.x + s_ * sv.w, sv.y + v_ * sv.h};
  Color ring{1, 1, 1, color.a}, shadow{0, 0, 0, 0.35f * color.a};
  ctx.quad(knob_, {k.x - r - 3, k.y - r - 3, 2 * r + 6, 2 * r + 6}, shadow);
  ctx.quad(knob_, {k.x - r, k.y - r, 2 * r, 2 * r}, ring);
  Color cur = CurrentColor();
  cur.a = color.a;
  ctx.quad(knob_, {k.x - r * 0.7f, k.y - r * 0.7f, 1.4f * r, 1.4f * r}, cur);
  float hy = hue.y + h_ * hue.h, bar = std::max(10.0f, r * 0.45f);
  ctx.quad(nullptr, {hue.x - 6, hy - bar * 0.5f - 3, hue.w + 12, bar + 6}, shadow);
  ctx.quad(nullptr, {hue.x - 4, hy - bar * 0.5f, hue.w + 8, bar}, ring);
}

void ColorPicker::dumpState(nlohmann::json& out) const {
  Color c = CurrentColor();
  out["color"] = {c.r, c.g, c.b, c.a};
  out["hsv"] = {h_, s_, v_};
  out["interactable"] = interactable;
}

}  // namespace hb::platform
