// A folder of this test process's own for the files a test writes: several
// builds of the same tests may run at once on one machine, and names under
// the shared temporary folder would collide.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace simtest {

// Made on first use, removed with everything in it when the process ends.
inline const std::string& processTempDir() {
  struct Dir {
    std::string path;
    bool made = false;
    Dir() {
      std::string tmpl = std::string(testing::TempDir()) + "/allotment-sim-test-XXXXXX";
      made = mkdtemp(tmpl.data()) != nullptr;
      path = made ? tmpl : testing::TempDir();
    }
    ~Dir() {
      std::error_code ignored;
      if (made) std::filesystem::remove_all(path, ignored);
    }
  };
  static const Dir dir;
  return dir.path;
}

// A path in that folder, named after the running test and `name`.
inline std::string tempPath(const std::string& name) {
  std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test)
    if (c == '/') c = '-';
  return processTempDir() + "/" + test + "-" + name;
}

}  // namespace simtest
