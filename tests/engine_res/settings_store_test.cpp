// The settings store: typed values, defaults, flush and reopen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// Drives the one shared settings store through typed writes, flushes and reopens, and checks what
// is read back afterwards. The fixture gives each test a database path named after the process id:
// SetUp clears old files and opens it, and TearDown closes the store before deleting them. Tests
// therefore share the singleton but start without stored keys. Opening the same path again plays
// the part of a restart, so only flushed values may return. The later tests damage the file, use a
// path that cannot exist, or cap the file size in a forked child, to see how the store copes.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("allotment-store-" + std::to_string(::getpid()) + ".db")).string();
    clean();
    ASSERT_TRUE(store().open(path_));
  }
  void TearDown() override {
    store().close();
    clean();
  }
  void clean() {
    // A leftover journal or set-aside file would reach the next test, which uses the same path.
    // fs::remove just returns false for a file that is not there, so absent suffixes do no harm.
    for (const char* suffix : {"", "-journal", ".corrupt", ".corrupt-journal"}) fs::remove(path_ + suffix);
  }
  static SettingsStore& store() { return SettingsStore::instance(); }
  std::string path_;
};

}  // namespace

TEST_F(Store, UnwrittenKeysGiveTheirDefault) {
  EXPECT_EQ(store().getInt("User_goldNumber", 100), 100);
  EXPECT_EQ(store().getInt("User_goldNumber", 0), 0);  // defaults differ by caller
  EXPECT_TRUE(store().getBool("music", true));
  EXPECT_FALSE(store().getBool("music", false));
  EXPECT_EQ(store().getFloat("volume", 0.5f), 0.5f);
}

TEST_F(Store, ValuesKeepTheirTypeAndConvertWhenReadOtherwise) {
  // The smallest 32-bit int, written as a subtraction because the literal 2147483648 does not fit
  // in an int before the minus sign applies.
  store().setInt("gold", -2147483647 - 1);
  store().setInt("lives", 5);
  store().setBool("music", false);
  store().setBool("isNewUser", true);
  store().setFloat("ratio", 0.1f);
  EXPECT_EQ(store().getInt("gold", 0), -2147483647 - 1);
  EXPECT_FALSE(store().getBool("music", true));
  EXPECT_EQ(store().getFloat("ratio", 0), 0.1f);
  // Read as another type.
  EXPECT_EQ(store().getInt("isNewUser", 0), 1);
  EXPECT_TRUE(store().getBool("lives", false));
  EXPECT_EQ(store().getFloat("lives", 0), 5.0f);
  // 0.1 converts to 0; getting 9 would mean that the store fell back to the default instead of
  // converting.
  EXPECT_EQ(store().getInt("ratio", 9), 0);
}

TEST_F(Store, OnlyAFlushMakesWritesDurable) {
  store().setInt("maxlevel", 7);
  store().setBool("sound", false);
  store().setFloat("f", 2.5f);
  EXPECT_TRUE(store().hasPendingWrites());
  ASSERT_TRUE(store().flush());
  EXPECT_FALSE(store().hasPendingWrites());
  store().setInt("maxlevel", 8);  // never flushed

  // Opened again without a close: 8 was never flushed and must vanish, so the next read gives 7,
  // neither 8 nor the default 1.
  ASSERT_TRUE(store().open(path_));
  EXPECT_EQ(store().getInt("maxlevel", 1), 7);
  EXPECT_FALSE(store().getBool("sound", true));
  EXPECT_EQ(store().getFloat("f", 0), 2.5f);
  EXPECT_FALSE(store().hasPendingWrites());
}

TEST_F(Store, ANonFiniteFloatIsRefusedAndSavingGoesOn) {
  store().setFloat("speed", 1.5f);
  // The refused write must leave the earlier 1.5 in place, while the infinity below must not
  // create its key at all.
  store().setFloat("speed", std::nanf(""));
  store().setFloat("other", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store().getFloat("speed", 0), 1.5f);
  EXPECT_FALSE(store().has("other"));
  store().setInt("gold", 7);
  ASSERT_TRUE(store().flush());
  ASSERT_TRUE(store().open(path_));
  EXPECT_EQ(store().getFloat("speed", 0), 1.5f);
  EXPECT_EQ(store().getInt("gold", 0), 7);
}

TEST_F(Store, KeysAreDataNotSql) {
  const std::string nasty = "x'); DROP TABLE settings; --";
  store().setInt(nasty, 3);
  store().setInt("", 4);
  store().setInt("ключ \"quoted\"", 5);
  ASSERT_TRUE(store().flush());
  ASSERT_TRUE(store().open(path_));
  EXPECT_EQ(store().getInt(nasty, 0), 3);
  EXPECT_EQ(store().getInt("", 0), 4);
  EXPECT_EQ(store().getInt("ключ \"quoted\"", 0), 5);
}

TEST_F(Store, ADamagedFileIsKeptAsideAndANewStoreStarts) {
  store().close();
  // The temporary stream closes at the end of this statement, so all 4096 bytes are written before
  // the store opens the file.
  std::ofstream(path_, std::ios::trunc) << std::string(4096, 'x');
  EXPECT_TRUE(store().open(path_));
  EXPECT_TRUE(fs::exists(path_ + ".corrupt"));
  EXPECT_EQ(store().getInt("maxlevel", 1), 1);
  store().setInt("maxlevel", 2);
  ASSERT_TRUE(store().flush());
  ASSERT_TRUE(store().open(path_));
  EXPECT_EQ(store().getInt("maxlevel", 1), 2);
}

TEST_F(Store, WithoutAFileTheStoreWorksInMemoryAndFlushSaysItFailed) {
  store().close();
  EXPECT_FALSE(store().open("/nonexistent-dir/for/sure/save.db"));
  store().setInt("gold", 5);
  EXPECT_EQ(store().getInt("gold", 0), 5);
  EXPECT_FALSE(store().flush());
  EXPECT_TRUE(store().hasPendingWrites());
}

TEST_F(Store, TemporaryStoreStartsEmpty) {
  std::string tmp = store().openTemporary();
  ASSERT_FALSE(tmp.empty());
  EXPECT_EQ(store().path(), tmp);
  EXPECT_FALSE(store().has("maxlevel"));
  store().setInt("maxlevel", 3);
  EXPECT_TRUE(store().flush());
  store().close();
  ASSERT_TRUE(store().open(tmp));  // reopened, as after a restart
  EXPECT_EQ(store().getInt("maxlevel", 1), 3);
  store().close();
  // TearDown only clears files beside path_, so this one has to be removed here.
  fs::remove(tmp);
}

// A full disk (here: a file-size limit at the store's size) fails the flush
// part way; SQLite then ends the transaction itself. The failure is one log
// line, not a second one about a transaction that is no longer there, and
// the writes wait for the next flush.
TEST_F(Store, AFlushOnAFullDiskLogsOnce) {
  store().setInt("maxlevel", 3);
  ASSERT_TRUE(store().flush());
  // The size limit applies to a whole process, so it is set in a child and cannot disturb the
  // tests that follow.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process on a write past the limit; ignored, the write fails
    // with an error that the store can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlim_t size = static_cast<rlim_t>(fs::file_size(path_));
    rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < 2000; ++i) store().setInt("key" + std::to_string(i), i);
    const int before = engine::log::messageCount(engine::log::Level::Warn);
    const bool flushed = store().flush();
    const int lines = engine::log::messageCount(engine::log::Level::Warn) - before;
    // The outcome travels in the exit code, and _exit keeps the child from running the parent's
    // test cleanup. Exactly one warning gives 1, the value expected below.
    _exit(flushed ? 10 : !store().hasPendingWrites() ? 11 : lines);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "10: the flush succeeded; 11: the writes were dropped; else the log lines";
}
