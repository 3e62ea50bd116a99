#pragma once
// The dialogs the level map opens, one function each, so that the map and
// its head-up layer name a dialog in one place. Each returns the new dialog
// (the caller adds it with the tag and drawing order of its place); the
// level start opens itself on the map scene.
//
//   InterFaceScene::myInterFaceLayer->addChild(MapDialogs::shop(), 0, MapTag::Shop);

namespace engine {
class Node;
}

// Tags by which the map finds and closes its dialogs and buttons.
namespace MapTag {
inline constexpr int LevelStart = 10000;
inline constexpr int Shop = 10001;
inline constexpr int BuyLife = 10002;
inline constexpr int Stars = 10003;
inline constexpr int Backpack = 10004;
inline constexpr int Help = 10005;
inline constexpr int CheckIn = 10006;
inline constexpr int Gift = 10007;
inline constexpr int GiftButton = 20007;
inline constexpr int VideoButton = 999;
inline constexpr int GoldRewardBlock = 989876;
}  // namespace MapTag

namespace MapDialogs {

// Current level := level, then the level start dialog for it on the map
// scene (drawing order 100, tag 10000).
void openLevelStart(int level);

engine::Node* shop();      // on its props page
engine::Node* shopGold();  // on its gold page
engine::Node* buyLife();
engine::Node* stars();
engine::Node* backpack();
engine::Node* checkIn();
engine::Node* gift();
engine::Node* help();

}  // namespace MapDialogs
