#pragma once
// Frames of sprite sheets by name.
//
//   auto& frames = engine::SpriteFrameCache::instance();
//   frames.addSpriteFramesWithFile("plist/PepperBox.plist");   // loads the atlas now
//   frames.addSpriteFramesWithFile("plist/Eff.plist", texture); // an atlas loaded before
//   frames.addSpriteFramesLater("plist/shop.plist", "plist/shop.png");  // read when first needed
//   auto* s = engine::Sprite::createWithSpriteFrameName("pepper11.png");
//
// The frame-list format is docs/sprite-sheet-format.md. A bad frame is
// logged and skipped, the rest of the sheet is registered. A sheet whose
// atlas is missing (or registered against a null texture, as after a failed
// asynchronous load) still registers its frames: they draw as plain boxes
// of their size. Unknown frame names draw the placeholder (one log line).
//
// A sheet added "later" is only named at first: the first look-up of any
// frame reads the lists of such sheets as text and notes the names they may
// hold; a sheet is parsed (and its picture loaded) when a look-up asks for
// one of its names. Every answer is the one the sheet would give had it been
// read at once, in the same order of registration; anything that changes the
// cache other than another "later" sheet first reads them all. A missing or
// broken list is reported when a look-up first needs it.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/texture.h"
#include "engine/res/load_result.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // The atlas named in the list's metadata (or the list's name with .png).
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, const std::shared_ptr<Texture>& texture);
  // The same two, read when a look-up first needs the sheet. The picture
  // source is asked for the atlas then (null: the frames draw as boxes).
  using PictureSource = std::function<std::shared_ptr<Texture>()>;
  void addSpriteFramesLater(const std::string& plist, const std::string& textureFile);
  void addSpriteFramesLater(const std::string& plist, PictureSource picture);
  // True when the list was read (even if some frames were bad); a sheet
  // added later is read now.
  bool isSheetLoaded(const std::string& plist) const;

  std::optional<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const;
  // Frames of one sheet, in name order.
  std::vector<std::string> frameNamesOf(const std::string& plist) const;

  void addSpriteFrame(const SpriteFrame& frame, const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeAll();
  size_t frameCount() const;

 private:
  SpriteFrameCache() = default;
  // A frame and the registration it came from: a sheet read out of turn
  // leaves alone the frames of sheets registered after it.
  struct Held {
    SpriteFrame frame;
    std::uint64_t order = 0;
  };
  struct Later {
    std::string plist;
    std::optional<std::string> textureFile;  // else picture
    PictureSource picture;
    bool scanned = false;
    bool anyName = false;  // the names could not be told from the text
    std::unique_ptr<std::string> names;  // the names found, one after another
  };
  bool add(const std::string& plist, const LoadResult<std::string>& text, const std::shared_ptr<Texture>* texture,
           const std::string* textureFile, std::uint64_t order);
  bool addNow(const std::string& plist, const std::shared_ptr<Texture>* texture, const std::string* textureFile);
  void addLater(Later later);
  void removeFrames(const std::string& plist);
  // Look-ups read sheets added later; what they answer stays the same.
  SpriteFrameCache& reading() const { return const_cast<SpriteFrameCache&>(*this); }
  // Reads the sheets added later that may hold name and would give it.
  void readLaterFor(const std::string& name);
  void readLater(std::uint64_t order);
  void readAllLater();
  void scanLater();

  std::uint64_t lastOrder_ = 0;
  std::unordered_map<std::string, Held> frames_;
  std::unordered_map<std::string, std::string> owner_;      // frame -> the list it came from
  std::map<std::string, std::vector<std::string>> sheets_;  // list -> its frame names
  // Sheets not read yet, by registration, and the names their lists may
  // hold (views into the sheets' kept names, which stay until none is left).
  std::map<std::uint64_t, Later> later_;
  std::unordered_multimap<std::string_view, std::uint64_t> laterNames_;
  std::vector<std::unique_ptr<std::string>> namesKept_;
};

}  // namespace engine
