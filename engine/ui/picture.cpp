/*
 * Turns picture names into sprite frames, and frames into textured quads for the render queue. A
 * nine-slice draw cuts its target into cells and passes each to drawPicturePart(), which clips
 * against the rectangle from trimmedRect() and asks textureCoord() where each corner lies in the
 * texture. Layout goes by the untrimmed size, so margins cut off a packed frame still take up
 * room. No state is kept between calls.
 */
#include "engine/ui/picture.h"

#include <algorithm>

namespace engine::ui {

// An explicit kind never tries the other source. Only Auto asks hasSpriteFrame() first, so a
// registered frame hides a file of the same name.
SpriteFrame loadPicture(const PictureRef& ref) {
  switch (ref.kind) {
    case PictureRef::Kind::Frame: return resolveSpriteFrame(ref.name);
    case PictureRef::Kind::File: return SpriteFrame::whole(resolveTexture(ref.name));
    case PictureRef::Kind::Auto: break;
  }
  if (hasSpriteFrame(ref.name)) return resolveSpriteFrame(ref.name);
  return SpriteFrame::whole(resolveTexture(ref.name));
}

SpriteFrame loadPicture(const std::string& name) {
  PictureRef ref;
  // rfind() with position 0 matches only at the very start, so "frame:bar.png" gives "bar.png"
  // while a prefix further along stays part of the name.
  if (name.rfind("frame:", 0) == 0) {
    ref.kind = PictureRef::Kind::Frame;
    ref.name = name.substr(6);
  } else if (name.rfind("file:", 0) == 0) {
    ref.kind = PictureRef::Kind::File;
    ref.name = name.substr(5);
  } else {
    ref.name = name;
  }
  return loadPicture(ref);
}

Size pictureSize(const SpriteFrame& frame) {
  if (frame.originalSize.width > 0 || frame.originalSize.height > 0) return frame.originalSize;
  return frame.trimmedSize();
}

Rect trimmedRect(const SpriteFrame& frame) {
  Size full = pictureSize(frame);
  Size trimmed = frame.trimmedSize();
  if (trimmed.width <= 0 || trimmed.height <= 0) trimmed = full;
  // The offset moves the trimmed centre away from the full centre. A 100 x 80 picture trimmed to
  // 60 x 40 with offset (5, 0) starts at x = 50 + 5 - 30 = 25 and y = 40 + 0 - 20 = 20.
  return Rect(full.width / 2 + frame.offset.x - trimmed.width / 2,
              full.height / 2 + frame.offset.y - trimmed.height / 2, trimmed.width, trimmed.height);
}

void textureCoord(const SpriteFrame& frame, const Vec2& p, float& u, float& v) {
  // Guards the divisions at the end, which need a texture with a real width and height.
  if (!frame.texture || frame.texture->width <= 0 || frame.texture->height <= 0) {
    u = v = 0;
    return;
  }
  Rect t = trimmedRect(frame);
  float lx = p.x - t.origin.x, ly = p.y - t.origin.y;  // inside the trimmed picture, y up
  float px, py;                                        // texture pixels, y down
  if (frame.rotated) {
    // Stored turned a quarter clockwise: picture rows became atlas columns.
    px = frame.rect.origin.x + ly;
    py = frame.rect.origin.y + lx;
  } else {
    px = frame.rect.origin.x + lx;
    // Picture y runs up and texture y runs down, so the top edge (ly equal to the height) lands on
    // the first row of the frame's rectangle.
    py = frame.rect.origin.y + (t.size.height - ly);
  }
  u = px / float(frame.texture->width);
  v = py / float(frame.texture->height);
}

Color4B vertexColour(const DrawState& state) { return Color4B(state.color, state.opacity); }

void drawPicturePart(RenderQueue& queue, const AffineTransform& world, const DrawState& state, const SpriteFrame& frame,
                     const Rect& source, const Rect& dest, BlendMode blend, bool flipX, bool flipY) {
  if (source.size.width <= 0 || source.size.height <= 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
  Size full = pictureSize(frame);
  Rect t = trimmedRect(frame);
  // The source is given as displayed, so the pixel area is mirrored to match before clipping: in a
  // picture 100 wide, pixels from 10 to 40 move to 60 to 90.
  if (flipX) t.origin.x = full.width - t.getMaxX();
  if (flipY) t.origin.y = full.height - t.getMaxY();
  float x0 = std::max(source.getMinX(), t.getMinX()), x1 = std::min(source.getMaxX(), t.getMaxX());
  float y0 = std::max(source.getMinY(), t.getMinY()), y1 = std::min(source.getMaxY(), t.getMaxY());
  // The requested part lies wholly in a trimmed margin, so there is nothing to draw.
  if (x1 <= x0 || y1 <= y0) return;
  float sx = dest.size.width / source.size.width, sy = dest.size.height / source.size.height;
  const float px[2] = {x0, x1}, py[2] = {y0, y1};
  // bottom-left, bottom-right, top-right, top-left
  const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
  Vertex quad[4];
  Color4B colour = vertexColour(state);
  for (int i = 0; i < 4; ++i) {
    float dx = px[cx[i]], dy = py[cy[i]];
    // The scale comes from the unclipped source, so a trimmed margin stays an empty gap in the
    // target. With source 0 to 50 stretched over 100 points and pixels starting at 10, the quad
    // starts at 20.
    Vec2 node(dest.origin.x + (dx - source.origin.x) * sx, dest.origin.y + (dy - source.origin.y) * sy);
    Vec2 pos = world.apply(node);
    // Mirrors the corner back, because textureCoord() works in unflipped picture points.
    Vec2 pic(flipX ? full.width - dx : dx, flipY ? full.height - dy : dy);
    quad[i].x = pos.x;
    quad[i].y = pos.y;
    textureCoord(frame, pic, quad[i].u, quad[i].v);
    quad[i].color = colour;
  }
  queue.addQuad(frame.texture.get(), blend, quad);
}

void drawBox(RenderQueue& queue, const AffineTransform& world, const DrawState& state, const Rect& box) {
  if (box.size.width <= 0 || box.size.height <= 0) return;
  const Vec2 corners[4] = {{box.getMinX(), box.getMinY()},
                           {box.getMaxX(), box.getMinY()},
                           {box.getMaxX(), box.getMaxY()},
                           {box.getMinX(), box.getMaxY()}};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.apply(corners[i]);
    quad[i].x = p.x;
    quad[i].y = p.y;
    quad[i].color = vertexColour(state);
  }
  queue.addQuad(nullptr, BlendMode::Alpha, quad);
}

Insets defaultInsets(const SpriteFrame& frame) {
  Size s = pictureSize(frame);
  return Insets{s.width / 3, s.width / 3, s.height / 3, s.height / 3};
}

void drawNineSlice(RenderQueue& queue, const AffineTransform& world, const DrawState& state, const SpriteFrame& frame,
                   const Insets& insets, const Rect& dest, BlendMode blend) {
  Size s = pictureSize(frame);
  if (s.width <= 0 || s.height <= 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
  // The left and bottom insets win when a pair is larger than the picture: 60 and 60 on a width of
  // 100 become 60 and 40, so the cuts never cross.
  float l = std::min(insets.left, s.width), r = std::min(insets.right, s.width - l);
  float b = std::min(insets.bottom, s.height), t = std::min(insets.top, s.height - b);
  // Corners keep their size unless the target is too small for them.
  float kx = (l + r) > dest.size.width ? dest.size.width / (l + r) : 1.f;
  float ky = (b + t) > dest.size.height ? dest.size.height / (b + t) : 1.f;
  const float sx[4] = {0, l, s.width - r, s.width};
  const float sy[4] = {0, b, s.height - t, s.height};
  // Only the target cuts are scaled, never the source cuts. Insets of 40 and 40 in a target 40
  // wide give a factor of 0.5, so both corners shrink to 20 and the middle column has no width
  // left.
  const float dx[4] = {dest.getMinX(), dest.getMinX() + l * kx, dest.getMaxX() - r * kx, dest.getMaxX()};
  const float dy[4] = {dest.getMinY(), dest.getMinY() + b * ky, dest.getMaxY() - t * ky, dest.getMaxY()};
  // Cells without width or height need no test here, since drawPicturePart() returns early on
  // them.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      drawPicturePart(queue, world, state, frame, Rect(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]),
                      Rect(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]), blend);
}

}  // namespace engine::ui
