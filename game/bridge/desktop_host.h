#pragma once
// The desktop host: an in-process stand-in for the host application, used
// when no JVM loaded the game (the desktop window, the headless driver).
//
// It receives every outgoing message and answers the three questions the
// game asks, always on the main thread through the engine's scheduler:
//   "Reward" (is a video available?)  -> "hasReward" at the next frame;
//   "Video"  (play a rewarded video)  -> "VideoCallBack" after one second of
//                                        virtual time (the "video");
//   "Buy"    (a purchase)             -> "BuyCallBack" at the next frame.
// Each answer is configurable: yes (code 1), no (code 0) or never (no
// answer at all). Everything else (analytics, interstitials, ...) is only
// counted.
//
//   DesktopHostOptions options;
//   for (int i = 1; i < argc; ++i) {
//     int used = parseDesktopHostArgument(argc, argv, i, options, error);
//     if (used < 0) { fprintf(stderr, "%s\n", error.c_str()); return 2; }
//     if (used > 0) { i += used - 1; continue; }
//     ...  // the program's own options
//   }
//   DesktopHost::install(options);
//
// Command line: --host-reward yes|no|never   (video availability, default yes)
//               --host-video yes|no|never    (video watched, default yes)
//               --host-purchase yes|no|never (purchase, default yes)
#include <cstddef>
#include <string>

#include "engine/vm/host_vm.h"

enum class HostAnswerMode { Yes, No, Never };

struct DesktopHostOptions {
  HostAnswerMode reward = HostAnswerMode::Yes;
  HostAnswerMode video = HostAnswerMode::Yes;
  HostAnswerMode purchase = HostAnswerMode::Yes;
};

// Reads one host option at argv[i]. Returns the number of arguments it used
// (2, or 1 for the --host-video=no form), 0 when argv[i] is not a host
// option, -1 for a bad or missing value (error says why).
int parseDesktopHostArgument(int argc, const char* const* argv, int i, DesktopHostOptions& options, std::string& error);

// "yes", "no", "never" -> mode; false for anything else.
bool parseHostAnswerMode(const std::string& text, HostAnswerMode& mode);

class DesktopHost : public engine::vm::StandInHost {
 public:
  // Installs the single desktop host as the engine's stand-in (replacing
  // its options if already installed). A JVM, when present, still wins.
  static DesktopHost* install(const DesktopHostOptions& options = DesktopHostOptions());
  // Removes it and drops answers not yet delivered.
  static void uninstall();

  bool callStatic(const std::string& method, const std::string& signature, const std::string& argument) override;

  const DesktopHostOptions& options() const { return options_; }
  std::size_t receivedCount() const { return received_; }

  // Seconds of virtual time the desktop "video" lasts.
  static constexpr float kVideoSeconds = 1.0f;

  ~DesktopHost() override;

 private:
  DesktopHost() = default;
  void answerLater(float delay, std::string message);
  void cancelAnswers();

  DesktopHostOptions options_;
  std::size_t received_ = 0;
  unsigned long long answerSeq_ = 0;
};
