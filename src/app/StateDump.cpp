/*
 * Turns the running engine into one JSON object. buildStateDump copies the registered sections,
 * writes its own members, and lets one Walker recurse from the root objects, which yields two
 * linked views: a nested tree of objects and a flat map of component states by type name.
 * addProgramDumpSections only registers callbacks; they read their sources when they are run, so a
 * dump shows the values of that moment.
 */
#include "app/StateDump.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "app/ScriptRunner.h"
#include "platform/audio/AudioService.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "state/GameConfig.h"

namespace hb::app {

using nlohmann::json;
using platform::GameObject;

namespace {

// What widgets report that the dump lifts onto their object's entry, so a reader sees a
// button's text (and what it shows in the player's language) or an image's sprite next to its name.
constexpr const char* kWidgetKeys[] = {"sprite", "text", "shown", "color", "fill", "value"};

// JSON has no NaN or infinity; the dump says so instead of writing invalid JSON.
json number(float v) { return std::isfinite(v) ? json(v) : json(std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf")); }

json vec3(const platform::Vec3& v) { return json::array({number(v.x), number(v.y), number(v.z)}); }

// Where a mesh (the picture) lies on the screen, in top-left pixels like a widget's rect: its
// vertices through the main camera. Null when there is no mesh or no camera.
json meshScreenRect(const GameObject& o, platform::Engine& engine) {
  const auto* filter = o.getComponent<platform::MeshFilter>();
  platform::Camera* camera = platform::Camera::main(engine);
  if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty() || !camera) return nullptr;
  // The box starts inside out, so the first vertex sets all four edges.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const platform::Vec3& v : filter->sharedMesh->vertices) {
    const platform::Vec3 p = camera->worldToScreenPoint(o.transform().transformPoint(v));
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const float height = static_cast<float>(engine.screen().height);
  // Screen points count y upwards from the bottom, so the top edge comes from the largest y: with
  // a height of 1000 and y from 200 to 300, the rect starts at 700 and is 100 high.
  return json::array({number(x0), number(height - y1), number(x1 - x0), number(y1 - y0)});
}

// Walks object trees and gathers component states on the way. `components` grows across calls of
// object(), so one Walker has to serve all the roots for the map to cover them.
struct Walker {
  platform::Engine& engine;
  json components = json::object();

  json object(const GameObject& o) {
    json node;
    node["name"] = o.name;
    node["tag"] = o.tag;
    node["layer"] = o.layer;
    node["active"] = o.activeSelf();
    node["activeInHierarchy"] = o.activeInHierarchy();
    node["position"] = vec3(o.transform().position());
    node["scale"] = vec3(o.transform().localScale);
    // A RectTransform on a canvas wins; anything else falls back to its mesh, and an object with
    // neither gets no "rect" member.
    if (auto* rt = o.getComponent<platform::RectTransform>(); rt && rt->canvas()) {
      platform::Rect r = rt->screenRectTopLeft();
      node["rect"] = json::array({number(r.x), number(r.y), number(r.w), number(r.h)});
    } else if (json mesh = meshScreenRect(o, engine); !mesh.is_null()) {
      node["rect"] = std::move(mesh);
    }
    json types = json::array();
    const std::string path = objectPath(o);
    for (const auto& c : o.components()) {
      const std::string type(c->typeName());
      types.push_back(type);
      json state = json::object();
      c->dumpState(state);
      // A component that reports nothing is still listed in the node's types but gets no entry in
      // the map.
      if (!state.is_object() || state.empty()) continue;
      // The first component to report a key wins, and a key the node already holds is not
      // replaced. This has to run before `state` is moved away below.
      for (const char* k : kWidgetKeys)
        if (state.contains(k) && !node.contains(k)) node[k] = state[k];
      // The path leads from the flat map back to the object. These two members replace what the
      // component itself reported under the same names.
      state["object"] = path;
      state["enabled"] = c->enabled;
      // One instance of a type: its state under the type name; several: an array of them.
      if (!components.contains(type)) {
        components[type] = std::move(state);
      } else {
        json& slot = components[type];
        // Single states are stored as objects, so an array here means the type already has
        // several: the second instance wraps the first as [a] and appends to make [a, b]; the
        // third is just appended.
        if (!slot.is_array()) slot = json::array({slot});
        slot.push_back(std::move(state));
      }
    }
    node["components"] = std::move(types);
    json children = json::array();
    for (const platform::Transform* ch : o.transform().children())
      if (!ch->gameObject().isDestroying()) children.push_back(object(ch->gameObject()));
    node["children"] = std::move(children);
    return node;
  }
};

}  // namespace

json buildStateDump(platform::Engine& engine, const platform::DumpSections* sections) {
  json out = json::object();
  if (sections) {
    json all = json::object();
    // Sections go into a scratch object first, so a reserved name can be dropped before it reaches
    // the result.
    sections->writeAll(all);
    for (auto& item : all.items()) {
      const std::string& name = item.key();
      bool reserved = std::any_of(std::begin(kReservedDumpKeys), std::end(kReservedDumpKeys),
                                  [&](const char* k) { return name == k; });
      if (!reserved) out[name] = item.value();
    }
  }
  const auto& scene = engine.scenes().activeScene();
  out["scene"] = {{"name", scene.name}, {"buildIndex", scene.buildIndex}};
  out["frame"] = engine.time().frameCount;
  out["framesDrawn"] = engine.framesDrawn();  // frames that differed from the one on screen
  out["time"] = engine.time().time;
  out["screen"] = {{"width", engine.screen().width}, {"height", engine.screen().height}, {"dpi", engine.screen().dpi}};
  Walker w{engine};
  json roots = json::array();
  for (GameObject* root : engine.rootObjects()) roots.push_back(w.object(*root));
  out["objects"] = std::move(roots);
  // Moved only after the loop over the roots, since that loop fills the map.
  out["components"] = std::move(w.components);
  return out;
}

void addProgramDumpSections(platform::DumpSections& sections, platform::Engine& engine, const platform::Prefs* prefs,
                            const platform::AudioService* audio) {
  sections.add("GameConfig", [](json& s) {
    for (const auto& [name, value] : GameConfig::fields())
      std::visit(
          [&, n = std::string(name)](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Floats take the detour through number(), so a NaN setting appears as the string
            // "nan".
            if constexpr (std::is_same_v<T, float>) s[n] = number(v);
            else s[n] = v;
          },
          value);
  });
  if (prefs)
    sections.add("preferences", [prefs](json& s) {
      for (const auto& e : prefs->entries())
        std::visit(
            [&](const auto& v) {
              using T = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<T, float>) s[e.key] = number(v);
              else s[e.key] = v;
            },
            e.value);
    });
  if (audio)
    sections.add("sounds", [audio](json& s) {
      json played = json::array();
      for (const auto& ev : audio->journal()) {
        json entry = {{"kind", platform::audioEventKindName(ev.kind)}, {"time", ev.time}};
        // A missing "clip" member stands for an event without a clip name.
        if (!ev.clip.empty()) entry["clip"] = ev.clip;
        played.push_back(std::move(entry));
      }
      s["played"] = std::move(played);
      s["musicPlaying"] = audio->isMusicPlaying();
      s["device"] = audio->hasDevice();
    });
  sections.add("log", [&engine](json& s) {
    json lines = json::array();
    for (const auto& l : engine.log().lines()) {
      // Any level other than Info and Warning is written as "error".
      const char* level = l.level == platform::Log::Level::Info ? "info"
                          : l.level == platform::Log::Level::Warning ? "warning" : "error";
      lines.push_back({{"level", level}, {"text", l.text}});
    }
    s["lines"] = std::move(lines);
  });
}

}  // namespace hb::app
