// The timeline of a layout: keyframed position, scale, rotation, opacity and
// visibility of its nodes, at 60 frames a second, on the exact virtual clock.
//
// Playing frames A to B takes exactly (B - A) / 60 s of virtual time. The
// nodes show the frame the clock has reached at each frame's end, and the
// exact last frame when the range ends, which is when the last-frame call-back
// runs (every time round when looping). A play replaces whatever was playing.
// The timeline runs on the layout's root node: it pauses with it, and stops
// for good when the root is removed; nodes removed from the layout are left
// alone.
//
//   auto* root = engine::ui::loadLayout("csb/EndFailLayer.csb");
//   root->timeline().setLastFrameCallback([root] { root->removeFromParent(); });
//   root->timeline().play(0, 20, false);
//   root->timeline().playAnimation("Close", false, [root] { root->removeFromParent(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/ui/layout_file.h"
#include "engine/ui/running_time.h"

namespace engine::ui {

class Timeline : private OwedLooks {
 public:
  explicit Timeline(Node* host) : host_(host) {}
  ~Timeline();
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // The data the layout file gave: tracks bound to their nodes.
  void bind(Node* node, const std::vector<Track>& tracks);
  void setAnimations(std::vector<LayoutAnimation> animations) { animations_ = std::move(animations); }
  void setLastFrameOfFile(int frame) { fileFrames_ = frame; }

  // Plays frames `from` to `to`. A range with to < from is refused (log line).
  // `onEnd`, when given, runs at this play's last frame instead of the
  // general last-frame call-back.
  void play(int from, int to, bool loop, std::function<void()> onEnd = nullptr);
  // Plays a named range; false (and a log line) when the layout has none of that name.
  bool playAnimation(const std::string& name, bool loop, std::function<void()> onEnd = nullptr);
  bool hasAnimation(const std::string& name) const;
  // Shows one frame and stops there.
  void gotoFrameAndPause(int frame);
  // Stops where it is; no call-back.
  void stop();

  bool isPlaying() const { return playing_; }
  // The frame shown (fractional while between whole frames).
  double currentFrame() const { return frame_; }
  // The last frame of the whole timeline.
  int getDuration() const { return fileFrames_; }

  // Runs when a played range reaches its last frame. It may play again,
  // stop, or remove the layout.
  void setLastFrameCallback(std::function<void()> callback) { onLastFrame_ = std::move(callback); }

  // The host tells its timeline when it enters and leaves the running scene.
  void hostEntered() { time_.entered(); }
  void hostExited() { time_.exited(); }

 private:
  struct Binding {
    WeakRef<Node> node;
    std::vector<Track> tracks;
    std::vector<std::size_t> segments;  // per track, where its last sample fell
    // Every track writes a property whose readers settle owed looks first
    // (not visibility), so its frame-end writes may wait (below).
    bool mayOwe = false;
    bool owed = false;  // its node is owed the values of owedFrame_
  };
  void apply(double frame);
  void applyTo(Node* node, Binding& binding, double frame);
  // While nobody draws, a frame end's values for a node with no action of
  // its own running are owed to it rather than written: the node writes
  // them when someone looks at it (Node::oweLooks), which for the heads-up
  // display's pulse is never.
  void settleLooks(Node* node) override;
  void tick();
  void reachEnd();
  double frameNow() const;

  Node* host_;
  RunningTime time_;
  std::vector<Binding> bindings_;
  std::vector<LayoutAnimation> animations_;
  int fileFrames_ = 0;
  std::function<void()> onLastFrame_;
  std::function<void()> onThisEnd_;  // the current play's own, if any

  bool playing_ = false;
  bool loop_ = false;
  int from_ = 0, to_ = 0;
  long long startMicros_ = 0;
  unsigned generation_ = 0;
  double frame_ = 0;
  // The frame whose values the owed nodes are owed: every owed binding was
  // owed at the last frame end.
  double owedFrame_ = 0;
  // At the last frame end every bound node there is was owed its values,
  // and none has been looked at since: the next frame end only moves
  // owedFrame_ on.
  bool allOwed_ = false;
};

}  // namespace engine::ui
