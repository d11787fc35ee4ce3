// A component that writes every engine call it receives into a shared journal.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hb::test {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
};

class Recorder : public platform::Component {
 public:
  Recorder(Journal& j, std::string name) : journal_(j), name_(std::move(name)) {
    registerCall("Ping", [this] { journal_.add(name_ + ".Ping"); });
  }
  void awake() override { journal_.add(name_ + ".awake"); }
  void start() override { journal_.add(name_ + ".start"); }
  void update() override { journal_.add(name_ + ".update"); }
  void onDestroy() override { journal_.add(name_ + ".onDestroy"); }

 private:
  Journal& journal_;
  std::string name_;
};

}  // namespace hb::test
