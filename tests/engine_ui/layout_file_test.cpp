// The layout text reader: what a content file may say, and the message a broken
// one gets.
#include "engine/ui/layout_file.h"

#include <gtest/gtest.h>

using namespace engine::ui;

namespace {

// This is a raw string, so the \n and \" in the hint's text reach the reader as a backslash and a
// letter or quote, and it is the reader that must turn them into a line break and a quote. The
// position keys stand in reverse order on purpose.
const char* kDialog = R"(allotment-layout 1
# comment
timeline frames=37
animation name=Close from=20 to=37
node type=node name=root size=800,1280
  node type=image name=start_bg pos=400,640 size=600,700 picture=frame:box.png insets=4,4,6,6 touch=1
    key prop=position frame=20 value=400,640
    key prop=position frame=0 value=400,1500 ease=out
    key prop=visible frame=5 value=0
    node type=button name=btn pos=300,60 normal=up.png pressed=file:imgs/down.png enabled=0 bright=0
    end
    node type=text name=hint text="Tap to\nplay \"now\"" font=fonts/w9_BG.ttf fontsize=28 colour=96,52,14 align=left
    end
    node type=scrollview name=list size=500,150 inner=500,600 inertia=0 flip=xy scale=0.5 opacity=10 z=-3 tag=7
    end
  end
end
)";

// Children and tracks are taken by position: children in the order of the text, and tracks with
// position first and visible second, as their first keys appear there.
TEST(LayoutFile, ReadsNodesFieldsKeysAndAnimations) {
  LayoutFile f;
  std::string error;
  ASSERT_TRUE(parseLayout(kDialog, f, error)) << error;
  EXPECT_EQ(f.frames, 37);
  ASSERT_EQ(f.animations.size(), 1u);
  EXPECT_EQ(f.animations[0].name, "Close");
  EXPECT_EQ(f.animations[0].from, 20);
  ASSERT_EQ(f.root.children.size(), 1u);
  const LayoutNode& bg = f.root.children[0];
  EXPECT_EQ(bg.type, LayoutNodeType::Image);
  EXPECT_EQ(bg.picture.kind, PictureRef::Kind::Frame);
  EXPECT_EQ(bg.picture.name, "box.png");
  ASSERT_TRUE(bg.insets);
  // The insets are 4,4,6,6, so the 6 shows that top is read from the second pair of numbers.
  EXPECT_EQ(bg.insets->top, 6);
  ASSERT_EQ(bg.tracks.size(), 2u);
  EXPECT_EQ(bg.tracks[0].keys[0].frame, 0);  // keys are sorted whatever the file's order
  EXPECT_EQ(bg.tracks[0].keys[0].ease, Ease::Out);
  EXPECT_EQ(bg.tracks[1].keys[0].ease, Ease::Hold);  // visibility never blends
  const LayoutNode& btn = bg.children[0];
  // A picture without a "frame:" or "file:" prefix is of kind Auto; with one, the prefix is taken
  // off the name, as the next two lines show.
  EXPECT_EQ(btn.normal.kind, PictureRef::Kind::Auto);
  EXPECT_EQ(btn.pressed.kind, PictureRef::Kind::File);
  EXPECT_EQ(btn.pressed.name, "imgs/down.png");
  EXPECT_FALSE(btn.enabled);
  EXPECT_FALSE(btn.bright);
  const LayoutNode& hint = bg.children[1];
  EXPECT_EQ(hint.text, "Tap to\nplay \"now\"");
  EXPECT_EQ(hint.colour.g, 52);
  EXPECT_EQ(hint.align, 0);
  const LayoutNode& list = bg.children[2];
  EXPECT_FALSE(list.inertia);
  EXPECT_TRUE(list.flipX && list.flipY);
  // One number for scale also sets the y axis.
  EXPECT_EQ(list.scale.y, 0.5f);
  EXPECT_EQ(list.z, -3);
  EXPECT_EQ(list.tag, 7);
}

// Compares the written texts instead of the structures: read, write, read again and write again
// must give the same text. The hint is checked by itself because its quotes and line break have to
// be escaped by the writer and restored by the reader.
TEST(LayoutFile, WriterOutputReadsBackToTheSameFile) {
  LayoutFile f, back;
  std::string error;
  ASSERT_TRUE(parseLayout(kDialog, f, error)) << error;
  std::string text = writeLayout(f);
  ASSERT_TRUE(parseLayout(text, back, error)) << error << "\n" << text;
  EXPECT_EQ(writeLayout(back), text);
  EXPECT_EQ(back.root.children[0].children[1].text, "Tap to\nplay \"now\"");
}

// There is no timeline line here, so the length comes from the only key, at frame 150.
TEST(LayoutFile, TimelineLengthDefaultsToTheLastKey) {
  LayoutFile f;
  std::string error;
  ASSERT_TRUE(parseLayout("allotment-layout 1\nnode type=node\nkey prop=opacity frame=150 value=0\nend\n", f, error));
  EXPECT_EQ(f.frames, 150);
}

// A layout text with one fault, and the whole message expected for it.
struct BadCase {
  const char* text;
  const char* error;
};

class LayoutFileErrors : public testing::TestWithParam<BadCase> {};

TEST_P(LayoutFileErrors, NameTheLineAndTheFault) {
  LayoutFile f;
  std::string error;
  EXPECT_FALSE(parseLayout(GetParam().text, f, error));
  // The message must match in full, line number included, since that is what leads the writer of a
  // content file to the fault.
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutFileErrors,
    testing::Values(
        BadCase{"", "line 0: empty file (the first line must be 'allotment-layout 1')"},
        BadCase{"<xml/>\n", "line 1: not a layout file (the first line must be 'allotment-layout 1')"},
        BadCase{"allotment-layout 2\n", "line 1: layout version '2' is not known (this reader knows 1)"},
        BadCase{"allotment-layout 1\n", "line 1: no node"},
        BadCase{"allotment-layout 1\nnode type=buton\nend\n", "line 2: unknown node type 'buton'"},
        BadCase{"allotment-layout 1\nnode name=a\nend\n", "line 2: a node needs a type"},
        BadCase{"allotment-layout 1\nnode type=node\n\n  node type=sprite name=x\nend\n",
                "line 2: the node opened here has no 'end'"},
        BadCase{"allotment-layout 1\nnode type=node\n  node type=sprite name=x\n", "line 3: node 'x' has no 'end'"},
        BadCase{"allotment-layout 1\nnode type=node\nend\nend\n", "line 4: 'end' without a node"},
        BadCase{"allotment-layout 1\nnode type=node\nend\nnode type=node\nend\n",
                "line 4: a second top-level node (a layout has one root)"},
        BadCase{"allotment-layout 1\nnode type=node pos=1\nend\n", "line 2: field 'pos' wants 2 numbers, got '1'"},
        BadCase{"allotment-layout 1\nnode type=node opacity=300\nend\n",
                "line 2: field 'opacity' wants a whole number from 0 to 255, got '300'"},
        BadCase{"allotment-layout 1\nnode type=node colour=1,2\nend\n",
                "line 2: field 'colour' wants 3 numbers, got '1,2'"},
        BadCase{"allotment-layout 1\nnode type=node pos=1e39,0\nend\n",
                "line 2: field 'pos' wants 2 numbers, got '1e39,0'"},
        BadCase{"allotment-layout 1\nnode type=node pos=inf,0\nend\n",
                "line 2: field 'pos' wants 2 numbers, got 'inf,0'"},
        BadCase{"allotment-layout 1\nnode type=node z=1e12\nend\n",
                "line 2: field 'z' wants a whole number from -2147483647 to 2147483647, got '1e12'"},
        BadCase{"allotment-layout 1\nnode type=node text=\"open\nend\n", "line 2: unclosed quote in field 'text'"},
        BadCase{"allotment-layout 1\nnode type=node sise=1,2\nend\n", "line 2: unknown field 'sise'"},
        BadCase{"allotment-layout 1\nnode type=node visible\nend\n", "line 2: field 'visible' has no '='"},
        BadCase{"allotment-layout 1\nnode type=node\nkey prop=alpha frame=0 value=1\nend\n",
                "line 3: unknown key property 'alpha'"},
        BadCase{"allotment-layout 1\nnode type=node\nkey prop=position frame=0 value=1\nend\n",
                "line 3: bad value '1' for this key"},
        BadCase{"allotment-layout 1\nnode type=node\nkey prop=opacity frame=3 value=1\nkey prop=opacity frame=3 "
                "value=2\nend\n",
                "line 4: two keys on one frame"},
        BadCase{"allotment-layout 1\nkey prop=opacity frame=3 value=1\n", "line 2: 'key' belongs inside a node"},
        BadCase{"allotment-layout 1\nanimation name=Close from=37 to=20\n",
                "line 2: animation 'Close' ends before it starts"},
        BadCase{"allotment-layout 1\nbutton name=x\n", "line 2: unknown line 'button'"}));

// A frame to sample at and the opacity expected there.
struct SampleCase {
  double frame;
  float expected;
};

class TrackSampling : public testing::TestWithParam<SampleCase> {};

TEST_P(TrackSampling, HoldsOutsideAndBlendsBetweenKeys) {
  // Each key holds its frame, two values and an ease, and the ease governs the stretch from that
  // key to the next. The linear one at 10 gives 50 at frame 15, halfway from 0 to 100.
  Track t{TrackProp::Opacity,
          {{10, 0, 0, Ease::Linear}, {20, 100, 100, Ease::In}, {30, 0, 0, Ease::Hold}, {40, 50, 50}}};
  // Neither -1 is a value the track can give, so a sample that writes nothing fails.
  float a = -1, b = -1;
  sampleTrack(t, GetParam().frame, a, b);
  EXPECT_FLOAT_EQ(a, GetParam().expected);
}

// A timeline keeps where its last sample fell; whatever order the frames
// come in, the kept place gives exactly what a fresh search gives.
TEST(TrackSamplingFromTheLastPlace, AgreesWithAFreshSearchInAnyOrder) {
  Track t{TrackProp::Opacity,
          {{10, 0, 0, Ease::Linear}, {20, 100, 100, Ease::In}, {30, 0, 0, Ease::Hold}, {40, 50, 50}}};
  // Lives outside the loop, so each sample starts from the place the one before it left.
  std::size_t segment = 0;
  // The frames step forward, go back within a segment (25 to 21), jump over several (99 to 39.5 to
  // 10), fall exactly on keys, and lie before the first key and after the last.
  for (double frame : {0.0, 10.5, 15.0, 19.99, 20.0, 25.0, 21.0, 12.0, 35.0, 30.0, 40.0, 99.0, 39.5, 10.0, 29.0}) {
    // The two pairs start from different values, so that they can't agree just because neither
    // call wrote anything.
    float a = -1, b = -1, freshA = -2, freshB = -2;
    sampleTrack(t, frame, a, b, segment);
    sampleTrack(t, frame, freshA, freshB);
    EXPECT_EQ(a, freshA) << "frame " << frame;
    EXPECT_EQ(b, freshB) << "frame " << frame;
  }
}

// Frames 0 and 99 lie outside the keys and take the nearest key's value, 0 and 50. Frames 20 and
// 40 fall on keys and must give those keys' own values, with no trace of the segment before.
INSTANTIATE_TEST_SUITE_P(Cases, TrackSampling,
                         testing::Values(SampleCase{0, 0}, SampleCase{15, 50}, SampleCase{20, 100},
                                         SampleCase{25, 75},  // ease-in: 100 - 100 * 0.25
                                         SampleCase{35, 0},   // hold until the next key
                                         SampleCase{40, 50}, SampleCase{99, 50}));

}  // namespace
