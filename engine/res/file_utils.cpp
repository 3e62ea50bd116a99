#include "engine/res/file_utils.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/texture.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The same test on a path spelled as text: a look-up tries every content
// root and search path in turn and most tries miss, so the candidates are
// joined as text and only a hit is made into a normalised path.
bool isRegularFile(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joined(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils files;
  return files;
}

FileUtils::FileUtils() { roots_.push_back(defaultContentRoot()); }

std::string FileUtils::defaultContentRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path dir = ec ? fs::current_path(ec) : exe.parent_path();
  return (dir / ".." / "content").lexically_normal().string();
}

void FileUtils::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  roots_ = {defaultContentRoot()};
  searchPaths_.clear();
  forgetLookUps();
}

void FileUtils::setContentRoots(std::vector<std::string> roots) {
  std::lock_guard<std::mutex> lock(mutex_);
  roots_ = std::move(roots);
  forgetLookUps();
}

void FileUtils::addContentRootFront(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  roots_.insert(roots_.begin(), dir);
  forgetLookUps();
}

void FileUtils::forgetLookUps() {
  found_.clear();
  ++generation_;
  picturesChanged();  // a name may now find another picture
}

std::uint64_t FileUtils::generation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return generation_;
}

std::vector<std::string> FileUtils::contentRoots() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return roots_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_ = std::move(paths);
  forgetLookUps();
}

void FileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_.push_back(path);
  forgetLookUps();
}

std::vector<std::string> FileUtils::searchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return searchPaths_;
}

std::string FileUtils::fullPathFor(const std::string& name) const {
  if (name.empty()) return "";
  fs::path n(name);
  if (n.is_absolute()) return isRegularFile(n) ? name : "";

  std::lock_guard<std::mutex> lock(mutex_);
  auto hit = found_.find(name);
  if (hit != found_.end()) {
    if (isRegularFile(hit->second)) return hit->second;
    found_.erase(hit);  // the file went away: search again
  }
  auto hitAt = [&](const std::string& candidate) {
    return found_[name] = fs::path(candidate).lexically_normal().string();
  };
  for (const auto& root : roots_) {
    for (const auto& sp : searchPaths_) {
      const bool absolute = !sp.empty() && sp.front() == '/';
      std::string candidate = joined(absolute ? sp : joined(root, sp), name);
      if (isRegularFile(candidate)) return hitAt(candidate);
    }
    std::string candidate = joined(root, name);
    if (isRegularFile(candidate)) return hitAt(candidate);
  }
  return "";
}

LoadResult<std::string> FileUtils::readPath(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) return LoadError{path, 0, "", "cannot read: " + ec.message()};
  if (size > kMaxFileBytes) return LoadError{path, 0, "", "file too large (" + std::to_string(size) + " bytes)"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return LoadError{path, 0, "", "cannot open for reading"};
  std::string data(static_cast<size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return LoadError{path, 0, "", "short read"};
  return data;
}

LoadResult<std::string> FileUtils::readFile(const std::string& name) const {
  std::string path = fullPathFor(name);
  if (path.empty()) return LoadError{name, 0, "", "not found in the content roots and search paths"};
  return readPath(path);
}

}  // namespace engine
