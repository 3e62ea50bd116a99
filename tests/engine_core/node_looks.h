// What a look at a node sees, written out exactly (floats as their bits), so
// that two runs that must show the same can be compared byte for byte.
// Shared by the tests that play a case with frame-end steps skipped and not.
// Each look is one line.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace enginetest {

inline std::string bits(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  char s[12];
  std::snprintf(s, sizeof s, "%08x ", u);
  return s;
}
inline std::string bits(const engine::Vec2& v) { return bits(v.x) + bits(v.y); }
inline std::string bits(const engine::Color3B& c) {
  return std::to_string(c.r) + "." + std::to_string(c.g) + "." + std::to_string(c.b) + " ";
}
inline std::string bits(const engine::AffineTransform& t) {
  return bits(t.a) + bits(t.b) + bits(t.c) + bits(t.d) + bits(t.tx) + bits(t.ty);
}
inline std::string bits(const engine::Size& s) { return bits(s.width) + bits(s.height); }
// The picture a sprite shows (its texture's name and the frame's rectangle).
inline std::string bits(const engine::SpriteFrame& f) {
  return (f.texture ? f.texture->name : std::string("-")) + " " + bits(f.rect.origin) + bits(f.rect.size) +
         bits(f.offset) + bits(f.originalSize);
}

// The ways of reading a node's tweened or animated properties; a test lets
// each of them be the first to look at a node (each must bring the node up
// to date by itself).
constexpr unsigned kReadPaths = 12;
inline std::string readBy(unsigned path, const engine::Node* n) {
  switch (path % kReadPaths) {
    case 0: return bits(n->getNodeToWorldTransform());
    case 1: return bits(n->getPositionX());
    case 2: return bits(n->getScaleY());
    case 3: return bits(n->getRotation());
    case 4: return std::to_string(n->getDisplayedOpacity());
    case 5: return bits(n->getDisplayedColor());
    case 6: {
      engine::Rect r = n->getBoundingBox();
      return bits(r.origin) + bits(r.size.width) + bits(r.size.height);
    }
    case 7: return bits(n->convertToNodeSpace(engine::Vec2(3, 4)));
    case 9: return bits(n->getContentSize());
    case 10: return bits(n->getAnchorPointInPoints());
    case 11:
      if (auto* s = dynamic_cast<const engine::Sprite*>(n)) return bits(s->getSpriteFrame());
      return bits(n->getContentSize());
    default: return std::to_string(n->getOpacity()) + bits(n->getColor());
  }
}

inline std::string spriteLooks(const engine::Node* n) {
  auto* s = dynamic_cast<const engine::Sprite*>(n);
  return s ? bits(s->getSpriteFrame()) : std::string();
}

// Everything a player could see of the node itself.
inline std::string looksOf(const engine::Node* n) {
  return bits(n->getPosition()) + bits(n->getScaleX()) + bits(n->getScaleY()) + bits(n->getRotation()) +
         std::to_string(n->getOpacity()) + " " + bits(n->getColor()) + (n->isVisible() ? "shown " : "hidden ") +
         std::to_string(n->getDisplayedOpacity()) + " " + bits(n->getDisplayedColor()) +
         bits(n->getNodeToWorldTransform()) + bits(n->getContentSize()) + spriteLooks(n);
}

}  // namespace enginetest

namespace enginetest {

// Runs `play` in a copy of this process and returns what it returned. Two
// plays compared this way start from the very same engine state (the
// action manager's slots and their order, the pools), as two runs of the
// program do; played one after the other in one process they would not.
inline std::string playInACopyOfThisProcess(const std::function<std::string()>& play) {
  char path[] = "/tmp/allotment-looks-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "no temporary file";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string out = play();
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fd, out.data() + done, out.size() - done);
      if (n <= 0) _exit(2);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);  // no exit handlers: they belong to the parent
  }
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  std::string out;
  char buffer[65536];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  unlink(path);
  if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the copy of the process failed";
  return out;
}

// The first line where two plays' records part, with both versions; empty
// when they are the same.
inline std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  std::size_t from = at;
  while (from > 0 && a[from - 1] != '\n') --from;
  auto line = [&](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
  std::size_t lineNo = static_cast<std::size_t>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(from), '\n'));
  return "line " + std::to_string(lineNo + 1) + "\n  " + line(a) + "\n  " + line(b);
}

}  // namespace enginetest
