#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "game/kernel/stand_ins.h"

namespace vz {
namespace {

// What a fake file defines under a real name: its routines (also through its own macros), its
// named wake points and its named game-memory tables and cells.
std::set<std::string> defined_in(const std::string& file) {
  std::ifstream in(std::string(VZ_KERNEL_SOURCE_DIR) + "/" + file);
  EXPECT_TRUE(in) << file;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> out;
  const std::regex patterns[] = {
      std::regex(R"(VZ_ROUTINE\((\w+)\))"),
      std::regex(R"((?:^|\n)VZ_(?:FAKE|STAND_IN)_\w+\((\w+))"),
      std::regex(R"(VZ_DEFINE_WAKE\((\w+)\))"),
  };
  for (const std::regex& re : patterns)
    for (std::sregex_iterator i(text.begin(), text.end(), re), e; i != e; ++i)
      if ((*i)[1] != "name") out.insert((*i)[1]);
  const std::regex data(R"((\w+)\{"(\w+)\")");
  for (std::sregex_iterator i(text.begin(), text.end(), data), e; i != e; ++i)
    if ((*i)[1] == (*i)[2]) out.insert((*i)[1]);
  return out;
}

TEST(StandInList, TheListNamesEveryStandInOfTheFakeFilesAndNothingElse) {
  const std::vector<std::string> files;  // the fake files; none is left
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::set<std::string> listed;
    for (const StandIn& s : stand_ins())
      if (std::string(s.file) == file) {
        EXPECT_TRUE(listed.insert(s.name).second) << s.name << " twice";
      }
    EXPECT_EQ(listed, defined_in(file));
  }
  for (const StandIn& s : stand_ins()) {
    bool known = false;
    for (const std::string& file : files) known |= s.file == file;
    EXPECT_TRUE(known) << s.name << " in " << s.file;
    EXPECT_STRNE(s.replaced_by, "") << s.name;
  }
}

TEST(StandInList, EveryListedRoutineAndWakePointIsLinkedUnderItsName) {
  for (const StandIn& s : stand_ins()) {
    if (s.routine) {
      EXPECT_STREQ(s.routine->routine, s.name);
      EXPECT_EQ(code_name(s.routine->address()), s.name);
    }
    if (s.wake) {
      EXPECT_STREQ(s.wake->name, s.name);
      EXPECT_NE(s.wake->address(), 0u) << s.name << " is never placed";
    }
  }
}

// Deleting a stand-in must never break a test of anything else: no test names one, as a
// routine, its code address (a_...), a wake point or a table, in code or in a string.
TEST(StandInList, NoTestNamesAStandIn) {
  namespace fs = std::filesystem;
  const fs::path root(VZ_TESTS_SOURCE_DIR);
  u32 files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string file = e.path().lexically_relative(root).generic_string();
    if (file == "game/kernel/stand_ins_test.cpp") continue;  // this list
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    std::set<std::string> words;
    std::string word;
    for (char c : text + ' ') {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        word += c;
      } else if (!word.empty()) {
        words.insert(word);
        word.clear();
      }
    }
    for (const StandIn& s : stand_ins()) {
      if (!words.count(s.name) && !words.count(std::string("a_") + s.name)) continue;
      ADD_FAILURE() << file << " names the stand-in " << s.name;
    }
  }
  EXPECT_GT(files, 100u) << "the tests were not found under " << root;
}

}  // namespace
}  // namespace vz
