// The objects that live for the whole process: "Mediation" (rewarded videos) and "GameSounds"
// (music and effects). The menu's first start makes them; a screen started directly (a test,
// `--scene Painter`) makes them the same way, so that every screen finds their instances.
#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace hb {

// What the editor would hold for the mediation object: the networks' identifiers and the
// hint rewards of a watched video.
struct MediationDesc {
  std::string name = "Mediation";
  std::string netARewarded = "hb-netA-rewarded-0001";
  std::string netBGameId = "hb-netB-game-0001";
  std::string netCAppId = "hb-netC-app-0001";
  std::string netDAppId = "hb-netD-app-0001";
  std::string netDRewarded = "hb-netD-rewarded-0001";
  std::string netEAppId = "hb-netE-app-0001";
  std::string netERewarded = "hb-netE-zone-0001";
  int floodfillHintsReward = 3;
  int blinkHintsReward = 3;
  int numberHintsReward = 3;
};

// A root object named "Mediation" carrying AdIds and AdsMediation (not yet kept).
platform::GameObject& makeMediationObject(platform::Engine& engine, const MediationDesc& desc = {});

// Creates "Mediation" and "GameSounds" when they are missing, keeps both across scene changes
// and sets GameConfig::isInitilized. Safe to call on every screen start.
void ensurePersistentObjects(platform::Engine& engine);

}  // namespace hb
