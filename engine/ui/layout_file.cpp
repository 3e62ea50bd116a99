// Reader and writer of the layout text format (docs/layout-format.md).
#include "engine/ui/layout_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace engine::ui {
namespace {

// One key=value pair with the quotes and escapes of its value already resolved, so later steps
// cannot tell quoted text from plain.
struct Field {
  std::string key, value;
};

// One line after tokenize(): its first word and its fields in file order. Repeated keys all stay
// in the list, and the readers apply them in turn.
struct Line {
  int number = 0;
  std::string word;
  std::vector<Field> fields;
};

// Splits one line into its word and key=value fields. Quoted values may hold
// spaces and the escapes \" \\ \n.
bool tokenize(const std::string& text, Line& line, std::string& error) {
  // One cursor moves forward through the text, and i < n is tested before each read, so a line cut
  // off at any point ends in a normal return.
  size_t i = 0, n = text.size();
  auto skipSpace = [&] {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
  };
  skipSpace();
  while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') line.word += text[i++];
  for (;;) {
    skipSpace();
    if (i >= n) return true;
    Field f;
    while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t') f.key += text[i++];
    // A blank also ends the key, so "pos = 1,2" is refused: the '=' has to follow the key
    // directly.
    if (i >= n || text[i] != '=') {
      error = "field '" + f.key + "' has no '='";
      return false;
    }
    ++i;
    // A quote opens a quoted value only straight after the '='. Further on in a plain value it is
    // an ordinary character.
    if (i < n && text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < n) {
          char e = text[i++];
          // Only n has a special meaning after a backslash; any other character stands for itself,
          // which covers \" and \\. A backslash at the very end of the line is kept, and the value
          // then counts as unclosed.
          f.value += e == 'n' ? '\n' : e;
        } else {
          f.value += c;
        }
      }
      if (!closed) {
        error = "unclosed quote in field '" + f.key + "'";
        return false;
      }
    } else {
      while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') f.value += text[i++];
    }
    line.fields.push_back(std::move(f));
  }
}

// A whole decimal number that fits a float; inf, nan and hex are refused.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  // This filter runs before strtod, which on its own would also take leading blanks, inf, nan and
  // hex.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The end test refuses text such as "1.2.3", where strtod stops early. The limit of 3.0e38 lies
  // below the largest float, about 3.4e38, so parseNumber() can narrow the result without
  // overflow.
  return end == s.c_str() + s.size() && std::isfinite(out) && std::fabs(out) <= 3.0e38;
}

bool parseNumber(const std::string& s, float& out) {
  double v;
  if (!parseDouble(s, v)) return false;
  out = static_cast<float>(v);
  return true;
}

// Goes through double, which holds every 32-bit integer exactly, so "1e3" reads as 1000 and "5.0"
// as 5. The range is tested before the cast because casting a value that does not fit is
// undefined. On failure out is left alone.
bool parseInt(const std::string& s, int& out) {
  double v;
  if (!parseDouble(s, v) || v != std::floor(v) || v < -2147483647.0 || v > 2147483647.0) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseList(const std::string& s, std::vector<float>& out) {
  out.clear();
  std::string item;
  std::stringstream in(s);
  while (std::getline(in, item, ',')) {
    float v;
    if (!parseNumber(item, v)) return false;
    out.push_back(v);
  }
  // getline yields no last empty item for "1,2,", so the trailing comma is looked for here, while
  // "1,,2" has already failed in parseNumber(). With empty input the first test stops before
  // s.back(), which needs at least one character.
  return !out.empty() && s.back() != ',';
}

bool parseBool(const std::string& s, bool& out) {
  if (s == "1" || s == "true") return out = true, true;
  if (s == "0" || s == "false") return out = false, true;
  return false;
}

// The type names the reader accepts. writeNode() has its own array of the same names, so a new
// type has to go into both.
const std::map<std::string, LayoutNodeType>& typeNames() {
  static const std::map<std::string, LayoutNodeType> names = {
      {"node", LayoutNodeType::Node},
      {"sprite", LayoutNodeType::Sprite},
      {"image", LayoutNodeType::Image},
      {"button", LayoutNodeType::Button},
      {"text", LayoutNodeType::Text},
      {"bmtext", LayoutNodeType::BmText},
      {"loadingbar", LayoutNodeType::LoadingBar},
      {"scrollview", LayoutNodeType::ScrollView},
      {"panel", LayoutNodeType::Panel},
      {"nineslice", LayoutNodeType::NineSlice},
  };
  return names;
}

// Paired with the props array in writeNode(), as easeNames() is with eases.
const std::map<std::string, TrackProp>& propNames() {
  static const std::map<std::string, TrackProp> names = {
      {"position", TrackProp::Position}, {"scale", TrackProp::Scale},     {"rotation", TrackProp::Rotation},
      {"opacity", TrackProp::Opacity},   {"visible", TrackProp::Visible},
  };
  return names;
}

const std::map<std::string, Ease>& easeNames() {
  static const std::map<std::string, Ease> names = {
      {"linear", Ease::Linear}, {"in", Ease::In}, {"out", Ease::Out}, {"inout", Ease::InOut}, {"hold", Ease::Hold},
  };
  return names;
}

// "frame:a.png" gives kind Frame and the name a.png, and "file:" works likewise. Without a prefix
// the whole text is the name and the kind keeps its default. rfind with position 0 tests only the
// start of the text, so a later "frame:" is part of the name.
PictureRef parsePicture(const std::string& s) {
  PictureRef p;
  if (s.rfind("frame:", 0) == 0) {
    p.kind = PictureRef::Kind::Frame;
    p.name = s.substr(6);
  } else if (s.rfind("file:", 0) == 0) {
    p.kind = PictureRef::Kind::File;
    p.name = s.substr(5);
  } else {
    p.name = s;
  }
  return p;
}

// Applies one field of a `node` line; false with `error` set on a bad value or
// an unknown key.
bool applyField(LayoutNode& node, const Field& f, std::string& error) {
  // Scratch for the numbers of this field, filled by list(). The cases below may index it only
  // after list() has returned true, since that is what guarantees the count.
  std::vector<float> v;
  auto list = [&](size_t lo, size_t hi) {
    if (!parseList(f.value, v) || v.size() < lo || v.size() > hi) {
      error = "field '" + f.key + "' wants " + std::to_string(lo) +
              (hi > lo ? " to " + std::to_string(hi) : std::string()) + " numbers, got '" + f.value + "'";
      return false;
    }
    return true;
  };
  auto integer = [&](int& out, int lo, int hi) {
    // parseInt() stores into out before the range is tested, so a refused number may already sit
    // in the node; the false result makes parseLayout() give up on the layout.
    if (!parseInt(f.value, out) || out < lo || out > hi) {
      error = "field '" + f.key + "' wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", got '" + f.value + "'";
      return false;
    }
    return true;
  };
  auto boolean = [&](bool& out) {
    if (!parseBool(f.value, out)) {
      error = "field '" + f.key + "' wants 0 or 1, got '" + f.value + "'";
      return false;
    }
    return true;
  };
  auto rgb = [&](Rgb& out) {
    if (!list(3, 3)) return false;
    // Whole numbers from 0 to 255 make the casts to int below exact.
    for (float c : v)
      if (c < 0 || c > 255 || c != std::floor(c)) {
        error = "field '" + f.key + "' wants three whole numbers from 0 to 255, got '" + f.value + "'";
        return false;
      }
    out = Rgb{int(v[0]), int(v[1]), int(v[2])};
    return true;
  };
  // In the cases below, "return x = y, true" assigns and then returns the last operand. node.type
  // is not consulted, so a node of any type takes any known field.
  const std::string& k = f.key;
  if (k == "type") return true;  // read before the other fields
  if (k == "name") return node.name = f.value, true;
  if (k == "tag") return integer(node.tag, -2147483647, 2147483647);
  if (k == "pos") return list(2, 2) && (node.pos = {v[0], v[1]}, true);
  if (k == "anchor") return list(2, 2) && (node.anchor = Pair{v[0], v[1]}, true);
  if (k == "size") {
    if (!list(2, 2)) return false;
    if (v[0] < 0 || v[1] < 0) return error = "field 'size' must not be negative", false;
    node.size = Pair{v[0], v[1]};
    return true;
  }
  if (k == "inner") {
    if (!list(2, 2)) return false;
    if (v[0] < 0 || v[1] < 0) return error = "field 'inner' must not be negative", false;
    node.inner = Pair{v[0], v[1]};
    return true;
  }
  // A single number scales both axes: scale=2 gives 2,2 while scale=2,1 gives 2,1.
  if (k == "scale") return list(1, 2) && (node.scale = {v[0], v.size() > 1 ? v[1] : v[0]}, true);
  if (k == "rotation") return list(1, 1) && (node.rotation = v[0], true);
  if (k == "visible") return boolean(node.visible);
  if (k == "opacity") return integer(node.opacity, 0, 255);
  if (k == "z") return integer(node.z, -2147483647, 2147483647);
  if (k == "flip") {
    if (f.value != "none" && f.value != "x" && f.value != "y" && f.value != "xy")
      return error = "field 'flip' wants none, x, y or xy, got '" + f.value + "'", false;
    // The value is known to be one of the four words by now, so looking for single letters is
    // enough; "none" contains neither and clears both flags.
    node.flipX = f.value.find('x') != std::string::npos;
    node.flipY = f.value.find('y') != std::string::npos;
    return true;
  }
  if (k == "colour") return rgb(node.colour);
  if (k == "touch") {
    bool b;
    if (!boolean(b)) return false;
    node.touch = b;
    return true;
  }
  if (k == "picture") return node.picture = parsePicture(f.value), true;
  if (k == "normal") return node.normal = parsePicture(f.value), true;
  if (k == "pressed") return node.pressed = parsePicture(f.value), true;
  if (k == "disabled") return node.disabled = parsePicture(f.value), true;
  if (k == "enabled") return boolean(node.enabled);
  if (k == "bright") return boolean(node.bright);
  if (k == "title") return node.title = f.value, true;
  if (k == "text") return node.text = f.value, true;
  if (k == "font") return node.font = f.value, true;
  if (k == "fontsize") {
    // This text replaces the one list() may have set, so a wrong count and a wrong range give the
    // same message.
    if (!list(1, 1) || v[0] <= 0) return error = "field 'fontsize' wants a positive number", false;
    node.fontSize = v[0];
    return true;
  }
  if (k == "align") {
    if (f.value == "left")
      node.align = 0;
    else if (f.value == "centre" || f.value == "center")
      node.align = 1;
    else if (f.value == "right")
      node.align = 2;
    else
      return error = "field 'align' wants left, centre or right, got '" + f.value + "'", false;
    return true;
  }
  if (k == "percent") {
    if (!list(1, 1) || v[0] < 0 || v[0] > 100) return error = "field 'percent' wants 0 to 100", false;
    node.percent = v[0];
    return true;
  }
  // One key feeds two separate settings: ltr and rtl set rightToLeft, the other words set
  // direction to 1, 2 or 3. Neither group resets the other, and writeNode() writes the key twice
  // when both differ from their defaults.
  if (k == "direction") {
    if (f.value == "ltr")
      node.rightToLeft = false;
    else if (f.value == "rtl")
      node.rightToLeft = true;
    else if (f.value == "vertical")
      node.direction = 1;
    else if (f.value == "horizontal")
      node.direction = 2;
    else if (f.value == "both")
      node.direction = 3;
    else
      return error = "field 'direction' wants ltr, rtl, vertical, horizontal or both, got '" + f.value + "'", false;
    return true;
  }
  if (k == "inertia") return boolean(node.inertia);
  if (k == "bounce") return boolean(node.bounce);
  if (k == "clip") {
    bool b;
    if (!boolean(b)) return false;
    node.clip = b;
    return true;
  }
  if (k == "bgcolour") {
    Rgb c;
    if (!rgb(c)) return false;
    node.bgColour = c;
    return true;
  }
  if (k == "bgopacity") return integer(node.bgOpacity, 0, 255);
  if (k == "insets") {
    if (!list(4, 4)) return false;
    for (float x : v)
      if (x < 0) return error = "field 'insets' must not be negative", false;
    // The four numbers have to stay in the order writeNode() writes them: left, right, top,
    // bottom.
    node.insets = Insets{v[0], v[1], v[2], v[3]};
    return true;
  }
  error = "unknown field '" + k + "'";
  return false;
}

// Adds one key to the node's track for its property. Fields may come in any order, so the value is
// kept as text until the property is known, because that decides how many numbers are allowed. The
// node is changed only after the fields and the value have passed their checks.
bool parseKey(LayoutNode& node, const Line& line, std::string& error) {
  std::optional<TrackProp> prop;
  std::optional<int> frame;
  std::string value;
  Ease ease = Ease::Linear;
  for (const Field& f : line.fields) {
    if (f.key == "prop") {
      auto it = propNames().find(f.value);
      if (it == propNames().end()) return error = "unknown key property '" + f.value + "'", false;
      prop = it->second;
    } else if (f.key == "frame") {
      int fr;
      if (!parseInt(f.value, fr) || fr < 0) return error = "key frame wants a whole number of 0 or more", false;
      frame = fr;
    } else if (f.key == "value") {
      value = f.value;
    } else if (f.key == "ease") {
      auto it = easeNames().find(f.value);
      if (it == easeNames().end()) return error = "unknown ease '" + f.value + "'", false;
      ease = it->second;
    } else {
      return error = "unknown key field '" + f.key + "'", false;
    }
  }
  if (!prop || !frame || value.empty()) return error = "a key needs prop, frame and value", false;
  std::vector<float> v;
  // Position needs exactly two numbers, scale takes one or two, and the others take exactly one.
  size_t want = *prop == TrackProp::Position ? 2 : 1;
  if (!parseList(value, v) || v.size() < want || v.size() > (*prop == TrackProp::Scale ? 2 : want))
    return error = "bad value '" + value + "' for this key", false;
  // A single number is copied to b as well, so scale 1.5 grows both axes alike.
  KeyFrame key{*frame, v[0], v.size() > 1 ? v[1] : v[0], ease};
  // Visibility has to jump at its key and not pass through fractions, so an ease given in the file
  // is overridden.
  if (*prop == TrackProp::Visible) key.ease = Ease::Hold;
  auto track = std::find_if(node.tracks.begin(), node.tracks.end(), [&](const Track& t) { return t.prop == *prop; });
  if (track == node.tracks.end()) {
    node.tracks.push_back(Track{*prop, {}});
    // push_back may move the vector's storage, so the iterator is taken afresh.
    track = node.tracks.end() - 1;
  }
  // Keeps the keys sorted by frame whatever the order of the lines: with keys at 0 and 30, one at
  // 10 goes between them. sampleTrack() relies on this for its binary search, and on the refusal
  // of equal frames below because it divides by the distance between neighbours.
  auto at = std::lower_bound(track->keys.begin(), track->keys.end(), key.frame,
                             [](const KeyFrame& k, int f) { return k.frame < f; });
  if (at != track->keys.end() && at->frame == key.frame) return error = "two keys on one frame", false;
  track->keys.insert(at, key);
  return true;
}

// Bends the fraction t, from 0 at the left key towards 1 at the right one. At t = 0.5 In gives
// 0.25, Out 0.75 and InOut 0.5. Hold stays at 0, which keeps the left key's value until the next
// key is reached.
double ease(Ease e, double t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::In: return t * t;
    case Ease::Out: return t * (2 - t);
    case Ease::InOut: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::Hold: return 0;
  }
  return t;
}

std::string number(float v) {
  std::ostringstream out;
  // Seven digits print 0.1f as 0.1, where nine would give 0.100000001. Large values can come out
  // as 1e+07, a form parseDouble() accepts.
  out.precision(7);
  out << v;
  return out.str();
}

// The inverse of the quoted branch in tokenize(): a "b" becomes "a \"b\"". A line feed has to be
// escaped because parseLayout() splits the text into lines before quotes are looked at; tabs and
// carriage returns can stand as they are inside the quotes.
std::string quoted(const std::string& s) {
  bool plain = !s.empty();
  for (char c : s)
    if (c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '\n' || c == '\r' || c == '#') plain = false;
  if (plain) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}

// The prefixes have to match those parsePicture() strips.
std::string pictureText(const PictureRef& p) {
  switch (p.kind) {
    case PictureRef::Kind::Frame: return quoted("frame:" + p.name);
    case PictureRef::Kind::File: return quoted("file:" + p.name);
    case PictureRef::Kind::Auto: break;
  }
  return quoted(p.name);
}

// Writes the node line, then its keys, its children and the closing end, indented two spaces per
// level. Plain fields are left out when they equal a constant here, so those constants must agree
// with the defaults of LayoutNode, or a layout would change when it is written and read back.
void writeNode(const LayoutNode& n, int depth, std::string& out) {
  // Indexed by the enum's number, so the order has to follow LayoutNodeType; props and eases below
  // depend on their enums in the same way.
  static const char* types[] = {"node",   "sprite",     "image",      "button", "text",
                                "bmtext", "loadingbar", "scrollview", "panel",  "nineslice"};
  std::string pad(depth * 2, ' ');
  std::string l = pad + "node type=" + types[int(n.type)];
  if (!n.name.empty()) l += " name=" + quoted(n.name);
  if (n.tag != -1) l += " tag=" + std::to_string(n.tag);
  if (n.pos.x != 0 || n.pos.y != 0) l += " pos=" + number(n.pos.x) + "," + number(n.pos.y);
  // Optional fields are written whenever they are set, whatever their value, because "not given"
  // is a state of its own.
  if (n.anchor) l += " anchor=" + number(n.anchor->x) + "," + number(n.anchor->y);
  if (n.size) l += " size=" + number(n.size->x) + "," + number(n.size->y);
  if (n.scale.x != 1 || n.scale.y != 1) l += " scale=" + number(n.scale.x) + "," + number(n.scale.y);
  if (n.rotation != 0) l += " rotation=" + number(n.rotation);
  if (!n.visible) l += " visible=0";
  if (n.opacity != 255) l += " opacity=" + std::to_string(n.opacity);
  if (n.z != 0) l += " z=" + std::to_string(n.z);
  if (n.flipX || n.flipY) l += std::string(" flip=") + (n.flipX ? "x" : "") + (n.flipY ? "y" : "");
  auto rgb = [](const Rgb& c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); };
  if (n.colour.r != 255 || n.colour.g != 255 || n.colour.b != 255) l += " colour=" + rgb(n.colour);
  if (n.touch) l += std::string(" touch=") + (*n.touch ? "1" : "0");
  if (!n.picture.empty()) l += " picture=" + pictureText(n.picture);
  if (!n.normal.empty()) l += " normal=" + pictureText(n.normal);
  if (!n.pressed.empty()) l += " pressed=" + pictureText(n.pressed);
  if (!n.disabled.empty()) l += " disabled=" + pictureText(n.disabled);
  if (!n.enabled) l += " enabled=0";
  if (!n.bright) l += " bright=0";
  if (!n.title.empty()) l += " title=" + quoted(n.title);
  if (!n.text.empty()) l += " text=" + quoted(n.text);
  if (!n.font.empty()) l += " font=" + quoted(n.font);
  if (n.fontSize != 24) l += " fontsize=" + number(n.fontSize);
  if (n.align != 1) l += n.align == 0 ? " align=left" : " align=right";
  if (n.percent != 100) l += " percent=" + number(n.percent);
  if (n.rightToLeft) l += " direction=rtl";
  if (n.direction != 1) l += n.direction == 2 ? " direction=horizontal" : " direction=both";
  if (n.inner) l += " inner=" + number(n.inner->x) + "," + number(n.inner->y);
  if (!n.inertia) l += " inertia=0";
  if (n.bounce) l += " bounce=1";
  if (n.clip) l += std::string(" clip=") + (*n.clip ? "1" : "0");
  if (n.bgColour) l += " bgcolour=" + rgb(*n.bgColour);
  if (n.bgOpacity != 255) l += " bgopacity=" + std::to_string(n.bgOpacity);
  if (n.insets)
    l += " insets=" + number(n.insets->left) + "," + number(n.insets->right) + "," + number(n.insets->top) + "," +
         number(n.insets->bottom);
  out += l + "\n";
  static const char* props[] = {"position", "scale", "rotation", "opacity", "visible"};
  static const char* eases[] = {"linear", "in", "out", "inout", "hold"};
  for (const Track& t : n.tracks)
    for (const KeyFrame& k : t.keys) {
      std::string value = number(k.a);
      // Position needs both numbers. Scale gets the second only when the axes differ, since
      // parseKey() copies a single number to both.
      if (t.prop == TrackProp::Position || (t.prop == TrackProp::Scale && k.b != k.a)) value += "," + number(k.b);
      out += pad + "  key prop=" + props[int(t.prop)] + " frame=" + std::to_string(k.frame) + " value=" + value;
      // Visible keys go without an ease because parseKey() sets Hold on them anyway.
      if (k.ease != Ease::Linear && t.prop != TrackProp::Visible) out += std::string(" ease=") + eases[int(k.ease)];
      out += "\n";
    }
  for (const LayoutNode& c : n.children) writeNode(c, depth + 1, out);
  out += pad + "end\n";
}

}  // namespace

// For callers that keep no segment between calls. Starting from 0 is just a guess, which the other
// overload tests before using it.
void sampleTrack(const Track& track, double frame, float& a, float& b) {
  std::size_t segment = 0;
  sampleTrack(track, frame, a, b, segment);
}

// Gives the track's two values at a frame, which may be fractional. Before the first key and after
// the last one the end values hold, and an empty track leaves a and b untouched. segment carries
// the index of the last used left key from call to call, so playback that moves forward in small
// steps mostly avoids the search.
void sampleTrack(const Track& track, double frame, float& a, float& b, std::size_t& segment) {
  const auto& keys = track.keys;
  if (keys.empty()) return;
  if (frame <= keys.front().frame) {
    a = keys.front().a, b = keys.front().b;
    return;
  }
  // The first key after `frame`: the one after `segment` when frame lies
  // between the two, as the search would find (keys are sorted).
  std::size_t next;
  // The hint is tested in full, bounds included, so a stale one or one from another track merely
  // leads to the search.
  if (segment + 1 < keys.size() && keys[segment].frame <= frame && frame < keys[segment + 1].frame) {
    next = segment + 1;
  } else {
    next = static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), frame, [](double f, const KeyFrame& k) { return f < k.frame; }) -
        keys.begin());
  }
  // At or after the last key there is no right neighbour to blend with. segment keeps its old
  // value here.
  if (next == keys.size()) {
    a = keys.back().a, b = keys.back().b;
    return;
  }
  segment = next - 1;
  const KeyFrame& k0 = keys[next - 1];
  const KeyFrame& k1 = keys[next];
  // frame lies from k0.frame up to but not including k1.frame, so t is at least 0 and below 1.
  // With keys 0 at frame 10 and 100 at frame 30, frame 20 gives t = 0.5: 50 when linear, 25 with
  // In. On a key's own frame that key is already k0, so its value applies at once.
  double t = ease(k0.ease, (frame - k0.frame) / double(k1.frame - k0.frame));
  a = float(k0.a + (k1.a - k0.a) * t);
  b = float(k0.b + (k1.b - k0.b) * t);
}

// Reads the text line by line, with a stack of open nodes deciding where each node and key
// belongs. out is cleared first and filled along the way, so after a false result it may hold a
// half-read layout, and error names the line.
bool parseLayout(const std::string& text, LayoutFile& out, std::string& error) {
  out = LayoutFile{};
  // The pointers stay valid while children are added: a new child can only move its earlier
  // siblings in the same vector, and those have been closed and popped. Adding to a node that is
  // not on top of the stack would break this.
  std::vector<LayoutNode*> open;  // the nodes whose `end` is still to come
  bool sawHeader = false, sawRoot = false;
  int number = 0;
  std::stringstream in(text);
  std::string raw;
  // Holds number by reference, so the message names the line reached at the time of the call.
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    Line line;
    line.number = number;
    std::string why;
    size_t first = raw.find_first_not_of(" \t\r");
    // Blank lines and comments may come before the header as well. A '#' counts only as the first
    // character of the line; later on it is ordinary text.
    if (first == std::string::npos || raw[first] == '#') continue;
    if (!sawHeader) {
      std::istringstream words(raw);
      std::string magic, version, extra;
      words >> magic >> version >> extra;
      if (magic != "allotment-layout" || !extra.empty())
        return fail("not a layout file (the first line must be 'allotment-layout 1')");
      if (version != "1") return fail("layout version '" + version + "' is not known (this reader knows 1)");
      sawHeader = true;
      continue;
    }
    if (!tokenize(raw, line, why)) return fail(why);
    if (line.word == "timeline") {
      if (!open.empty()) return fail("'timeline' belongs outside the nodes");
      for (const Field& f : line.fields) {
        // Without a frames field, or with frames=0, the length stays 0 and is worked out at the
        // end.
        if (f.key != "frames" || !parseInt(f.value, out.frames) || out.frames < 0)
          return fail("'timeline' takes frames=N (a whole number of 0 or more)");
      }
    } else if (line.word == "animation") {
      if (!open.empty()) return fail("'animation' belongs outside the nodes");
      LayoutAnimation a;
      bool hasFrom = false, hasTo = false;
      // A known key with a bad number fails its condition and falls through to the last branch, so
      // it gets the same message as an unknown key.
      for (const Field& f : line.fields) {
        if (f.key == "name")
          a.name = f.value;
        else if (f.key == "from" && parseInt(f.value, a.from) && a.from >= 0)
          hasFrom = true;
        else if (f.key == "to" && parseInt(f.value, a.to) && a.to >= 0)
          hasTo = true;
        else
          return fail("bad animation field '" + f.key + "=" + f.value + "'");
      }
      if (a.name.empty() || !hasFrom || !hasTo) return fail("an animation needs name, from and to");
      if (a.to < a.from) return fail("animation '" + a.name + "' ends before it starts");
      out.animations.push_back(a);
    } else if (line.word == "node") {
      LayoutNodeType type{};
      bool typed = false;
      // The type is looked up in a pass of its own, so it may stand anywhere on the line, and an
      // untyped or unknown node is refused before anything is added to the tree.
      for (const Field& f : line.fields)
        if (f.key == "type") {
          auto it = typeNames().find(f.value);
          if (it == typeNames().end()) return fail("unknown node type '" + f.value + "'");
          type = it->second;
          typed = true;
        }
      if (!typed) return fail("a node needs a type");
      LayoutNode* node;
      if (open.empty()) {
        if (sawRoot) return fail("a second top-level node (a layout has one root)");
        sawRoot = true;
        node = &out.root;
      } else {
        open.back()->children.emplace_back();
        node = &open.back()->children.back();
      }
      node->type = type;
      node->line = number;
      for (const Field& f : line.fields)
        if (!applyField(*node, f, why)) return fail(why);
      // From here until its end line, the node receives the keys and child nodes that follow.
      open.push_back(node);
    } else if (line.word == "key") {
      if (open.empty()) return fail("'key' belongs inside a node");
      if (!parseKey(*open.back(), line, why)) return fail(why);
    } else if (line.word == "end") {
      if (open.empty()) return fail("'end' without a node");
      if (!line.fields.empty()) return fail("'end' takes no fields");
      open.pop_back();
    } else {
      return fail("unknown line '" + line.word + "'");
    }
  }
  if (!sawHeader) return fail("empty file (the first line must be 'allotment-layout 1')");
  if (!open.empty()) {
    // Points the message at the line that opened the innermost unclosed node instead of the last
    // line of the file.
    number = open.back()->line;
    const std::string& name = open.back()->name;
    return fail(name.empty() ? "the node opened here has no 'end'" : "node '" + name + "' has no 'end'");
  }
  if (!sawRoot) return fail("no node");
  // Without a timeline line, the timeline runs to the last key or animation.
  if (out.frames == 0) {
    // Walks the whole tree with its own stack; the order of visits does not matter because only
    // the maximum is kept.
    std::vector<const LayoutNode*> stack{&out.root};
    while (!stack.empty()) {
      const LayoutNode* n = stack.back();
      stack.pop_back();
      // The last key has the highest frame because parseKey() keeps them sorted, and back() is
      // valid because a track is made together with its first key.
      for (const Track& t : n->tracks) out.frames = std::max(out.frames, t.keys.back().frame);
      for (const LayoutNode& c : n->children) stack.push_back(&c);
    }
    // With the last key at 40 and an animation ending at 60, the timeline is 60 frames long.
    for (const LayoutAnimation& a : out.animations) out.frames = std::max(out.frames, a.to);
  }
  return true;
}

// Writes text that parseLayout() reads. Comments and blank lines are not part of LayoutFile and so
// are lost, and a length that was worked out on reading is now written out: a file without a
// timeline line whose last key is at 40 gains "timeline frames=40".
std::string writeLayout(const LayoutFile& file) {
  std::string out = "allotment-layout 1\n";
  if (file.frames > 0) out += "timeline frames=" + std::to_string(file.frames) + "\n";
  for (const LayoutAnimation& a : file.animations)
    out +=
        "animation name=" + quoted(a.name) + " from=" + std::to_string(a.from) + " to=" + std::to_string(a.to) + "\n";
  writeNode(file.root, 0, out);
  return out;
}

}  // namespace engine::ui
