// The play field's heads-up display (background, bands, the two top panels
// with level, gold, score, score ring and stars, the tool-bar band, the aiming
// overlays, the moves counter) and its hooks into the play screen: the back
// key, the per-frame refresh and the hand-over of a won level.
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/res/label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/widget.h"
#include "game/app/audio_system.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/shop_layer.h"

using namespace engine;

namespace {

constexpr float kDesignWidth = 800.f;
// Narrower screens keep the picture at its own size; see initUi.
constexpr float kToolBandWidth = 1200.f;   // the band's picture; wider screens stretch it
constexpr float kMovesScale = 1.2f;
constexpr float kMovesPulse = 1.4f;
constexpr float kMovesPulseSeconds = 0.2f;
constexpr float kScoreRingStart = 12.5f;   // percent shown before any score
constexpr int kShopZ = 10000;
constexpr int kAimZ = 998;
constexpr int kMovesZ = 10;
constexpr int kStarTag = 1;
constexpr int kStarZ = 2;
constexpr int kScoreZ = 2;
constexpr int kMovesPulseTag = 7302;

// A sprite anchored at its bottom centre.
Sprite* bottomCentred(const char* picture, float x, float y) {
    Sprite* s = Sprite::create(picture);
    s->setAnchorPoint(Vec2(0.5f, 0.f));
    s->setPosition(x, y);
    return s;
}

// Replaces `node` (a picture of a layout) by a radial progress display of
// the same picture in the same place.
ui::ProgressTimer* turnIntoRing(Node* node) {
    // A node the layout does not have arrives as null, and the cast passes that on: the result is
    // null for a missing node, for one that is no sprite and for one without a parent.
    auto* picture = dynamic_cast<Sprite*>(node);
    if (!picture || !picture->getParent()) return nullptr;
    auto* ring = ui::ProgressTimer::create(Sprite::createWithSpriteFrame(picture->getSpriteFrame()));
    ring->setType(ui::ProgressTimer::Type::Radial);
    ring->setReverseDirection(true);
    ring->setPercentage(kScoreRingStart);
    ring->setAnchorPoint(picture->getAnchorPoint());
    ring->setPosition(picture->getPosition());
    ring->setScale(picture->getScaleX(), picture->getScaleY());
    ring->setRotation(picture->getRotation());
    ring->setName(picture->getName());
    Node* parent = picture->getParent();
    // Everything needed from the picture is read before it is removed, since the parent may hold
    // its last reference. The ring takes over its name and z, so lookups by name and the drawing
    // order still work.
    const int z = picture->getLocalZOrder();
    parent->removeChild(picture);
    parent->addChild(ring, z);
    return ring;
}

}  // namespace

// Builds the fixed parts of the display. The score and moves labels take their text from
// Game_Score and Game_Moves as they stand now, so both must be set before this runs.
void KernelGame::initUi() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;

    hudBackground = bottomCentred("init_bg.png", w / 2, 0);
    // Scaled evenly by width from the 800-point design: a screen 1200 wide gives 1.5, and the
    // height grows with it from the bottom edge.
    hudBackground->setScale(w / kDesignWidth);
    addChild(hudBackground, 0);

    hudTopBand = Sprite::create("img04.png");
    // Placed by its centre, so moving it down by half its height puts its upper edge on the top of
    // the screen.
    hudTopBand->setPosition(w / 2, h - hudTopBand->getContentSize().height / 2);
    addChild(hudTopBand, 0);

    rightTopPanel = ui::loadLayout("csb/KG_right_top.csb");
    rightTopPanel->setPosition(w - 155, h - 375);
    addChild(rightTopPanel, 0);

    const Node* scoreBack = ui::findNode(rightTopPanel, "score_bg");
    // A layout without score_bg counts as height 0, which only lowers the label. The label belongs
    // to the field, not the panel, hence the panel's position in the sum: with a height of 100 it
    // stands at h - 375 + 100 - 92 = h - 367.
    const float scoreBackHeight = scoreBack ? scoreBack->getContentSize().height : 0.f;
    scoreLabel = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(Game_Score));
    scoreLabel->setPosition(rightTopPanel->getPositionX() - 10,
                            rightTopPanel->getPositionY() + scoreBackHeight - 92);
    addChild(scoreLabel, kScoreZ);

    toolBand = bottomCentred("img03.png", w / 2, 0);
    // Only ever enlarges: 1500 wide gives 1.25, while at 1200 or less the band stays at full size
    // and may run past the sides.
    if (w > kToolBandWidth) toolBand->setScale(w / kToolBandWidth);
    addChild(toolBand, 1);

    aimOverlayDown = bottomCentred("propPoint_bg.png", w / 2, 0);
    aimOverlayDown->setVisible(false);
    addChild(aimOverlayDown, kAimZ);
    aimOverlayUp = bottomCentred("propPoint_bg_up.png", w / 2, h);
    aimOverlayUp->setVisible(false);
    addChild(aimOverlayUp, kAimZ);

    movesCaption = Sprite::create("imgs/txt_kgMOVE.png");
    movesCaption->setPosition(70, h - 30);
    addChild(movesCaption, kMovesZ);
    movesLabel = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(Game_Moves));
    movesLabel->setScale(kMovesScale);
    movesLabel->setPosition(70, h - 30 - 35);
    addChild(movesLabel, kMovesZ);
}

// Fills the left panel from its layout. Parts the layout lacks are skipped or placed elsewhere, so
// code that uses scoreRing or starMarks must expect null.
void KernelGame::initLeftTop() {
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* panel = ui::loadLayout("csb/KG_left_top.csb");
    leftTopPanel = panel;
    panel->setPosition(125, visible.height - 375);
    addChild(panel, 0);
    panel->timeline().play(0, 150, true);

    // The labels always join the tree (on their backing when the layout has
    // it, else on the panel), so the per-frame update never reads a freed one.
    levelLabel = Label::createWithBMFont("fonts/Scorefont3.fnt", std::to_string(curr_Level));
    if (Node* levelBack = ui::findNode(panel, "level_bg")) {
        const Size size = levelBack->getContentSize();
        levelLabel->setPosition(size.width / 2 - 10, size.height / 2 - 5);
        levelBack->addChild(levelLabel);
    } else {
        panel->addChild(levelLabel);
    }

    goldLabel = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(GoldPropSystem::getInstance()->goldCount));
    if (Node* goldBack = ui::findNode(panel, "gold_bg")) {
        goldLabel->setPosition(90, goldBack->getContentSize().height / 2);
        goldBack->addChild(goldLabel);
    } else {
        panel->addChild(goldLabel);
    }

    if (auto* goldAdd = ui::findNode<ui::Widget>(panel, "gold_addBtn")) {
        goldAdd->setTouchEnabled(true);
        goldAdd->addTouchEventListener([](ui::Widget*, ui::Widget::TouchEventType type) {
            // The widget reports each phase of a touch; acting on the end alone opens the shop
            // once per tap.
            if (type != ui::Widget::TouchEventType::Ended) return;
            AudioSystem::PlaySound_BtnClick();
            // The screen is looked up at the moment of the tap, so the listener holds no pointer
            // that could outlive it. The shop goes on the screen rather than the field, at a z
            // above the help screen's 1000.
            if (GameScene::mySelf) GameScene::mySelf->addChild(ShopLayer::create(), kShopZ);
        });
    }

    scoreRing = turnIntoRing(ui::findNode(panel, "move_bg2"));

    for (int i = 0; i < 3; ++i) {
        // Layout names count from 1: index 0 holds "star1", index 2 "star3".
        starMarks[i] = ui::findNode(panel, "star" + std::to_string(i + 1));
        if (!starMarks[i]) continue;
        starMarks[i]->setTag(kStarTag);
        if (Node* parent = starMarks[i]->getParent()) parent->reorderChild(starMarks[i], kStarZ);
    }
}

// Call after each change of Game_Moves. It returns quietly while the label has not been built yet.
void KernelGame::RefreshMoveLab() {
    if (!movesLabel) return;
    movesLabel->setString(std::to_string(Game_Moves));
    if (levelRunning) {
        // The warning comes on at exactly 5 moves and goes at 4 or fewer; at 6 or more neither
        // call is made. Outside a running level only the number and its pulse change.
        if (Game_Moves == 5)
            ShowLeft5Moves();
        else if (Game_Moves <= 4)
            RemoveLeft5Moves();
    }
    // Calls can come faster than the 0.4 s a pulse takes, so a running one is stopped first. Both
    // scales are absolute, so the label still settles at 1.2 even when interrupted at 1.3.
    movesLabel->stopAllActionsByTag(kMovesPulseTag);
    Action* pulse = Sequence::create(ScaleTo::create(kMovesPulseSeconds, kMovesPulse),
                                     ScaleTo::create(kMovesPulseSeconds, kMovesScale));
    pulse->setTag(kMovesPulseTag);
    movesLabel->runAction(pulse);
}

// Gold can change outside the board, so it is compared on every frame, but the label is set only
// when the text differs.
void KernelGame::update(float) {
    refreshToolBar();
    if (goldLabel) {
        const std::string gold = std::to_string(GoldPropSystem::getInstance()->goldCount);
        if (goldLabel->getString() != gold) goldLabel->setString(gold);
    }
    for (Node* character : {good_person, bad_person}) {
        auto* armature = dynamic_cast<Armature*>(character);
        // Starts the movement again once it has stopped, which keeps the characters in motion. A
        // null character, or one that is not an Armature, fails the cast and is passed over.
        if (armature && !armature->isPlaying()) armature->playWithIndex(0, 1);
    }
}

void KernelGame::initBackKey() {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

// Handles one thing per press: with a tool armed, the first press puts it down and the menu stays
// as it was.
void KernelGame::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    // An armed tool is put down first; the next press opens the menu.
    if (GameScene::m_tool_index >= 0) {
        putToolDown();
        return;
    }
    if (GameScene::mySelf) GameScene::mySelf->menuSettingCallBack();
}

// First half of the hand-over: the screen fades its controls, then calls ShowGameWin_MoveReward on
// its field 2 s later.
void KernelGame::startBonusHandOver() {
    if (GameScene::mySelf) GameScene::mySelf->MasjingAction();
}
