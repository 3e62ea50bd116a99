#include "game/app/interface_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/ui/make.h"
#include "engine/ui/menu.h"
#include "game/app/audio_system.h"
#include "game/app/game_start_layer.h"
#include "game/board/check_point_scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/settings.h"

using namespace engine;

int InterFaceScene::NextLevel = 0;
bool InterFaceScene::IsPopBegin = false;

namespace {

constexpr int kColumns = 8;
constexpr float kCellWidth = 92.f;
constexpr float kCellHeight = 72.f;
constexpr float kButtonWidth = 84.f;
constexpr float kButtonHeight = 60.f;
constexpr float kNumberScale = 0.8f;

}  // namespace

Scene* InterFaceScene::createScene() {
    Scene* scene = Scene::create();
    scene->setName("InterFaceScene");
    scene->addChild(InterFaceScene::create());
    return scene;
}

InterFaceScene* InterFaceScene::create() { return ui::finishCreate(new InterFaceScene()); }

bool InterFaceScene::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    AudioSystem::PlayMusic_Level();

    Sprite* back = Sprite::create("init_bg.png");
    back->setAnchorPoint(Vec2(0.5f, 0.f));
    back->setPosition(visible.width / 2, 0);
    back->setScale(std::max(1.f, visible.width / 800.f));
    addChild(back);

    Label* title = Label::createWithBMFont("fonts/level.fnt", "Choose a level");
    title->setPosition(visible.width / 2, visible.height - 60);
    addChild(title);

    message_ = Label::createWithBMFont("fonts/shop2.fnt", "", TextHAlign::Center, visible.width - 80);
    message_->setPosition(visible.width / 2, 40);
    addChild(message_);

    const int reached = std::clamp(readSetting(SaveKey::MaxLevel), 1, CheckPointScene::kLevelCount);
    std::vector<ui::MenuItem*> items;
    const float left = visible.width / 2 - kCellWidth * (kColumns - 1) / 2;
    const float top = visible.height - 150;
    for (int level = 1; level <= CheckPointScene::kLevelCount; ++level) {
        auto* item = ui::MenuItemImage::create("kg_level_bg.png", "kg_level_bg.png",
                                               [this, level](ui::MenuItem*) { chooseLevel(level); });
        const int index = level - 1;
        item->setPosition(left + kCellWidth * (index % kColumns), top - kCellHeight * (index / kColumns));
        const Size size = item->getContentSize();
        if (size.width > 0 && size.height > 0)
            item->setScale(kButtonWidth / size.width, kButtonHeight / size.height);
        // The number stands on the button without being stretched with it.
        Label* number = Label::createWithBMFont("fonts/level.fnt", std::to_string(level));
        number->setPosition(item->getPosition());
        number->setScale(kNumberScale);
        addChild(number, 1);
        if (level > reached) {
            item->setOpacity(110);
            number->setOpacity(150);
        }
        items.push_back(item);
    }
    addChild(ui::Menu::createWithArray(items));
    return true;
}

void InterFaceScene::chooseLevel(int level) {
    AudioSystem::PlaySound_BtnClick();
    const std::string fault = KernelGame::checkLevel(level);
    if (!fault.empty()) {
        message_->setString(fault);
        return;
    }
    if (getParent()->getChildByTag(GameStartLayer::kTag)) return;
    KernelGame::curr_Level = level;
    getParent()->addChild(GameStartLayer::create(level), GameStartLayer::kZOrder, GameStartLayer::kTag);
}
