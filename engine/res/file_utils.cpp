#include "engine/res/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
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

FileUtils::FileUtils() : shippedRoot_(defaultContentRoot()) { roots_.push_back(shippedRoot_); }

std::string FileUtils::defaultContentRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path dir = ec ? fs::current_path(ec) : exe.parent_path();
  return (dir / ".." / "content").lexically_normal().string();
}

void FileUtils::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  roots_ = {shippedRoot_};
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
  folders_.clear();
  generation_.fetch_add(1, std::memory_order_release);
  picturesChanged();  // a name may now find another picture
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
  // The content the build put beside the program does not change while it
  // runs: most names start with a folder ("plist/...", "imgs/...") that no
  // search path of it holds, which is asked once per search path instead of
  // once per name. Other roots (fixtures, levels being made) are asked file
  // by file.
  for (const auto& root : roots_) {
    const bool listed = root == shippedRoot_;
    for (const auto& sp : searchPaths_) {
      const bool absolute = !sp.empty() && sp.front() == '/';
      const std::string base = absolute ? sp : joined(root, sp);
      if (listed && !absolute && !mayHold(base, name)) continue;
      std::string candidate = joined(base, name);
      if (isRegularFile(candidate)) return hitAt(candidate);
    }
    if (listed && !mayHold(root, name)) continue;
    std::string candidate = joined(root, name);
    if (isRegularFile(candidate)) return hitAt(candidate);
  }
  return "";
}

bool FileUtils::mayHold(const std::string& base, const std::string& name) const {
  const size_t slash = name.find('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string dir = joined(base, name.substr(0, slash));
  auto known = folders_.find(dir);
  if (known == folders_.end()) {
    struct stat st {};
    known = folders_.emplace(dir, ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)).first;
  }
  return known->second;
}

namespace {

// Why a path that is no regular file cannot be read, in the words of the
// file-size query it once went through.
LoadError notReadable(const std::string& path, const struct stat& st) {
  const std::errc why = S_ISDIR(st.st_mode) ? std::errc::is_a_directory : std::errc::not_supported;
  return LoadError{path, 0, "", "cannot read: " + std::make_error_code(why).message()};
}

}  // namespace

// One open, one fstat and the reads: every content file of a level comes
// through here, and a bot opens levels by the thousand.
LoadResult<std::string> FileUtils::readPath(const std::string& path) {
  // Not blocking: a pipe named here is refused rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0) {
    const int openError = errno;
    if (::stat(path.c_str(), &st) != 0)
      return LoadError{path, 0, "", "cannot read: " + std::generic_category().message(openError)};
    if (!S_ISREG(st.st_mode)) return notReadable(path, st);
    return LoadError{path, 0, "", "cannot open for reading"};
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) return LoadError{path, 0, "", "cannot read: " + std::generic_category().message(errno)};
  if (!S_ISREG(st.st_mode)) return notReadable(path, st);
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > kMaxFileBytes) return LoadError{path, 0, "", "file too large (" + std::to_string(size) + " bytes)"};
  std::string data(static_cast<size_t>(size), '\0');
  size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got != data.size()) return LoadError{path, 0, "", "short read"};
  return data;
}

LoadResult<std::string> FileUtils::readFile(const std::string& name) const {
  std::string path = fullPathFor(name);
  if (path.empty()) return LoadError{name, 0, "", "not found in the content roots and search paths"};
  return readPath(path);
}

}  // namespace engine
