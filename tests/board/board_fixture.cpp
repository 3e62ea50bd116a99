// The text-board fixture: writes a level to a fresh content folder and opens it.
#include "tests/board/board_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/res/file_utils.h"
#include "game/board/check_point_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"

using namespace engine;

namespace {

// Splits at any run of blanks, so rows may be padded to line up their columns.
std::vector<std::vector<std::string>> tokens(const std::vector<std::string>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& r : rows) {
    std::istringstream in(r);
    std::vector<std::string> line;
    std::string t;
    while (in >> t) line.push_back(t);
    out.push_back(line);
  }
  return out;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path);
  f << text;
}

}  // namespace

// Rows must be equally long, as the map's width is taken from the top one. No rows at all give a
// map of 0 x 0.
std::string tmxFor(const std::vector<std::string>& rows) {
  auto cells = tokens(rows);
  int h = static_cast<int>(cells.size());
  int w = h ? static_cast<int>(cells[0].size()) : 0;
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" << w << "\" height=\"" << h
    << "\" tilewidth=\"78\" tileheight=\"78\">\n <objectgroup name=\"obj\">\n";
  int id = 1;
  // Board rows count from the bottom: with three rows, row 0 gets y = 234 and row 2 gets y = 78.
  auto object = [&](int row, int col, const std::string& code) {
    // Editor y runs downwards to the marker's bottom edge.
    o << "  <object id=\"" << id++ << "\" name=\"" << code << "\" x=\"" << col * 78 << "\" y=\"" << (h - row) * 78
      << "\" width=\"78\" height=\"78\"/>\n";
  };
  for (int i = 0; i < h; ++i) {
    // The text starts with the top row, so of three rows the first (i = 0) is board row 2.
    int row = h - 1 - i;
    for (int col = 0; col < static_cast<int>(cells[i].size()); ++col) {
      const std::string& t = cells[i][col];
      size_t slash = t.find('/');
      // Without a slash this is the whole token. "11/77" writes the obstacle 77 and then the
      // vegetable 11, "/68" only the obstacle, and "." or "--" nothing.
      std::string veg = t.substr(0, slash);
      if (slash != std::string::npos) object(row, col, t.substr(slash + 1));
      if (!veg.empty() && veg != "." && veg != "--") object(row, col, veg);
    }
  }
  o << " </objectgroup>\n</map>\n";
  return o.str();
}

// Writes the same entry under each key from 1 to levels. Its strings go in unescaped, so they must
// not contain "<" or "&".
std::string plistFor(const LevelEntry& s, int levels) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (int i = 1; i <= levels; ++i) {
    o << " <key>" << i << "</key>\n <dict>\n"
      << "  <key>type</key><integer>" << s.type << "</integer>\n"
      << "  <key>witch</key>" << (s.witch ? "<true/>" : "<false/>") << "\n"
      << "  <key>conditionnumber</key><integer>" << s.conditionNumber << "</integer>\n"
      << "  <key>condition</key><string>" << s.condition << "</string>\n"
      << "  <key>move</key><integer>" << s.moves << "</integer>\n"
      << "  <key>show</key><string>" << s.show << "</string>\n"
      << "  <key>star</key><string>" << s.star << "</string>\n"
      << " </dict>\n";
  }
  o << "</dict>\n</plist>\n";
  return o.str();
}

void BoardTest::SetUp() {
  log::setSilenced(true);
  Director::getInstance()->reset();
  // A fixed seed gives a test the same random fill whichever tests ran before it.
  randomSeed(7);
  // Fixtures draw one or two kinds so that refills are predictable; their
  // boards are small enough to settle.
  CheckPointScene::minSpawnKinds = 1;
  // mkdtemp writes the folder's name over the X's, so this has to be an array and not a pointer to
  // a literal.
  char tmpl[] = "/tmp/board_test_XXXXXX";
  dir_ = mkdtemp(tmpl);
  FileUtils::instance().setContentRoots({dir_, ALLOTMENT_BINARY_DIR "/content"});
  // These are statics that outlast a test, so each test sets them afresh.
  KernelGame::curr_Level = 1;
  KernelGame::delayTime = 0.f;
  KernelGame::ControlTouch = true;
  KernelGame::PauseTime = 0.f;
  // The observer keeps this fixture's address, so TearDown has to take it out again.
  Audio::instance().setObserver([this](const AudioEvent& e) {
    if (e.kind == AudioEvent::Kind::Sound) sounds_.push_back(e.file);
  });
  takeSounds();
}

void BoardTest::TearDown() {
  // Static as well: tests that do without this fixture need the 3 back.
  CheckPointScene::minSpawnKinds = 3;
  Audio::instance().setObserver(nullptr);
  // Drops the touch handler and the pointers to scene and field before the reset ends that scene.
  level_ = OpenedLevel();
  Director::getInstance()->reset();
  // With an error code a failed removal does not throw out of TearDown.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  FileUtils::instance().reset();
  // Comes after the content roots are reset, so the reload no longer looks in the deleted folder.
  CheckPointScene::reloadLevels();
}

void BoardTest::writeLevel(const std::vector<std::string>& rows, const LevelEntry& entry, int level) {
  writeFile(dir_ + "/target.plist", plistFor(entry));
  writeFile(dir_ + "/level" + std::to_string(level) + ".tmx", tmxFor(rows));
  CheckPointScene::reloadLevels();
}

// Lets go of the level before, so a test may open several in a row. What sounded during the
// opening is thrown away, leaving takeSounds with what the test itself sets off.
KernelGame* BoardTest::open(const std::vector<std::string>& rows, const LevelEntry& entry) {
  level_ = OpenedLevel();
  Director::getInstance()->reset();
  writeLevel(rows, entry);
  level_ = openLevel(1);
  EXPECT_TRUE(level_.ok()) << level_.error;
  takeSounds();
  return level_.field;
}

// Puts the scene together by hand where open leaves that to openLevel. The level is checked before
// its record is taken; a fault fails the test but does not stop it here.
KernelGame* BoardTest::openAsWritten(const std::vector<std::string>& rows, const LevelEntry& entry) {
  level_ = OpenedLevel();
  Director::getInstance()->reset();
  writeLevel(rows, entry);
  std::string fault = KernelGame::checkLevel(1);
  EXPECT_EQ(fault, "");
  KernelGame::takeLevelRecord(1);
  Scene* scene = Scene::create();
  KernelGame* field = KernelGame::create();
  scene->addChild(field, 28);
  KernelGame::ControlTouch = true;
  level_ = OpenedLevel();
  // Shared with level_, which holds on to the handler until the level is dropped.
  level_.touch = std::make_shared<BoardTouch>();
  BoardTouch::install(level_.touch, field);
  Director::getInstance()->runWithScene(scene);
  level_.scene = scene;
  level_.field = field;
  takeSounds();
  return field;
}

// Gives "11/77" for a vegetable under an obstacle, "/68" for an obstacle alone and "--" for
// neither.
std::string BoardTest::cell(int row, int col) const {
  PepperBox* p = KernelGame::getPepperItem(row, col);
  ObstacleBox* o = KernelGame::getObstacleItem(row, col);
  std::string s = p ? std::to_string(p->typeCode) : "";
  if (o) s += "/" + std::to_string(o->code);
  return s.empty() ? "--" : s;
}

// Starts at the highest row, so the result can be compared line by line with the rows given to
// open.
std::vector<std::string> BoardTest::board() const {
  std::vector<std::string> out;
  for (int r = KernelGame::Row_InMap - 1; r >= 0; --r) {
    std::string line;
    for (int c = 0; c < KernelGame::Col_InMap; ++c) line += (c ? " " : "") + cell(r, c);
    out.push_back(line);
  }
  return out;
}

void BoardTest::advance(double seconds) { Director::getInstance()->advance(seconds); }

// Any letter but w, s and a drags to the right. No time passes between the three touches or after
// them, so a test calls advance to let the move play out.
void BoardTest::drag(int row, int col, char dir, float distance) {
  Vec2 from = KernelGame::MyKernelGame->getPoint(row, col);
  Vec2 step = dir == 'w'   ? Vec2(0, distance)
              : dir == 's' ? Vec2(0, -distance)
              : dir == 'a' ? Vec2(-distance, 0)
                           : Vec2(distance, 0);
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  // The three events carry the same touch id, which makes them one finger's drag.
  d->injectTouchBegan(1, from);
  d->injectTouchMoved(1, from + step);
  d->injectTouchEnded(1, from + step);
}

std::vector<std::string> BoardTest::takeSounds() {
  std::vector<std::string> out;
  // The swap leaves sounds_ empty for the next call.
  out.swap(sounds_);
  return out;
}
