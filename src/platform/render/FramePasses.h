// Turns the scene into the frame's render passes, independent of any backend: one pass per
// enabled camera (cameras with a render target first, each group by increasing depth) holding
// the mesh renderers it sees, projected to TOP-left screen pixels; then every OverlayDrawer (the
// UI canvases) appended, by sort order, to the last window pass.
#pragma once
#include <vector>

#include "platform/render/DrawList.h"

namespace hb::platform {

class Engine;
class Camera;

std::vector<RenderPass> collectFramePasses(Engine& engine);

// The pass of one camera alone (no overlays): used by collectFramePasses and by code that
// renders a camera into its target on demand.
RenderPass collectCameraPass(Engine& engine, const Camera& camera);

}  // namespace hb::platform
