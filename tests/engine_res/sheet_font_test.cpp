// Sprite-sheet frame lists and bitmap-font files read into plain data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/res/bmfont.h"
#include "engine/res/plist.h"
#include "engine/res/sprite_sheet.h"

namespace {

// Feeds hand-written text to the readers of sprite sheets, brace-delimited numbers, bitmap fonts
// and UTF-8, and checks the plain data they return. Sheet text goes through parsePlist and then
// parseSpriteSheet; the helper here wraps a body in a plist element for the first step. A bad
// frame is expected in frameErrors while the sheet still loads, whereas a missing frame list or an
// absurd atlas size fails the whole sheet. scanSheetKeys and readPlainSpriteSheet may decline a
// text, so their tables record both the answer and whether one is given. Where the plain reader
// accepts, its result must equal that of the general path.
engine::Value plist(const std::string& body) {
  auto r = engine::parsePlist("<plist>" + body + "</plist>");
  EXPECT_TRUE(r.ok()) << r.error().text();
  return r.value();
}

}  // namespace

TEST(SpriteSheet, ReadsFramesAndSkipsBadOnes) {
  auto v = plist(R"(<dict>
    <key>frames</key><dict>
      <key>a.png</key><dict>
        <key>frame</key><string>{{2,4},{10,20}}</string>
        <key>offset</key><string>{ 1, -2 }</string>
        <key>rotated</key><false/>
        <key>sourceColorRect</key><string>{{0,0},{10,20}}</string>
        <key>sourceSize</key><string>{14,26}</string>
      </dict>
      <key>b.png</key><dict>
        <key>frame</key><string>{{20,0},{30,10}}</string>
        <key>rotated</key><true/>
      </dict>
      <key>bad_rect.png</key><dict><key>frame</key><string>{2,4,10,20}</string></dict>
      <key>zero.png</key><dict><key>frame</key><string>{{0,0},{0,5}}</string></dict>
      <key>outside.png</key><dict><key>frame</key><string>{{60,60},{10,10}}</string></dict>
      <key>bad_offset.png</key><dict><key>frame</key><string>{{0,0},{5,5}}</string><key>offset</key><string>{x,1}</string></dict>
    </dict>
    <key>metadata</key><dict>
      <key>format</key><integer>2</integer>
      <key>textureFileName</key><string>Atlas.png</string>
      <key>size</key><string>{64,64}</string>
    </dict>
  </dict>)");
  auto r = engine::parseSpriteSheet(v, "plist/Atlas.plist");
  ASSERT_TRUE(r.ok()) << r.error().text();
  const auto& s = r.value();
  // The texture name in the metadata is taken relative to the folder of the sheet: Atlas.png
  // beside plist/Atlas.plist becomes plist/Atlas.png.
  EXPECT_EQ(s.textureFile, "plist/Atlas.png");
  EXPECT_EQ(s.width, 64);
  // Six frames go in; the two good ones stay and the other four must each leave an error, checked
  // further down.
  ASSERT_EQ(s.frames.size(), 2u);
  const auto& a = s.frames[0];
  EXPECT_EQ(a.name, "a.png");
  EXPECT_EQ(a.x, 2);
  EXPECT_EQ(a.y, 4);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.height, 20);
  EXPECT_FALSE(a.rotated);
  EXPECT_EQ(a.offsetX, 1);
  EXPECT_EQ(a.offsetY, -2);
  EXPECT_EQ(a.sourceWidth, 14);
  EXPECT_EQ(a.sourceHeight, 26);
  // Rotated: its region in the atlas is 10 wide and 30 high; no source size
  // means untrimmed.
  const auto& b = s.frames[1];
  EXPECT_TRUE(b.rotated);
  // The frame text gives the upright size {30,10}, so the default source size is 30 by 10, not the
  // turned 10 by 30.
  EXPECT_EQ(b.sourceWidth, 30);
  EXPECT_EQ(b.sourceHeight, 10);

  ASSERT_EQ(s.frameErrors.size(), 4u);
  std::string all;
  // The messages are joined so that each can be looked for without relying on the order in which
  // they were recorded.
  for (const auto& e : s.frameErrors) all += e.text() + "\n";
  EXPECT_NE(all.find("frame \"bad_rect.png\": frame \"{2,4,10,20}\" is not a rectangle"), std::string::npos) << all;
  EXPECT_NE(all.find("\"zero.png\": zero or negative size"), std::string::npos) << all;
  // The frame starts at 60 and is 10 wide, so it ends at 70, past the 64 of the atlas.
  EXPECT_NE(all.find("\"outside.png\": reaches outside the 64 x 64 atlas"), std::string::npos) << all;
  EXPECT_NE(all.find("\"bad_offset.png\": offset"), std::string::npos) << all;
}

// Numbers that a float-to-int conversion or an int sum would mangle: each
// frame is refused with its name, never taken as lying inside the atlas.
TEST(SpriteSheet, RefusesFramesWithAbsurdNumbers) {
  struct Case {
    const char* frame;
    const char* sourceSize;
  };
  // The first case has x and width that each fit an int, but their sum of 4000000000 does not;
  // wrapped to 32 bits it would be -294967296 and pass a plain "at most 64" test. The next two
  // hold values no int can take. In the last the frame itself is fine and only the source size is
  // too large.
  const Case cases[] = {{"{{2000000000,0},{2000000000,10}}", "{10,10}"},
                        {"{{0,0},{1e300,10}}", "{10,10}"},
                        {"{{-1e10,0},{5,5}}", "{5,5}"},
                        {"{{0,0},{5,5}}", "{3e9,5}"}};
  for (const Case& c : cases) {
    auto r = engine::parseSpriteSheet(
        plist(std::string("<dict><key>frames</key><dict><key>f.png</key><dict><key>frame</key><string>") + c.frame +
              "</string><key>sourceSize</key><string>" + c.sourceSize +
              "</string></dict></dict><key>metadata</key><dict><key>size</key><string>{64,64}</string></dict></dict>"),
        "plist/Atlas.plist");
    // The sheet as a whole must still succeed, with the frame missing from the list and named in
    // exactly one error.
    ASSERT_TRUE(r.ok()) << c.frame;
    EXPECT_TRUE(r.value().frames.empty()) << c.frame;
    ASSERT_EQ(r.value().frameErrors.size(), 1u) << c.frame;
    EXPECT_NE(r.value().frameErrors[0].text().find("frame \"f.png\""), std::string::npos) << c.frame;
  }
  // The atlas size is what frames are checked against, so an impossible one fails the sheet even
  // when it has no frames.
  auto huge = engine::parseSpriteSheet(
      plist("<dict><key>frames</key><dict/><key>metadata</key><dict><key>size</key><string>{1e12,64}</string>"
            "</dict></dict>"),
      "plist/Atlas.plist");
  EXPECT_FALSE(huge.ok());
}

TEST(SpriteSheet, APlistWithoutFramesIsNotASheet) {
  // A valid property list of another kind must give an error, not an empty sheet. An empty
  // "frames" dict is different: it counts as a sheet without frames.
  auto r = engine::parseSpriteSheet(plist("<dict><key>levels</key><array/></dict>"), "target.plist");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().text().find("no \"frames\" dict"), std::string::npos);
}

// The names a frame list may hold, told without parsing it: every key (the
// frames' own fields too), or "any name" where the scan cannot be sure.
TEST(SpriteSheet, KeyScanTable) {
  // A key is listed when a dict element follows it, with blanks or a line feed allowed between. So
  // "frame", followed by a string, is left out of the first case, and <dictionary> does not pass
  // for <dict>. Blanks inside a name are kept. Comments, entities, CDATA, attributes, a carriage
  // return, a text that breaks off after a key, or one with no key at all make the answer unsure.
  struct {
    const char* text;
    bool sure;
    std::vector<std::string> keys;
  } cases[] = {
      {"<dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string/></dict></dict></dict>",
       true,
       {"frames", "a.png"}},
      {"<keys>x</keys><key>b/c.png</key>\n  <dict/>", true, {"b/c.png"}},
      {"<key> spaced.png </key><dict >", true, {" spaced.png "}},
      {"<key>a.png</key><dictionary>", true, {}},
      {"<key>a.png</key><!-- x --><dict>", false, {}},
      {"<key>a&amp;b.png</key>", false, {}},
      {"<key><![CDATA[a.png]]></key>", false, {}},
      {"<key>a<!-- x -->.png</key>", false, {}},
      {"<key id=\"1\">a.png</key>", false, {}},
      {"<key/>", false, {}},
      {"<key>a.png</key>\r\n", false, {}},
      {"<key>a.png", false, {}},
      {"<key>a.png</key>", false, {}},
      {"<dict></dict>", false, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> keys;
    const bool sure = engine::scanSheetKeys(c.text, keys);
    EXPECT_EQ(sure, c.sure) << c.text;
    // After an unsure answer the list means nothing, since any name might be present; only a sure
    // one is compared.
    if (sure) {
      EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), c.keys) << c.text;
    }
  }
}

// What the one-pass reader of plain frame lists takes, it reads as the
// general reader and parseSpriteSheet read it; everything else it leaves to them.
TEST(SpriteSheet, ThePlainReaderReadsWhatTheGeneralOneReads) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://example.org/p.dtd\">\n"
                           "<plist version=\"1.0\">\n";
  // Wraps the given fields as one named frame; the fields go in unchanged, so a case can repeat,
  // omit or spoil them.
  auto frame = [](const std::string& name, const std::string& fields) {
    return "<key>" + name + "</key>\n<dict>\n" + fields + "</dict>\n";
  };
  // The fractional -2.5 shows that offsets keep their fraction in both readers.
  const std::string a = frame("a.png",
                              "<key>frame</key><string>{{2,4},{10,20}}</string><key>offset</key><string>{ 1, -2.5 }</string>"
                              "<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{10,20}}</string>"
                              "<key>sourceSize</key><string>{14,26}</string>");
  // Here the rotation comes before the rectangle, so a reader may not depend on the order of the
  // fields.
  const std::string b = frame("b.png", "<key>rotated</key><true/><key>frame</key><string>{{20,0},{30,10}}</string>");
  const std::string meta =
      "<key>metadata</key><dict><key>format</key><integer>2</integer>"
      "<key>realTextureFileName</key><string>Atlas.png</string><key>size</key><string>{64,64}</string>"
      "<key>textureFileName</key><string>Atlas.png</string></dict>\n";
  // The second argument lands beside the frames dict, inside the outer dict, which is where
  // metadata and unrelated keys belong.
  auto list = [&](const std::string& frames, const std::string& rest = "") {
    return head + "<dict>\n<key>frames</key>\n<dict>\n" + frames + "</dict>\n" + rest + "</dict>\n</plist>\n";
  };
  struct Case {
    std::string what, text;
    bool taken;
  };
  // A case marked false is not always a broken list: Windows line ends or a comment are legal but
  // left to the general reader. Frames that would produce an error are declined too, such as one
  // from 60 to 70 in a 64-wide atlas. Numbers follow strtod when accepted: 0010 is 10, 1e1 is 10,
  // 5. is 5 and 0x10 is 16.
  const std::vector<Case> cases = {
      {"as the content tools write it", list(b + a, meta), true},
      {"no declaration or document type", "<plist><dict><key>frames</key><dict>" + a + "</dict></dict></plist>", true},
      {"metadata first, only the real picture name",
       head + "<dict><key>metadata</key><dict><key>realTextureFileName</key><string>R.png</string></dict>"
              "<key>frames</key><dict>" + a + "</dict></dict></plist>",
       true},
      {"other keys of every kind", list(a, meta + "<key>extra</key><dict><key>n</key><integer>007</integer>"
                                              "<key>d</key><dict><key>t</key><true/></dict></dict>"),
       true},
      {"no frames at all", list(""), true},
      {"a comment", list(a + "<!-- note -->", meta), false},
      {"an entity in a name", list(frame("a&amp;b.png", "<key>frame</key><string>{{0,0},{5,5}}</string>")), false},
      {"Windows line ends", "<plist>\r\n<dict><key>frames</key><dict>" + a + "</dict></dict></plist>", false},
      {"an empty string element", list(frame("e.png", "<key>frame</key><string/>")), false},
      {"a real number", list(a, "<key>scale</key><real>2.5</real>"), false},
      {"a frame named twice", list(a + b + a), false},
      {"a field given twice", list(frame("t.png", "<key>frame</key><string>{{0,0},{5,5}}</string>"
                                                  "<key>frame</key><string>{{1,1},{5,5}}</string>")),
       false},
      {"a frame outside the atlas", list(frame("o.png", "<key>frame</key><string>{{60,60},{10,10}}</string>"), meta),
       false},
      {"a frame of bad numbers", list(frame("x.png", "<key>frame</key><string>{{x,0},{5,5}}</string>")), false},
      {"a rotation given as a number", list(frame("r.png", "<key>frame</key><string>{{0,0},{5,5}}</string>"
                                                           "<key>rotated</key><integer>1</integer>")),
       false},
      {"frames that are no dict", head + "<dict><key>frames</key><string>none</string></dict></plist>", false},
      {"text between elements", list(a + "loose", meta), false},
      {"a dict with an attribute", list(frame("q.png", "<key>frame</key><string>{{0,0},{5,5}}</string>") + "<key>w</key><dict id=\"1\"></dict>"), false},
      {"blanks before the declaration", "\n" + list(a), false},
      {"something after the list", list(a) + "<plist/>", false},
      {"a signed integer", list(a, "<key>n</key><integer>-3</integer>"), false},
      {"a name beyond ASCII", list(frame("\xC3\xA9.png", "<key>frame</key><string>{{0,0},{5,5}}</string>")), true},
      {"a byte-order mark", "\xEF\xBB\xBF" + list(a), false},
      {"numbers of every kind", list(frame("n.png", "<key>frame</key><string>{{+3,0010},{1e1,5.}}</string>"
                                                    "<key>offset</key><string>{-0,-0.25}</string>"
                                                    "<key>sourceSize</key><string>{0000000012,0x10}</string>")),
       true},
      {"a second value in the list", "<plist><dict><key>frames</key><dict></dict></dict><dict></dict></plist>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SpriteSheet plain;
    const bool taken = engine::readPlainSpriteSheet(c.text, "plist/Atlas.plist", &plain);
    EXPECT_EQ(taken, c.taken);
    // When the reader declines, nothing is asked of the sheet it was handed, so its contents must
    // not be relied on.
    if (!taken) continue;
    // The same text and path go through the general reader, whose result serves as the reference
    // rather than hand-written values.
    auto general = engine::parsePlist(c.text, "plist/Atlas.plist");
    ASSERT_TRUE(general.ok()) << general.error().text();
    auto sheet = engine::parseSpriteSheet(general.value(), "plist/Atlas.plist");
    ASSERT_TRUE(sheet.ok()) << sheet.error().text();
    const engine::SpriteSheet& g = sheet.value();
    // Acceptance promises a list without bad frames. If the general reader finds an error here,
    // the plain one should have declined, or the error would go unreported.
    EXPECT_TRUE(g.frameErrors.empty());
    EXPECT_EQ(plain.file, g.file);
    EXPECT_EQ(plain.textureFile, g.textureFile);
    EXPECT_EQ(plain.width, g.width);
    EXPECT_EQ(plain.height, g.height);
    // Must stop the test on a mismatch, because the loop indexes both lists by the length of one.
    // Frames are compared by position, so both readers have to keep the same order.
    ASSERT_EQ(plain.frames.size(), g.frames.size());
    for (size_t i = 0; i < g.frames.size(); ++i) {
      const engine::SheetFrame &p = plain.frames[i], &q = g.frames[i];
      EXPECT_EQ(p.name, q.name);
      EXPECT_EQ(std::vector<int>({p.x, p.y, p.width, p.height, p.sourceWidth, p.sourceHeight, p.rotated}),
                std::vector<int>({q.x, q.y, q.width, q.height, q.sourceWidth, q.sourceHeight, q.rotated}));
      EXPECT_EQ(p.offsetX, q.offsetX);
      EXPECT_EQ(p.offsetY, q.offsetY);
      // -0 and 0 compare equal, so the sign needs a check of its own; the case with offset
      // {-0,-0.25} depends on it.
      EXPECT_EQ(std::signbit(p.offsetX), std::signbit(q.offsetX));
    }
  }
}

TEST(BraceText, Table) {
  // The rect flag picks the parser: a rectangle needs two pairs inside an outer pair of braces, a
  // pair is just two numbers. Blanks around numbers and braces are accepted, but a missing brace,
  // a missing or extra number, or a letter refuses the whole text.
  struct {
    const char* text;
    bool rect;
    bool ok;
  } cases[] = {
      {"{{1,2},{3,4}}", true, true},
      {"{ {1.5, 2} , {3,4} }", true, true},
      {"{{1,2},{3}}", true, false},
      {"{1,2,3,4}", true, false},
      {"{{1,2},{3,4}", true, false},
      {"{{a,2},{3,4}}", true, false},
      {"{3,4}", false, true},
      {"{3,4,5}", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    // Sized for the rectangle parser, which yields four numbers; the pair parser yields two.
    double out[4];
    bool got = c.rect ? engine::parseBraceRect(c.text, out) : engine::parseBracePair(c.text, out);
    EXPECT_EQ(got, c.ok) << c.text;
  }
}

// Each number is the double strtod reads from its text, however it is written.
TEST(BraceText, NumbersAreWhatStrtodReads) {
  for (const char* number : {"0", "-0", "7", "-12", "007", "123456789", "1234567890", "-987654321", "+5", "2.5",
                             "1e3", "5.", "0x10", "-0.0", " 3"}) {
    const std::string text = std::string("{") + number + ",1}";
    // None of the listed numbers is -1, so an output that was never written cannot pass by chance.
    double out[2] = {-1, -1};
    ASSERT_TRUE(engine::parseBracePair(text, out)) << text;
    const double expected = std::strtod(number, nullptr);
    EXPECT_EQ(out[0], expected) << text;
    // Plain equality cannot tell "-0" from "0", so the sign bit is compared as well.
    EXPECT_EQ(std::signbit(out[0]), std::signbit(expected)) << text;
  }
}

TEST(BMFont, ReadsGlyphsPagesAndKerning) {
  // The first char line pads its fields with runs of blanks and the second uses single ones; both
  // must read alike. The face name has a blank inside its quotes, so lines cannot simply be split
  // at blanks.
  auto r = engine::parseBMFont(
      "info face=\"Score Digits\" size=-40 bold=0\n"
      "common lineHeight=48 base=38 scaleW=128 scaleH=64 pages=2 packed=0\n"
      "page id=0 file=\"score_0.png\"\n"
      "page id=1 file=\"score_1.png\"\n"
      "chars count=2\n"
      "char id=48   x=0     y=0     width=24    height=36    xoffset=1     yoffset=4    xadvance=26    page=0  "
      "chnl=15\n"
      "char id=49 x=24 y=0 width=12 height=36 xoffset=-1 yoffset=4 xadvance=14 page=1 chnl=15\n"
      "kernings count=1\n"
      "kerning first=49 second=48 amount=-2\n",
      "fonts/score.fnt", "fonts/");
  ASSERT_TRUE(r.ok()) << r.error().text();
  const auto& f = r.value();
  EXPECT_EQ(f.face, "Score Digits");
  // The file says size=-40; the sign is dropped and 40 is kept.
  EXPECT_EQ(f.size, 40);
  EXPECT_EQ(f.lineHeight, 48);
  EXPECT_EQ(f.base, 38);
  // The last argument of the call is put in front of each file name, and a page's id is its index
  // in this list.
  EXPECT_EQ(f.pages, (std::vector<std::string>{"fonts/score_0.png", "fonts/score_1.png"}));
  // Glyphs are found by character code, and id 48 is '0'. A code the font lacks gives null, so
  // this check has to stop the test before the pointer is used.
  ASSERT_NE(f.glyph('0'), nullptr);
  EXPECT_EQ(f.glyph('0')->xAdvance, 26);
  EXPECT_EQ(f.glyph('1')->xOffset, -1);
  EXPECT_EQ(f.glyph('1')->page, 1);
  EXPECT_EQ(f.glyph('2'), nullptr);
  // Kerning belongs to an ordered pair: first=49, second=48 covers '1' then '0'. The reverse order
  // has no entry and gives 0.
  EXPECT_EQ(f.kerning('1', '0'), -2);
  EXPECT_EQ(f.kerning('0', '1'), 0);
}

TEST(BMFont, BadFilesNameTheLine) {
  const std::string common = "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=1\n";
  struct {
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"info face=x\n", 0, "no common line"},
      {"common lineHeight=0 base=8 scaleW=32 scaleH=32 pages=1\n", 1, "lineHeight must be positive"},
      {"common lineHeight=ten base=8 scaleW=32 scaleH=32 pages=1\n", 1, "\"ten\" is not a whole number"},
      {common + "page id=3 file=\"a.png\"\n", 2, "page id 3 outside the 1 pages"},
      {common + "page id=0 file=\"a.png\"\nchar id=65 x=30 y=0 width=8 height=8 page=0\n", 3, "lies outside its page"},
      {common + "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=8 height=8 page=2\n", 3, "unknown page 2"},
      {common + "char id=65 x=0 y=0 width=8 height=8\n", 0, "page 0 has no file"},
      // A field given twice counts with its last value; a last line needs no line break.
      {common + "page id=0 file=\"a.png\"\n\nchar id=65 x=0 x=30 y=0 width=8 height=8", 4, "lies outside its page"},
      {common + "page id=0 file=\"a.png\"\r\nchar id=65 x=0 y=0 width=8 height=8 page=0 page=\" 7\"\r\n", 3,
       "unknown page 7"},
  };
  for (const auto& c : cases) {
    auto r = engine::parseBMFont(c.text, "bad.fnt");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().line, c.line) << r.error().text();
    EXPECT_NE(r.error().text().find(c.message), std::string::npos) << r.error().text();
  }
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
  // One, two and three byte forms: C3 A9 gives 3 * 64 + 0x29 = 0xE9, and E2 82 AC gives 0x20AC.
  EXPECT_EQ(engine::decodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
  // The literal is split because a hex escape takes every hex digit after it, and B would be read
  // as part of \xFF. Decoding goes on after a bad byte, and the cut-off E2 82 yields one
  // replacement character for each of its two bytes.
  EXPECT_EQ(engine::decodeUtf8("\xFF"
                               "B\xE2\x82"),
            (std::vector<uint32_t>{0xFFFD, 'B', 0xFFFD, 0xFFFD}));
}
