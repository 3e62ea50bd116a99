#pragma once
// Small picture and effect helpers the board uses everywhere.
//
//   engine::Sprite* s = boardSprite("pepper21.png");       // sheet frame or file
//   setBoardPicture(s, "pepper22.png");
//   playParticle(piece, "particle/bianshen.plist", {40, 30}, 1.5f, -1);
//   engine::Action* a = frameAnimation("huo_eff_%d.png", 1, 4, 0.1f, true);
#include <string>

#include "engine/res/tmx.h"

#include "engine/core/action.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

// A sprite showing the named picture: a sprite-sheet frame when one is loaded
// under that name, else the picture file (a placeholder when it is missing).
engine::Sprite* boardSprite(const std::string& name);
void setBoardPicture(engine::Sprite* sprite, const std::string& name);
// The same for the picture printf(pattern, n), with no name made once it has been shown.
engine::Sprite* boardSprite(const char* pattern, int n);
void setBoardPicture(engine::Sprite* sprite, const char* pattern, int n);

// Plays a particle file once at pos in parent (the effect removes itself when done).
void playParticle(engine::Node* parent, const std::string& file, engine::Vec2 pos, float scale, int z);

// A frame animation of pictures printf(pattern, first .. last), `delay` a frame,
// looping for ever when `forever`, else once.
engine::Action* frameAnimation(const char* pattern, int first, int last, float delay, bool forever);

// The same animation as one finite action (for sequences).
engine::FiniteTimeAction* frameAnimate(const char* pattern, int first, int last, float delay);
// A sprite at pos in parent playing the frames once, removed at the end.
void playFramesOnce(engine::Node* parent, const char* pattern, int first, int last, float delay,
                    engine::Vec2 pos, int z);

// A fully transparent full-screen layer that swallows every touch.
engine::Node* makeTouchBlocker();

// A board piece's hit square: the 78 x 78 cell centred on its position.
engine::Rect cellSquareAround(const engine::Node* piece);
// Marks a piece as a prop target: "xuanzhong.png" at its centre (tag of the
// tip marks, z-order 40) with a sparkle on it.
void addPropTargetMark(engine::Node* piece);

// printf for one int into a name pattern: nameWith("pepper%d.png", 21).
std::string nameWith(const char* pattern, int n);

// A node the size of the tile map showing its tile layers (the board background).
engine::Node* makeBoardMapNode(const engine::TmxMap& map);
