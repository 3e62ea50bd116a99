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

const fs::path kContent = fs::path(ALLOTMENT_BINARY_DIR) / "content";

std::vector<fs::path> filesWithExtension(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(ShippedContent, EverySpriteSheetFitsItsAtlas) {
  auto lists = filesWithExtension(kContent / "plist", ".plist");
  if (lists.empty()) GTEST_SKIP() << "no content tree at " << kContent;
  engine::FileUtils::instance().setContentRoots({kContent.string()});
  for (const auto& path : lists) {
    std::string name = fs::relative(path, kContent).string();
    auto sheet = engine::readSpriteSheetFile(name);
    ASSERT_TRUE(sheet.ok()) << sheet.error().text();
    const auto& s = sheet.value();
    for (const auto& e : s.frameErrors) ADD_FAILURE() << e.text();
    EXPECT_FALSE(s.frames.empty()) << name;
    std::string atlas = engine::FileUtils::instance().fullPathFor(s.textureFile);
    ASSERT_FALSE(atlas.empty()) << name << ": atlas " << s.textureFile << " not found";
    auto size = engine::detail::readImageSize(atlas);
    ASSERT_TRUE(size.ok()) << size.error().text();
    if (s.width > 0) {
      EXPECT_EQ(size.value().width, s.width) << name << ": metadata size differs from the picture";
      EXPECT_EQ(size.value().height, s.height) << name;
    }
    for (const auto& f : s.frames) {
      int w = f.rotated ? f.height : f.width, h = f.rotated ? f.width : f.height;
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
