// The shipped layouts, emitters and armatures read cleanly, and every picture
// they name is there: a broken or dangling content file would otherwise only
// show as a placeholder on some screen.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/fx/armature_data.h"
#include "engine/fx/particle_settings.h"
#include "engine/res/file_utils.h"
#include "engine/res/plist.h"
#include "engine/ui/layout_file.h"

namespace fs = std::filesystem;

namespace {

// The content is looked for in the build tree, not among the sources, so it has to be generated
// before these tests can check anything.
const fs::path kContent = fs::path(ALLOTMENT_BINARY_DIR) / "content";

// Searches all folders below the content root. The suffix is compared with its case, and a file
// named just ".plist" is left out because the name must be longer than the suffix. The order of
// the result is whatever the file system gives, so no test may rely on it.
std::vector<fs::path> filesEndingWith(const std::string& suffix) {
  std::vector<fs::path> out;
  // The directory iterator would throw on a missing folder.
  if (!fs::is_directory(kContent)) return out;
  for (const auto& e : fs::recursive_directory_iterator(kContent)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e.path());
  }
  return out;
}

// Sets up the shared FileUtils with the game's search paths and gathers the sheets' frame names,
// so that the tests look pictures up by name as a layout gives them. The FileUtils and log
// settings are global, so TearDown has to undo both.
class ContentFiles : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also keeps the test body from running, even for the lists written out in the
    // code. TearDown still runs.
    if (!fs::is_directory(kContent)) GTEST_SKIP() << "no generated content at " << kContent;
    engine::log::setSilenced(true);
    auto& files = engine::FileUtils::instance();
    files.setContentRoots({kContent.string()});
    // The game's own search paths.
    files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
    // Every frame any sheet offers, by the sheets' frame lists.
    for (const fs::path& p : filesEndingWith(".plist")) {
      auto plist = engine::parsePlist(engine::FileUtils::readPath(p.string()).value(), p.string());
      // Names from all sheets go into one set, where a name found in two sheets is kept once. A
      // lookup therefore tells that some sheet has the frame, not which one.
      for (const auto& [name, value] : plist.value()["frames"].dict()) {
        (void)value;
        frames.insert(name);
      }
    }
  }
  void TearDown() override {
    engine::FileUtils::instance().reset();
    engine::log::setSilenced(false);
  }
  // A File reference must be found on the search paths and a Frame reference in a sheet; for the
  // remaining kind either will do. So "box.png" that exists only in a sheet passes as a Frame and
  // fails as a File.
  bool pictureExists(const engine::ui::PictureRef& p) const {
    using Kind = engine::ui::PictureRef::Kind;
    bool file = engine::FileUtils::instance().exists(p.name);
    bool frame = frames.count(p.name) != 0;
    return p.kind == Kind::File ? file : p.kind == Kind::Frame ? frame : file || frame;
  }
  // Walks the node and all its descendants. It uses EXPECT, not ASSERT, so that one run lists
  // every missing picture and font of a layout.
  void checkPictures(const engine::ui::LayoutNode& n, const std::string& file) const {
    for (const auto* p : {&n.picture, &n.normal, &n.pressed, &n.disabled}) {
      // A node need not name all four pictures; an empty reference is no fault.
      if (!p->empty()) {
        EXPECT_TRUE(pictureExists(*p)) << file << " line " << n.line << ": no picture '" << p->name << "'";
      }
    }
    if (!n.font.empty()) {
      EXPECT_TRUE(engine::FileUtils::instance().exists(n.font)) << file << ": no font " << n.font;
    }
    for (const auto& c : n.children) checkPictures(c, file);
  }
  std::set<std::string> frames;  // every frame name of every sheet
};

TEST_F(ContentFiles, LayoutsReadAndTheirPicturesExist) {
  for (const fs::path& p : filesEndingWith(".csb")) {
    engine::ui::LayoutFile file;
    std::string error;
    // A file that can't be read ends the test here, as there would be no tree to walk; the files
    // after it are then not checked.
    ASSERT_TRUE(engine::ui::parseLayout(engine::FileUtils::readPath(p.string()).value(), file, error))
        << p << ": " << error;
    checkPictures(file.root, p.string());
  }
}

TEST_F(ContentFiles, EmittersReadAndTheirTexturesExist) {
  for (const fs::path& p : filesEndingWith(".plist")) {
    // Only lists lying directly in a folder named "particle" are emitters; the other property
    // lists hold something else and would be refused as emitter settings.
    if (p.parent_path().filename() != "particle") continue;
    engine::ParticleSettings s;
    std::string error;
    auto plist = engine::parsePlist(engine::FileUtils::readPath(p.string()).value(), p.string());
    ASSERT_TRUE(plist.ok()) << plist.error().text();
    ASSERT_TRUE(engine::particleSettingsFromPlist(plist.value(), s, error)) << p << ": " << error;
    // An emitter may name no texture. One it does name may be a file or a frame of a sheet.
    if (!s.texture.empty()) {
      EXPECT_TRUE(engine::FileUtils::instance().exists(s.texture) || frames.count(s.texture))
          << p << ": no texture " << s.texture;
    }
  }
}

TEST_F(ContentFiles, ArmaturesReadAndShowOnlyFramesOfTheirSheets) {
  for (const fs::path& p : filesEndingWith(".ExportJson")) {
    engine::ArmatureData a;
    std::string error;
    // The stem is the name to fall back on when the description gives none: "hammer.ExportJson" is
    // passed as "hammer".
    ASSERT_TRUE(engine::parseArmature(engine::FileUtils::readPath(p.string()).value(), p.stem().string(), a, error))
        << p << ": " << error;
    for (const auto& m : a.movements)
      for (const auto& f : m.frames) EXPECT_TRUE(frames.count(f.picture)) << p << ": no frame " << f.picture;
  }
}

}  // namespace

// Every shipped property list read for its entries (as the level table is)
// gives each entry's value as the list read whole does, and so do entries
// with escapes, CDATA and comments around them, and the last one.
TEST_F(ContentFiles, PropertyListsReadByEntryGiveWhatTheWholeListGives) {
  // The made list puts a comment between entries, an escape and a CDATA section inside values, and
  // spaces around a string, where a reader that cuts out entries by their tags could go astray.
  std::vector<std::pair<std::string, std::string>> lists = {
      {"made.plist",
       "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
       "  <key>1</key><dict><key>a</key><integer>3</integer><key>b</key><string>x &amp; y</string></dict>\n"
       "  <!-- between entries -->\n"
       "  <key>2</key><array><string><![CDATA[<raw>]]></string><true/></array>\n"
       "  <key>3</key><string>  spaced  </string>\n"
       "  <key>last</key><dict><key>deep</key><dict><key>n</key><real>2.5</real></dict></dict>\n"
       "</dict></plist>\n"}};
  for (const fs::path& p : filesEndingWith(".plist"))
    lists.emplace_back(p.string(), engine::FileUtils::readPath(p.string()).value());
  for (const auto& [file, text] : lists) {
    auto whole = engine::parsePlist(text, file);
    auto doc = engine::parsePlistDocument(text, file);
    ASSERT_TRUE(whole.ok() && doc.ok()) << file;
    // The loop below asks only for keys of the whole list; the equal sizes rule out extra entries
    // in the document.
    EXPECT_EQ(doc.value().size(), whole.value().size()) << file;
    for (const auto& [key, value] : whole.value().dict()) EXPECT_EQ(doc.value().entry(key), value) << file << " " << key;
  }
  // Entry 1 is sound and entry 2 is not a number. The list must be refused when it is opened,
  // before any entry is asked for, and with the same message as the full reader gives.
  const std::string broken = "<plist><dict><key>1</key><dict/><key>2</key><integer>two</integer></dict></plist>";
  auto refused = engine::parsePlistDocument(broken, "t.plist");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().text(), engine::parsePlist(broken, "t.plist").error().text());
}
