// A 2D box on a UI object for trigger contacts (the dropper tip entering the mixer). The box is
// `size` around the object's pivot shifted by `offset`, in the object's local units; a zero size
// takes the object's rectangle. Contacts are checked by the scene's EventSystem at the end of
// every frame on the world-space bounding boxes: a pair of enabled colliders of which at least
// one is a trigger fires onTriggerEnter2D once when their overlap begins, on the TriggerHandler
// components of both objects. Disabling a collider ends its contacts.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace hb::platform {

class BoxCollider2D : public Component {
 public:
  Vec2 size{0, 0};
  Vec2 offset{0, 0};
  bool isTrigger = false;

  // The box's bounding rectangle in world (screen) pixels.
  Rect worldBounds() const;

  std::string_view typeName() const override { return "BoxCollider2D"; }
  void dumpState(nlohmann::json& out) const override;
};

}  // namespace hb::platform
