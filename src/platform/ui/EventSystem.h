// Pointer events for the UI. One EventSystem per scene turns touches (or the mouse when no
// finger is down) into presses, releases, clicks and drags on the top-most raycast-target
// graphic, keeps the currently selected control and checks the 2D trigger contacts.
//
// Selection: a press on a control (a Selectable that is interactable) selects it before any
// handler runs, so a click handler reads itself as the current selection. The selection stays
// after the release (as on a phone's UI toolkit) and is cleared by the next press that lands
// anywhere else: on a non-control graphic, on nothing at all (the painting surface), or on a
// control that is not interactable. clearSelection() clears it from code.
#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/SelectionQuery.h"

namespace hb::platform {

class Graphic;
class BoxCollider2D;

struct PointerEventData {
  Vec2 position;       // screen pixels, origin bottom left
  int pointerId = 0;   // the finger id, or kMousePointerId
  Vec2 pressPosition;  // where this press began
  Vec2 delta;          // movement since the last event of this pointer
  static constexpr int kMousePointerId = -1;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& e) = 0;
};
// Receives a press once it moves: after the drag threshold when usesDragThreshold() (scroll
// views, so that a tap that wobbles stays a tap), at the first move otherwise (sliders).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual bool usesDragThreshold() const { return true; }
  virtual void onInitializePotentialDrag(const PointerEventData&) {}
  virtual void onBeginDrag(const PointerEventData& e) = 0;
  virtual void onDrag(const PointerEventData& e) = 0;
  virtual void onEndDrag(const PointerEventData& e) = 0;
};
// Receives the start of an overlap between a collider of its object and another one.
class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  virtual void onTriggerEnter2D(BoxCollider2D& other) = 0;
};

// A control the event system can select (buttons, sliders, the colour picker).
class SelectableControl {
 public:
  virtual ~SelectableControl() = default;
  virtual bool isInteractable() const = 0;
};
// Whether no CanvasGroup above the component turns interaction off.
bool groupsAllowInteraction(const Component& c);

class Selectable : public Component, public SelectableControl {
 public:
  bool interactable = true;
  // Its own flag and every CanvasGroup above it.
  bool isInteractable() const override;
};

// Also the engine's SelectionQuery (registered in awake), which the paint surface asks before
// it paints a press.
class EventSystem : public Component, public SelectionQuery {
 public:
  // Pixels a press must move before a drag handler takes it over (and the click is off).
  int pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject();
  void setSelectedGameObject(GameObject* go);
  void clearSelection() { setSelectedGameObject(nullptr); }
  // Handles the frame's pointers first (hence the cast: asking may process this frame's input).
  bool hasSelection() const override { return const_cast<EventSystem*>(this)->currentSelectedGameObject() != nullptr; }

  // The event system of the engine's active scene, or null.
  static EventSystem* current(Engine& engine);

  // Handles this frame's pointers once; every UI component that depends on the frame's events
  // calls it, so the order of update() calls does not matter.
  void processFrame();
  // The top-most raycast-target graphic under a screen point over every canvas, or null.
  Graphic* raycast(Vec2 screen);
  // The object of the interactable control that a press at this screen point would select, or
  // null.
  GameObject* controlAt(Vec2 screen);
  // Whether a press anywhere in the screen rectangle (bottom-left pixels) would land on an
  // interactable control, sampled every `spacing` pixels (less than the smallest control).
  bool coversControl(float x, float y, float w, float h, float spacing);
  // Whether the pointer with this id is pressed and being dragged.
  bool isDragging(int pointerId) const;

  // Checks 2D box colliders for overlaps that began since the last check (run at the end of
  // every frame, after all movement; callable from tests).
  void updateTriggerContacts();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "EventSystem"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  struct PointerState {
    bool down = false;
    Vec2 pressPos, lastPos;
    ObjectRef pressTarget;       // receives pointer-up, and the click when it still qualifies
    Ref<Component> dragHandler;  // the DragHandler component, if any
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void press(int id, Vec2 pos);
  void move(int id, Vec2 pos);
  // A canceled press (its finger or button taken away, not lifted) ends without a click.
  void release(int id, Vec2 pos, bool canceled = false);
  Routine triggerLoop();

  ObjectRef selected_;
  std::map<int, PointerState> pointers_;
  long processedFrame_ = -1;
  bool processing_ = false;
  struct Contact {
    Ref<Component> a, b;
  };
  std::vector<Contact> contacts_;
};

}  // namespace hb::platform
