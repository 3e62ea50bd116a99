/*
 * Turns property-list XML into Value trees and writes such trees back as XML. Text is parsed by
 * XmlSource, rootValue picks the one value element, and PlistReader walks it recursively, either
 * building Values or, given a null target, only checking. The document variant uses that checking
 * pass first, then cuts the root dict into one piece of text per key, which entry() parses when
 * asked. That order matters: the cutting loop and entry() do no checks of their own and rely on
 * the pass having succeeded. The first error stops a read and is handed back in the LoadResult.
 */
#include "engine/res/plist.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/res/file_utils.h"
#include "engine/res/xml_source.h"

namespace engine {

namespace {

using detail::XmlSource;

bool isBlank(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
  return true;
}

// For " 42\n", b is 1 and e is 2, so substr(1, 2) gives "42". Text of blanks alone gives an empty
// string.
std::string trimmed(const char* s) {
  std::string t(s);
  size_t b = t.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = t.find_last_not_of(" \t\r\n");
  return t.substr(b, e - b + 1);
}

// The keys of one dict, for telling a repeated one: most dicts hold a few
// keys, looked through in a row; a long one gets a hash set.
class KeysSeen {
 public:
  // False when key was seen before.
  bool insert(std::string_view key) {
    if (many_.empty()) {
      if (std::find(few_.begin(), few_.end(), key) != few_.end()) return false;
      few_.push_back(key);
      // The 17th distinct key brings few_ above 16 and copies all 17 into the set. From then on
      // many_ is not empty, so few_ is no longer consulted.
      if (few_.size() > kFew) many_.insert(few_.begin(), few_.end());
      return true;
    }
    return many_.insert(key).second;
  }

 private:
  static constexpr size_t kFew = 16;
  // Views, not copies: the text behind them must outlive this object. readDict passes key text
  // that stays in the XML document.
  std::vector<std::string_view> few_;
  std::unordered_set<std::string_view> many_;
};

class PlistReader {
 public:
  explicit PlistReader(const XmlSource& src) : src_(src) {}

  // Checks node; builds its value into out unless out is null (checking only).
  bool read(const pugi::xml_node& node, int depth, Value* out) {
    // The root value has depth 1, so 64 nested levels pass and the 65th fails. This also bounds
    // the recursion, and with it the stack that a hostile or broken file can use up.
    if (depth > kMaxPlistDepth) return fail(node, "nesting deeper than " + std::to_string(kMaxPlistDepth) + " levels");
    const char* name = node.name();
    if (!std::strcmp(name, "dict")) return readDict(node, depth, out);
    if (!std::strcmp(name, "array")) return readArray(node, depth, out);
    if (!std::strcmp(name, "string") || !std::strcmp(name, "date")) {
      if (node.first_child() && node.first_child().type() == pugi::node_element)
        return fail(node, "holds an element where text was expected");
      if (out) *out = Value(std::string(node.text().get()));
      return true;
    }
    if (!std::strcmp(name, "data")) {
      // Nothing in this element is refused, so a checking pass has no work to do here.
      if (!out) return true;
      std::string s;
      for (const char* p = node.text().get(); *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') s += *p;
      *out = Value(s);
      return true;
    }
    if (!std::strcmp(name, "integer")) return readInteger(node, out);
    if (!std::strcmp(name, "real")) return readReal(node, out);
    if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
      if (node.first_child()) return fail(node, "a boolean holds no content");
      if (out) *out = Value(name[0] == 't');
      return true;
    }
    return fail(node, "unknown element");
  }

  // Set by fail(); meaningful only after read() has returned false.
  LoadError error;

 private:
  // Returns false so that callers can record the error and leave in one statement.
  bool fail(const pugi::xml_node& node, const std::string& message) {
    error = src_.errorAt(node, message);
    return false;
  }

  // Elements only; text between them must be blank.
  bool checkNoText(const pugi::xml_node& child) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      if (!isBlank(child.value())) return fail(child.parent(), "text where only elements belong");
    }
    return true;
  }

  // keyNode carries the state: empty means a key must come next, set means its value must.
  // Building and checking passes take the same path and differ only in how a repeated key is
  // noticed.
  bool readDict(const pugi::xml_node& node, int depth, Value* out) {
    Value::Dict dict;
    KeysSeen seen;  // the keys, when only checking
    const char* pendingKey = "";
    Value* pendingValue = nullptr;
    pugi::xml_node keyNode;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) {
        if (!checkNoText(child)) return false;
        continue;
      }
      if (!keyNode) {
        if (std::strcmp(child.name(), "key") != 0)
          return fail(child, "a value without a <key> in " + detail::elementName(node));
        if (child.first_child() && child.first_child().type() == pugi::node_element)
          return fail(child, "a key holds an element");
        keyNode = child;
        pendingKey = child.text().get();
        bool again;
        if (out) {
          // The slot is made before its value is read, so the value goes straight into place. The
          // pointer stays good because nothing else is added to this dict until that read is over;
          // nested dicts are objects of their own.
          auto [slot, fresh] = dict.try_emplace(pendingKey);
          pendingValue = &slot->second;
          again = !fresh;
        } else {
          again = !seen.insert(pendingKey);
        }
        if (again) return fail(child, "duplicate key \"" + std::string(pendingKey) + "\"");
        continue;
      }
      if (!std::strcmp(child.name(), "key"))
        return fail(keyNode, "key \"" + std::string(pendingKey) + "\" has no value");
      // pendingValue is still null in a checking pass, which passes that mode on to the nested
      // values.
      if (!read(child, depth + 1, pendingValue)) return false;
      keyNode = pugi::xml_node();
    }
    // The loop notices a missing value only when another key follows, so a key at the very end is
    // caught here.
    if (keyNode) return fail(keyNode, "key \"" + std::string(pendingKey) + "\" has no value");
    if (out) *out = Value(std::move(dict));
    return true;
  }

  bool readArray(const pugi::xml_node& node, int depth, Value* out) {
    Value::Array array;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) {
        if (!checkNoText(child)) return false;
        continue;
      }
      if (!std::strcmp(child.name(), "key")) return fail(child, "a <key> inside an array");
      if (out) {
        Value v;
        if (!read(child, depth + 1, &v)) return false;
        array.push_back(std::move(v));
      } else if (!read(child, depth + 1, nullptr)) {
        return false;
      }
    }
    if (out) *out = Value(std::move(array));
    return true;
  }

  bool readInteger(const pugi::xml_node& node, Value* out) {
    std::string t = trimmed(node.text().get());
    const char* b = t.c_str();
    char* e = nullptr;
    // strtoll sets errno on failure but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this number's.
    errno = 0;
    long long v = std::strtoll(b, &e, 10);
    // "12x" stops e at the x and fails. Empty text needs its own test, because there e already
    // points at the terminating zero.
    if (t.empty() || *e != '\0') return fail(node, "\"" + t + "\" is not an integer");
    if (errno == ERANGE) return fail(node, "integer " + t + " is out of range");
    if (out) *out = Value(static_cast<int64_t>(v));
    return true;
  }

  bool readReal(const pugi::xml_node& node, Value* out) {
    std::string t = trimmed(node.text().get());
    const char* b = t.c_str();
    char* e = nullptr;
    errno = 0;
    double v = std::strtod(b, &e);
    // The finite test refuses "nan" and "inf", which strtod accepts, and also numbers too large
    // for a double: 1e999 comes back as infinity.
    if (t.empty() || *e != '\0' || !std::isfinite(v)) return fail(node, "\"" + t + "\" is not a real number");
    if (out) *out = Value(v);
    return true;
  }

  const XmlSource& src_;
};

// Quotes pass unchanged, since the result is used only as text between tags, never inside an
// attribute.
void escapeInto(std::string& out, const std::string& s) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

void writeValue(std::string& out, const Value& v, int indent) {
  std::string pad(static_cast<size_t>(indent), '\t');
  switch (v.type()) {
    case Value::Type::Dict:
      out += pad + "<dict>\n";
      for (const auto& [k, child] : v.dict()) {
        out += pad + "\t<key>";
        escapeInto(out, k);
        out += "</key>\n";
        writeValue(out, child, indent + 1);
      }
      out += pad + "</dict>\n";
      break;
    case Value::Type::Array:
      out += pad + "<array>\n";
      for (const auto& child : v.array()) writeValue(out, child, indent + 1);
      out += pad + "</array>\n";
      break;
    case Value::Type::Boolean: out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n"); break;
    case Value::Type::Integer: out += pad + "<integer>" + v.asString() + "</integer>\n"; break;
    case Value::Type::Real: out += pad + "<real>" + v.asString() + "</real>\n"; break;
    case Value::Type::String:
    // The format has no null element, so a null comes back from a reread as a string.
    case Value::Type::Null:
      out += pad + "<string>";
      escapeInto(out, v.asString());
      out += "</string>\n";
      break;
  }
}

}  // namespace

namespace {

// The one value a list holds: the element inside <plist>, or a bare root.
LoadResult<pugi::xml_node> rootValue(const XmlSource& src, const std::string& fileName) {
  pugi::xml_node root = src.doc().document_element();
  if (!root) return LoadError{fileName, 0, "", "no root element"};
  // A bare root is returned as it is; whether its name is a known value element is left to
  // PlistReader.
  if (std::strcmp(root.name(), "plist") != 0) return root;
  pugi::xml_node valueNode;
  for (pugi::xml_node child : root.children()) {
    if (child.type() == pugi::node_pcdata && !isBlank(child.value()))
      return src.errorAt(root, "text where only elements belong");
    if (child.type() != pugi::node_element) continue;
    if (valueNode) return src.errorAt(child, "a second value in <plist>");
    valueNode = child;
  }
  if (!valueNode) return src.errorAt(root, "<plist> holds no value");
  return valueNode;
}

}  // namespace

LoadResult<Value> parsePlist(const std::string& text, const std::string& fileName) {
  XmlSource src(text, fileName);
  if (!src.ok()) return src.error();
  auto valueNode = rootValue(src, fileName);
  if (!valueNode) return valueNode.error();
  PlistReader reader(src);
  Value v;
  if (!reader.read(valueNode.value(), 1, &v)) return reader.error;
  return v;
}

LoadResult<Value> readPlistFile(const std::string& name) {
  auto text = FileUtils::instance().readFile(name);
  if (!text) return text.error();
  return parsePlist(text.value(), name);
}

namespace {

// An element written back as XML text, exactly as it reads again.
struct TextWriter : pugi::xml_writer {
  std::string text;
  // Appends, because pugixml may deliver one element in several chunks.
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

LoadResult<PlistDocument> parsePlistDocument(const std::string& text, const std::string& fileName) {
  XmlSource src(text, fileName);
  if (!src.ok()) return src.error();
  auto valueNode = rootValue(src, fileName);
  if (!valueNode) return valueNode.error();
  PlistReader reader(src);
  // With a null target no tree is built, yet the errors are the same as parsePlist gives.
  if (!reader.read(valueNode.value(), 1, nullptr)) return reader.error;
  PlistDocument doc;
  // With any other root entries_ stays empty, so size() is 0 and every entry() is null.
  if (!std::strcmp(valueNode.value().name(), "dict")) {
    // Checked: keys and values alternate, each key once. Each value is kept
    // as its own short text rather than the whole tree: a table of a hundred
    // entries, of which a run reads a few.
    // A value's text runs from its tag to the next key's (blanks between
    // them read as nothing); the last one is written out again.
    pugi::xml_node key, value;
    auto keep = [&](ptrdiff_t end) {
      // offset_debug points at the tag's name, one past its "<". In
      // "<dict><key>a</key><integer>5</integer><key>b</key>" the names integer and the second key
      // stand at 19 and 39, so start is 18, end is 38, and the 20 characters between are the
      // integer element.
      const ptrdiff_t start = value.offset_debug() - 1;
      std::string entry;
      // The signs are tested before the casts, since a negative offset would become a huge size_t.
      // An unknown offset, given as -1, ends in the branch below.
      if (start >= 0 && end > start && static_cast<size_t>(end) <= text.size()) {
        entry = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
      } else {
        TextWriter out;
        // Raw format adds no indentation or line breaks, so the text inside the value is not
        // altered.
        value.print(out, "", pugi::format_raw, pugi::encoding_utf8);
        entry = std::move(out.text);
      }
      doc.entries_.emplace(key.text().get(), std::move(entry));
    };
    for (pugi::xml_node child : valueNode.value().children()) {
      if (child.type() != pugi::node_element) continue;
      if (!key) {
        key = child;
        continue;
      }
      // A value is kept only once the next key is reached, because that key's position marks where
      // the value's text ends.
      if (value) {
        keep(child.offset_debug() - 1);
        value = pugi::xml_node();
        key = child;
        continue;
      }
      value = child;
    }
    // No key follows the last value; an end of -1 is never above start, which forces the
    // written-out form.
    if (value) keep(-1);
  }
  return doc;
}

LoadResult<PlistDocument> readPlistDocument(const std::string& name) {
  auto text = FileUtils::instance().readFile(name);
  if (!text) return text.error();
  return parsePlistDocument(text.value(), name);
}

Value PlistDocument::entry(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return Value();
  // Parsed afresh on each call and not cached, so a caller that needs a value often should hold on
  // to it.
  XmlSource src(it->second, key);
  PlistReader reader(src);
  Value v;
  // Depth 2 is where the value stood below the root dict, so the nesting limit falls at the same
  // level as in the first check.
  reader.read(src.doc().document_element(), 2, &v);  // checked when the document was read
  return v;
}

std::string writePlist(const Value& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n";
  writeValue(out, root, 0);
  return out + "</plist>\n";
}

}  // namespace engine
