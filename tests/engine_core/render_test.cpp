// Drawing produces quads in world coordinates, batched by texture.
#include <array>
#include <string>
#include <vector>

#include "tests/engine_core/fixture.h"

using namespace engine;

namespace {

class RenderTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    director()->setRenderBackend(&backend);
    atlas = std::make_shared<Texture>();
    atlas->width = 256;
    atlas->height = 128;
    atlas->id = 1;
    other = std::make_shared<Texture>();
    other->width = 32;
    other->height = 32;
    other->id = 2;
  }
  Sprite* sprite(const std::shared_ptr<Texture>& t, float x, float y, Node* parent = nullptr) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(x, y);
    (parent ? parent : scene)->addChild(s);
    return s;
  }
  HeadlessBackend backend;
  std::shared_ptr<Texture> atlas, other;
};

TEST_F(RenderTest, ConsecutiveQuadsOfOneTextureFormOneBatch) {
  for (int i = 0; i < 10; ++i) sprite(atlas, 40.f * i, 100);
  sprite(other, 0, 0);
  sprite(atlas, 0, 0);
  Sprite* additive = sprite(atlas, 0, 0);
  additive->setBlendMode(BlendMode::Additive);
  Sprite* hidden = sprite(other, 0, 0);
  hidden->setVisible(false);
  director()->frame(0.0);
  EXPECT_EQ(backend.lastFrame().quads, 13u);
  EXPECT_EQ(backend.lastFrame().batches, 4u);  // 10 atlas | other | atlas | atlas additive
  EXPECT_EQ(director()->getRenderQueue().batches()[0].quadCount, 10u);
  EXPECT_EQ(backend.framesRendered(), 1u);
}

TEST_F(RenderTest, SpriteQuadIsPlacedInTheWorldWithItsFramesCoordinates) {
  SpriteFrame f;
  f.texture = atlas;
  f.rect = Rect(64, 32, 32, 16);  // top-left origin in the atlas
  f.originalSize = Size(32, 16);
  Sprite* s = Sprite::createWithSpriteFrame(f);
  s->setPosition(100, 200);
  s->setOpacity(128);
  s->setColor(Color3B(255, 0, 0));
  scene->addChild(s);
  director()->frame(0.0);
  const auto& v = director()->getRenderQueue().vertices();
  ASSERT_EQ(v.size(), 4u);
  // Bottom-left, bottom-right, top-right, top-left around the centre (100, 200).
  EXPECT_FLOAT_EQ(v[0].x, 84.f);
  EXPECT_FLOAT_EQ(v[0].y, 192.f);
  EXPECT_FLOAT_EQ(v[2].x, 116.f);
  EXPECT_FLOAT_EQ(v[2].y, 208.f);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 0.375f);  // bottom of the frame: lower in the atlas
  EXPECT_FLOAT_EQ(v[2].u, 0.375f);
  EXPECT_FLOAT_EQ(v[2].v, 0.25f);
  EXPECT_EQ(v[0].color, Color4B(255, 0, 0, 128));
  // Mirrored: the same place, texture coordinates swapped left-right.
  s->setFlippedX(true);
  director()->frame(0.0);
  const auto& m = director()->getRenderQueue().vertices();
  EXPECT_FLOAT_EQ(m[0].x, 84.f);
  EXPECT_FLOAT_EQ(m[0].u, 0.375f);
  EXPECT_FLOAT_EQ(m[1].u, 0.25f);
}

TEST_F(RenderTest, TrimmedAndRotatedFramesKeepTheirOriginalSize) {
  SpriteFrame f;
  f.texture = atlas;
  f.rect = Rect(0, 0, 10, 20);  // stored turned: the picture is 20 wide, 10 high
  f.rotated = true;
  f.offset = Vec2(5, 0);
  f.originalSize = Size(40, 30);
  Sprite* s = Sprite::createWithSpriteFrame(f);
  s->setAnchorPoint(Vec2(0, 0));
  scene->addChild(s);
  EXPECT_EQ(s->getContentSize(), Size(40, 30));
  director()->frame(0.0);
  const auto& v = director()->getRenderQueue().vertices();
  // Trimmed 20 x 10 centred in 40 x 30, then 5 to the right.
  EXPECT_FLOAT_EQ(v[0].x, 15.f);
  EXPECT_FLOAT_EQ(v[0].y, 10.f);
  EXPECT_FLOAT_EQ(v[2].x, 35.f);
  EXPECT_FLOAT_EQ(v[2].y, 20.f);
  // The picture's top-left corner is the stored rectangle's top-right.
  EXPECT_FLOAT_EQ(v[3].u, 10.f / 256);
  EXPECT_FLOAT_EQ(v[3].v, 0.f);
}

TEST_F(RenderTest, ColourLayerIsOneUntexturedQuadAndOpacityCascades) {
  LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150));
  scene->addChild(dim);
  Sprite* child = sprite(atlas, 10, 10, dim);
  child->setOpacity(255);
  director()->frame(0.0);
  const auto& q = director()->getRenderQueue();
  ASSERT_EQ(q.batches().size(), 2u);
  EXPECT_EQ(q.batches()[0].texture, nullptr);
  EXPECT_EQ(q.vertices()[2].x, 800.f);
  EXPECT_EQ(q.vertices()[2].y, 1280.f);
  EXPECT_EQ(q.vertices()[4].color.a, 150);  // the child under a 150 layer
}

// A shade drawn from a white frame of the atlas samples only the middle of
// that frame and joins the batch of the atlas's pictures around it.
TEST_F(RenderTest, ColourLayerFromAWhiteFrameJoinsItsSheetsBatch) {
  sprite(atlas, 100, 100);
  LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150));
  SpriteFrame white;
  white.texture = atlas;
  white.rect = Rect(200, 100, 4, 4);
  dim->setWhiteFrame(white);
  scene->addChild(dim);
  sprite(atlas, 300, 300);
  director()->frame(0.0);
  const auto& q = director()->getRenderQueue();
  ASSERT_EQ(q.batches().size(), 1u);
  EXPECT_EQ(q.batches()[0].texture, atlas.get());
  for (int i = 4; i < 8; ++i) {
    EXPECT_FLOAT_EQ(q.vertices()[i].u, 202.f / 256) << i;
    EXPECT_FLOAT_EQ(q.vertices()[i].v, 102.f / 128) << i;
    EXPECT_EQ(q.vertices()[i].color, Color4B(0, 0, 0, 150)) << i;
  }
  // A frame without a texture: untextured again.
  dim->setWhiteFrame(SpriteFrame());
  director()->frame(0.0);
  EXPECT_EQ(q.batches().size(), 3u);
  EXPECT_EQ(q.batches()[1].texture, nullptr);
}

TEST_F(RenderTest, ClipRectanglesSplitBatchesAndNest) {
  RenderQueue q;
  Vertex quad[4];  // reaching over both clips, leaning (so not cut to them)
  quad[1].x = quad[2].y = quad[3].y = 200.f;
  quad[2].x = quad[3].x = 210.f;
  q.addQuad(atlas.get(), BlendMode::Alpha, quad);
  q.pushClip(Rect(0, 0, 100, 100));
  q.addQuad(atlas.get(), BlendMode::Alpha, quad);
  q.pushClip(Rect(50, 50, 100, 100));
  q.addQuad(atlas.get(), BlendMode::Alpha, quad);
  q.popClip();
  q.popClip();
  q.addQuad(atlas.get(), BlendMode::Alpha, quad);
  ASSERT_EQ(q.batches().size(), 4u);
  EXPECT_FALSE(q.batches()[0].clip.has_value());
  EXPECT_TRUE(*q.batches()[2].clip == Rect(50, 50, 50, 50));
  EXPECT_FALSE(q.batches()[3].clip.has_value());
  // Triangle lists with bad indices are made harmless, not out of range.
  Vertex tri[3];
  int idx[3] = {0, 1, 7};
  q.addTriangles(nullptr, BlendMode::Alpha, tri, 3, idx, 3);
  EXPECT_EQ(q.indices().back(), static_cast<int>(q.vertices().size()) - 3);
}

// Geometry joins an earlier batch of its kind only past batches it does not
// come near (a point of margin), so what overlaps keeps its order; each
// batch's indices lie together.
struct MergeCase {
  const char* name;
  // Quads in drawing order: 0 the atlas, 1 the other texture; x, y, size.
  std::vector<std::array<float, 4>> quads;
  std::vector<int> batches;  // texture of each batch, in order
};

// A square quad of side `size` with its bottom-left corner at (x, y).
void square(float x, float y, float size, Vertex v[4]) {
  v[0].x = v[3].x = x;
  v[1].x = v[2].x = x + size;
  v[0].y = v[1].y = y;
  v[2].y = v[3].y = y + size;
}

class RenderMerge : public RenderTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(RenderMerge, JoinsAnEarlierBatchOnlyPastWhatItDoesNotTouch) {
  RenderQueue q;
  const Texture* textures[2] = {atlas.get(), other.get()};
  for (const auto& quad : GetParam().quads) {
    Vertex v[4];
    square(quad[1], quad[2], quad[3], v);
    q.addQuad(textures[static_cast<int>(quad[0])], BlendMode::Alpha, v);
  }
  std::vector<int> got;
  std::uint32_t next = 0;
  for (const RenderBatch& b : q.batches()) {
    got.push_back(b.texture == atlas.get() ? 0 : 1);
    EXPECT_EQ(b.firstIndex, next);
    EXPECT_EQ(b.indexCount, 6 * b.quadCount);
    next += b.indexCount;
  }
  EXPECT_EQ(got, GetParam().batches);
  EXPECT_EQ(q.indices().size(), next);
  EXPECT_EQ(q.quadCount(), GetParam().quads.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderMerge,
    ::testing::Values(MergeCase{"apart", {{0, 0, 0, 10}, {1, 100, 0, 10}, {0, 200, 0, 10}}, {0, 1}},
                      MergeCase{"overlapping", {{0, 0, 0, 10}, {1, 5, 5, 10}, {0, 12, 12, 10}}, {0, 1, 0}},
                      MergeCase{"touching_edge", {{0, 0, 0, 10}, {1, 10, 0, 10}, {0, 20, 0, 10}}, {0, 1, 0}},
                      MergeCase{"within_margin", {{0, 0, 0, 10}, {1, 20, 0, 10}, {0, 30.5f, 0, 10}}, {0, 1, 0}},
                      MergeCase{"past_two", {{0, 0, 0, 10}, {1, 50, 0, 10}, {0, 100, 0, 10}, {1, 150, 0, 10}}, {0, 1}},
                      // The second atlas quad may not pass the other texture's
                      // quad it covers, even though it misses the first one.
                      MergeCase{"blocked_by_nearer",
                                {{0, 0, 0, 10}, {1, 100, 0, 10}, {1, 200, 0, 10}, {0, 205, 5, 10}},
                                {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Geometry that neither its own clip nor a batch's clip cuts joins that
// batch; geometry a clip cuts keeps to batches of its own clip, unless it is
// an upright quad, which is cut to the clip instead; geometry wholly outside
// its clip is left out.
struct ClipCase {
  const char* name;
  // Quads of the atlas in drawing order: x, y, size, clipped (1: through a
  // clip of the board below y = 100, as a piece dropping in is drawn; 2: the
  // same, an upright quad).
  std::vector<std::array<float, 4>> quads;
  std::vector<bool> batchesClipped;  // each batch, in order
};

class RenderClipJoin : public RenderTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(RenderClipJoin, GeometryNoClipCutsJoinsAcrossClips) {
  RenderQueue q;
  for (const auto& quad : GetParam().quads) {
    Vertex v[4];
    square(quad[0], quad[1], quad[2], v);
    if (quad[3] == 1.f) v[2].x = v[3].x += 1.f;  // leaning: keeps its clip
    if (quad[3] != 0.f) q.pushClip(Rect(-1000, -1000, 2000, 1100));
    q.addQuad(atlas.get(), BlendMode::Alpha, v);
    if (quad[3] != 0.f) q.popClip();
  }
  std::vector<bool> clipped;
  for (const RenderBatch& b : q.batches()) clipped.push_back(b.clip.has_value());
  EXPECT_EQ(clipped, GetParam().batchesClipped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderClipJoin,
    ::testing::Values(
        // Cut by its clip, then a piece below: the piece joins the clipped batch.
        ClipCase{"below_joins_cut", {{0, 80, 40, 1}, {0, 0, 40, 0}}, {true}},
        // The other way round: what the clip cuts may not join the unclipped batch.
        ClipCase{"cut_keeps_its_clip", {{0, 0, 40, 0}, {0, 80, 40, 1}}, {false, true}},
        // Reaching above the clip's top, unclipped: it may not go through the clip.
        ClipCase{"above_keeps_out", {{0, 80, 40, 1}, {100, 90, 40, 0}}, {true, false}},
        // Wholly inside its clip: as good as unclipped.
        ClipCase{"inside_is_unclipped", {{0, 0, 40, 0}, {100, 0, 40, 1}}, {false}},
        // Wholly above its clip: nothing drawn, nothing kept.
        ClipCase{"outside_left_out", {{0, 200, 40, 1}, {0, 0, 40, 0}}, {false}},
        // Upright and cut: cut to its clip, it joins the unclipped batch.
        ClipCase{"upright_cut_joins_unclipped", {{0, 0, 40, 0}, {0, 80, 40, 2}}, {false}},
        ClipCase{"upright_outside_left_out", {{0, 100, 40, 2}, {0, 0, 40, 0}}, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Quads in the order they are drawn: (texture id, x of the first corner).
std::vector<std::pair<std::uint32_t, float>> drawnOrder(const RenderQueue& q) {
  std::vector<std::pair<std::uint32_t, float>> out;
  for (const RenderBatch& b : q.batches())
    for (std::uint32_t k = 0; k < b.indexCount; k += 6)
      out.emplace_back(b.texture ? b.texture->id : 0u, q.vertices()[q.indices()[b.firstIndex + k]].x);
  return out;
}

// A piece that draws its children through a clip rectangle, as a piece
// dropping in from above the board does.
class ClippedPiece : public Node {
 public:
  Rect clip;
  void visit(RenderQueue& q, const AffineTransform& parent, const DrawState& s) override {
    q.pushClip(clip);
    Node::visit(q, parent, s);
    q.popClip();
  }
};

// Effects behind pieces (negative z) that reach over their neighbours are
// drawn in one pass over the run of pieces, before what follows the run; an
// effect over its piece stays where it is.
TEST_F(RenderTest, EffectsBehindPiecesAreDrawnInOnePassOverTheRun) {
  Node* board = Node::create();
  scene->addChild(board);
  for (int i = 0; i < 4; ++i) {
    Sprite* piece = Sprite::createWithTexture(atlas);
    piece->setScale(0.25f);  // 64 x 32 in the world, 50 apart
    piece->setPosition(50.f * i, 100);
    board->addChild(piece, 3);
    Sprite* glow = sprite(other, 0, 0, piece);
    glow->setScale(8.f);  // reaches over its neighbours
    glow->setEffect(true);
    piece->reorderChild(glow, -1);
  }
  Sprite* over = sprite(other, 128, 64, board->getChildren().back());
  over->setEffect(true);
  over->setScale(8.f);
  Sprite* cover = Sprite::createWithTexture(atlas);  // after the run, over all of it
  cover->setPosition(75, 100);
  board->addChild(cover, 5);
  director()->frame(0.0);
  const RenderQueue& q = director()->getRenderQueue();
  ASSERT_EQ(q.batches().size(), 3u);  // the pieces | the effects | the cover
  EXPECT_EQ(q.batches()[0].texture, atlas.get());
  EXPECT_EQ(q.batches()[0].quadCount, 4u);
  EXPECT_EQ(q.batches()[1].texture, other.get());
  EXPECT_EQ(q.batches()[1].quadCount, 5u);
  EXPECT_EQ(q.batches()[2].quadCount, 1u);
  // Held effects are drawn anew every frame.
  const auto order = drawnOrder(q);
  director()->frame(1.0 / 60);
  EXPECT_EQ(drawnOrder(q), order);
}

// A held effect keeps the clip its piece drew it through, and one held by a
// piece drawn on its own (not through its parent) is drawn all the same.
TEST_F(RenderTest, HeldEffectsKeepTheirClipAndAreAlwaysDrawn) {
  Node* board = Node::create();
  scene->addChild(board);
  auto* piece = engine::create<ClippedPiece>();
  piece->clip = Rect(0, 0, 60, 60);
  piece->setRotation(30.f);  // its pictures lean: their clip is not cut into them
  board->addChild(piece);
  Sprite* glow = sprite(other, 10, 10, piece);
  glow->setEffect(true);
  piece->reorderChild(glow, -1);
  sprite(atlas, 10, 10, piece);
  sprite(atlas, 500, 500, board);
  director()->frame(0.0);
  const RenderQueue& q = director()->getRenderQueue();
  ASSERT_EQ(q.batches().size(), 3u);
  EXPECT_TRUE(q.batches()[0].clip.has_value());
  EXPECT_FALSE(q.batches()[1].clip.has_value());
  EXPECT_EQ(q.batches()[2].texture, other.get());
  ASSERT_TRUE(q.batches()[2].clip.has_value());
  EXPECT_TRUE(*q.batches()[2].clip == piece->clip);

  RenderQueue alone;
  piece->visit(alone, AffineTransform(), DrawState());
  ASSERT_EQ(alone.batches().size(), 2u);
  EXPECT_EQ(alone.batches()[1].texture, other.get());
  EXPECT_EQ(alone.quadCount(), 2u);
}

// An upright quad its clip cuts is cut to the window pixels the clip lets
// through (as the backend rounds them), its texture coordinates with it, and
// needs no clip; a quad that is not upright, or not of one colour, keeps it.
struct CutCase {
  const char* name;
  float frameWidth, frameHeight;  // window pixels (800 x 1280: a pixel a point)
  Rect clip;
  Rect quad;       // upright, the picture's corners at its corners
  int lean;        // 0 upright; 1 leaning by a point; 2 corners of two colours
  Rect expected;   // the cut quad (or, leaning, the clip it keeps)
};

class RenderClipCut : public RenderTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(RenderClipCut, UprightQuadsAreCutToTheClipsPixels) {
  const CutCase& c = GetParam();
  director()->setFrameSize(c.frameWidth, c.frameHeight);
  RenderQueue q;
  Vertex v[4];
  const float x0 = c.quad.getMinX(), x1 = c.quad.getMaxX(), y0 = c.quad.getMinY(), y1 = c.quad.getMaxY();
  v[0].x = v[3].x = x0;
  v[1].x = v[2].x = x1;
  v[0].y = v[1].y = y0;
  v[2].y = v[3].y = y1;
  v[1].u = v[2].u = 1.f;
  v[0].v = v[1].v = 1.f;  // v = 0 at the picture's top
  if (c.lean == 1) v[2].x = v[3].x += 1.f;
  if (c.lean == 2) v[2].color = Color4B(255, 0, 0, 255);
  q.pushClip(c.clip);
  q.addQuad(atlas.get(), BlendMode::Alpha, v);
  q.popClip();
  ASSERT_EQ(q.batches().size(), 1u);
  ASSERT_EQ(q.vertices().size(), 4u);
  if (c.lean != 0) {
    ASSERT_TRUE(q.batches()[0].clip.has_value());
    EXPECT_TRUE(*q.batches()[0].clip == c.expected);
    EXPECT_FLOAT_EQ(q.vertices()[0].x, x0);
    return;
  }
  EXPECT_FALSE(q.batches()[0].clip.has_value());
  const Vertex* cut = q.vertices().data();
  EXPECT_FLOAT_EQ(cut[0].x, c.expected.getMinX());
  EXPECT_FLOAT_EQ(cut[0].y, c.expected.getMinY());
  EXPECT_FLOAT_EQ(cut[2].x, c.expected.getMaxX());
  EXPECT_FLOAT_EQ(cut[2].y, c.expected.getMaxY());
  for (int i = 0; i < 4; ++i) {  // the picture stays where it was on the window
    EXPECT_NEAR(cut[i].u, (cut[i].x - x0) / (x1 - x0), 1e-6f) << i;
    EXPECT_NEAR(cut[i].v, (y1 - cut[i].y) / (y1 - y0), 1e-6f) << i;
    EXPECT_EQ(cut[i].color, v[0].color);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderClipCut,
    ::testing::Values(
        // A piece dropping in through the board's top edge.
        CutCase{"top_edge", 800, 1280, Rect(0, 0, 800, 100), Rect(10, 80, 40, 40), 0, Rect(10, 80, 40, 20)},
        CutCase{"every_edge", 800, 1280, Rect(20, 30, 60, 50), Rect(0, 0, 100, 100), 0, Rect(20, 30, 60, 50)},
        // Half a pixel a point: the clip's corner is rounded outwards to the
        // pixel grid and its size up, so its right edge can move inwards.
        CutCase{"clip_off_the_pixel_grid", 400, 640, Rect(0.5f, 0.5f, 99.f, 99.3f), Rect(-10, -10, 200, 200), 0,
                Rect(0, 0, 100, 100)},
        CutCase{"right_edge_rounded_in", 400, 640, Rect(0.9f, 10, 100, 50), Rect(-10, 0, 200, 100), 0,
                Rect(0, 10, 100, 50)},
        CutCase{"leaning_keeps_its_clip", 800, 1280, Rect(0, 0, 800, 100), Rect(10, 80, 40, 40), 1,
                Rect(0, 0, 800, 100)},
        CutCase{"two_colours_keep_their_clip", 800, 1280, Rect(0, 0, 800, 100), Rect(10, 80, 40, 40), 2,
                Rect(0, 0, 800, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, FullyTransparentGeometryIsLeftOut) {
  RenderQueue q;
  Vertex clear[4];
  for (auto& v : clear) v.color = Color4B(255, 255, 255, 0);
  q.addQuad(atlas.get(), BlendMode::Alpha, clear);
  Vertex faint[4];
  for (auto& v : faint) v.color = Color4B(255, 255, 255, 0);
  faint[2].color.a = 1;
  q.addQuad(other.get(), BlendMode::Alpha, faint);
  ASSERT_EQ(q.batches().size(), 1u);
  EXPECT_EQ(q.batches()[0].texture, other.get());
  EXPECT_EQ(q.quadCount(), 1u);
}

TEST_F(RenderTest, MissingPictureGivesAPlaceholderAndOneWarning) {
  int before = log::messageCount(log::Level::Warn);
  Sprite* a = Sprite::create("no-such-picture.png");
  Sprite* b = Sprite::create("no-such-picture.png");
  EXPECT_EQ(a->getContentSize(), Size(64, 64));
  EXPECT_EQ(b->getTexture()->name, "missing:no-such-picture.png");
  EXPECT_EQ(log::messageCount(log::Level::Warn), before + 1);
  EXPECT_FALSE(hasSpriteFrame("no-such-frame.png"));
}

}  // namespace
