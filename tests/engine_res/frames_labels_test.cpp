// Sprite-sheet frames by name, and labels measured and laid out headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/res/label.h"
#include "engine/res/res_log.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "test_pictures.h"

namespace fs = std::filesystem;
using engine::Label;
using engine::SpriteFrameCache;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("allotment-sheets-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    ASSERT_TRUE(test_pictures::write(dir_ / "plist/Atlas.png", 64, 32, {200, 100, 50, 255}));
    std::ofstream(dir_ / "plist/Atlas.plist") << R"(<plist><dict>
      <key>frames</key><dict>
        <key>pepper11.png</key><dict>
          <key>frame</key><string>{{0,0},{20,24}}</string><key>offset</key><string>{1,-1}</string>
          <key>rotated</key><false/><key>sourceSize</key><string>{24,28}</string></dict>
        <key>turned.png</key><dict>
          <key>frame</key><string>{{30,0},{16,10}}</string><key>offset</key><string>{0,0}</string>
          <key>rotated</key><true/><key>sourceSize</key><string>{16,10}</string></dict>
      </dict>
      <key>metadata</key><dict><key>format</key><integer>2</integer>
        <key>textureFileName</key><string>Atlas.png</string><key>size</key><string>{64,32}</string></dict>
    </dict></plist>)";
    ASSERT_TRUE(test_pictures::write(dir_ / "fonts/digits_0.png", 32, 16, {255, 255, 255, 255}));
    std::ofstream(dir_ / "fonts/digits.fnt")
        << "info face=\"d\" size=16\n"
           "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1\n"
           "page id=0 file=\"digits_0.png\"\n"
           "char id=49 x=0 y=0 width=6 height=12 xoffset=1 yoffset=2 xadvance=8 page=0\n"
           "char id=50 x=8 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0\n"
           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
           "kerning first=49 second=50 amount=-1\n";
    engine::FileUtils::instance().setContentRoots({dir_.string()});
    engine::Director::getInstance()->reset();
    engine::TextureCache::installResolvers();
    engine::log::setSilenced(true);
  }
  void TearDown() override {
    SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    Label::clearFontCaches();
    engine::FileUtils::instance().reset();
    engine::drainPool();
    engine::log::setSilenced(false);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(Content, SheetFramesByNameGiveSpritesOfTheirSourceSize) {
  auto& frames = SpriteFrameCache::instance();
  ASSERT_TRUE(frames.addSpriteFramesWithFile("plist/Atlas.plist"));
  auto f = frames.getSpriteFrameByName("pepper11.png");
  ASSERT_TRUE(f.has_value());
  ASSERT_NE(f->texture, nullptr);
  EXPECT_EQ(f->texture->width, 64);
  EXPECT_EQ(f->rect, engine::Rect(0, 0, 20, 24));
  EXPECT_EQ(f->offset, engine::Vec2(1, -1));
  auto turned = frames.getSpriteFrameByName("turned.png");
  ASSERT_TRUE(turned.has_value());
  EXPECT_TRUE(turned->rotated);
  EXPECT_EQ(turned->rect, engine::Rect(30, 0, 10, 16));  // as stored: turned
  EXPECT_EQ(turned->trimmedSize(), engine::Size(16, 10));

  auto* s = engine::Sprite::createWithSpriteFrameName("pepper11.png");
  EXPECT_EQ(s->getContentSize(), engine::Size(24, 28));
  EXPECT_EQ(s->getTexture(), f->texture);
  EXPECT_EQ(frames.frameNamesOf("plist/Atlas.plist"), (std::vector<std::string>{"pepper11.png", "turned.png"}));
  frames.removeSpriteFramesFromFile("plist/Atlas.plist");
  EXPECT_FALSE(frames.hasSpriteFrame("pepper11.png"));
}

// A picture asked for by file name comes from a loaded sheet that holds it
// under that name, so it batches with the sheet's other pictures.
TEST_F(Content, APictureFileASheetHoldsIsDrawnFromTheSheet) {
  auto& frames = SpriteFrameCache::instance();
  ASSERT_TRUE(frames.addSpriteFramesWithFile("plist/Atlas.plist"));
  const auto f = frames.getSpriteFrameByName("pepper11.png");
  ASSERT_TRUE(f.has_value());
  auto* created = engine::Sprite::create("pepper11.png");
  auto* changed = engine::Sprite::create();
  changed->setTexture("pepper11.png");
  for (engine::Sprite* s : {created, changed}) {
    EXPECT_EQ(s->getTexture(), f->texture);
    EXPECT_TRUE(s->isFrameDisplayed(*f));
    EXPECT_EQ(s->getContentSize(), engine::Size(24, 28));
  }
  frames.removeSpriteFramesFromFile("plist/Atlas.plist");
}

TEST_F(Content, SheetRegisteredAgainstAFailedAsyncLoadStillHasItsFrames) {
  auto& frames = SpriteFrameCache::instance();
  ASSERT_TRUE(frames.addSpriteFramesWithFile("plist/Atlas.plist", std::shared_ptr<engine::Texture>()));
  auto f = frames.getSpriteFrameByName("pepper11.png");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->texture, nullptr);
  EXPECT_FALSE(frames.addSpriteFramesWithFile("plist/None.plist"));
}

// A sheet added later is read at the first look-up of one of its frames, and
// answers as if every sheet had been read in the order they were added: the
// later of two sheets holding a name gives it, whichever was read first.
TEST_F(Content, SheetsAddedLaterAreReadWhenTheirFramesAreFirstNeeded) {
  ASSERT_TRUE(test_pictures::write(dir_ / "plist/Later.png", 32, 32, {0, 0, 255, 255}));
  std::ofstream(dir_ / "plist/Later.plist") << R"(<plist><dict><key>frames</key><dict>
      <key>pepper11.png</key><dict><key>frame</key><string>{{4,4},{8,8}}</string></dict>
      <key>later.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
    </dict></dict></plist>)";
  auto& frames = SpriteFrameCache::instance();
  auto& pictures = engine::TextureCache::instance();
  frames.addSpriteFramesLater("plist/Atlas.plist", "plist/Atlas.png");
  frames.addSpriteFramesLater("plist/Later.plist", [&pictures] { return pictures.addImage("plist/Later.png"); });
  EXPECT_EQ(pictures.getTextureForKey("plist/Atlas.png"), nullptr) << "nothing read before a look-up";

  auto turned = frames.getSpriteFrameByName("turned.png");
  ASSERT_TRUE(turned.has_value());
  EXPECT_EQ(turned->rect, engine::Rect(30, 0, 10, 16));
  EXPECT_NE(pictures.getTextureForKey("plist/Atlas.png"), nullptr);
  EXPECT_EQ(pictures.getTextureForKey("plist/Later.png"), nullptr) << "a sheet without that name waits";

  auto pepper = frames.getSpriteFrameByName("pepper11.png");
  ASSERT_TRUE(pepper.has_value());
  EXPECT_EQ(pepper->rect, engine::Rect(4, 4, 8, 8)) << "the sheet added later gives the name";
  EXPECT_EQ(pepper->texture, pictures.getTextureForKey("plist/Later.png"));
  EXPECT_FALSE(frames.hasSpriteFrame("nowhere.png"));
  EXPECT_EQ(frames.frameNamesOf("plist/Later.plist"), (std::vector<std::string>{"later.png", "pepper11.png"}));

  // Read in the other order, the answer is the same.
  frames.removeAll();
  frames.addSpriteFramesLater("plist/Atlas.plist", "plist/Atlas.png");
  frames.addSpriteFramesLater("plist/Later.plist", "plist/Later.png");
  ASSERT_TRUE(frames.hasSpriteFrame("later.png"));
  ASSERT_TRUE(frames.hasSpriteFrame("turned.png"));
  EXPECT_EQ(frames.getSpriteFrameByName("pepper11.png")->rect, engine::Rect(4, 4, 8, 8));
  EXPECT_EQ(frames.frameCount(), 3u);
}

// A missing list says so when a look-up first needs it, not before, and only once.
TEST_F(Content, ASheetAddedLaterWithoutItsListIsReportedWhenFirstNeeded) {
  engine::resLogResetOnce();
  auto& frames = SpriteFrameCache::instance();
  const int before = engine::log::messageCount(engine::log::Level::Warn);
  frames.addSpriteFramesLater("plist/None.plist", "plist/None.png");
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Warn), before);
  EXPECT_FALSE(frames.getSpriteFrameByName("pepper11.png").has_value());
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Warn), before + 1);
  EXPECT_FALSE(frames.isSheetLoaded("plist/None.plist"));
  EXPECT_FALSE(frames.hasSpriteFrame("pepper11.png"));
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Warn), before + 1);
}

TEST_F(Content, TrueTypeLabelsMeasureAndBreakLinesHeadless) {
  auto* one = Label::createWithTTF("Level 3", kFont, 40);
  ASSERT_NE(one, nullptr);
  const engine::Size size1 = one->getContentSize();
  EXPECT_GT(size1.width, 60);
  EXPECT_GT(size1.height, 30);
  EXPECT_EQ(one->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

  auto* two = Label::createWithTTF("Level 3\nLevel 3", kFont, 40);
  EXPECT_EQ(two->getLines().size(), 2u);
  EXPECT_EQ(two->getContentSize().width, size1.width);
  EXPECT_EQ(two->getContentSize().height, 2 * size1.height);

  // A box wraps words at its width and gives the label its size.
  auto* boxed = Label::createWithTTF("Form a T type of any kind.", kFont, 28, {200, 300}, engine::TextHAlign::Center);
  EXPECT_GT(boxed->getLines().size(), 1u);
  EXPECT_EQ(boxed->getContentSize(), engine::Size(200, 300));

  auto* missing = Label::createWithTTF("x", "fonts/none.ttf", 20);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getContentSize(), engine::Size());
  engine::drainPool();
}

TEST_F(Content, BitmapFontLabelsLayOutGlyphsFromThePage) {
  auto* l = Label::createWithBMFont("fonts/digits.fnt", "12");
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->isBMFont());
  // Advances 8 + 9 with kerning -1 between them.
  EXPECT_EQ(l->getContentSize(), engine::Size(16, 16));
  l->setString("1\n21");
  EXPECT_EQ(l->getContentSize(), engine::Size(17, 32));  // "21": 9 + 8, no kerning that way
  l->setString("11 22 11");
  l->setMaxLineWidth(40);
  EXPECT_EQ(l->getLines(), (std::vector<std::string>{"11 22", "11"}));
  engine::drainPool();
}

// Where every glyph of a bitmap-font label lands and which part of the page it
// shows, for texts that break lines, wrap at a width, align, kern, skip '\r' and
// carry characters the font has no glyph for.
struct GlyphCase {
  const char* text;
  float width;  // the wrapping width, 0 for none
  engine::TextHAlign align;
  const char* size;   // the content size, "w x h"
  const char* lines;  // the lines as laid out, joined by '|'
  const char* quads;  // each glyph's "x y w h u v" (first corner, extent, its u and the far v), joined by ';'
};

class BitmapFontGlyphs : public Content, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(BitmapFontGlyphs, LandWhereTheFontPutsThem) {
  const GlyphCase& c = GetParam();
  auto* l = Label::createWithBMFont("fonts/digits.fnt", c.text, c.align, c.width);
  ASSERT_NE(l, nullptr);
  char size[64];
  std::snprintf(size, sizeof size, "%g x %g", l->getContentSize().width, l->getContentSize().height);
  EXPECT_EQ(std::string(size), c.size);
  std::string lines;
  for (std::size_t i = 0; i < l->getLines().size(); ++i) lines += (i ? "|" : "") + l->getLines()[i];
  EXPECT_EQ(lines, c.lines);
  engine::RenderQueue q;
  l->draw(q, engine::AffineTransform::identity(), engine::DrawState());
  std::string quads;
  char buf[96];
  for (std::size_t i = 0; i + 3 < q.vertices().size(); i += 4) {
    const engine::Vertex* v = &q.vertices()[i];
    std::snprintf(buf, sizeof buf, "%s%g %g %g %g %g %g", quads.empty() ? "" : ";", v[0].x, v[0].y, v[2].x - v[0].x,
                  v[2].y - v[0].y, v[0].u, v[2].v);
    quads += buf;
  }
  EXPECT_EQ(quads, c.quads);
  // The same text set on a label that showed another keeps nothing of it.
  auto* again = Label::createWithBMFont("fonts/digits.fnt", "1 2 1 2 1 2 1 2 1\n22", c.align, c.width);
  again->setString(c.text);
  engine::RenderQueue q2;
  again->draw(q2, engine::AffineTransform::identity(), engine::DrawState());
  EXPECT_EQ(q2.vertices().size(), q.vertices().size());
  EXPECT_EQ(again->getLines(), l->getLines());
  EXPECT_EQ(again->getContentSize(), l->getContentSize());
  // A text set after a draw is what the next draw shows.
  again->setString("2");
  engine::RenderQueue q3;
  again->draw(q3, engine::AffineTransform::identity(), engine::DrawState());
  EXPECT_EQ(q3.vertices().size(), 4u);
  engine::drainPool();
}

INSTANTIATE_TEST_SUITE_P(Texts, BitmapFontGlyphs,
                         ::testing::Values(
                             GlyphCase{"12", 0, engine::TextHAlign::Left, "16 x 16", "12",
                                       "1 2 6 12 0 0;7 2 8 12 0.25 0"},
                             GlyphCase{"1\n21", 0, engine::TextHAlign::Left, "17 x 32", "1|21",
                                       "1 18 6 12 0 0;0 2 8 12 0.25 0;10 2 6 12 0 0"},
                             GlyphCase{"21\r\n1", 0, engine::TextHAlign::Right, "17 x 32", "21|1",
                                       "0 18 8 12 0.25 0;10 18 6 12 0 0;10 2 6 12 0 0"},
                             GlyphCase{"11 22 11", 40, engine::TextHAlign::Left, "40 x 32", "11 22|11",
                                       "1 18 6 12 0 0;9 18 6 12 0 0;21 18 8 12 0.25 0;30 18 8 12 0.25 0;1 2 6 12 0 0;9 2 6 12 0 0"},
                             GlyphCase{"11 22 11", 40, engine::TextHAlign::Center, "40 x 32", "11 22|11",
                                       "1.5 18 6 12 0 0;9.5 18 6 12 0 0;21.5 18 8 12 0.25 0;30.5 18 8 12 0.25 0;13 2 6 12 0 0;21 2 6 12 0 0"},
                             GlyphCase{"2222222", 20, engine::TextHAlign::Left, "20 x 64", "22|22|22|2",
                                       "0 50 8 12 0.25 0;9 50 8 12 0.25 0;0 34 8 12 0.25 0;9 34 8 12 0.25 0;0 18 8 12 0.25 0;9 18 8 12 0.25 0;0 2 8 12 0.25 0"},
                             GlyphCase{"1 2  12", 12, engine::TextHAlign::Right, "12 x 80", "1|2||1|2",
                                       "5 66 6 12 0 0;3 50 8 12 0.25 0;5 18 6 12 0 0;3 2 8 12 0.25 0"},
                             GlyphCase{"1x2", 0, engine::TextHAlign::Left, "17 x 16", "1x2",
                                       "1 2 6 12 0 0;8 2 8 12 0.25 0"},
                             GlyphCase{"1\xc3\xa9" "2", 0, engine::TextHAlign::Center, "17 x 16", "1?2",
                                       "1 2 6 12 0 0;8 2 8 12 0.25 0"},
                             GlyphCase{"\n\n1", 0, engine::TextHAlign::Left, "8 x 48", "||1",
                                       "1 2 6 12 0 0"},
                             GlyphCase{"", 0, engine::TextHAlign::Left, "0 x 16", "",
                                       ""},
                             GlyphCase{"12 21\n1 1 1 1 1", 30, engine::TextHAlign::Center, "30 x 80", "12|21|1 1|1 1|1",
                                       "8 66 6 12 0 0;14 66 8 12 0.25 0;6.5 50 8 12 0.25 0;16.5 50 6 12 0 0;5.5 34 6 12 0 0;18.5 34 6 12 0 0;5.5 18 6 12 0 0;18.5 18 6 12 0 0;12 2 6 12 0 0"}));

namespace {

// A bitmap-font label given a new text answers every look at it as a label
// made with that text does, whichever look comes first.
struct LabelLook {
  const char* name;
  std::string (*look)(Label*);
};

std::string sizeText(const engine::Size& s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

const LabelLook kLabelLooks[] = {
    {"ContentSize", [](Label* l) { return sizeText(l->getContentSize()); }},
    {"AnchorInPoints",
     [](Label* l) {
       const engine::Vec2 a = l->getAnchorPointInPoints();
       return std::to_string(a.x) + "," + std::to_string(a.y);
     }},
    {"BoundingBox",
     [](Label* l) {
       const engine::Rect b = l->getBoundingBox();
       return std::to_string(b.getMinX()) + "," + std::to_string(b.getMinY()) + " " + sizeText(b.size);
     }},
    {"Lines",
     [](Label* l) {
       std::string lines;
       for (const std::string& line : l->getLines()) lines += line + "|";
       return lines;
     }},
    {"LinesAfterTheSizeIsSet",
     [](Label* l) {
       l->setContentSize(engine::Size(5, 5));
       return std::to_string(l->getLines().size()) + " " + sizeText(l->getContentSize());
     }},
    {"Drawn",
     [](Label* l) {
       engine::RenderQueue q;
       l->visit(q, engine::AffineTransform::identity(), engine::DrawState());
       std::string quads;
       for (const engine::Vertex& v : q.vertices()) quads += std::to_string(v.x) + "," + std::to_string(v.y) + ";";
       return quads;
     }},
};

void PrintTo(const LabelLook& l, std::ostream* os) { *os << l.name; }

class BitmapFontLabelLooks : public Content, public ::testing::WithParamInterface<LabelLook> {};

TEST_P(BitmapFontLabelLooks, SeeTheLatestText) {
  auto* made = Label::createWithBMFont("fonts/digits.fnt", "11 22 11", engine::TextHAlign::Center, 40);
  auto* changed = Label::createWithBMFont("fonts/digits.fnt", "2\n1", engine::TextHAlign::Left);
  changed->setPosition(3, 4);
  made->setPosition(3, 4);
  changed->setString("1");
  changed->setAlignment(engine::TextHAlign::Center);
  changed->setString("11 22 11");
  changed->setMaxLineWidth(40);
  ASSERT_EQ(made->getContentSize(), engine::Size(40, 32));  // laid out, through the plainest look
  EXPECT_EQ(GetParam().look(changed), GetParam().look(made));
  engine::drainPool();
}

INSTANTIATE_TEST_SUITE_P(Looks, BitmapFontLabelLooks, ::testing::ValuesIn(kLabelLooks),
                         [](const ::testing::TestParamInfo<LabelLook>& info) { return std::string(info.param.name); });

// A character the font lacks is reported when the text is set, once.
TEST_F(Content, ABitmapFontLabelReportsAMissingGlyphWhenItsTextIsSet) {
  engine::resLogResetOnce();
  auto* l = Label::createWithBMFont("fonts/digits.fnt", "12");
  const int before = engine::log::messageCount(engine::log::Level::Warn);
  l->setString("1y2");
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Warn), before + 1);
  l->setString("y1");
  EXPECT_EQ(l->getContentSize().width, 8);
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Warn), before + 1);
  engine::drainPool();
}

}  // namespace
