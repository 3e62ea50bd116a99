#include "game/progress/prop_demo_link.h"

#include <string>

#include "game/progress/economy_show.h"

engine::Node* createPropDemonstration(int demonstration) {
    // not built yet: the demonstration boards (ShopPropGifLayer); the prop's picture stands in.
    static const char* const kPictures[8] = {"",          "btn_bomb.png",  "btn_potions.png", "btn_cross.png",
                                             "btn_wand.png", "btn_hammer.png", "btn_torch.png",   "btn_jar.png"};
    const std::string picture = demonstration >= 1 && demonstration <= 7 ? kPictures[demonstration] : "eco_card.png";
    return economyPicture(picture);
}
