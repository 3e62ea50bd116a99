// Menus: which item a tap reaches, the pictures on show, and touches passing
// through where there is no item.
#include <string>

#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/ui/menu.h"
#include "scene_fixture.h"

using engine::ui::Menu;
using engine::ui::MenuItem;
using engine::ui::MenuItemSprite;

namespace {

// The tests press, drag and tap at screen points and read from a log string which item callbacks
// ran. Blank 100 by 100 sprites serve as pictures and so give the items their touch boxes.
// MenuTest stacks two such items in one menu; the tests after it use the plain scene fixture for a
// menu inside a scroll view and for one picture shared between looks.
engine::Sprite* box() {
  auto* s = engine::Sprite::create();
  s->setContentSize({100, 100});
  return s;
}

class MenuTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    music = MenuItemSprite::create(box(), box(), box(), [this](MenuItem*) { log += "music "; });
    music->setPosition(700, 75);  // box 650..750, 25..125
    // Only two pictures here: this item has none for the disabled look.
    sound = MenuItemSprite::create(box(), box(), [this](MenuItem*) { log += "sound "; });
    sound->setPosition(700, 180);  // box 650..750, 130..230
    menu = Menu::create({music, sound});
    scene->addChild(menu);
  }
  MenuItemSprite* music = nullptr;
  MenuItemSprite* sound = nullptr;
  Menu* menu = nullptr;
  std::string log;
};

TEST_F(MenuTest, ATapRunsTheItemUnderTheFinger) {
  tap(700, 75);
  tap(700, 200);
  tap(100, 100);
  EXPECT_EQ(log, "music sound ");
}

TEST_F(MenuTest, SelectionFollowsTheFingerAndReleaseOffItemsDoesNothing) {
  down(700, 75);
  EXPECT_TRUE(music->isSelected());
  EXPECT_EQ(music->shownImage(), music->getSelectedImage());
  // The finger slides straight from one item to the other without a new press, and the selection
  // goes with it.
  move(700, 200);
  EXPECT_FALSE(music->isSelected());
  EXPECT_TRUE(sound->isSelected());
  move(300, 200);
  up(300, 200);
  EXPECT_EQ(log, "");
  EXPECT_FALSE(sound->isSelected());
  EXPECT_EQ(sound->shownImage(), sound->getNormalImage());
}

TEST_F(MenuTest, DisabledHiddenOrScaledItemsBehave) {
  music->setEnabled(false);
  EXPECT_EQ(music->shownImage(), music->getDisabledImage());
  tap(700, 75);
  sound->setVisible(false);
  tap(700, 180);
  EXPECT_EQ(log, "");
  music->setEnabled(true);
  // The box shrinks about its middle to 695..705 by 70..80, so (700, 110) now misses and (702, 77)
  // hits.
  music->setScale(0.1f);  // a folded settings button: only its small box reacts
  tap(700, 110);
  tap(702, 77);
  EXPECT_EQ(log, "music ");
}

TEST_F(MenuTest, SwallowsTouchesOnItemsOnly) {
  auto* below = engine::EventListenerTouchOneByOne::create();
  int heard = 0;
  below->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++heard, true; };
  // Tied to the scene, which lies beneath the menu, so it hears only touches the menu lets
  // through.
  input()->addEventListenerWithSceneGraphPriority(below, scene);
  tap(700, 75);
  EXPECT_EQ(heard, 0);
  tap(100, 100);
  EXPECT_EQ(heard, 1);
}

TEST_F(MenuTest, PicturesCanBeSwappedAndTheCallbackMayRemoveTheMenu) {
  auto* other = box();
  music->setNormalImage(other);
  EXPECT_EQ(music->getNormalImage(), other);
  EXPECT_EQ(music->shownImage(), other);
  // The callback removes the menu holding the item that is calling it; afterwards only the scene
  // is read.
  music->setCallback([this](MenuItem*) { menu->removeFromParent(); });
  tap(700, 75);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace

#include "engine/ui/scroll_view.h"

namespace {

TEST_F(SceneTest, AMenuInAScrollViewTapsAndLetsDragsScroll) {
  auto* view = engine::ui::ScrollView::create();
  view->setContentSize({800, 400});
  view->setInnerContainerSize({800, 1200});
  view->setInertiaScrollEnabled(false);
  scene->addChild(view);
  std::string log;
  auto* item = MenuItemSprite::create(box(), box(), [&](MenuItem*) { log += "level "; });
  item->setPosition(400, 1000);  // inner 950..1050: on screen 150..250 at the top
  auto* menu = Menu::create({item});
  view->addChild(menu);

  tap(400, 200);
  EXPECT_EQ(log, "level ");
  down(400, 200);
  move(400, 300);
  EXPECT_FALSE(item->isSelected());  // the drag took the touch
  // The content has moved up with the finger, so the item's middle is at 1000 - 700 = 300, right
  // under the release. Its callback still must not run.
  up(400, 300);
  EXPECT_EQ(log, "level ");
  // At the top the container sits at 400 - 1200 = -800, and the 100 point drag brings it to -700.
  // Without inertia it stays there.
  EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -700);
}

}  // namespace

namespace {

TEST_F(SceneTest, OnePictureMayServeSeveralLooksOfAnItem) {
  auto* same = box();
  auto* item = MenuItemSprite::create(same, same);
  // The shared picture is added as a child once, not once for each look.
  EXPECT_EQ(item->getChildrenCount(), 1u);
  item->setNormalImage(box());  // the shared one stays for the selected look
  EXPECT_EQ(item->getChildrenCount(), 2u);
  EXPECT_EQ(item->getSelectedImage(), same);
  // No look uses the shared picture any more, so it leaves the item and only the normal one
  // remains.
  item->setSelectedImage(nullptr);
  EXPECT_EQ(item->getChildrenCount(), 1u);
  auto* elsewhere = box();
  scene->addChild(elsewhere);
  item->setDisabledImage(elsewhere);  // has a parent: refused
  EXPECT_EQ(item->getDisabledImage(), nullptr);
}

}  // namespace
