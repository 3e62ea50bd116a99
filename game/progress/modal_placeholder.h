#pragma once
// A stand-in for a dialog that does not exist yet: the screen dims, a picture
// stands in the middle, and a tap anywhere closes it. It takes every touch
// while it is shown, like a real dialog would.

#include <string>

#include "engine/core/layer.h"

class ModalPlaceholder : public engine::Layer {
public:
    static ModalPlaceholder* create(const std::string& picture);
    bool init() override;

protected:
    ModalPlaceholder() = default;

private:
    std::string picture_;
};
