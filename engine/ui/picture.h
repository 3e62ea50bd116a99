// Drawing parts of pictures: what image views, loading bars, nine-slice
// sprites and progress timers share. A picture is a SpriteFrame (a whole
// texture or a frame of a sheet); "picture points" are points of the untrimmed
// picture, origin bottom-left, y up.
//
//   engine::SpriteFrame f = engine::ui::loadPicture("frame:bar.png");
//   // the left 40 % of the picture, drawn over the left 40 % of the node:
//   Rect part(0, 0, w * 0.4f, h);
//   engine::ui::drawPicturePart(queue, world, state, f, part, part, BlendMode::Alpha);
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/render.h"
#include "engine/core/texture.h"
#include "engine/ui/layout_file.h"

namespace engine::ui {

// "frame:NAME" a registered sprite frame, "file:PATH" a picture file, or a
// bare name: the sprite frame of that name if registered, else the file.
// Unknown names give the engine's placeholder (one warning), never a crash.
SpriteFrame loadPicture(const std::string& name);
SpriteFrame loadPicture(const PictureRef& ref);

// The untrimmed size of a picture in points.
Size pictureSize(const SpriteFrame& frame);
// The part of the picture that has pixels (trimmed frames leave margins).
Rect trimmedRect(const SpriteFrame& frame);
// Normalised texture coordinate of a picture point inside trimmedRect.
void textureCoord(const SpriteFrame& frame, const Vec2& picturePoint, float& u, float& v);

// Vertex colour for a node's displayed colour and opacity.
Color4B vertexColour(const DrawState& state);

// Draws the `source` rectangle of the picture (in picture points, as the
// picture is displayed, i.e. after flipping) stretched over `dest` (node
// points). Parts of `source` outside the picture's pixels are left empty.
void drawPicturePart(RenderQueue& queue, const AffineTransform& world, const DrawState& state, const SpriteFrame& frame,
                     const Rect& source, const Rect& dest, BlendMode blend, bool flipX = false, bool flipY = false);

// An untextured rectangle (node points) in the displayed colour and opacity.
void drawBox(RenderQueue& queue, const AffineTransform& world, const DrawState& state, const Rect& box);

// Draws the picture cut in nine: corners keep their size, edges stretch one
// way, the centre both ways, to fill `dest`. `insets` are the corner sizes in
// picture points (left, right, top, bottom); when dest is smaller than the
// corners, they shrink in proportion.
void drawNineSlice(RenderQueue& queue, const AffineTransform& world, const DrawState& state, const SpriteFrame& frame,
                   const Insets& insets, const Rect& dest, BlendMode blend);

// A third of the picture on each side: the insets used when none are given.
Insets defaultInsets(const SpriteFrame& frame);

}  // namespace engine::ui
