#pragma once
// What the level rules remember during one level, beside the board: the score
// ring and stars (rules/score.cpp), the shapes shown (rules/shapes.cpp), the
// colour jewel being built (rules/colour_jewel.cpp) and the five-more-moves
// offer (rules/extra_moves.cpp). The node pointers are non-owning: each node is
// a child of the play field and goes with it.
namespace engine {
class Node;
class Sprite;
}  // namespace engine

struct RulesState {
  float scoreProgress = 12.5f;           // percent the score ring shows
  bool starEarned[3] = {};               // stars lit in this level
  int shapesShown = 0;                   // shapes whose completion has been shown
  engine::Sprite* colorJewel = nullptr;  // the colour jewel being built, if any
  engine::Node* left5Button = nullptr;   // the five-more-moves offer, once made
};
