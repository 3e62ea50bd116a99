// Armatures: characters and effects animated frame by frame from one sprite
// sheet (docs/armature-format.md). Register each armature's files once, then
// make as many armatures as needed by name.
//
// Timing is exact on the virtual clock: a movement of T ticks at `fps` lasts
// T / fps / speed seconds. A looping movement starts over at once and reports
// LoopComplete each time round; a movement that does not loop stops on its
// last frame, reports Complete, and isPlaying() turns false. The movement's
// own loop setting is used unless the caller gives one. Without a window only
// the timing runs. Between the moments its frame changes an armature is not
// updated at all: the frame end passes it by (scheduler.h).
//
// An unknown armature name or movement logs one line and leaves an armature
// that shows a plain box and never plays.
//
//   engine::ArmatureLibrary::instance().addFiles("plist/KernelGame_initLayer.png", "lajiao0.plist", "lajiao.ExportJson");
//   auto* friendChar = engine::Armature::create("lajiao");
//   friendChar->playWithIndex(0);                      // its own loop setting
//   friendChar->play("kufenduan1", 0);                 // by name, once
//   friendChar->setMovementEventCallback([](engine::Armature* a, engine::Armature::MovementEvent e,
//                                           const std::string& movement) { ... });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/fx/armature_data.h"
#include "engine/ui/running_time.h"

namespace engine {

class ArmatureLibrary {
 public:
  static ArmatureLibrary& instance();

  // Registers the sheet (picture and frame list, read when a frame of it is
  // first looked up) and reads the description.
  // False with a log line when the description is missing or broken (the
  // sheet's frames are still registered).
  bool addFiles(const std::string& picture, const std::string& frameList, const std::string& description);
  // Registers data made in code (tests, tools); replaces one of the same name.
  void add(const ArmatureData& data);
  // Null when no armature of that name is registered.
  std::shared_ptr<const ArmatureData> find(const std::string& name) const;
  // Armatures already made keep their data.
  void clear() { data_.clear(); }

 private:
  ArmatureLibrary() = default;
  std::map<std::string, std::shared_ptr<const ArmatureData>> data_;
};

class Armature : public Node {
 public:
  enum class MovementEvent { Start, Complete, LoopComplete };
  using MovementCallback = std::function<void(Armature* armature, MovementEvent event, const std::string& movement)>;

  static Armature* create(const std::string& name);

  // loop: -1 the movement's own setting, 0 once, 1 for ever. Replaces what was playing.
  void playWithIndex(int index, int loop = -1);
  void play(const std::string& movement, int loop = -1);
  // Stops on the frame shown; no event.
  void stop();
  bool isPlaying() const { return playing_; }

  // 1 is the description's speed; 2 twice as fast; 0 holds the animation. Takes effect at once.
  void setSpeedScale(float speed);
  float getSpeedScale() const { return speed_; }

  int getMovementCount() const { return data_ ? int(data_->movements.size()) : 0; }
  int getCurrentMovementIndex() const { return movement_; }
  std::string getCurrentMovementName() const;
  // Index of the frame on show within the current movement.
  int getCurrentFrameIndex() const { return frame_; }
  // Seconds the movement lasts at the current speed (0 when unknown or held).
  double getMovementDuration(int index) const;
  const ArmatureData* getData() const { return data_.get(); }

  void setMovementEventCallback(MovementCallback callback) { callback_ = std::move(callback); }

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  explicit Armature(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {}

 private:
  void start(int index, int loop);
  void scheduleEnd();
  void reachEnd();
  double ticksNow() const;
  void showTicks(double ticks);
  // Rests until just before the frame on show would change.
  void restUntilNextFrame();
  void wake() { rest_.setUntil(0); }
  void emit(MovementEvent event);

  std::shared_ptr<const ArmatureData> data_;  // null for an unknown name
  MovementCallback callback_;
  int movement_ = -1;
  int frame_ = 0;
  bool loop_ = false;
  bool playing_ = false;
  float speed_ = 1;
  ui::RunningTime time_;       // runs while the armature is in the running scene
  long long startMicros_ = 0;  // running time when tick 0 would have been shown at this speed
  double heldTicks_ = 0;       // position while held (speed 0)
  unsigned generation_ = 0;
  bool warned_ = false;
  Scheduler::UpdateRest rest_{nullptr};  // the frames passed by showed the frame on show
};

}  // namespace engine
