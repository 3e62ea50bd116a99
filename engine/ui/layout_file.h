// Layout files ("csb/..."): the text format of docs/layout-format.md, read into
// plain data. LayoutLoader (layout_loader.h) turns this data into nodes and
// widgets; keeping the reader separate lets content tools and tests check a file
// without a scene.
//
//   engine::ui::LayoutFile file;
//   std::string error;
//   if (!engine::ui::parseLayout(text, file, error)) log(error);  // "line 12: ..."
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {

enum class LayoutNodeType { Node, Sprite, Image, Button, Text, BmText, LoadingBar, ScrollView, Panel, NineSlice };

// A picture named by a layout: a registered sprite frame, a picture file, or
// (Auto) the frame of that name when one is registered, else the file.
struct PictureRef {
  enum class Kind { Auto, Frame, File };
  Kind kind = Kind::Auto;
  std::string name;  // empty: no picture
  bool empty() const { return name.empty(); }
};

struct Pair {
  float x = 0, y = 0;
};
struct Rgb {
  int r = 255, g = 255, b = 255;
};
struct Insets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class TrackProp { Position, Scale, Rotation, Opacity, Visible };
enum class Ease { Linear, In, Out, InOut, Hold };

struct KeyFrame {
  int frame = 0;
  float a = 0, b = 0;  // the value; b is used by position and two-axis scale
  Ease ease = Ease::Linear;
};

// One property of one node over time; keys sorted by frame, no two on one frame.
struct Track {
  TrackProp prop = TrackProp::Position;
  std::vector<KeyFrame> keys;
};

// The value of a track at a (possibly fractional) frame: the first key's value
// before it, the last key's after it, eased between neighbours. Visible always holds.
void sampleTrack(const Track& track, double frame, float& a, float& b);
// The same, starting from the pair of keys the last sample fell between
// (`segment`, the index of the earlier one, kept by the caller): a playing
// timeline asks for the next frame, nearly always between the same two keys.
void sampleTrack(const Track& track, double frame, float& a, float& b, std::size_t& segment);

struct LayoutNode {
  LayoutNodeType type = LayoutNodeType::Node;
  int line = 0;  // where it was declared, for messages
  std::string name;
  int tag = -1;
  Pair pos;
  std::optional<Pair> anchor;  // default depends on the type
  std::optional<Pair> size;    // default: the picture's size
  Pair scale{1, 1};
  float rotation = 0;
  bool visible = true;
  int opacity = 255;
  int z = 0;
  bool flipX = false, flipY = false;
  Rgb colour;
  std::optional<bool> touch;  // default: buttons and scroll views take touches

  PictureRef picture;                    // sprite, image, loading bar, panel, nine-slice
  PictureRef normal, pressed, disabled;  // button
  bool enabled = true, bright = true;    // button
  std::string title;                     // button
  std::string text;                      // text, bmtext
  std::string font;                      // text (TTF), bmtext (.fnt), button title (TTF)
  float fontSize = 24;
  int align = 1;        // text: 0 left, 1 centre, 2 right
  float percent = 100;  // loading bar
  bool rightToLeft = false;
  int direction = 1;  // scroll view: 1 vertical, 2 horizontal, 3 both
  std::optional<Pair> inner;
  bool inertia = true, bounce = false;
  std::optional<bool> clip;
  std::optional<Rgb> bgColour;  // panel
  int bgOpacity = 255;
  std::optional<Insets> insets;  // nine-slice, image

  std::vector<Track> tracks;
  std::vector<LayoutNode> children;
};

struct LayoutAnimation {
  std::string name;
  int from = 0, to = 0;
};

struct LayoutFile {
  LayoutNode root;
  int frames = 0;  // the timeline's last frame (0: no timeline)
  std::vector<LayoutAnimation> animations;
};

// Reads a whole file's text. On failure returns false and sets `error` to
// "line N: what is wrong"; `out` is then unspecified.
bool parseLayout(const std::string& text, LayoutFile& out, std::string& error);

// The text of a layout: what parseLayout reads back to the same data. Used by
// tools that generate layouts and by tests.
std::string writeLayout(const LayoutFile& file);

}  // namespace engine::ui
