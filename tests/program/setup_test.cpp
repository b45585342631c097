// setup.sh as a user runs it, and CI's .ci/run, each from a folder of its own with fakes for what
// it would install, build and run: each fake notes its call in a log, so that a run shows what the
// script would have done while nothing is installed or built. Its PATH holds only the fakes and
// the few real tools the script needs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using program_test::Launch;
using program_test::Outcome;

const char* const kPackages =
    "build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev "
    "libsdl2-dev libimgui-dev xvfb xauth clang libx11-dev libxtst6 lld";

// Where the test's own PATH finds `tool` (empty: nowhere).
fs::path on_path(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string d;
  while (std::getline(dirs, d, ':'))
    if (!d.empty() && ::access((fs::path(d) / tool).c_str(), X_OK) == 0) return fs::path(d) / tool;
  return {};
}

// A folder with the script under test in repo/ and its PATH in bin/.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vz_setup_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "repo" / "build");
    fs::create_directories(dir / "bin");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The real tools, on the script's PATH.
  void real_tools(std::initializer_list<const char*> tools) {
    for (const char* tool : tools) {
      const fs::path real = on_path(tool);
      ASSERT_FALSE(real.empty()) << tool;
      fs::create_symlink(real, dir / "bin" / tool);
    }
  }

  // A script that notes its name and arguments in the log, then runs `then`.
  void stand_in(const fs::path& at, const std::string& then) {
    std::ofstream(at) << "#!/bin/sh\necho \"" << at.filename().string()
                      << "${*:+ $*}\" >> \"$VZ_STAND_IN_LOG\"\n"
                      << then;
    fs::permissions(at, fs::perms::owner_all);
  }

  // The log's lines, the package queries counted apart.
  std::vector<std::string> calls(int* package_queries) {
    std::vector<std::string> lines;
    std::ifstream in(dir / "log");
    *package_queries = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("dpkg-query ", 0) == 0)
        ++*package_queries;
      else
        lines.push_back(line);
    }
    return lines;
  }

  fs::path dir;
};

class Setup : public ScriptRun {
 protected:
  void SetUp() override {
    ScriptRun::SetUp();
    fs::copy_file(VZ_SETUP_PATH, dir / "repo" / "setup.sh");
    real_tools({"bash", "dirname", "grep", "nproc"});
    // dpkg-query says nothing: no package is installed.
    for (const char* tool : {"apt-get", "cmake", "dpkg-query"}) stand_in(dir / "bin" / tool, "");
    std::ofstream(dir / "bin" / "id") << "#!/bin/sh\necho \"$VZ_STAND_IN_UID\"\n";  // id -u
    fs::permissions(dir / "bin" / "id", fs::perms::owner_all);
    stand_in(dir / "repo" / "build" / "vzquenary", "");
  }
};

TEST_F(Setup, AnUnknownWordIsRefusedBeforeAnythingIsInstalledOrBuilt) {
  const std::string install = std::string("apt-get install -y -qq ") + kPackages;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool root;                 // else a user
    bool sudo;                 // a sudo on the PATH (a fake that runs what it is given)
    const char* ctest_filter;  // the real ctest, on a build with one test; null: a fake
    int exit_code;
    const char* said;  // in the output
    int package_queries;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"a typo", {"tset"}, true, true, nullptr, 2, "usage: ", 0, {}},
      {"asking for help", {"--help"}, true, true, nullptr, 2, "usage: ", 0, {}},
      {"words after test", {"test", "extra", "words"}, true, true, nullptr, 2, "usage: ", 0, {}},
      {"asking test for help", {"test", "--help"}, true, true, nullptr, 2, "usage: ", 0, {}},
      {"play, as root",
       {"play", "/nosfx"},
       true,
       false,
       nullptr,
       0,
       "",
       15,
       {"apt-get update -qq", install, "cmake -S . -B build -G Ninja",
        "cmake --build build -j 3 --target vzquenary vz_data_set", "vzquenary /nosfx"}},
      {"test, as a user with sudo",
       {"test"},
       false,
       true,
       nullptr,
       0,
       "",
       15,
       {"sudo apt-get update -qq", "apt-get update -qq", "sudo " + install, install,
        "cmake -S . -B build -G Ninja", "cmake --build build -j 3",
        "ctest --test-dir build --output-on-failure --no-tests=error -j 4"}},
      {"a user without sudo",
       {"test"},
       false,
       false,
       nullptr,
       1,
       "must be installed (apt-get): run this as root, or install sudo",
       15,
       {}},
      {"a test filter that matches a test",
       {"test"},
       true,
       false,
       "^one$",
       0,
       "100% tests passed, 0 tests failed out of 1",
       15,
       {"apt-get update -qq", install, "cmake -S . -B build -G Ninja", "cmake --build build -j 3"}},
      {"a test filter that matches none",
       {"test"},
       true,
       false,
       "^none$",
       8,
       "No tests were found",
       15,
       {"apt-get update -qq", install, "cmake -S . -B build -G Ninja", "cmake --build build -j 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "log");
    fs::remove(dir / "bin" / "sudo");
    fs::remove(dir / "bin" / "ctest");
    fs::remove(dir / "repo" / "build" / "CTestTestfile.cmake");
    if (c.sudo) stand_in(dir / "bin" / "sudo", "exec \"$@\"\n");
    if (c.ctest_filter) {
      fs::create_symlink(VZ_CTEST_PATH, dir / "bin" / "ctest");
      std::ofstream(dir / "repo" / "build" / "CTestTestfile.cmake") << "add_test(one /bin/true)\n";
    } else {
      stand_in(dir / "bin" / "ctest", "");
    }
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), (dir / "repo" / "setup.sh").string());
    const std::vector<std::string> env = {
        "PATH=" + (dir / "bin").string(),
        "VZ_STAND_IN_LOG=" + (dir / "log").string(),
        std::string("VZ_STAND_IN_UID=") + (c.root ? "0" : "1000"),
        "VZ_JOBS=3",
        c.ctest_filter ? std::string("VZ_CTEST_INCLUDE=") + c.ctest_filter : "VZ_CTEST_INCLUDE",
        "VZ_CTEST_EXCLUDE",
        "VZ_BUILD_DIR",
        "VZ_BUILD_TARGETS",
        "VZ_CMAKE_ARGS",
        "VZ_TEST_JOBS"};
    const Outcome o = program_test::run(Launch{argv, env, dir, 120, nullptr});
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out);
    EXPECT_EQ(o.exit_code, c.exit_code) << o.out << o.err;
    EXPECT_NE((o.out + o.err).find(c.said), std::string::npos) << o.out << o.err;
    int package_queries = 0;
    EXPECT_EQ(calls(&package_queries), c.calls);
    EXPECT_EQ(package_queries, c.package_queries);
  }
}

// .ci/run with each stage's work faked. Each name in a stage's list of tests must name a test of
// that stage's build (a renamed test would drop out of the stage unseen), and a fuzz script that
// cannot run fails the run rather than leave the fuzzers out.
class CiRun : public ScriptRun {
 protected:
  void SetUp() override {
    ScriptRun::SetUp();
    fs::create_directories(dir / "repo" / ".ci");
    fs::copy_file(VZ_CI_RUN_PATH, dir / "repo" / ".ci" / "run");
    real_tools({"awk", "basename", "bash", "cmp", "dirname", "env", "grep", "ln", "mkdir", "mktemp",
                "rm", "sed", "tee"});
    fs::create_symlink(VZ_CTEST_PATH, dir / "bin" / "ctest");
    script(dir / "bin" / "dpkg-query", "printf 'install ok installed'\n");  // nothing to install
    // Each stage's setup.sh notes its build and the tests it would run there.
    stand_in(dir / "repo" / "setup.sh",
             "echo \"  in ${VZ_BUILD_DIR:-build}: ${VZ_CTEST_INCLUDE:-every test}"
             "${VZ_CTEST_EXCLUDE:+ but }${VZ_CTEST_EXCLUDE:-}\" >> \"$VZ_STAND_IN_LOG\"\n");
    stand_in(dir / "repo" / ".ci" / "alone", "");
    stand_in(dir / "repo" / ".ci" / "tracer", "");
    stand_in(dir / "repo" / ".ci" / "fuzz", "");
    for (const char* build : {"build", "build-clang"}) {
      fs::create_directories(dir / "repo" / build);
      script(dir / "repo" / build / "vzreplay", "echo 'frame 1'\n");
    }
  }
  void script(const fs::path& at, const std::string& body) {
    std::ofstream(at) << "#!/bin/sh\n" << body;
    fs::permissions(at, fs::perms::owner_all);
  }
};

TEST_F(CiRun, EachStagesListNamesTestsOfItsBuildAndTheFuzzersRun) {
  // The tests each build holds; a case takes one away.
  const std::vector<std::pair<const char*, std::vector<std::string>>> builds = {
      {"build-asan",
       {"test_game_kernel", "test_game_kernel_1", "app_data_check",
        "vzreplay_game_drone_flip_answers", "vzreplay_game_drone_beware_loop",
        "vzreplay_poison_game_drone_flip_answers", "vzreplay_poison_game_drone_beware_loop",
        "vzreplay_poison_puff_clouds", "vzreplay_poison_census_floor_zorrin_dive"}},
      {"build-clang",
       {"test_app", "test_app_replay", "test_app_replay_1", "app_same_code_table",
        "app_arena_frames", "vzreplay_two_players", "datagen_digest", "test_machine_hash"}},
      {"build-tsan", {"test_sound", "test_platform_mss"}},
  };
  const std::vector<std::string> stages = {
      "setup.sh test",
      "  in build: every test",
      "alone",
      "tracer",
      "setup.sh test",
      "  in build-asan: every test but ^(app_data_check|vzreplay_game_drone_flip_answers|"
      "vzreplay_game_drone_beware_loop|vzreplay_poison_game_drone_flip_answers|"
      "vzreplay_poison_game_drone_beware_loop|vzreplay_poison_puff_clouds|"
      "vzreplay_poison_census_floor_zorrin_dive|test_game_kernel_1)$",
      "setup.sh test",
      "  in build-clang: ^(test_app_replay(_[0-9]+)?|app_same_code_table|app_arena_frames|"
      "vzreplay_.*|datagen_digest|test_machine_hash)$ but ^vzreplay_poison_",
      "setup.sh test",
      "  in build-tsan: ^(test_sound|test_platform_mss)$",
      "fuzz"};
  struct Case {
    const char* what;
    const char* gone;  // a test no build holds
    bool fuzz_runs;    // .ci/fuzz has its run bit
    int exit_code;
    const char* said;        // in the output
    std::size_t calls_made;  // of `stages`, in order
  };
  const Case cases[] = {
      {"every stage", nullptr, true, 0, "== stage fuzz: ", 11},
      {"a test the sanitizers leave out renamed", "test_game_kernel_1", true, 1,
       "no test of build-asan is named test_game_kernel_1", 6},
      {"a test of the clang list renamed", "datagen_digest", true, 1,
       "no test of build-clang is named datagen_digest", 8},
      {"a test of the threads list renamed", "test_platform_mss", true, 1,
       "no test of build-tsan is named test_platform_mss", 10},
      {"a fuzz script without its run bit", nullptr, false, 126, "Permission denied", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "log");
    for (const auto& [build, names] : builds) {
      fs::create_directories(dir / "repo" / build);
      std::ofstream list(dir / "repo" / build / "CTestTestfile.cmake");
      for (const std::string& name : names)
        if (!c.gone || name != c.gone) list << "add_test(" << name << " /bin/true)\n";
    }
    fs::permissions(
        dir / "repo" / ".ci" / "fuzz",
        c.fuzz_runs ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<std::string> env = {"PATH=" + (dir / "bin").string(),
                                          "VZ_STAND_IN_LOG=" + (dir / "log").string(),
                                          "VZ_CI_TIMES",
                                          "VZ_JOBS",
                                          "VZ_CTEST_INCLUDE",
                                          "VZ_CTEST_EXCLUDE",
                                          "VZ_BUILD_DIR",
                                          "VZ_BUILD_TARGETS",
                                          "VZ_CMAKE_ARGS",
                                          "VZ_TEST_JOBS"};
    const Outcome o = program_test::run(
        Launch{{(dir / "repo" / ".ci" / "run").string()}, env, dir, 120, nullptr});
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out);
    EXPECT_EQ(o.exit_code, c.exit_code) << o.out << o.err;
    EXPECT_NE((o.out + o.err).find(c.said), std::string::npos) << o.out << o.err;
    int package_queries = 0;
    EXPECT_EQ(calls(&package_queries),
              std::vector<std::string>(stages.begin(), stages.begin() + c.calls_made));
  }
}

}  // namespace
