#pragma once
// Where content files are found.
//
// A name the game passes ("level3.tmx", "imgs/map_1.png", "Swap.mp3") is
// looked up in every content root in turn, first match wins. Inside one root
// it is tried under each search path in order ("maps/level3.tmx",
// "sound/level3.tmx", ...) and then directly under the root. An absolute name
// is taken as it is.
//
//   auto& files = engine::FileUtils::instance();
//   files.addContentRootFront("/tmp/fixtures");          // --content DIR
//   files.setSearchPaths({"maps", "sound", "imgs"});
//   std::string path = files.fullPathFor("level3.tmx");  // "" when absent
//   auto text = files.readFile("level3.tmx");
//
// The default content root is <program dir>/../content, where the build puts
// the whole content tree. Several --content roots stack: the one added last is
// searched first. Safe to call from any thread.
//
// In the default root, whether a search path holds the folder a name starts
// with is asked once (until the roots or search paths change): what the build
// put there does not change while the game runs. Other roots are tried file by
// file, so files written into them while the game runs are found.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/res/load_result.h"

namespace engine {

class FileUtils {
 public:
  static FileUtils& instance();

  // Content roots, highest priority first.
  void setContentRoots(std::vector<std::string> roots);
  void addContentRootFront(const std::string& dir);
  std::vector<std::string> contentRoots() const;
  // <directory of the running program>/../content (made absolute).
  static std::string defaultContentRoot();

  // Search paths relative to each root (absolute entries are used as they are).
  void setSearchPaths(std::vector<std::string> paths);
  void addSearchPath(const std::string& path);
  std::vector<std::string> searchPaths() const;

  // The path of the first existing regular file for name, "" when none.
  std::string fullPathFor(const std::string& name) const;
  bool exists(const std::string& name) const { return !fullPathFor(name).empty(); }

  // The whole file. The error names the file; "not found" when no root has it.
  LoadResult<std::string> readFile(const std::string& name) const;
  // Reads a path as it is, no search.
  static LoadResult<std::string> readPath(const std::string& path);

  // Back to one default root and no search paths.
  void reset();

  // Goes up whenever the content roots or search paths change (and on
  // reset), so caches keyed by content name know when to start over. Asked
  // at every effect and picture made: read without the lock.
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

 private:
  FileUtils();
  mutable std::mutex mutex_;
  const std::string shippedRoot_;  // the default root
  std::vector<std::string> roots_;
  std::vector<std::string> searchPaths_;
  mutable std::unordered_map<std::string, std::string> found_;  // name -> path, checked again on use
  // Folders of the default root, once asked: whether they are there.
  mutable std::unordered_map<std::string, bool> folders_;
  // False when base holds no folder the name starts with (mutex_ held).
  bool mayHold(const std::string& base, const std::string& name) const;
  std::atomic<std::uint64_t> generation_{0};  // written with mutex_ held
  void forgetLookUps();  // with mutex_ held
};

}  // namespace engine
