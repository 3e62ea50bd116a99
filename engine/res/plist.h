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

#include "engine/res/load_result.h"
#include "engine/res/value.h"

namespace engine {

constexpr int kMaxPlistDepth = 64;

LoadResult<Value> parsePlist(const std::string& text, const std::string& fileName = "");
// Resolves name through FileUtils, then parses.
LoadResult<Value> readPlistFile(const std::string& name);

// The XML text of a value tree (null values are written as empty strings).
std::string writePlist(const Value& root);

}  // namespace engine
