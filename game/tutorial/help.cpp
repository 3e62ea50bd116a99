/*
 * Lays the help pages out in a row, one window width apart, and turns them by shifting the whole
 * row at once. The current page number and the state of the two arrows change together on each
 * turn, so the arrows stop at both ends. Every button goes through one factory that handles the
 * press effect and then calls a member function.
 */
#include "game/tutorial/help.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/swallow_layer.h"

using namespace engine;

Help* Help::create() { return ui::finishCreate(new Help()); }

ui::Button* Help::makeButton(const std::string& picture, const std::string& name, void (Help::*onPress)()) {
  auto* button = ui::Button::create(picture);
  button->setName(name);
  button->addTouchEventListener([this, onPress](ui::Widget* sender, ui::Widget::TouchEventType t) {
    switch (t) {
      case ui::Widget::TouchEventType::Began: sender->setScale(1.05f); break;
      case ui::Widget::TouchEventType::Canceled: sender->setScale(1.f); break;
      case ui::Widget::TouchEventType::Ended:
        // The scale is reset before the call because the handler may be close(), which takes the
        // layer and this button off the screen.
        sender->setScale(1.f);
        (this->*onPress)();
        break;
      default: break;
    }
  });
  return button;
}

bool Help::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  addChild(SwallowLayer::create(), -1, SwallowLayer::kTag);
  takeEveryTouch(this);
  onBackKey(this, [this] { close(); });

  const Size win = Director::getInstance()->getWinSize();
  for (int i = 0; i < kPages; ++i) {
    const std::string n = std::to_string(i + 1);
    Sprite* page = boardSprite("HelpLayer/help_bg.png");
    // Only the first page starts in the window. With a width of 640, page 3 (i = 2) is centred at
    // 320 + 1280 = 1600, and two turns bring it to 320.
    page->setPosition(Vec2(win.width / 2 + i * win.width, win.height / 2));
    addChild(page, 1, i + 1);
    pages_[i] = page;
    const Size ps = page->getContentSize();
    Sprite* picture = boardSprite("HelpLayer/help_img" + n + ".png");
    picture->setPosition(Vec2(ps.width / 2, ps.height / 2));
    page->addChild(picture, 1);
    Sprite* plate = boardSprite("leve_title.png");
    plate->setPosition(Vec2(ps.width / 2, ps.height + 30));
    page->addChild(plate, 2);
    Sprite* title = boardSprite("HelpLayer/help_title" + n + ".png");
    title->setPosition(Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2 - 10));
    plate->addChild(title, 1);
    for (int j = 1; j <= kPages; ++j) {
      Sprite* dot = boardSprite(j == i + 1 ? "HelpLayer/dian01.png" : "HelpLayer/dian02.png");
      // The offsets run from -125 for the first dot to +125 for the sixth, so the row is centred
      // on the page.
      dot->setPosition(Vec2(ps.width / 2 - 175 + 50 * j, 50));
      page->addChild(dot, 2);
    }
    // This one is a child of the page and moves with it; the one made after the loop belongs to
    // the layer and stays put.
    ui::Button* close = makeButton("btnCom_close.png", "help_close" + n, &Help::close);
    close->setPosition(Vec2(ps.width - 20, ps.height - 10));
    page->addChild(close, 3);
  }
  ui::Button* close = makeButton("btnCom_close.png", "help_close", &Help::close);
  close->setPosition(Vec2(win.width / 2 + 280, win.height / 2 + 376));
  addChild(close, 5);
  back_ = makeButton("HelpLayer/helpback02.png", "help_back", &Help::back);
  back_->setPosition(Vec2(50, win.height / 2));
  // The first page has nothing before it, so this arrow starts in the state that back() restores
  // on page 1.
  back_->setEnabled(false);
  addChild(back_, 5);
  next_ = makeButton("HelpLayer/next02.png", "help_next", &Help::next);
  next_->setPosition(Vec2(win.width - 50, win.height / 2));
  addChild(next_, 5);
  return true;
}

void Help::movePages(float by) {
  for (Node* page : pages_) page->setPositionX(page->getPositionX() + by);
}

void Help::next() {
  if (page_ >= kPages) return;
  AudioSystem::PlaySound_BtnClick();
  ++page_;
  back_->setEnabled(true);
  back_->loadTextureNormal("HelpLayer/helpback01.png");
  // The picture numbers run opposite ways: the dimmed arrow is next01 here but helpback02 on the
  // other side.
  if (page_ == kPages) {
    next_->loadTextureNormal("HelpLayer/next01.png");
    next_->setEnabled(false);
  }
  movePages(-Director::getInstance()->getWinSize().width);
}

void Help::back() {
  if (page_ <= 1) return;
  AudioSystem::PlaySound_BtnClick();
  --page_;
  next_->setEnabled(true);
  next_->loadTextureNormal("HelpLayer/next02.png");
  if (page_ == 1) {
    back_->loadTextureNormal("HelpLayer/helpback02.png");
    back_->setEnabled(false);
  }
  movePages(Director::getInstance()->getWinSize().width);
}

void Help::close() {
  AudioSystem::PlaySound_BtnClick();
  // Goes before the layer's own removal: removeFromParent may drop the last reference, so nothing
  // may use the object after it.
  removeChildByTag(SwallowLayer::kTag);
  removeFromParent();
}
