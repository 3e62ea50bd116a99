// Vegetables and obstacles: growth, spawn weights, pictures and the frame.
#include "engine/audio/audio.h"
#include "engine/core/sprite.h"
#include "game/app/audio_system.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/board/play_tags.h"
#include "tests/board/board_fixture.h"

namespace {

class Pieces : public BoardTest {};

TEST_F(Pieces, GrowthIsLimitedToGrades1To6AndLeavesToolPiecesAlone) {
  openAsWritten({"12 21 31"});
  struct Case {
    int from, to, grade;
  };
  // Targets outside 1 to 6 are brought to the nearer end: 9 gives grade 6 and code 26, while 0
  // gives grade 1 and code 21.
  for (Case c : {Case{2, 9, 6}, Case{2, 0, 1}, Case{3, 5, 5}, Case{1, -3, 1}}) {
    PepperBox* p = PepperBox::create(20 + c.from, c.from, 0, 0);
    p->ResetPeppType_WithLevel(c.to);
    EXPECT_EQ(p->grade, c.grade);
    EXPECT_EQ(p->typeCode, 20 + c.grade);
  }
  // Drops the sounds made by the growth above, so the last check hears only the tool piece.
  takeSounds();
  PepperBox* tool = PepperBox::create(21, 1, 0, 0);
  // Code 28 is the cross piece of kind 2. Turning into it sets the grade from 1 to 0, and the
  // later growth call must leave the code as it is.
  tool->SetPepperToToolsWithType(28);
  EXPECT_TRUE(tool->crossToolFlag);
  EXPECT_EQ(tool->grade, 0);
  tool->ResetPeppType_WithLevel(3);
  EXPECT_EQ(tool->typeCode, 28);
  EXPECT_EQ(takeSounds(), (std::vector<std::string>{})) << "no growth sound for a tool piece";
}

TEST_F(Pieces, ATopGradeVegetableBurns) {
  openAsWritten({"15 21 31"});
  PepperBox* p = KernelGame::getPepperItem(0, 0);
  p->ResetPeppType_WithLevel(6);
  // Growing to the top grade a second time must not add the burning sprites again.
  p->ResetPeppType_WithLevel(6);
  size_t sprites = 0;
  for (engine::Node* child : p->getChildren())
    if (dynamic_cast<engine::Sprite*>(child)) ++sprites;
  EXPECT_EQ(sprites, 3u) << "fire, the kind's mark and the stars, once";
}

TEST_F(Pieces, SpawnWeightsWaitForIceChainsAndTheShapeTarget) {
  openAsWritten({"11 21 31"});
  // In 150, 250 and 350 the hundreds stand for a condition and the rest is the weight: 0 while the
  // condition is unmet, 50 once it is met. 20 is a plain weight, and 405 counts as 5 in both
  // rounds.
  const int numbers[6] = {150, 250, 350, 20, 0, 405};
  KernelGame::Probabity_type = numbers;
  int w[6];
  KernelGame::Contingent_IceNumber = 1;
  KernelGame::Contingent_IronNumber = 1;
  KernelGame::Contingent_boolTarget = false;
  PepperBox::currentWeights(w);
  EXPECT_EQ(std::vector<int>(w, w + 6), (std::vector<int>{0, 0, 0, 20, 0, 5}));
  KernelGame::Contingent_IceNumber = 0;
  KernelGame::Contingent_IronNumber = 0;
  KernelGame::Contingent_boolTarget = true;
  PepperBox::currentWeights(w);
  EXPECT_EQ(std::vector<int>(w, w + 6), (std::vector<int>{50, 50, 50, 20, 0, 5}));
  // Only kind 4 has any weight, so every draw must give it whatever the random numbers are.
  const int one[6] = {0, 0, 0, 0, 7, 0};
  KernelGame::Probabity_type = one;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(PepperBox::drawKind(), 4);
}

TEST_F(Pieces, ObstaclePictures) {
  EXPECT_EQ(ObstacleBox::pictureFor(66), "obstacle66_1.png");
  EXPECT_EQ(ObstacleBox::pictureFor(68), "obstacle68.png");
  EXPECT_EQ(ObstacleBox::pictureFor(0), "null.png");
  EXPECT_EQ(ObstacleBox::pictureFor(-2), "null.png");
}

// The square is centred on the piece's own position: a piece at x 300 is hit from 261 to 339.
TEST_F(Pieces, HitSquaresAreThe78PointCellAroundThePiece) {
  openAsWritten({"11 21 31"});
  PepperBox* p = KernelGame::getPepperItem(0, 1);
  engine::Rect r = p->getBoxRect();
  EXPECT_FLOAT_EQ(r.size.width, 78);
  EXPECT_FLOAT_EQ(r.getMidX(), p->getPositionX());
  EXPECT_FLOAT_EQ(r.getMidY(), p->getPositionY());
}

// Counts direct children only, and only sprites at exactly this z-order whose texture name
// contains the given text. Children that are no sprites, or have no texture, are passed over.
int framePieces(KernelGame* field, const std::string& picture, int z) {
  int n = 0;
  for (engine::Node* child : field->getChildren()) {
    auto* s = dynamic_cast<engine::Sprite*>(child);
    if (s && child->getLocalZOrder() == z && s->getTexture() &&
        s->getTexture()->name.find(picture) != std::string::npos)
      ++n;
  }
  return n;
}

TEST_F(Pieces, TheFrameFollowsTheBoardsOutlineAndItsHoles) {
  KernelGame* full = openAsWritten({"11 21 31", "21 31 41", "31 41 51"});
  // Four sides of three cells make 12 edges; the hole in the middle below adds its own four, 16 in
  // all.
  EXPECT_EQ(framePieces(full, "frame_shu", 2), 12) << "three edges on each side";
  EXPECT_EQ(framePieces(full, "frame_wang", 3), 4) << "four outer corners";
  KernelGame* holed = openAsWritten({"11 21 31", "21 /0 41", "31 41 51"});
  EXPECT_EQ(framePieces(holed, "frame_shu", 2), 16) << "four more edges face the hole";
  EXPECT_EQ(framePieces(holed, "frame_wang", 3), 4 + 4) << "and the hole gets four inner corners";
}

TEST(AudioSystemTable, FilesAndSwitches) {
  std::vector<std::string> played;
  // The observer writes into a local vector, so it has to be taken off again before the test
  // returns. A stop carries no file name, which is why its entry ends in a space.
  engine::Audio::instance().setObserver([&](const engine::AudioEvent& e) {
    played.push_back(std::string(engine::audioEventName(e.kind)) + " " + e.file);
  });
  AudioSystem::sound = true;
  AudioSystem::music = true;
  AudioSystem::PlaySound_10Bomb(3);
  AudioSystem::PlaySound_10Bomb(7);
  AudioSystem::PlaySound_10Bomb(9);
  // These three calls and the match sound after them add only two entries, get_good.mp3 and
  // get_amazing.mp3.
  AudioSystem::PlaySound_GamePraise(1);
  AudioSystem::PlaySound_GamePraise(2);
  AudioSystem::PlaySound_GamePraise(5);
  AudioSystem::PlaySound_MatchSUC();
  // Starting music gives two events, a stop and then the new file. With music switched off, the
  // next call still stops what plays but starts nothing.
  AudioSystem::PlayMusic_Level();
  AudioSystem::music = false;
  AudioSystem::PlayMusic_Game();
  AudioSystem::sound = false;
  AudioSystem::PlaySound_Swap();
  // The switches are static and outlive this test, so both are turned on again.
  AudioSystem::music = true;
  AudioSystem::sound = true;
  engine::Audio::instance().setObserver(nullptr);
  const std::string sound = engine::audioEventName(engine::AudioEvent::Kind::Sound);
  const std::string music = engine::audioEventName(engine::AudioEvent::Kind::Music);
  const std::string stop = engine::audioEventName(engine::AudioEvent::Kind::StopMusic);
  EXPECT_EQ(played, (std::vector<std::string>{sound + " 10Bomb_1.mp3", sound + " 10Bomb_2.mp3", sound + " 10Bomb_4.mp3",
                                              sound + " get_good.mp3", sound + " get_amazing.mp3", stop + " ",
                                              music + " Level_bg.mid", stop + " "}));
}

}  // namespace

namespace {

// An empty cell gives a null node and counts as unmarked.
bool hasMark(engine::Node* n) { return n && n->getChildByTag(playTags::kTipMark); }

class TargetMarks : public BoardTest {};

TEST_F(TargetMarks, EachToolMarksWhereItWouldAct) {
  // Rows are written from the top but numbered from the bottom: the first string is row 2, and the
  // 18 in the last one is cell (0, 2).
  KernelGame* field = openAsWritten({"11 21 11", "31 11/77 /68", "11 41 18"});
  auto at = [&](int r, int c) { return field->getPoint(r, c); };
  auto veg = [](int r, int c) { return hasMark(KernelGame::getPepperItem(r, c)); };
  auto obs = [](int r, int c) { return hasMark(KernelGame::getObstacleItem(r, c)); };

  field->ShowTip_Eff(at(1, 2), 0);  // the hammer on a stone marks the stone
  EXPECT_TRUE(obs(1, 2));
  // Each call replaces the marks of the one before. Where a vegetable lies under ice, the hammer
  // marks the ice alone.
  field->ShowTip_Eff(at(1, 1), 0);  // then on ice: the ice, and the stone's mark goes
  EXPECT_TRUE(obs(1, 1));
  EXPECT_FALSE(veg(1, 1));
  EXPECT_FALSE(obs(1, 2));

  field->ShowTip_Eff(at(2, 0), 3);  // the torch marks the touched vegetable only
  EXPECT_TRUE(veg(2, 0));
  EXPECT_FALSE(veg(2, 2));

  // Of the five cells with a code of kind 1, three are marked: the 11 under ice 77 and the cross
  // piece 18 are left out.
  field->ShowTip_Eff(at(2, 0), 1);  // the wand marks its kind, not under obstacles, not tools
  EXPECT_TRUE(veg(2, 0));
  EXPECT_TRUE(veg(2, 2));
  EXPECT_TRUE(veg(0, 0));
  EXPECT_FALSE(veg(1, 1)) << "under ice";
  EXPECT_FALSE(veg(0, 2)) << "kind 1 but a tool code";
  EXPECT_FALSE(veg(2, 1));

  // A point off the board with tool -1 marks nothing and clears the wand's marks.
  field->ShowTip_Eff(engine::Vec2(-1, -1), -1);
  EXPECT_FALSE(veg(2, 0));
  EXPECT_FALSE(veg(0, 0));
  EXPECT_FALSE(obs(1, 1));
}

}  // namespace
