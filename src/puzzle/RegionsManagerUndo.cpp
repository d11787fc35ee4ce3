// Taking strokes back: the undo button and Ctrl+Z undo the last stroke, again and again for as
// many as the paint surface keeps, while the picture is being painted. The button is dimmed
// when there is nothing to take back or the picture stands rated.
#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"

namespace hb {

using namespace hb::platform;

void RegionsManager::onUndoClick() {
  playSound(0);
  undoStroke();
}

bool RegionsManager::undoStroke() {
  // Painting input off means a panel is open or the picture has been rated.
  if (!mPaintInstance || !mPaintInstance->enableMouse || pictureRated()) return false;
  const bool undone = mPaintInstance->undoLastStroke();
  refreshUndoButton();
  return undone;
}

void RegionsManager::refreshUndoButton() {
  if (!undoButton) return;
  const bool can = mPaintInstance && mPaintInstance->canUndo() && !pictureRated();
  if (undoButton->interactable != can) undoButton->interactable = can;
}

}  // namespace hb
