// Sprite sheets: packs pictures into one atlas and writes its frame list as a
// property list in the common format-2 layout (frame, offset, rotated,
// sourceColorRect, sourceSize; metadata with textureFileName and size).
// Frames are neither trimmed nor rotated, so every offset is {0,0}. A sheet
// may also carry pieces listed in no frame list (a bitmap font's glyphs,
// which the font then names by their place on the sheet's page).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// A frame or piece to pack: the rectangle (sx, sy, w, h) of `src`, placed at (x, y).
struct Placed {
  std::string name;
  cairo_surface_t* src;
  int sx, sy;
  int x, y, w, h;
  bool frame;  // listed in the sheet's frame list
};

// Skyline packing, tallest first, in a sheet `width` wide: each picture goes
// where it lies lowest (then leftmost) on what is packed so far, so small
// pictures fill the room beside tall ones. Returns the height used.
int pack(std::vector<Placed>& items, int width) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Placed& a, const Placed& b) { return a.h != b.h ? a.h > b.h : a.name < b.name; });
  const int pad = 2;
  struct Span {
    int x, y, w;  // what is packed over [x, x + w) reaches down to y
  };
  std::vector<Span> sky = {{0, 0, width}};
  int height = 0;
  for (auto& it : items) {
    const int w = it.w + pad, h = it.h + pad;  // a picture and the padding left of and above it
    std::size_t best = 0;
    int bestY = -1;
    for (std::size_t i = 0; i < sky.size() && sky[i].x + w + pad <= width; ++i) {
      int y = 0;
      for (std::size_t j = i; j < sky.size() && sky[j].x < sky[i].x + w; ++j) y = std::max(y, sky[j].y);
      if (bestY < 0 || y < bestY) bestY = y, best = i;
    }
    const int x = sky[best].x;
    it.x = x + pad;
    it.y = bestY + pad;
    height = std::max(height, bestY + h + pad);
    // The spans it covers give way to one at its bottom edge.
    std::vector<Span> next(sky.begin(), sky.begin() + static_cast<std::ptrdiff_t>(best));
    next.push_back({x, bestY + h, w});
    for (std::size_t j = best; j < sky.size(); ++j) {
      const int end = sky[j].x + sky[j].w;
      if (end <= x + w) continue;
      const int from = std::max(sky[j].x, x + w);
      next.push_back({from, sky[j].y, end - from});
    }
    sky.clear();
    for (const Span& span : next) {
      if (!sky.empty() && sky.back().y == span.y)
        sky.back().w += span.w;
      else
        sky.push_back(span);
    }
  }
  return height;
}

// Repeats a frame's outermost pixels once into the padding around it. A
// picture drawn smoothed samples up to half a pixel beyond its edge: from
// its own file that reads the edge pixel again, from the sheet it would read
// the padding, and a frame with opaque edges would show a faint seam (the
// board frame's corners, a band's ends). Every frame and piece gets it, so a
// picture looks the same from its sheet as from its file; the padding of two
// pixels keeps neighbours' repeats apart.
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
                 const std::vector<std::string>& names, const std::vector<SheetPiece>& pieces, SheetPlaces* placed) {
  std::vector<Placed> items;
  int widest = 0;
  for (const auto& n : names) {
    const Picture* pic = p.find(n);
    if (!pic) {
      std::fprintf(stderr, "contentgen: sheet %s names unknown picture %s\n", sheet.c_str(), n.c_str());
      return false;
    }
    int w = cairo_image_surface_get_width(pic->surface), h = cairo_image_surface_get_height(pic->surface);
    items.push_back({pic->name, pic->surface, 0, 0, 0, 0, w, h, true});
    widest = std::max(widest, w + 4);
  }
  for (const auto& piece : pieces) {
    items.push_back({piece.name, piece.surface.get(), piece.x, piece.y, 0, 0, piece.w, piece.h, false});
    widest = std::max(widest, piece.w + 4);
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
    cairo_set_source_surface(cr, it.src, it.x - it.sx, it.y - it.sy);
    cairo_rectangle(cr, it.x, it.y, it.w, it.h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  for (const auto& it : items) extrude(atlas, it);
  bool ok = write_png(atlas, root + "/" + sheet + ".png");
  cairo_surface_destroy(atlas);

  std::vector<FramePlace> frames;
  for (const auto& it : items) {
    if (it.frame)
      frames.push_back({it.name, it.x, it.y, it.w, it.h});
    else if (placed)
      placed->pieces.push_back({it.name, it.x, it.y, it.w, it.h});
  }
  if (placed) {
    placed->page = sheet + ".png";
    placed->width = width;
    placed->height = h2;
  }
  std::string s = frame_list(frames, base_name(sheet) + ".png", width, h2);
  return write_file(root + "/" + sheet + ".plist", s) && ok;
}

}  // namespace gen
