#pragma once
// Property lists: XML files of nested dict, array, string, integer, real and
// true/false, read into an engine::Value tree.
//
//   auto table = engine::readPlistFile("target.plist");
//   if (!table) { log(table.error().text()); return; }
//   const engine::Value& level3 = table.value()["3"];
//
// The root is <plist> holding one value (a bare value element as root is also
// taken). <date> and <data> read as strings (data without its blanks).
// Errors, each with file and line: malformed XML, an unknown element, a key
// without a value or a value without a key in a dict, a key twice in one
// dict, an <integer> or <real> whose text is not a number of that kind, text
// inside <true/> or a container, and nesting deeper than kMaxPlistDepth.
#include <string>
#include <unordered_map>

#include "engine/res/load_result.h"
#include "engine/res/value.h"

namespace engine {

constexpr int kMaxPlistDepth = 64;

LoadResult<Value> parsePlist(const std::string& text, const std::string& fileName = "");
// Resolves name through FileUtils, then parses.
LoadResult<Value> readPlistFile(const std::string& name);

// A list checked whole as parsePlist checks it, whose root dict's entries
// become values only when asked for: a long table of which a run uses a few
// entries.
//
//   auto table = engine::readPlistDocument("target.plist");
//   if (!table) { log(table.error().text()); return; }
//   engine::Value level3 = table.value().entry("3");
class PlistDocument {
 public:
  // The value under key in the root dict; null when absent or the root is no dict.
  Value entry(const std::string& key) const;
  size_t size() const { return entries_.size(); }

 private:
  friend LoadResult<PlistDocument> parsePlistDocument(const std::string& text, const std::string& fileName);
  std::unordered_map<std::string, std::string> entries_;  // key -> its value as XML text
};

LoadResult<PlistDocument> parsePlistDocument(const std::string& text, const std::string& fileName = "");
LoadResult<PlistDocument> readPlistDocument(const std::string& name);

// The XML text of a value tree (null values are written as empty strings).
std::string writePlist(const Value& root);

}  // namespace engine
