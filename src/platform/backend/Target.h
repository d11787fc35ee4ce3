// What differs between the program's targets, the desktop and the browser, behind one contract.
// Exactly one implementation is linked into the program: backend/desktop/ or backend/web/.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/OutsideServices.h"
#include "platform/storage/Outcome.h"
#include "platform/storage/Resources.h"

namespace hb::platform {

class Engine;

struct TargetTraits {
  // File requests may read and decode on worker threads (the browser build has none).
  bool workerThreads = true;
  // The host calls each frame at the display's pace (the browser's animation frames), so the
  // program must not wait between frames itself.
  bool pacedByHost = false;
  // A presented frame can still be read until the frame ends (a page's canvas keeps it until
  // the browser shows it), so the window needs no off-screen copy of it for screen captures.
  bool presentKeepsFrame = false;
  // The program owns a desktop window: it opens where the player left it, and F11 switches it
  // to full screen and back. A page's canvas is placed and sized by the page.
  bool ownsWindow = true;
};
const TargetTraits& targetTraits();

// Runs `frame` until it returns false. On the desktop this is a plain loop and returns when done.
// In the browser the page's animation frames call `frame` and this call never returns to its
// caller, so whatever `frame` uses must live on the heap, not on the caller's stack.
void runMainLoop(std::function<bool()> frame);

// Where assets are served beside the program instead of shipped with it (the browser build's
// pictures), what fetches them into the asset folder; null where every asset is at hand.
Resources::Fetcher assetFetcher();

// The target's share sheet, links, gallery and (where the window has none) clipboard.
SystemServices makeSystemServices(ProcessSpawner& spawner, Clipboard* clipboard, LogSink log);

// The player's languages, first choice first, as language codes ("de"): on the desktop the
// locale variables of the environment, in the browser the page's preferred languages.
std::vector<std::string> preferredLanguages();

// Ties the running program to its surroundings once it is set up. In the browser: quitting from
// the menu leaves the page the way the player came, the browser's back gesture is the back key,
// and the page can ask for `describeState` (the JSON state dump that scripts write), which its
// tests read. Nothing to do on the desktop.
void connectTarget(Engine& engine, std::function<std::string()> describeState);

}  // namespace hb::platform
