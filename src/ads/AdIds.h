// The identifiers the ad networks know this game by, and how many hints one rewarded video is
// worth. Values come from the Mediation template; every identifier is trimmed where it is used,
// so stray spaces typed into the template do not break a network.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace hb {

struct NetAIds {
  std::string androidRewarded;  // placement id of the rewarded video
};
struct NetBIds {
  std::string androidGameId;  // game id passed at initialisation
};
struct NetCIds {
  std::string appid;  // app id passed at start
};
struct NetDIds {
  std::string appid;
  std::string androidRewarded;  // placement id of the rewarded video
};
struct NetEIds {
  std::string appid;
  std::string androidRewarded;  // zone id of the rewarded video
};

// Leading and trailing white space removed, the Unicode spaces of a pasted id included.
std::string trimmed(std::string_view id);

class AdIds : public platform::Component {
 public:
  // The latest created; cleared again when that one goes.
  static inline AdIds* instance = nullptr;
  AdIds() { instance = this; }
  ~AdIds() override {
    if (instance == this) instance = nullptr;
  }
  std::string_view typeName() const override { return "AdIds"; }
  void dumpState(nlohmann::json& out) const override;

  NetAIds netA;
  NetEIds netE;
  NetBIds netB;
  NetDIds netD;
  NetCIds netC;
  int floodfillHintsReward = 0;
  int blinkHintsReward = 0;
  int numberHintsReward = 0;
};

}  // namespace hb
