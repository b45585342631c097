/*
 * Exercises the library's memory and file layers: linked lists, the pools behind segments, spans
 * and regions, the replaceable allocator, the fill routines and the search for data files. Failing
 * memory is imitated by installing an allocator that returns null; the outcome is then read from
 * DOV_result or, where the library gives up, from a FatalError and the text of the last message
 * box. The file tests build a small folder tree with mixed-case names and ask for it in other
 * cases and with backslashes. Where a file is looked for depends on two pieces of shared state,
 * __DOV_path and the DOV_ROOT variable, which those tests set step by step.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "tests/dov/fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using dovtest::FatalError;
using dovtest::Lib;

// The payload of a list node. It has no link field: the list keeps its links outside what the
// caller sees, so nodes must come from LST_newNode_ and go back through LST_freeNode_.
struct Item {
  int value;
};

TEST_F(Lib, ListAddFindRemove) {
  LST_list* l = LST_create_();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(LST_first_(l), nullptr);
  auto* a = static_cast<Item*>(LST_newNode_(sizeof(Item)));
  auto* b = static_cast<Item*>(LST_newNode_(sizeof(Item)));
  auto* c = static_cast<Item*>(LST_newNode_(sizeof(Item)));
  EXPECT_EQ(a->value, 0);  // zero-filled
  a->value = 1;
  b->value = 2;
  c->value = 3;
  // The head serves as the node before the first, so adding after it puts the new node in front.
  LST_addAfter_(l, LST_head_(l), a);  // a
  LST_addAfter_(l, LST_head_(l), b);  // b a
  LST_addAfter_(l, a, c);             // b a c
  EXPECT_EQ(l->count, 3);
  std::string order;
  for (void* n = LST_first_(l); n; n = LST_next_(n))
    order += std::to_string(static_cast<Item*>(n)->value);
  EXPECT_EQ(order, "213");
  // The search returns the node before the one asked for, which is what LST_removeNext_ needs; for
  // the first node that is the head.
  EXPECT_EQ(LST_findNode_(l, b), LST_head_(l));
  EXPECT_EQ(LST_findNode_(l, c), a);
  Item stray{};
  auto* loose = static_cast<Item*>(LST_newNode_(sizeof(Item)));
  EXPECT_EQ(LST_findNode_(l, loose), nullptr);
  LST_freeNode_(loose);
  (void)stray;
  // Removing only unlinks the node. It still belongs to the caller, who frees it below.
  EXPECT_EQ(LST_removeNext_(l, LST_findNode_(l, b)), b);
  EXPECT_EQ(l->count, 2);
  EXPECT_EQ(LST_first_(l), a);
  LST_freeNode_(b);
  LST_freeNode_(nullptr);
  // Static, so that the callback can count without capturing anything.
  static int freed;
  freed = 0;
  LST_destroy_(l, [](void* n) {
    ++freed;
    LST_freeNode_(n);
  });
  EXPECT_EQ(freed, 2);
}

TEST_F(Lib, PoolsGrowAndCopyInOrder) {
  DOV_createSegmentList_();
  DOV_createSpanList_();
  DOV_createRegionList_();
  EXPECT_EQ(DOV_state.segList.blocks, 1);
  std::vector<segment_t*> segs;
  // A block holds 500 segments, so the 501st makes the pool grow by a second block.
  for (int i = 0; i < 501; ++i) segs.push_back(DOV_newSegment_());
  EXPECT_EQ(DOV_state.segList.blocks, 2);
  for (auto* s : segs) DOV_freeSegment_(s);

  segment_t* s1 = DOV_newSegment_();
  segment_t* s2 = DOV_newSegment_();
  s1->x = 3;
  s1->next = s2;
  s2->x = 7;
  s2->next = nullptr;
  span_t* sp = DOV_newSpan_();
  sp->y = 10;
  sp->seg = s1;
  sp->next = nullptr;
  // The offsets reach the whole chain: y goes from 10 to 8, and the segments from 3 and 7 to 8 and
  // 12.
  span_t* copy = DOV_copySpansOfs_(sp, 5, -2);
  EXPECT_EQ(copy->y, 8);
  EXPECT_EQ(copy->seg->x, 8);
  EXPECT_EQ(copy->seg->next->x, 12);
  EXPECT_EQ(copy->seg->next->next, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  // Freeing a span gives each segment, then the span, to the head of its free list.
  segment_t* c2 = copy->seg->next;
  DOV_freeSpan_(copy);
  // The free list is last in, first out. The second segment was freed last and so comes back
  // first.
  EXPECT_EQ(DOV_newSegment_(), c2);
  EXPECT_EQ(DOV_newSpan_(), copy);
  region_t* r = DOV_newRegion();
  EXPECT_EQ(r->spans, nullptr);
  r->rect = {1, 2, 3, 4};
  r->spans = sp;
  region_t* rc = DOV_copyRegion(r);
  EXPECT_EQ(rc->rect.right, 3);
  EXPECT_EQ(rc->spans->seg->next->x, 7);
  // Freeing the pools releases their blocks whole, so the spans, segments and regions still in use
  // here need no freeing one by one.
  DOV_freeSegmentList_();
  DOV_freeSpanList_();
  DOV_freeRegionList_();
  EXPECT_EQ(DOV_state.segList.newest, nullptr);
}

void* noMemory(size_t) { return nullptr; }

TEST_F(Lib, AllocatorHooks) {
  DOV_useLocalMalloc(noMemory, std::free);
  EXPECT_EQ(DOV_calloc(4, 4), nullptr);
  EXPECT_EQ(LST_create_(), nullptr);
  EXPECT_EQ(DOV_result(), grNoMem);
  EXPECT_EQ(LST_newNode_(8), nullptr);
  EXPECT_EQ(DOV_result(), grNoMem);
  // Lists report grNoMem and return null, but a pool that cannot be created ends the program,
  // which the fixture turns into an exception.
  EXPECT_THROW(DOV_createSegmentList_(), FatalError);
  EXPECT_NE(dovtest::lastBoxText().find("Not enough memory to create memory pool!"),
            std::string::npos);
  // Puts the normal allocator back; the last allocation below has to succeed.
  DOV_initMalloc_();
  EXPECT_EQ(DOV_calloc(SIZE_MAX / 2, 4), nullptr);  // overflowing size
  auto* p = static_cast<uint8_t*>(DOV_calloc(3, 5));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(p[i], 0);
  DOV_free(p);
}

TEST_F(Lib, PoolThatCannotGrowIsFatal) {
  DOV_createSegmentList_();
  // Uses up the first block exactly. The failing allocator is installed only after that, as
  // creating the pool would otherwise fail already.
  for (int i = 0; i < 500; ++i) DOV_newSegment_();
  DOV_useLocalMalloc(noMemory, std::free);
  EXPECT_THROW(DOV_newSegment_(), FatalError);
  EXPECT_NE(dovtest::lastBoxText().find("Not enough memory to resize memory pool!"),
            std::string::npos);
}

TEST(Memory, Fills) {
  uint8_t buf[16] = {};
  // Counts are in elements, not bytes: three words from an odd address fill bytes 1 to 6, low byte
  // first, and leave bytes 0 and 7 alone.
  DOV_memsetw(buf + 1, 0xA1B2, 3);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 0xB2);
  EXPECT_EQ(buf[2], 0xA1);
  EXPECT_EQ(buf[6], 0xA1);
  EXPECT_EQ(buf[7], 0);
  DOV_memsetl(buf, 0x01020304, 2);
  EXPECT_EQ(buf[0], 4);
  EXPECT_EQ(buf[7], 1);
  DOV_memset(buf, 9, 0);
  EXPECT_EQ(buf[0], 4);
}

// A directory tree for the file tests.
class Files : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    temp.emplace("dovfiles-");
    root = temp->path().string();
    // The names on disk are in mixed case on purpose, so that lookups in another case have
    // something to resolve.
    ASSERT_EQ(mkdir((root + "/Fonts").c_str(), 0755), 0);
    write(root + "/Fonts/PC8x8.FNT", "0123456789");
    write(root + "/top.bin", "abc");
    // The value is copied before the variable is cleared, and hadRoot tells an unset variable from
    // an empty one so that TearDown can restore either. Left in place, a value from the caller's
    // environment would change where files are found.
    const char* env = std::getenv("DOV_ROOT");
    if (env) savedRoot = env;
    hadRoot = env != nullptr;
    unsetenv("DOV_ROOT");
  }
  void TearDown() override {
    if (hadRoot)
      setenv("DOV_ROOT", savedRoot.c_str(), 1);
    else
      unsetenv("DOV_ROOT");
    temp.reset();
    Lib::TearDown();
  }
  static void write(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
  }
  std::optional<vz::test::TempFolder> temp;
  std::string root, savedRoot;
  bool hadRoot = false;
};

TEST_F(Files, LookupThroughDataDirectoryAndDovRoot) {
  char path[DOV_MAX_PATH];
  // With neither a data directory nor DOV_ROOT only the bare name can be tried, and that name is
  // what the path holds after the failure.
  EXPECT_FALSE(DOV_findFile_(path, "FONTS\\", "pc8x8.fnt", "rb"));
  EXPECT_STREQ(path, "pc8x8.fnt");

  // Data directory without a trailing backslash: one is inserted.
  std::snprintf(__DOV_path, sizeof __DOV_path, "%s", root.c_str());
  EXPECT_TRUE(DOV_findFile_(path, "FONTS\\", "pc8x8.fnt", "rb"));
  // The path keeps the spelling asked for, not the one on disk; separators and case are resolved
  // when the file is opened.
  EXPECT_EQ(std::string(path), root + "\\FONTS\\pc8x8.fnt");

  // The data directory is emptied so that the file can only be found through DOV_ROOT.
  __DOV_path[0] = '\0';
  setenv("DOV_ROOT", (root + "/").c_str(), 1);
  EXPECT_TRUE(DOV_findFile_(path, "fonts\\", "PC8X8.fnt", "rb"));
  EXPECT_EQ(std::string(path), root + "/fonts\\PC8X8.fnt");

  FILE* f = DOV_openFile_("FONTS\\", "pc8x8.fnt", "rb");
  ASSERT_NE(f, nullptr);
  // Moves off the start to show that measuring the size puts the read position back.
  std::fseek(f, 3, SEEK_SET);
  EXPECT_EQ(DOV_fileSize_(f), 10);
  EXPECT_EQ(std::ftell(f), 3);
  std::fclose(f);

  EXPECT_EQ(DOV_openFile_("FONTS\\", "missing.fnt", "rb"), nullptr);
  // The file name as given is tried first.
  EXPECT_TRUE(DOV_findFile_(path, "FONTS\\", (root + "\\TOP.BIN").c_str(), "rb"));
}

TEST_F(Files, OversizedPathsAreRefused) {
  char path[DOV_MAX_PATH];
  std::string longName(300, 'a');
  std::snprintf(__DOV_path, sizeof __DOV_path, "%s", root.c_str());
  EXPECT_FALSE(DOV_findFile_(path, "FONTS\\", longName.c_str(), "rb"));
  // Even after a refusal the path must be a terminated string within its buffer.
  EXPECT_LT(std::strlen(path), DOV_MAX_PATH);
}

int g_opens;
FILE* countingOpen(const char* name, const char* mode) {
  ++g_opens;
  return DOV_fopenMapped_(name, mode);
}

TEST_F(Files, ReplaceableFileFunctions) {
  // Starts from a copy of the current table, so only fopen changes and the other functions stay
  // usable.
  fileio_t io = DOV_state.fileio;
  io.fopen = countingOpen;
  DOV_setFileIO(&io);
  g_opens = 0;
  char path[DOV_MAX_PATH];
  EXPECT_FALSE(DOV_findFile_(path, "", "nothing", "rb"));
  EXPECT_EQ(g_opens, 2);  // as given, then once more (no data directory, no DOV_ROOT)
  // Passing null brings the default functions back.
  DOV_setFileIO(nullptr);
  EXPECT_EQ(DOV_state.fileio.fopen, DOV_fopenMapped_);
}

TEST_F(Files, MappedOpenHandlesSeparatorsAndCase) {
  FILE* f = DOV_fopenMapped_((root + "\\fonts\\pc8x8.fnt").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // The new file has no entry to match, but its folder has: it must land in the existing Fonts
  // folder, which the plain stat below confirms.
  f = DOV_fopenMapped_((root + "/FONTS/new.bin").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  struct stat st;
  EXPECT_EQ(stat((root + "/Fonts/new.bin").c_str(), &st), 0);
  EXPECT_EQ(DOV_fopenMapped_("", "rb"), nullptr);
}

}  // namespace
