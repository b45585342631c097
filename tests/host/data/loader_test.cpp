/*
 * Checks how a file number becomes a path, how that path is found under the data directory, and
 * how the bytes reach game memory. Each fixture test works in a temporary directory that is made
 * the data directory, and put() fills it with the files the test needs. Buffers come from the main
 * heap, so the fixture starts the memory manager before a test asks for one. Failures are read
 * back as the text of the fatal stop. The path table itself is checked at the end without files or
 * a machine.
 */
#include "host/data/loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/file_table.h"
#include "host/data/heap.h"
#include "host/machine/fatal.h"
#include "host/machine/memory.h"
#include "tests/support/machine_test.h"

namespace {

using namespace vz;
using namespace vz::data;
namespace stdfs = std::filesystem;

class LoaderTest : public vz::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    InitMemMgr();
    // The process id keeps test programs that run at the same time out of each other's files.
    root = stdfs::temp_directory_path() / ("vzdata_" + std::to_string(::getpid()));
    stdfs::create_directories(root);
    set_data_directory(root.string());
  }
  void TearDown() override {
    set_data_directory("");
    stdfs::remove_all(root);
    MachineTest::TearDown();
  }
  // Writes file `id` with the table's path, in upper case with forward slashes as a tool on
  // another system might have written it.
  void put(int id, const std::string& bytes) {
    std::string rel(file_path(id));
    // For example art\fighter\tavro\tavro.dat is written as ART/FIGHTER/TAVRO/TAVRO.DAT, so on a
    // case-sensitive file system the loader has to match names without regard to case. The cast
    // matters because toupper is undefined for negative char values.
    for (char& c : rel) c = c == '\\' ? '/' : char(std::toupper(static_cast<unsigned char>(c)));
    stdfs::create_directories((root / rel).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the loader opens it.
    std::ofstream(root / rel, std::ios::binary) << bytes;
  }
  // Runs the call and returns the fatal message. When nothing stops it returns a fixed text, so a
  // comparison with the expected message fails readably.
  std::string fatal_of(auto&& call) {
    try {
      call();
    } catch (const FatalStop& e) {
      return e.what();
    }
    return "no fatal stop";
  }
  stdfs::path root;
};

TEST_F(LoaderTest, LoadsAWholeFileIntoGameMemory) {
  put(kFileText, "text art!");
  ASSERT_EQ(GetFileLength(kFileText), 9u);
  const u32 buf = GetMemory(GetFileLength(kFileText));
  EXPECT_EQ(LoadFile(kFileText, buf), 1u);
  // The loaded bytes have no terminator, so the length is given explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.at(buf, 9)), 9), "text art!");
}

TEST_F(LoaderTest, EmptyFileLoadsNothing) {
  put(kFileFluff, "");
  EXPECT_EQ(GetFileLength(kFileFluff), 0u);
  const u32 buf = GetMemory(4);
  // A marker word: it must survive, which shows that a load of zero bytes writes nothing.
  wr32(buf, 0xA5A5A5A5);
  EXPECT_EQ(LoadFile(kFileFluff, buf), 1u);
  EXPECT_EQ(rd32(buf), 0xA5A5A5A5u);
}

TEST_F(LoaderTest, MissingFileIsFatalWithItsPath) {
  const std::string want = "File Find Error - " + std::string(file_path(kFileSound)) + "!";
  EXPECT_EQ(fatal_of([] { GetFileLength(kFileSound); }), want);
  EXPECT_EQ(fatal_of([] { LoadFile(kFileSound, GetMemory(16)); }), want);
  EXPECT_EQ(fatal_of([] { LoadFileAsync(kFileSound, GetMemory(16)); }), want);
  // A directory where the file should be is no file either.
  stdfs::create_directories(root / "sound" / "common.snd");
  EXPECT_EQ(fatal_of([] { GetFileLength(kFileSound); }), want);
}

TEST_F(LoaderTest, FilesThatCannotBeReadWholeAreFatal) {
  put(kFileLogo, std::string(100, 'x'));
  // The file has 100 bytes and the limit passed is 99, so the load is refused even though the
  // block itself is large enough.
  EXPECT_EQ(fatal_of([] { LoadFile(kFileLogo, GetMemory(100), 99); }),
            "File Read Error - " + std::string(file_path(kFileLogo)) + "!");
  EXPECT_NE(fatal_of([] { GetFileLength(-1); }).find("not in the file table"), std::string::npos);
  // kFileCount is one past the last valid number. The destination of 0 plays no part, since the
  // number is what gets reported.
  EXPECT_NE(fatal_of([] { LoadFile(kFileCount, 0); }).find("not in the file table"),
            std::string::npos);
}

TEST_F(LoaderTest, CharactersWithoutFinishingArtLoadTheirNormalArt) {
  for (int id : {66, 72, 74}) {
    // The same fighter's place in the normal art group. Only this number's file is written, so the
    // length and load calls on id can succeed only if both numbers lead to the same file.
    const int art = id - kFileFighterFatal + kFileFighterArt;
    put(art, "normal art of " + std::to_string(art));
    const u32 n = GetFileLength(id);
    ASSERT_EQ(n, GetFileLength(art)) << id;
    const u32 buf = GetMemory(n);
    LoadFile(id, buf);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.at(buf, n)), n),
              "normal art of " + std::to_string(art));
  }
}

TEST_F(LoaderTest, DataDirectoryComesFromTheEnvironment) {
  set_data_directory("");
  const char* old = std::getenv("VZ_DATA");
  // Copied because the setenv below may invalidate the pointer getenv returned; afterwards old is
  // only tested for null.
  const std::string saved = old ? old : "";
  ::setenv("VZ_DATA", "/some/data", 1);
  EXPECT_EQ(data_directory(), "/some/data");
  ::unsetenv("VZ_DATA");
  EXPECT_TRUE(data_directory().ends_with("/data")) << data_directory();
  // Restored only if it was set before; otherwise the variable stays unset, as it was found.
  if (old) ::setenv("VZ_DATA", saved.c_str(), 1);
}

TEST(FileTable, PathsFollowTheTableLayout) {
  struct Row {
    int id;
    const char* path;
  };
  // Sums such as 27 + 16 are a group's first number plus an index within it. Row 66 has the plain
  // drelmo.dat where row 75 has hatfat.dat, which is the sharing the finishing art test relies on.
  const Row rows[] = {
      {0, "fluff.bin"},
      {1, "art\\fighter\\tavro\\tavro.dat"},
      {27 + 16, "art\\fighter\\fninja\\fnibq.dat"},
      {53 + 22, "art\\fighter\\hathead\\hatfat.dat"},
      {66, "art\\fighter\\drelmo\\drelmo.dat"},
      {79, "art\\fighter\\misc\\stances.dat"},
      {80, "dat\\tavro"},
      {106, "art\\bgnd\\versus\\versus.dat"},
      {107, "art\\bgnd\\pselect\\logo.dat"},
      {108, "art\\bgnd\\pselect\\pselect.dat"},
      {109, "art\\fighter\\misc\\misc.dat"},
      {110, "art\\fighter\\misc\\text.dat"},
      {111, "art\\bgnd\\pselect\\optionbq.dat"},
      {112, "art\\bgnd\\hades\\hades.dat"},
      {134, "art\\bgnd\\vorth\\vorthbgnd.dat"},
      {139, "art\\bgnd\\gate\\door.dat"},
      {140, "art\\bgnd\\endstone\\endstone.dat"},
      {141, "art\\bgnd\\hades\\hades2.dat"},
      {148, "art\\bgnd\\bank\\roof2.dat"},
      {149, "hades.map"},
      {171, "vorth.map"},
      {175, "door.map"},
      {177, "endstone.map"},
      {178, "art\\bgnd\\endstone\\chars\\tav.dat"},
      {202, "sound\\common.snd"},
      {207, "sound\\male4.snd"},
      {238, "sound2\\common.snd"},
      {240, "sound2\\male3.snd"},
      {259, "art\\bgnd\\versus\\bigguys\\tavro\\tavvs.dat"},
  };
  for (const Row& r : rows) EXPECT_EQ(file_path(r.id), r.path) << r.id;
  // The numbers just outside either end give an empty path instead of reading beyond the table;
  // the loader turns the same numbers into a fatal stop.
  EXPECT_EQ(file_path(-1), "");
  EXPECT_EQ(file_path(kFileCount), "");
}

}  // namespace
