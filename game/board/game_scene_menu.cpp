/*
 * Makes a sprite act as a button: one picture at rest, another while pressed, and an action when
 * the finger lifts on it. Creation stores the action and pictures; touches are heard only after
 * the button has entered the scene, where the listener is added once. The hit test decides both
 * whether a touch is taken and whether its end counts.
 */
#include "game/board/game_scene_menu.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"

MenuButton* MenuButton::create(const std::string& normal, const std::string& pressed,
                               std::function<void()> action) {
    auto* button = new MenuButton();
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    button->action_ = std::move(action);
    button->setPictures(normal, pressed);
    return button;
}

void MenuButton::setPictures(const std::string& normal, const std::string& pressed) {
    normal_ = normal;
    pressed_ = pressed;
    // A change of pictures during a press keeps the pressed look.
    showPicture(held_ ? pressed_ : normal_);
}

void MenuButton::showPicture(const std::string& file) { setTexture(file); }

bool MenuButton::hits(const engine::Vec2& point) const {
    if (!isVisible() || !getParent()) return false;
    // A hidden ancestor hides the button too, so the whole chain is tested.
    for (const engine::Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    const engine::Vec2 local = getParent()->convertToNodeSpace(point);
    return getBoundingBox().containsPoint(local);
}

void MenuButton::onEnter() {
    engine::Sprite::onEnter();
    if (listening_) return;
    listening_ = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        if (!reacting_ || !hits(t->getLocation())) return false;
        held_ = true;
        showPicture(pressed_);
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
        const bool inside = hits(t->getLocation());
        // Sliding off only changes the picture; the touch stays claimed, and sliding back on shows
        // the button pressed again.
        showPicture(inside ? pressed_ : normal_);
    };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        held_ = false;
        showPicture(normal_);
        // The action runs last, after the button's own state is reset.
        if (reacting_ && hits(t->getLocation()) && action_) action_();
    };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        held_ = false;
        showPicture(normal_);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
