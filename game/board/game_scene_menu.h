#pragma once
// A menu button of the play screen: a picture that shows its pressed picture
// while a touch holds it and calls its action when the touch is released on
// it. It claims and swallows the touches that begin on it, so the board
// underneath never sees them.
//
//   auto* b = MenuButton::create("main_help.png", "main_help.png", [this] { menuFacebookCallback(); });
//   b->setPictures("main_music02.png", "main_music01.png");   // music off

#include <functional>
#include <string>

#include "engine/core/sprite.h"

class MenuButton : public engine::Sprite {
public:
    static MenuButton* create(const std::string& normal, const std::string& pressed,
                              std::function<void()> action);

    void setPictures(const std::string& normal, const std::string& pressed);
    const std::string& normalPicture() const { return normal_; }
    const std::string& pressedPicture() const { return pressed_; }

    // A button that does not react ignores touches (they reach what lies below).
    void setReacting(bool reacting) { reacting_ = reacting; }

    // The touch at `point` (design points) would land on the button.
    bool hits(const engine::Vec2& point) const;

    void onEnter() override;

private:
    MenuButton() = default;
    void showPicture(const std::string& file);

    std::string normal_, pressed_;
    std::function<void()> action_;
    bool reacting_ = true;
    bool held_ = false;
    bool listening_ = false;
};
