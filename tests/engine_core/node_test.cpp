// The node tree: order, lookup, transforms, colour cascade, life cycle.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

class NodeTest : public enginetest::EngineTest {};

TEST_F(NodeTest, ChildrenSortByZWithTiesInArrivalOrder) {
  Node* p = addNode();
  auto add = [&](int z, int tag) { p->addChild(Node::create(), z, tag); };
  add(2, 1);
  add(0, 2);
  add(2, 3);
  add(-1, 4);
  add(0, 5);
  std::vector<int> tags;
  for (Node* c : p->getChildren()) tags.push_back(c->getTag());
  EXPECT_EQ(tags, (std::vector<int>{4, 2, 5, 1, 3}));
  // Reordering moves a child to the end of its new z group.
  p->reorderChild(p->getChildByTag(2), 2);
  tags.clear();
  for (Node* c : p->getChildren()) tags.push_back(c->getTag());
  EXPECT_EQ(tags, (std::vector<int>{4, 5, 1, 3, 2}));
}

// The children come in drawing order and look-ups find the first of a tag in
// it, whatever mix of adds (in order or not), reorders and removals came
// before, and whether or not the list was asked for in between.
TEST_F(NodeTest, ChildrenAndLookupsFollowDrawingOrderThroughMixedChanges) {
  struct Case {
    const char* what;
    std::uint32_t seed;
    int zSpread;       // z drawn from [0, zSpread)
    bool askBetween;   // read the children after every change
  } cases[] = {
      {"one z, asked between", 1, 1, true},
      {"few z, asked between", 2, 3, true},
      {"many z, never asked", 3, 40, false},
      {"few z, never asked", 4, 3, false},
  };
  for (const auto& c : cases) {
    Node* p = addNode();
    std::vector<Node*> mine;  // the children, kept here so as not to ask the parent
    std::uint32_t state = c.seed;
    auto next = [&state](int below) {
      state = state * 1664525u + 1013904223u;
      return int((state >> 8) % std::uint32_t(below));
    };
    auto expected = [&] {
      std::vector<Node*> kids = mine;
      std::sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        return a->getLocalZOrder() != b->getLocalZOrder() ? a->getLocalZOrder() < b->getLocalZOrder()
                                                          : a->getOrderOfArrival() < b->getOrderOfArrival();
      });
      return kids;
    };
    for (int step = 0; step < 400; ++step) {
      const int op = next(10);
      if (mine.size() < 3 || op < 5) {
        mine.push_back(Node::create());
        p->addChild(mine.back(), next(c.zSpread), next(4));
        continue;
      }
      const std::size_t pick = std::size_t(next(int(mine.size())));
      if (op < 7) {
        p->reorderChild(mine[pick], next(c.zSpread));
      } else if (op < 9) {
        p->removeChild(mine[pick]);
        mine.erase(mine.begin() + std::ptrdiff_t(pick));
      } else {
        mine[pick]->setTag(next(4));
      }
      for (int tag = 0; tag < 4; ++tag) {
        Node* first = nullptr;
        for (Node* k : expected()) {
          if (k->getTag() == tag) {
            first = k;
            break;
          }
        }
        ASSERT_EQ(p->getChildByTag(tag), first) << c.what << " step " << step << " tag " << tag;
      }
      if (c.askBetween) {
        ASSERT_EQ(p->getChildren(), expected()) << c.what << " step " << step;
      }
    }
    EXPECT_EQ(p->getChildren(), expected()) << c.what;
  }
}

// Look-ups answer in drawing order even right after adds and reorders, before
// anything has asked for the sorted children.
TEST_F(NodeTest, LookupFindsTheFirstMatchInDrawingOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> adds;  // (z, name); each gets tag 7
    int reorderIndex;                               // -1: none; else moved to z 5
    const char* expected;
  } cases[] = {
      {"lower z added later", {{3, "late"}, {1, "low"}, {2, "mid"}}, -1, "low"},
      {"equal z: earlier arrival", {{0, "first"}, {0, "second"}}, -1, "first"},
      {"negative z", {{0, "zero"}, {-2, "behind"}}, -1, "behind"},
      {"reordered away", {{0, "a"}, {0, "b"}}, 0, "b"},
  };
  for (const auto& c : cases) {
    Node* p = addNode();
    std::vector<Node*> made;
    for (const auto& [z, name] : c.adds) {
      Node* n = Node::create();
      p->addChild(n, z, 7);
      n->setName(name);
      made.push_back(n);
    }
    if (c.reorderIndex >= 0) p->reorderChild(made[static_cast<std::size_t>(c.reorderIndex)], 5);
    Node* byTag = p->getChildByTag(7);
    ASSERT_NE(byTag, nullptr) << c.what;
    EXPECT_EQ(byTag->getName(), c.expected) << c.what;
    // The same answer by name when every child has the same name.
    for (Node* n : made) n->setName("x");
    EXPECT_EQ(p->getChildByName("x"), byTag) << c.what;
  }
}

// A look-up must find a child whatever happened to its tag or name since it
// was added, also after a look-up that found nothing.
TEST_F(NodeTest, LookupFollowsTagsAndNamesChangedInTheTree) {
  struct Case {
    const char* what;
    std::function<void(Node* parent, Node* child)> change;  // the child starts with tag 1, name "one"
    int tag;
    const char* name;
    bool found;
  } cases[] = {
      {"tag set while in the tree", [](Node*, Node* c) { c->setTag(42); }, 42, "one", true},
      {"name set while in the tree", [](Node*, Node* c) { c->setName("forty-two"); }, 1, "forty-two", true},
      {"tag set after a miss", [](Node* p, Node* c) { p->getChildByTag(42); c->setTag(42); }, 42, "one", true},
      {"name set after a miss", [](Node* p, Node* c) { p->getChildByName("x"); c->setName("x"); }, 1, "x", true},
      {"old tag after a change", [](Node*, Node* c) { c->setTag(42); }, 1, "one", false},
      {"removed and added back",
       [](Node* p, Node* c) {
         Ref<Node> keep(c);
         c->removeFromParentAndCleanup(false);
         p->getChildByTag(1);
         p->getChildByName("one");
         p->addChild(c);
       },
       1, "one", true},
      {"a sibling with the same tag leaves",
       [](Node* p, Node*) {
         Node* twin = Node::create();
         p->addChild(twin, 1, 1);  // drawn first, so found first while it stays
         twin->removeFromParent();
       },
       1, "one", true},
      {"a sibling with the same tag changes it",
       [](Node* p, Node*) {
         Node* twin = Node::create();
         p->addChild(twin, 1, 1);
         twin->setTag(8);
       },
       1, "one", true},
      {"tag changed away and back", [](Node*, Node* c) { c->setTag(42), c->setTag(1); }, 1, "one", true},
      {"tag and name set before adding to another parent",
       [](Node* p, Node* c) {
         Ref<Node> keep(c);
         c->removeFromParentAndCleanup(false);
         c->setTag(9);
         c->setName("nine");
         p->addChild(c);
       },
       9, "nine", true},
  };
  for (const auto& c : cases) {
    Node* p = addNode();
    for (int i = 0; i < 5; ++i) p->addChild(Node::create(), i, 100 + i);
    Node* child = Node::create();
    p->addChild(child, 2, 1);
    child->setName("one");
    c.change(p, child);
    EXPECT_EQ(p->getChildByTag(c.tag) == child, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(p->getChildByName(c.name), child) << c.what;
    }
  }
}

TEST_F(NodeTest, LookupAndRemovalVariants) {
  Node* p = addNode();
  Node* a = Node::create();
  p->addChild(a, 0, "a");
  p->addChild(Node::create(), 0, 7);
  p->addChild(Node::create(), 0, 7);
  p->addChild(Node::create(), 0, "b");
  EXPECT_EQ(p->getChildByName("a"), a);
  EXPECT_EQ(p->getChildByName("zz"), nullptr);
  EXPECT_EQ(p->getChildByTag(99), nullptr);
  EXPECT_EQ(p->getChildByTag<Sprite>(7), nullptr);  // wrong type
  EXPECT_EQ(p->getChildByTag(Node::kInvalidTag), a);  // the first untagged child
  p->removeChildByTag(7);                             // the first of the two
  EXPECT_EQ(p->getChildrenCount(), 3u);
  EXPECT_NE(p->getChildByTag(7), nullptr);  // the second one is still there
  p->removeChildByName("b");
  p->removeChild(Node::create());  // not a child: nothing
  EXPECT_EQ(p->getChildrenCount(), 2u);
  a->removeFromParent();
  EXPECT_EQ(a->getParent(), nullptr);
  p->removeAllChildren();
  EXPECT_EQ(p->getChildrenCount(), 0u);
}

TEST_F(NodeTest, BadAddsAreRefusedWithoutChange) {
  Node* p = addNode();
  Node* c = addNode(p);
  Node* other = addNode();
  other->addChild(c);  // already has a parent
  c->addChild(p);      // would make a loop
  p->addChild(p);      // itself
  p->addChild(nullptr);
  EXPECT_EQ(c->getParent(), p);
  EXPECT_EQ(p->getParent(), scene);
  EXPECT_EQ(other->getChildrenCount(), 0u);
  EXPECT_EQ(c->getChildrenCount(), 0u);
}

TEST_F(NodeTest, TransformsPutTheAnchorAtThePositionAndRotateClockwise) {
  Node* p = addNode();
  p->setPosition(100, 100);
  p->setRotation(90);  // clockwise: local +x points down the screen
  Node* c = addNode(p);
  c->setContentSize(Size(20, 10));
  c->setAnchorPoint(Vec2(0.5f, 0.5f));
  c->setPosition(10, 0);
  c->setScale(2.f);
  auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; };
  // The child's anchor (its centre) is 10 points along p's x axis, i.e. below p.
  EXPECT_TRUE(near(c->convertToWorldSpaceAR(Vec2()), Vec2(100, 90)));
  EXPECT_TRUE(near(c->convertToNodeSpace(Vec2(100, 90)), Vec2(10, 5)));
  // Round trip.
  Vec2 w = c->convertToWorldSpace(Vec2(3, 4));
  EXPECT_TRUE(near(c->convertToNodeSpace(w), Vec2(3, 4)));
  // Bounding box in the parent: 40 x 20 around (10, 0).
  Rect bb = c->getBoundingBox();
  EXPECT_FLOAT_EQ(bb.getMinX(), -10.f);
  EXPECT_FLOAT_EQ(bb.getMaxY(), 10.f);
  EXPECT_FLOAT_EQ(bb.size.width, 40.f);
}

TEST_F(NodeTest, LayersArePlacedByTheirCornerAndScaleAboutTheirCentre) {
  Layer* l = Layer::create();
  scene->addChild(l);
  EXPECT_EQ(l->getContentSize(), Size(800, 1280));
  EXPECT_TRUE(l->getBoundingBox() == Rect(0, 0, 800, 1280));
  l->setScale(0.5f);
  EXPECT_TRUE(l->getBoundingBox() == Rect(200, 320, 400, 640));
}

TEST_F(NodeTest, OpacityAndColourCascadeUnlessSwitchedOff) {
  Node* p = addNode();
  p->setOpacity(128);
  p->setColor(Color3B(255, 0, 128));
  Node* c = addNode(p);
  c->setOpacity(128);
  EXPECT_EQ(c->getDisplayedOpacity(), 64);
  EXPECT_EQ(c->getDisplayedColor(), Color3B(255, 0, 128));
  c->setCascadeOpacityEnabled(false);
  c->setCascadeColorEnabled(false);
  EXPECT_EQ(c->getDisplayedOpacity(), 128);
  EXPECT_EQ(c->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeParentFirst) {
  struct Watch : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override {
      log->push_back(name + ".enter");
      Node::onEnter();
    }
    void onExit() override {
      log->push_back(name + ".exit");
      Node::onExit();
    }
  };
  std::vector<std::string> log;
  auto make = [&](const std::string& name) {
    auto* w = engine::create<Watch>();
    w->log = &log;
    w->name = name;
    return w;
  };
  Watch* p = make("p");
  p->addChild(make("c1"));
  p->addChild(make("c2"));
  EXPECT_TRUE(log.empty());  // not in a running scene yet
  scene->addChild(p);
  EXPECT_TRUE(p->isRunning());
  p->removeFromParent();
  EXPECT_FALSE(p->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c1.enter", "c2.enter", "p.exit", "c1.exit", "c2.exit"}));
}

TEST_F(NodeTest, ChildrenChangedWhileDrawingAreSafe) {
  struct Remover : Node {
    Node* victim = nullptr;
    void draw(RenderQueue&, const AffineTransform&, const DrawState&) override {
      if (victim) victim->removeFromParent();
      victim = nullptr;
      getParent()->addChild(Node::create());
    }
  };
  HeadlessBackend backend;
  director()->setRenderBackend(&backend);
  Node* p = addNode();
  auto* r = engine::create<Remover>();
  p->addChild(r);
  Node* victim = Sprite::create();
  victim->setContentSize(Size(5, 5));
  p->addChild(victim);
  r->victim = victim;
  WeakRef<Node> weak(victim);
  director()->frame(0.1);
  EXPECT_FALSE(weak);
  EXPECT_EQ(p->getChildrenCount(), 2u);
}

}  // namespace
