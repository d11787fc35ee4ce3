// What objects remember between frames (the components of each type, whether the object is active
// in its tree) must follow every change: a stale answer would draw, update or hit the wrong thing.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace hb::platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Asks objects and the engine for components by type, and objects for their active state, then
// changes the tree and asks again. Each question before a change matters as much as the one after
// it, because it gives the engine an answer to remember that the change must then overturn. Tagged
// is no Component, so looking it up also tests queries by an interface that a component merely
// implements.
class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual std::string label() const = 0;
};

class Part : public Component {};
// With two bases, the Tagged part of an object generally lies at another address than its
// Component part. That is why the tests cast the expected pointer to Tagged* before comparing it.
class NamedPart : public Part, public Tagged {
 public:
  explicit NamedPart(std::string n) : name(std::move(n)) {}
  std::string label() const override { return name; }
  std::string name;
};
class Other : public Component {};

std::vector<std::string> labelsOf(const GameObject& g) {
  std::vector<std::string> out;
  g.forEachComponent<Tagged>([&](const Tagged& t) { out.push_back(t.label()); });
  return out;
}

}  // namespace

class Queries : public hb::test::EngineFixture {};

TEST_F(Queries, TypeQueriesFollowAddedAndRemovedComponents) {
  GameObject& g = engine.createObject("g");
  g.addComponent<Other>();
  // Asked before the parts exist: the answer "none" must not outlive the next addition.
  EXPECT_EQ(g.getComponent<Part>(), nullptr);
  EXPECT_THAT(labelsOf(g), IsEmpty());
  EXPECT_THAT(engine.findObjectsOfType<Tagged>(), IsEmpty());

  auto& a = g.addComponent<NamedPart>("a");
  auto& b = g.addComponent<NamedPart>("b");
  // With two matches the one added first is returned; once it is removed, the next in order takes
  // its place.
  EXPECT_EQ(g.getComponent<Part>(), &a);
  EXPECT_EQ(g.getComponent<Tagged>(), static_cast<Tagged*>(&a));
  EXPECT_THAT(labelsOf(g), ElementsAre("a", "b"));
  EXPECT_EQ(engine.findObjectsOfType<Part>().size(), 2u);

  g.removeComponent(a);
  EXPECT_EQ(g.getComponent<Part>(), &b);
  EXPECT_THAT(labelsOf(g), ElementsAre("b"));
  EXPECT_NE(g.getComponent<Other>(), nullptr);  // the indices after a removal shift
  g.removeComponent(b);
  EXPECT_EQ(g.getComponent<Tagged>(), nullptr);
  EXPECT_THAT(engine.findObjectsOfType<Part>(), IsEmpty());

  // Objects made after a search, and objects freed after one.
  GameObject& later = engine.createObject("later");
  auto& c = later.addComponent<NamedPart>("c");
  EXPECT_EQ(engine.findObjectOfType<Tagged>(), static_cast<Tagged*>(&c));
  engine.destroy(later);
  // Destruction waits for the end of the frame, so the searches below would still find the object
  // without this frame.
  backend.frames(1);
  EXPECT_EQ(engine.findObjectOfType<Tagged>(), nullptr);
  EXPECT_THAT(engine.findObjectsOfType<Part>(), IsEmpty());
  auto& d = engine.createObject("again").addComponent<NamedPart>("d");
  EXPECT_THAT(engine.findObjectsOfType<Part>(), ElementsAre(&d));
}

TEST_F(Queries, AnObjectWithMoreComponentsThanTheCacheHoldsIsStillAnswered) {
  GameObject& g = engine.createObject("crowded");
  // The fillers go in first so that the wanted part comes after all 70 of them; the count has to
  // stay above what the cache holds.
  for (int i = 0; i < 70; ++i) g.addComponent<Other>();
  auto& last = g.addComponent<NamedPart>("last");
  EXPECT_EQ(g.getComponent<Part>(), &last);
  EXPECT_THAT(labelsOf(g), ElementsAre("last"));
}

TEST_F(Queries, ActiveInHierarchyFollowsActivationAndReparenting) {
  GameObject& shown = engine.createObject("shown");
  GameObject& hidden = engine.createObject("hidden");
  GameObject& mid = engine.createObject("mid", &shown.transform());
  GameObject& leaf = engine.createObject("leaf", &mid.transform());
  leaf.addComponent<Part>();
  hidden.setActive(false);
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_EQ(engine.findObjectsOfType<Part>().size(), 1u);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool leafActive;
  };
  // The steps build on each other, so their order matters. After the first, the leaf's parents are
  // mid and hidden, which is why showing hidden turns it active and hiding shown leaves it alone.
  // The fourth puts it under shown, by then inactive; the fifth makes it a root, active by its own
  // flag until the last step clears that.
  const Step steps[] = {
      {"the middle moves under the hidden root", [&] { mid.transform().setParent(&hidden.transform()); }, false},
      {"the hidden root is shown", [&] { hidden.setActive(true); }, true},
      {"the shown root is hidden (no longer above the leaf)", [&] { shown.setActive(false); }, true},
      {"the leaf moves under the now hidden root", [&] { leaf.transform().setParent(&shown.transform()); }, false},
      {"the leaf leaves every parent", [&] { leaf.transform().setParent(nullptr); }, true},
      {"the leaf itself is hidden", [&] { leaf.setActive(false); }, false},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(leaf.activeInHierarchy(), s.leafActive) << s.what;
    // The search by type leaves out inactive objects, so its count must change together with the
    // leaf's state.
    EXPECT_EQ(engine.findObjectsOfType<Part>().size(), s.leafActive ? 1u : 0u) << s.what;
  }
}
