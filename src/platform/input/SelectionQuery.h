// Whether the UI currently has a selected control. Painting reads it (a press that selected a
// button must not also paint under it) without depending on the UI library itself; the UI's
// event system provides it through engine.services(). No provider means nothing is selected.
#pragma once

namespace hb::platform {

class SelectionQuery {
 public:
  virtual ~SelectionQuery() = default;
  virtual bool hasSelection() const = 0;
};

}  // namespace hb::platform
