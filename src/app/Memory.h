// Keeps the program's resident memory down to what its screens hold.
//
// The painting screen lives on a handful of megabyte-sized buffers (the picture's mask, working
// pixels and reference at 4 MiB each, the surface's GPU copy, the panels' large sprites), all
// freed and made again on every visit, and its start makes and drops as many transient ones
// (decoded files before they become textures). glibc's allocator serves such blocks from the
// heap once its mapping threshold has risen past them (it does the first time a mapped block is
// freed) and whenever a free stretch of the heap fits them; and a heap gives pages back to the
// system only from its top. So after a few visits the freed buffers stayed resident in holes
// between blocks still in use: 11 MiB more after five reloads of the painting screen.
// trimAfterSceneSwitches() hands those pages back once per scene.
//
// The file requests' worker threads decode in allocator arenas of their own; a decoded picture
// handed to the main thread is freed there later, into its worker's arena, which keeps the pages.
// After the menu's first start that was 20 MiB resident and unused: trimAfterFileBursts() hands
// them back once a burst of requests has all been delivered.
//
// (Fixing the mapping threshold at program start instead of the trim, with mallopt, left 3 MiB
// of that, still growing by about 1 MiB over 50 reloads: the big blocks still land in free
// stretches of the heap, and the holes stay. Both are done now: the trim for the painting
// screen's reloads, keepLargeBlocksMapped() for the menu, see there.)
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Engine.h"
#include "platform/storage/FileRequests.h"

namespace hb::app {

// Hands the free pages inside the heap back to the system (the blocks in use stay put).
inline void releaseFreedPages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Blocks of this size and more are mapped on their own and go back to the system when freed.
// glibc otherwise raises its mapping threshold to the size of every mapped block freed (up to
// 32 MiB), so after the first large picture is let go, every texture, decoded file and the
// renderer's copies come from the heap, and what they free stays there in holes: 12 MiB more
// at the menu once its background was decoded and scaled down at scene start.
inline void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
  constexpr int kMappedBlockBytes = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
#endif
}

// After each scene switch, once the new scene has run its first frame (its start routines and
// first draw make and drop buffers too), releases the pages freed since the old scene went: one
// walk of the allocator's free lists a scene, nothing in the frames after.
inline void trimAfterSceneSwitches(platform::Engine& engine) {
  engine.addFrameStartHook([&engine, scene = -1, framesSince = 0]() mutable {
    const int id = engine.scenes().activeScene().id;
    if (id != scene) {
      scene = id;
      framesSince = 0;
    }
    // Frame start 1 begins the new scene's first frame; at frame start 2 that frame is done.
    if (++framesSince == 2) releaseFreedPages();
  });
}

// Once every request of a burst (the thumbnails of a category, a screen's pictures) has been
// delivered, releases the pages their decodes left free. Add after the hook that polls `files`.
inline void trimAfterFileBursts(platform::Engine& engine, platform::FileRequests& files) {
  engine.addFrameStartHook([&files, busy = false]() mutable {
    const bool pending = files.pendingCount() > 0;
    if (busy && !pending) releaseFreedPages();
    busy = pending;
  });
}

}  // namespace hb::app
