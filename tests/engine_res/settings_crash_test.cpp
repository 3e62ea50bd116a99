// Crash safety of the settings store: a child process writes and flushes in
// a loop and is killed with SIGKILL at random moments. After every kill the
// store must reopen holding exactly one completed flush: all keys of one
// round, and no round older than the last one the child reported done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/store/settings_store.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

constexpr int kKeys = 12;

std::string key(int k) { return "key" + std::to_string(k); }

// Child: continue from what the store holds; every round writes all keys
// with values derived from the round number, flushes, then reports it.
[[noreturn]] void writerLoop(const std::string& path, int reportFd) {
  SettingsStore& store = SettingsStore::instance();
  if (!store.open(path)) _exit(3);
  for (int round = store.getInt("round", 0) + 1;; ++round) {
    store.setInt("round", round);
    for (int k = 0; k < kKeys; ++k) store.setInt(key(k), round * 100 + k);
    store.setBool("odd", round % 2 == 1);
    store.setFloat("half", round * 0.5f);
    if (!store.flush()) _exit(4);
    if (write(reportFd, &round, sizeof round) != sizeof round) _exit(5);
  }
}

}  // namespace

TEST(SettingsCrash, ReopensAtACompletedFlushAfterEveryKill) {
  const std::string path =
      (fs::temp_directory_path() / ("allotment-crash-" + std::to_string(::getpid()) + ".db")).string();
  fs::remove(path);
  fs::remove(path + "-journal");
  SettingsStore::instance().close();

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  int lastRound = 0;
  int kills = 0;
  const int kRuns = 300;
  for (int run = 0; run < kRuns; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writerLoop(path, fds[1]);
    }
    close(fds[1]);
    int reported = lastRound, r;
    // Every fifth run first waits for one completed flush, so flushes
    // complete however slow the disk is under load; then the writer runs
    // for a random moment, and a real process is killed.
    if (run % 5 == 0 && read(fds[0], &r, sizeof r) == sizeof r) reported = r;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++kills;
    ASSERT_FALSE(WIFEXITED(status)) << "writer gave up with code " << WEXITSTATUS(status);
    while (read(fds[0], &r, sizeof r) == sizeof r) reported = r;
    close(fds[0]);

    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.open(path)) << "run " << run;
    int round = store.getInt("round", 0);
    // At least the last reported flush; at most one more, completed after
    // the report of the one before and before the child could report it.
    ASSERT_GE(round, reported) << "run " << run;
    ASSERT_LE(round, reported + 1) << "run " << run;
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(store.getInt(key(k), round ? -1 : 0), round ? round * 100 + k : 0) << "run " << run << " key " << k;
    }
    ASSERT_EQ(store.getBool("odd", false), round % 2 == 1) << "run " << run;
    ASSERT_EQ(store.getFloat("half", 0), round * 0.5f) << "run " << run;
    store.close();
    lastRound = round;
  }
  EXPECT_EQ(kills, kRuns);
  EXPECT_GE(lastRound, kRuns / 5);  // at least the flushes waited for completed
  fs::remove(path);
  fs::remove(path + "-journal");
}
