/*
 * Turns a BMFont text description into a BMFont, answers glyph and kerning look-ups on it, and
 * decodes UTF-8 into the code points those look-ups take. readBMFontFile() fetches the text and
 * hands it with its folder to parseBMFont(), which walks the lines once, splitting each into
 * Fields and converting numbers through one Reader. The common line has to come before page and
 * char lines, since these are checked against its page count and sheet size. The first error ends
 * the parse, so a caller gets a whole font or an error, never a partial font.
 */
#include "engine/res/bmfont.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/res/file_utils.h"

namespace engine {

namespace {

// key=value pairs of one line; values may be quoted. A key given twice
// gives its last value; a key without "=" an empty one. Views into the line:
// a font file has a line per glyph, each with ten fields.
class Fields {
 public:
  // `from` is where the line's tag ends. For `info face="My Font" size=-24` it is 4, and the pairs
  // are face → My Font and size → -24. The text behind `line` must outlive this object.
  Fields(std::string_view line, size_t from) {
    size_t i = from;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      size_t k = i;
      while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
      std::string_view key = line.substr(k, i - k);
      if (i >= line.size() || line[i] != '=') {
        if (!key.empty()) pairs_.emplace_back(key, std::string_view());
        continue;
      }
      ++i;
      std::string_view value;
      if (i < line.size() && line[i] == '"') {
        size_t e = line.find('"', i + 1);
        // An unclosed quote takes the rest of the line.
        if (e == std::string_view::npos) e = line.size();
        value = line.substr(i + 1, e - i - 1);
        // This may land one past the end of the line; the loops test i against the size before
        // they read.
        i = e + 1;
      } else {
        size_t v = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        value = line.substr(v, i - v);
      }
      pairs_.emplace_back(key, value);
    }
  }

  // The value of key; null when the line has no such key.
  const std::string_view* find(std::string_view key) const {
    // Searched from the back, so that the last of several equal keys wins.
    for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
      if (it->first == key) return &it->second;
    return nullptr;
  }
  std::string text(std::string_view key) const {
    const std::string_view* v = find(key);
    return v ? std::string(*v) : std::string();
  }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> pairs_;
};

// Converts fields to numbers and keeps the error of a failed conversion, so that calls can be
// chained with || and the caller returns `error` once.
class Reader {
 public:
  Reader(std::string file) : file_(std::move(file)) {}

  // A missing key gives `def`, but a key with an empty value is an error. On failure `out` is left
  // as it was.
  bool number(const Fields& f, const char* key, int def, int& out, int line) {
    const std::string_view* found = f.find(key);
    if (!found) {
      out = def;
      return true;
    }
    // Copied because strtol needs a terminated string, which a view into the line is not.
    const std::string text(*found);
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // The whole value must be digits with an optional sign: "12px" stops at p and fails. The limit
    // of a million also keeps later sums such as x + width, and the negation of size, well inside
    // an int.
    if (end == s || *end != '\0' || errno == ERANGE || v > 1000000 || v < -1000000)
      return fail(line, key, "\"" + text + "\" is not a whole number");
    out = static_cast<int>(v);
    return true;
  }

  bool fail(int line, const std::string& element, const std::string& message) {
    error = LoadError{file_, line, element, message};
    return false;
  }

  LoadError error;

 private:
  std::string file_;
};

}  // namespace

// Null when the font lacks the code point. The pointer leads into the font's own table, so it must
// not outlive the font.
const BMFontGlyph* BMFont::glyph(uint32_t codePoint) const {
  auto it = glyphs.find(codePoint);
  return it == glyphs.end() ? nullptr : &it->second;
}

// The order of the pair matters; a pair not listed needs no adjustment and gives 0.
int BMFont::kerning(uint32_t first, uint32_t second) const {
  auto it = kernings.find({first, second});
  return it == kernings.end() ? 0 : it->second;
}

LoadResult<BMFont> parseBMFont(const std::string& text, const std::string& fileName, const std::string& folder) {
  BMFont font;
  font.file = fileName;
  Reader r(fileName);
  int lineNo = 0, pageCount = -1;
  bool haveCommon = false;
  const std::string_view all(text);
  // Line by line as getline splits them: a last line without a line break
  // counts, nothing after the last line break does.
  for (size_t at = 0; at < all.size();) {
    size_t next = all.find('\n', at);
    if (next == std::string_view::npos) next = all.size();
    const std::string_view line = all.substr(at, next - at);
    at = next + 1;
    ++lineNo;
    size_t sp = line.find_first_of(" \t");
    std::string_view tag = line.substr(0, sp);
    // Blank lines and lines that begin with a space or tab are skipped. Other bare tags go on with
    // no fields, so a lone "common" still fails on its lineHeight of 0.
    if (tag.empty() || sp == std::string_view::npos) {
      if (tag == "chars" || tag.empty()) continue;
    }
    const Fields f(line, sp == std::string_view::npos ? line.size() : sp);
    if (tag == "info") {
      font.face = f.text("face");
      if (!r.number(f, "size", 0, font.size, lineNo)) return r.error;
      if (font.size < 0) font.size = -font.size;  // negative means "match char height"
    } else if (tag == "common") {
      if (!r.number(f, "lineHeight", 0, font.lineHeight, lineNo) || !r.number(f, "base", 0, font.base, lineNo) ||
          !r.number(f, "scaleW", 0, font.scaleW, lineNo) || !r.number(f, "scaleH", 0, font.scaleH, lineNo) ||
          !r.number(f, "pages", 1, pageCount, lineNo))
        return r.error;
      if (font.lineHeight <= 0) return LoadError{fileName, lineNo, "common", "lineHeight must be positive"};
      if (font.scaleW <= 0 || font.scaleH <= 0)
        return LoadError{fileName, lineNo, "common", "scaleW and scaleH must be positive"};
      // Checked before the count sizes the page list below.
      if (pageCount <= 0 || pageCount > 64) return LoadError{fileName, lineNo, "common", "pages must be 1 to 64"};
      // An empty name marks a page not yet described; the check after the loop looks for those
      // left over.
      font.pages.assign(static_cast<size_t>(pageCount), "");
      haveCommon = true;
    } else if (tag == "page") {
      if (!haveCommon) return LoadError{fileName, lineNo, "page", "a page before the common line"};
      int id = 0;
      if (!r.number(f, "id", 0, id, lineNo)) return r.error;
      if (id < 0 || id >= pageCount)
        return LoadError{fileName, lineNo, "page",
                         "page id " + std::to_string(id) + " outside the " + std::to_string(pageCount) + " pages"};
      const std::string file = f.text("file");
      if (file.empty()) return LoadError{fileName, lineNo, "page", "a page without a file"};
      font.pages[static_cast<size_t>(id)] = folder + file;
    } else if (tag == "char") {
      if (!haveCommon) return LoadError{fileName, lineNo, "char", "a glyph before the common line"};
      BMFontGlyph g;
      int id = 0;
      if (!r.number(f, "id", 0, id, lineNo) || !r.number(f, "x", 0, g.x, lineNo) || !r.number(f, "y", 0, g.y, lineNo) ||
          !r.number(f, "width", 0, g.width, lineNo) || !r.number(f, "height", 0, g.height, lineNo) ||
          !r.number(f, "xoffset", 0, g.xOffset, lineNo) || !r.number(f, "yoffset", 0, g.yOffset, lineNo) ||
          !r.number(f, "xadvance", 0, g.xAdvance, lineNo) || !r.number(f, "page", 0, g.page, lineNo))
        return r.error;
      if (id < 0) return LoadError{fileName, lineNo, "char", "negative glyph id"};
      g.id = static_cast<uint32_t>(id);
      if (g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0)
        return LoadError{fileName, lineNo, "char", "glyph " + std::to_string(id) + " has a negative size or place"};
      if (g.page < 0 || g.page >= pageCount)
        return LoadError{fileName, lineNo, "char",
                         "glyph " + std::to_string(id) + " on unknown page " + std::to_string(g.page)};
      // Touching the edge is allowed: with scaleW 256, x 250 and width 6 fit, width 7 does not.
      if (g.x + g.width > font.scaleW || g.y + g.height > font.scaleH)
        return LoadError{fileName, lineNo, "char", "glyph " + std::to_string(id) + " lies outside its page"};
      // A glyph id given again replaces the earlier glyph.
      font.glyphs[g.id] = g;
    } else if (tag == "kerning") {
      int a = 0, b = 0, amount = 0;
      if (!r.number(f, "first", 0, a, lineNo) || !r.number(f, "second", 0, b, lineNo) ||
          !r.number(f, "amount", 0, amount, lineNo))
        return r.error;
      // Pairs with a negative id are passed over, as the cast would turn -1 into 4294967295.
      if (a >= 0 && b >= 0) font.kernings[{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}] = amount;
    }
  }
  if (!haveCommon) return LoadError{fileName, 0, "common", "the font has no common line"};
  for (size_t i = 0; i < font.pages.size(); ++i)
    if (font.pages[i].empty()) return LoadError{fileName, 0, "page", "page " + std::to_string(i) + " has no file"};
  return font;
}

LoadResult<BMFont> readBMFontFile(const std::string& name) {
  auto text = FileUtils::instance().readFile(name);
  if (!text) return text.error();
  size_t slash = name.find_last_of('/');
  // The slash stays on, so "fonts/a.fnt" gives "fonts/" and page files can be appended directly; a
  // name without a slash gives an empty folder.
  std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  return parseBMFont(text.value(), name, folder);
}

// Malformed input never fails: each bad byte gives one U+FFFD and decoding resumes at the next
// byte, so E4 41 gives U+FFFD and then A.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned c = s[i];
    // The lead byte's top bits give the length; 0 means it cannot start a character, as with a
    // stray continuation byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text is caught here, before its missing bytes would be
    // read.
    if (len == 0 || i + static_cast<size_t>(len) > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned cc = s[i + static_cast<size_t>(k)];
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E4 BD A0 goes 4, 0x13D, 0x4F60.
      cp = cp << 6 | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace engine
