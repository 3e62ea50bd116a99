// The content the build ships, read through the engine's own readers: every
// sprite sheet's frames lie inside its atlas picture, every bitmap font's
// glyphs inside its pages. This is the contract between the content tools
// and the engine; a fault here is a blank or garbled piece on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/res/bmfont.h"
#include "engine/res/file_utils.h"
#include "engine/res/image_decode.h"
#include "engine/res/sprite_sheet.h"

namespace fs = std::filesystem;

namespace {

// Names handed to the engine's readers are made relative to this folder, and the same folder is
// set as the content root, so a list is found through FileUtils and not by its absolute path.
const fs::path kContent = fs::path(ALLOTMENT_BINARY_DIR) / "content";

// A missing folder gives an empty vector and no exception, since is_directory with an error_code
// answers false; the tests take that emptiness as the signal to skip. ext carries its dot, because
// path::extension() returns it.
std::vector<fs::path> filesWithExtension(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  // Directory iteration has no specified order; sorting makes failures come out in the same order
  // on each run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// The lists the content tools write are read in one pass (the general
// plist reader stays for anything else), and give the same sheets.
TEST(ShippedContent, EverySpriteSheetIsReadInOnePass) {
  std::vector<fs::path> lists;
  for (const char* dir : {"plist", "imgs", "animation"})
    for (const auto& path : filesWithExtension(kContent / dir, ".plist")) lists.push_back(path);
  if (lists.empty()) GTEST_SKIP() << "no content tree at " << kContent;
  // Set after the skip check, so a skipped test leaves the shared FileUtils as it found it.
  engine::FileUtils::instance().setContentRoots({kContent.string()});
  int sheets = 0;
  for (const auto& path : lists) {
    const std::string name = fs::relative(path, kContent).string();
    // Success here decides what counts as a sprite sheet; a list this reader refuses is not
    // compared. For the plist folder, the next test requires that success.
    auto general = engine::readSpriteSheetFile(name);
    if (!general.ok()) continue;  // another kind of list
    ++sheets;
    auto text = engine::FileUtils::instance().readFile(name);
    ASSERT_TRUE(text.ok()) << name;
    engine::SpriteSheet plain;
    // The one-pass reader takes text already loaded and reports refusal by returning false, which
    // fails the test at once: shipped sheets must not need the general reader.
    ASSERT_TRUE(engine::readPlainSpriteSheet(text.value(), name, &plain)) << name;
    const engine::SpriteSheet& g = general.value();
    EXPECT_EQ(plain.textureFile, g.textureFile) << name;
    EXPECT_EQ(std::make_pair(plain.width, plain.height), std::make_pair(g.width, g.height)) << name;
    // Sizes must match before the loop, which indexes both vectors up to the general reader's
    // count.
    ASSERT_EQ(plain.frames.size(), g.frames.size()) << name;
    for (size_t i = 0; i < g.frames.size(); ++i) {
      // Frames are paired by position, so both readers have to keep the same order as well as the
      // same values.
      const engine::SheetFrame &p = plain.frames[i], &q = g.frames[i];
      EXPECT_EQ(p.name, q.name) << name;
      EXPECT_TRUE(p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height &&
                  p.rotated == q.rotated && p.offsetX == q.offsetX && p.offsetY == q.offsetY &&
                  p.sourceWidth == q.sourceWidth && p.sourceHeight == q.sourceHeight)
          << name << " " << q.name;
    }
  }
  // Without this count the test would pass with nothing compared if the general reader refused all
  // the lists.
  EXPECT_GT(sheets, 10);
  engine::FileUtils::instance().reset();
}

TEST(ShippedContent, EverySpriteSheetFitsItsAtlas) {
  auto lists = filesWithExtension(kContent / "plist", ".plist");
  if (lists.empty()) GTEST_SKIP() << "no content tree at " << kContent;
  engine::FileUtils::instance().setContentRoots({kContent.string()});
  for (const auto& path : lists) {
    std::string name = fs::relative(path, kContent).string();
    auto sheet = engine::readSpriteSheetFile(name);
    ASSERT_TRUE(sheet.ok()) << sheet.error().text();
    const auto& s = sheet.value();
    // A sheet can read successfully and still carry faults of single frames; ADD_FAILURE reports
    // them one by one and lets the checks go on.
    for (const auto& e : s.frameErrors) ADD_FAILURE() << e.text();
    EXPECT_FALSE(s.frames.empty()) << name;
    std::string atlas = engine::FileUtils::instance().fullPathFor(s.textureFile);
    ASSERT_FALSE(atlas.empty()) << name << ": atlas " << s.textureFile << " not found";
    auto size = engine::detail::readImageSize(atlas);
    ASSERT_TRUE(size.ok()) << size.error().text();
    // The size a list states is compared when its width is positive; with none, the frames are
    // still held against the real picture below.
    if (s.width > 0) {
      EXPECT_EQ(size.value().width, s.width) << name << ": metadata size differs from the picture";
      EXPECT_EQ(size.value().height, s.height) << name;
    }
    for (const auto& f : s.frames) {
      // A rotated frame lies on its side in the atlas, so its sides swap: width 30, height 50,
      // rotated, at x = 100 covers 50 pixels across and 30 down, ending at 150.
      int w = f.rotated ? f.height : f.width, h = f.rotated ? f.width : f.height;
      // Less-or-equal, because a frame may end exactly on the picture's edge.
      EXPECT_LE(f.x + w, size.value().width) << name << " " << f.name;
      EXPECT_LE(f.y + h, size.value().height) << name << " " << f.name;
    }
  }
  engine::FileUtils::instance().reset();
}

TEST(ShippedContent, EveryBitmapFontReadsWithItsPages) {
  auto fonts = filesWithExtension(kContent, ".fnt");
  if (fonts.empty()) GTEST_SKIP() << "no bitmap fonts under " << kContent;
  engine::FileUtils::instance().setContentRoots({kContent.string()});
  for (const auto& path : fonts) {
    std::string name = fs::relative(path, kContent).string();
    auto font = engine::readBMFontFile(name);
    ASSERT_TRUE(font.ok()) << font.error().text();
    EXPECT_FALSE(font.value().glyphs.empty()) << name;
    // A font states one scaleW and scaleH for all its pages, so each page picture must have
    // exactly that size.
    for (const auto& page : font.value().pages) {
      std::string p = engine::FileUtils::instance().fullPathFor(page);
      ASSERT_FALSE(p.empty()) << name << ": page " << page << " not found";
      auto size = engine::detail::readImageSize(p);
      ASSERT_TRUE(size.ok()) << size.error().text();
      EXPECT_EQ(size.value().width, font.value().scaleW) << name;
      EXPECT_EQ(size.value().height, font.value().scaleH) << name;
    }
  }
  engine::FileUtils::instance().reset();
}
