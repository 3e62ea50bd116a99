/*
 * Keeps a table from frame name to picture region, filled from sprite sheet lists either at once
 * or when a look-up needs them. Each registration takes a rising number. add() is the one place
 * that parses a list, finds its texture and stores its frames, and it uses that number to settle
 * which sheet holds a shared name. Look-ups by name go through readLaterFor(), which scans the
 * waiting lists for names and reads only the sheets that could change the answer.
 */
#include "engine/res/sprite_frame_cache.h"

#include <algorithm>

#include "engine/res/file_utils.h"
#include "engine/res/plist.h"
#include "engine/res/res_log.h"
#include "engine/res/sprite_sheet.h"
#include "engine/res/texture_cache.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addNow(plist, nullptr, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  return addNow(plist, nullptr, &textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::shared_ptr<Texture>& texture) {
  return addNow(plist, &texture, nullptr);
}

bool SpriteFrameCache::addNow(const std::string& plist, const std::shared_ptr<Texture>* texture,
                              const std::string* textureFile) {
  readAllLater();
  // Numbers start at 1, which leaves 0 to mean "no frame held" in readLaterFor() and in a fresh
  // Held.
  return add(plist, FileUtils::instance().readFile(plist), texture, textureFile, ++lastOrder_);
}

void SpriteFrameCache::addSpriteFramesLater(const std::string& plist, const std::string& textureFile) {
  Later later;
  later.plist = plist;
  later.textureFile = textureFile;
  addLater(std::move(later));
}

void SpriteFrameCache::addSpriteFramesLater(const std::string& plist, PictureSource picture) {
  Later later;
  later.plist = plist;
  later.picture = std::move(picture);
  addLater(std::move(later));
}

void SpriteFrameCache::addLater(Later later) {
  // A new list that failed to read is in neither map, so registering it again simply queues it.
  bool known = sheets_.count(later.plist) != 0;
  for (const auto& [order, waiting] : later_) known = known || waiting.plist == later.plist;
  if (known) {
    // Registered again: the second registration replaces the first, which
    // only reading both in turn gets right.
    readAllLater();
    if (later.textureFile)
      addNow(later.plist, nullptr, &*later.textureFile);
    else {
      const std::shared_ptr<Texture> texture = later.picture ? later.picture() : nullptr;
      addNow(later.plist, &texture, nullptr);
    }
    return;
  }
  later_.emplace(++lastOrder_, std::move(later));
}

// The lists of the sheets added later, read as text once, and the names each
// may hold.
void SpriteFrameCache::scanLater() {
  std::vector<std::string_view> keys;
  for (auto& [order, later] : later_) {
    if (later.scanned) continue;
    // Set before the read, so a list that fails is not scanned again at every look-up.
    later.scanned = true;
    auto text = FileUtils::instance().readFile(later.plist);
    if (!text.ok()) {
      later.anyName = true;  // reported if a look-up needs it
      continue;
    }
    keys.clear();
    if (!scanSheetKeys(text.value(), keys)) {
      later.anyName = true;
      continue;
    }
    // Only the names are kept (a few of a list's bytes): the list is read
    // again if a look-up needs the sheet.
    size_t bytes = 0;
    for (std::string_view key : keys) bytes += key.size();
    // The string sits behind a pointer because the index keeps views into it: moving the Later
    // must not move the characters, as it could with a short string held inline.
    later.names = std::make_unique<std::string>();
    later.names->reserve(bytes);
    for (std::string_view key : keys) later.names->append(key);
    const char* at = later.names->data();
    for (std::string_view key : keys) {
      laterNames_.emplace(std::string_view(at, key.size()), order);
      at += key.size();
    }
  }
}

void SpriteFrameCache::readLaterFor(const std::string& name) {
  if (later_.empty()) return;
  scanLater();
  auto held = frames_.find(name);
  // A waiting sheet matters only if registered after the held frame. If sheet 5 was read for
  // another name and also gave this one, waiting sheet 3 is passed over, while sheet 7 is read and
  // replaces the frame.
  const std::uint64_t heldOrder = held == frames_.end() ? 0 : held->second.order;
  std::vector<std::uint64_t> due;
  for (const auto& [order, later] : later_)
    if (later.anyName && order > heldOrder) due.push_back(order);
  // Entries of sheets already read stay in the index while others wait, hence the check against
  // later_.
  auto [from, to] = laterNames_.equal_range(name);
  for (auto it = from; it != to; ++it)
    if (it->second > heldOrder && later_.count(it->second)) due.push_back(it->second);
  // Rising numbers are registration order. A key found twice in one list gives the same number
  // twice, so repeats are dropped.
  std::sort(due.begin(), due.end());
  due.erase(std::unique(due.begin(), due.end()), due.end());
  for (std::uint64_t order : due) readLater(order);
}

void SpriteFrameCache::readLater(std::uint64_t order) {
  auto it = later_.find(order);
  if (it == later_.end()) return;
  // Taken out before anything loads: a picture source that calls back into the cache no longer
  // finds this sheet waiting, and readAllLater() ends even when lists fail.
  Later later = std::move(it->second);
  later_.erase(it);
  const LoadResult<std::string> text = FileUtils::instance().readFile(later.plist);
  if (later.textureFile) {
    add(later.plist, text, nullptr, &*later.textureFile, order);
  } else {
    const std::shared_ptr<Texture> texture = later.picture ? later.picture() : nullptr;
    add(later.plist, text, &texture, nullptr, order);
  }
  // The index still points into its names.
  if (later.names) namesKept_.push_back(std::move(later.names));
  if (later_.empty()) {
    laterNames_.clear();
    namesKept_.clear();
  }
}

void SpriteFrameCache::readAllLater() {
  while (!later_.empty()) readLater(later_.begin()->first);
}

bool SpriteFrameCache::add(const std::string& plist, const LoadResult<std::string>& text,
                           const std::shared_ptr<Texture>* given, const std::string* textureFile,
                           std::uint64_t order) {
  LoadResult<SpriteSheet> sheet = text.error();
  SpriteSheet plain;
  if (text.ok() && readPlainSpriteSheet(text.value(), plist, &plain)) {
    sheet = std::move(plain);
  } else if (text.ok()) {
    auto list = parsePlist(text.value(), plist);
    sheet = list.ok() ? parseSpriteSheet(list.value(), plist) : LoadResult<SpriteSheet>(list.error());
  }
  // Leaving here, before removeFrames(), keeps the frames of an earlier good read of the same
  // list.
  if (!sheet) {
    resLogOnce("sheet:" + plist, "sprite sheet: " + sheet.error().text());
    return false;
  }
  for (const auto& e : sheet.value().frameErrors) resLogOnce("sheet:" + e.text(), "sprite sheet: " + e.text());

  std::shared_ptr<Texture> texture;
  // A non-null pointer to a null texture means the picture is known to be missing; only a null
  // pointer lets the code below look for a file.
  if (given) {
    texture = *given;
    if (!texture) resLogOnce("sheet-tex:" + plist, "sprite sheet " + plist + ": no picture; frames draw as boxes");
  } else {
    std::string file = textureFile ? *textureFile : sheet.value().textureFile;
    if (file.empty()) {
      // "plist/shop.plist" becomes "plist/shop.png".
      file = plist;
      size_t dot = file.find_last_of('.');
      if (dot != std::string::npos) file.erase(dot);
      file += ".png";
    }
    texture = TextureCache::instance().addImage(file);  // logs when missing
  }

  removeFrames(plist);
  // Made even when the sheet has no good frame, which is how isSheetLoaded() knows the list was
  // read.
  auto& names = sheets_[plist];
  for (const SheetFrame& f : sheet.value().frames) {
    // Noted before the order check, so frameNamesOf() also lists names whose frame belongs to a
    // later sheet.
    names.push_back(f.name);
    // A new name starts with order 0 and so passes the check; a frame held with order 7 stays when
    // sheet 3 is read.
    Held& held = frames_[f.name];
    // A frame of the same name from a sheet registered later stays.
    if (held.order > order) continue;
    held.order = order;
    SpriteFrame& frame = held.frame;
    frame.texture = texture;
    frame.name = f.name;
    frame.rotated = f.rotated;
    // As stored in the atlas: a rotated frame's region is turned.
    frame.rect = f.rotated ? Rect(float(f.x), float(f.y), float(f.height), float(f.width))
                           : Rect(float(f.x), float(f.y), float(f.width), float(f.height));
    frame.offset = Vec2(f.offsetX, f.offsetY);
    frame.originalSize = Size(float(f.sourceWidth), float(f.sourceHeight));
    owner_[f.name] = plist;
  }
  picturesChanged();
  return true;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
  for (const auto& [order, later] : later_)
    if (later.plist == plist) {
      reading().readLater(order);
      // readLater() erased the entry the loop stands on, so the loop must not go on.
      break;
    }
  return sheets_.count(plist) != 0;
}

std::optional<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  reading().readLaterFor(name);
  auto it = frames_.find(name);
  if (it == frames_.end()) return std::nullopt;
  return it->second.frame;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
  reading().readLaterFor(name);
  return frames_.count(name) != 0;
}

std::vector<std::string> SpriteFrameCache::frameNamesOf(const std::string& plist) const {
  // Called only to read the sheet if it is waiting.
  isSheetLoaded(plist);
  auto it = sheets_.find(plist);
  return it == sheets_.end() ? std::vector<std::string>{} : it->second;
}

size_t SpriteFrameCache::frameCount() const {
  reading().readAllLater();
  return frames_.size();
}

void SpriteFrameCache::addSpriteFrame(const SpriteFrame& frame, const std::string& name) {
  readAllLater();
  frames_[name] = Held{frame, ++lastOrder_};
  // Without an owner, the frame survives the removal of a sheet that lists the same name.
  owner_.erase(name);
  picturesChanged();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  // If waiting sheets 1 and 2 both hold "x", removing sheet 2 must leave no "x", as when both were
  // read at once. Dropping sheet 2 unread would let sheet 1 supply it.
  readAllLater();
  removeFrames(plist);
}

// Must not read waiting sheets itself, since add() calls it while one is being read.
void SpriteFrameCache::removeFrames(const std::string& plist) {
  auto it = sheets_.find(plist);
  if (it == sheets_.end()) return;
  for (const auto& n : it->second) {
    // A frame of the same name from a later sheet stays.
    auto o = owner_.find(n);
    if (o == owner_.end() || o->second != plist) continue;
    owner_.erase(o);
    frames_.erase(n);
  }
  sheets_.erase(it);
  picturesChanged();
}

void SpriteFrameCache::removeAll() {
  // Waiting sheets are dropped unread; lastOrder_ runs on, so numbers are not reused.
  later_.clear();
  laterNames_.clear();
  namesKept_.clear();
  frames_.clear();
  picturesChanged();
  owner_.clear();
  sheets_.clear();
}

}  // namespace engine
