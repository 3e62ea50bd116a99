// The game's library on a real JVM: the harness of host/ loads it, makes the
// game send each kind of message, answers as a host would and checks both
// sides (see host/harness/org/allotment/host/HostHarness.java).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

#ifdef ALLOTMENT_JAVA
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
#endif

TEST(JvmRoundTrip, HarnessChecksBothSides) {
#ifndef ALLOTMENT_JAVA
  GTEST_SKIP() << "no JDK was found when the build was configured (set JAVA_HOME to a JDK and re-run cmake); "
                  "the JVM round trip is not run";
#else
  char dir[] = "/tmp/allotment-jvm-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string save = std::string(dir) + "/save.db";
  const std::string output = std::string(dir) + "/output.txt";
  std::string env;
  const std::string preload = ALLOTMENT_HOST_PRELOAD;
  if (!preload.empty()) {
    // The library is built with sanitizers: their runtime must come first, and
    // the JVM's own use of SIGSEGV and its lifetime allocations must be left alone.
    env = "LD_PRELOAD=" + quoted(preload) +
          " ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:detect_odr_violation=0 ";
  }
  const std::string command = env + quoted(ALLOTMENT_JAVA) +
                              " -Xss4m -Djava.library.path=" + quoted(ALLOTMENT_HOST_LIBDIR) + " -cp " +
                              quoted(ALLOTMENT_HARNESS_JAR) + " org.allotment.host.HostHarness " + quoted(save) +
                              " > " + quoted(output) + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  ASSERT_TRUE(WIFEXITED(status)) << command << "\n" << text.str();
  EXPECT_EQ(WEXITSTATUS(status), 0) << command << "\n" << text.str();
  EXPECT_NE(text.str().find("checks passed, 0 failed"), std::string::npos) << text.str();
#endif
}

}  // namespace
