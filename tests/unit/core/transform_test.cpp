// The object tree and world-space arithmetic.
#include <gmock/gmock.h>

#include "EngineFixture.h"

using namespace hb::platform;

// Builds small object trees and checks two things: how a child's world position follows from its
// parent's scale, rotation and place, and how the order of children changes on reordering and
// reparenting.
class Transforms : public hb::test::EngineFixture {};

TEST_F(Transforms, WorldPositionReadAndWriteThroughScaledRotatedParents) {
  GameObject& a = engine.createObject("a");
  a.transform().localPosition = {10, 0, 0};
  a.transform().localScale = {2, 2, 2};
  a.transform().localRotation = Quat::euler(0, 0, 90);
  GameObject& b = engine.createObject("b", &a.transform());
  b.transform().localPosition = {1, 0, 0};
  // The parent's scale applies first, then its rotation, then its position: (1, 0, 0) doubles to
  // (2, 0, 0), turns to (0, 2, 0) and moves to (10, 2, 0).
  Vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // Writing runs that chain backwards, which makes the local position (0, 5, 0).
  b.transform().setPosition({0, 0, 0});
  Vec3 back = b.transform().position();
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  EXPECT_EQ(b.transform().lossyScale(), Vec3(2, 2, 2));
}

TEST_F(Transforms, ChildrenKeepTheirOrderAndSiblingIndex) {
  GameObject& root = engine.createObject("root");
  for (const char* n : {"c0", "c1", "c2"}) engine.createObject(n, &root.transform());
  GameObject* c2 = root.child(2);
  c2->transform().setSiblingIndex(0);
  EXPECT_EQ(root.child(0)->name, "c2");
  EXPECT_EQ(root.child(1)->name, "c0");
  EXPECT_EQ(root.child(1)->transform().siblingIndex(), 1);
  EXPECT_EQ(root.transform().find("c1")->gameObject().name, "c1");
  GameObject& other = engine.createObject("other");
  other.transform().localPosition = {5, 5, 0};
  // The true argument keeps the world position: c2 stays at the origin, so under a parent at (5,
  // 5, 0) its local position becomes (-5, -5, 0).
  root.child(0)->transform().setParent(&other.transform(), true);
  EXPECT_EQ(root.transform().childCount(), 2);
  EXPECT_EQ(other.child(0)->transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(engine.find("other")->transform().find("c2")->gameObject().name, "c2");
}
