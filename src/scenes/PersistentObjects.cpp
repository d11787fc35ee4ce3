#include "scenes/PersistentObjects.h"

#include "ads/AdIds.h"
#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "scenes/GameSoundsTemplate.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

GameObject& makeMediationObject(Engine& engine, const MediationDesc& desc) {
  GameObject& go = engine.createObject(desc.name);
  // The identifiers first: the mediation reads them when it starts.
  auto& ids = go.addComponent<AdIds>();
  ids.netA.androidRewarded = desc.netARewarded;
  ids.netB.androidGameId = desc.netBGameId;
  ids.netC.appid = desc.netCAppId;
  ids.netD = {desc.netDAppId, desc.netDRewarded};
  ids.netE = {desc.netEAppId, desc.netERewarded};
  ids.floodfillHintsReward = desc.floodfillHintsReward;
  ids.blinkHintsReward = desc.blinkHintsReward;
  ids.numberHintsReward = desc.numberHintsReward;
  go.addComponent<AdsMediation>();
  return go;
}

void ensurePersistentObjects(Engine& engine) {
  // Looked up by their instances rather than by name: an inactive or renamed object still counts.
  if (!AdIds::instance || !AdsMediation::instance) {
    GameObject& mediation = makeMediationObject(engine);
    engine.dontDestroyOnLoad(mediation);
  }
  if (!SoundManager::instance) {
    GameObject& sounds = engine.instantiate(makeGameSoundsTemplate());
    engine.dontDestroyOnLoad(sounds);
  }
  GameConfig::isInitilized = true;
}

}  // namespace hb
