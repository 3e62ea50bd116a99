// Sprite sheets: packs pictures into one atlas and writes its frame list as a
// property list in the common format-2 layout (frame, offset, rotated,
// sourceColorRect, sourceSize; metadata with textureFileName and size).
// Frames are neither trimmed nor rotated, so every offset is {0,0}.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

struct Placed {
  const Picture* pic;
  int x, y, w, h;
};

// Shelf packing, tallest first, in a sheet `width` wide; returns the height used.
int pack(std::vector<Placed>& items, int width) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Placed& a, const Placed& b) { return a.h != b.h ? a.h > b.h : a.pic->name < b.pic->name; });
  const int pad = 2;
  int x = pad, y = pad, shelf = 0;
  for (auto& it : items) {
    if (x + it.w + pad > width) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    it.x = x;
    it.y = y;
    x += it.w + pad;
    shelf = std::max(shelf, it.h);
  }
  return y + shelf + pad;
}

// Repeats a frame's outermost pixels once into the padding around it. A
// picture drawn smoothed samples up to half a pixel beyond its edge: from
// its own file that reads the edge pixel again, from the sheet it would read
// the padding, and a frame with opaque edges would show a faint seam. The
// pictures the play screen used to draw from their files look exactly as
// they did; the frames that always lived in sheets keep their look too.
void extrude(cairo_surface_t* atlas, const Placed& it) {
  cairo_surface_flush(atlas);
  unsigned char* data = cairo_image_surface_get_data(atlas);
  const int stride = cairo_image_surface_get_stride(atlas);
  const int aw = cairo_image_surface_get_width(atlas), ah = cairo_image_surface_get_height(atlas);
  auto px = [&](int x, int y) { return reinterpret_cast<uint32_t*>(data + y * stride) + x; };
  for (int y = it.y; y < it.y + it.h; ++y) {
    if (it.x > 0) *px(it.x - 1, y) = *px(it.x, y);
    if (it.x + it.w < aw) *px(it.x + it.w, y) = *px(it.x + it.w - 1, y);
  }
  for (int x = std::max(0, it.x - 1); x < std::min(aw, it.x + it.w + 1); ++x) {
    if (it.y > 0) *px(x, it.y - 1) = *px(x, it.y);
    if (it.y + it.h < ah) *px(x, it.y + it.h) = *px(x, it.y + it.h - 1);
  }
  cairo_surface_mark_dirty(atlas);
}

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string frame_list(std::vector<FramePlace> frames, const std::string& texture, int width, int height) {
  std::sort(frames.begin(), frames.end(), [](const FramePlace& a, const FramePlace& b) { return a.name < b.name; });
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  auto sz = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
  for (const auto& it : frames) {
    s += "    <key>" + it.name + "</key>\n    <dict>\n";
    s += "      <key>frame</key>\n      <string>{" + sz(it.x, it.y) + "," + sz(it.w, it.h) + "}</string>\n";
    s += "      <key>offset</key>\n      <string>{0,0}</string>\n";
    s += "      <key>rotated</key>\n      <false/>\n";
    s += "      <key>sourceColorRect</key>\n      <string>{{0,0}," + sz(it.w, it.h) + "}</string>\n";
    s += "      <key>sourceSize</key>\n      <string>" + sz(it.w, it.h) + "</string>\n";
    s += "    </dict>\n";
  }
  s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  s += "    <key>format</key>\n    <integer>2</integer>\n";
  s += "    <key>realTextureFileName</key>\n    <string>" + texture + "</string>\n";
  s += "    <key>size</key>\n    <string>" + sz(width, height) + "</string>\n";
  s += "    <key>textureFileName</key>\n    <string>" + texture + "</string>\n";
  s += "  </dict>\n</dict>\n</plist>\n";
  return s;
}

bool write_sheet(const Pictures& p, const std::string& root, const std::string& sheet,
                 const std::vector<std::string>& names) {
  std::vector<Placed> items;
  int widest = 0;
  for (const auto& n : names) {
    const Picture* pic = p.find(n);
    if (!pic) {
      std::fprintf(stderr, "contentgen: sheet %s names unknown picture %s\n", sheet.c_str(), n.c_str());
      return false;
    }
    int w = cairo_image_surface_get_width(pic->surface), h = cairo_image_surface_get_height(pic->surface);
    items.push_back({pic, 0, 0, w, h});
    widest = std::max(widest, w + 4);
  }
  int width = 256;
  while (width < widest) width *= 2;
  int height = pack(items, width);
  while (height > width && width < 2048) {  // keep sheets near square
    width *= 2;
    height = pack(items, width);
  }
  int h2 = 1;
  while (h2 < height) h2 *= 2;
  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, h2);
  cairo_t* cr = cairo_create(atlas);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (const auto& it : items) {
    cairo_set_source_surface(cr, it.pic->surface, it.x, it.y);
    cairo_rectangle(cr, it.x, it.y, it.w, it.h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  for (const auto& it : items)
    if (keeps_file_edges(it.pic->name)) extrude(atlas, it);
  bool ok = write_png(atlas, root + "/" + sheet + ".png");
  cairo_surface_destroy(atlas);

  std::vector<FramePlace> frames;
  for (const auto& it : items) frames.push_back({it.pic->name, it.x, it.y, it.w, it.h});
  std::string s = frame_list(frames, base_name(sheet) + ".png", width, h2);
  return write_file(root + "/" + sheet + ".plist", s) && ok;
}

}  // namespace gen
