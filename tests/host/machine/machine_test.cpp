/*
 * Exercises the emulated machine from its memory up: loads and stores, bounds, reservations, write
 * tracking, the static image, code addresses, fatal messages and the register file. The image
 * symbols declared first are shared by several tests, which change them and depend on a machine
 * reset to bring back their initial values. Failures are observed through fatal_message, which
 * runs a callable and gives the text of the fatal error, or an empty string if none was raised.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

using test::fatal_message;

const GameVar<u16> t_first{"t_first", 0x1234};
const GameVar<u32> t_second{"t_second", 0, &t_first};  // must sit right behind t_first
const GameString t_text{"t_text", "HELLO"};
// A second symbol under a name already taken: a lookup finds the first.
const GameString t_text_again{"t_text", "AGAIN"};
// The initialiser gets the table's own address and stores the addresses of two other symbols, so
// those must have their places before it runs.
const GameArray<u32, 3> t_table{"t_table", [](u32 a) {
                                  wr32(a, t_text.addr());
                                  wr32(a + 4, t_first.addr());
                                  wr32(a + 8, 0xCAFEF00D);
                                }};

class Machine : public test::MachineTest {};

// The word lies in memory as 44 33 22 11 from a + 1, so the 16-bit read at a + 2 takes 33 22 and
// gives 0x2233.
TEST_F(Machine, LittleEndianAndUnalignedAccess) {
  u32 a = mem.reserve("t", 16, 4);
  wr32(a + 1, 0x11223344);
  EXPECT_EQ(rd8(a + 1), 0x44);
  EXPECT_EQ(rd8(a + 4), 0x11);
  EXPECT_EQ(rd16(a + 2), 0x2233);
  wr16(a + 7, 0xFFFE);
  EXPECT_EQ(rd16s(a + 7), -2);
  EXPECT_EQ(sext16(0x8000), 0xFFFF8000u);
}

// The cases sit on both edges: 4 bytes at kMemBase - 2 straddle the start, and 4 bytes at end - 3
// run one byte over. For 0xFFFFFFFE the 32-bit sum with the length wraps to 2, so a bounds check
// on that sum alone would wrongly accept it.
TEST_F(Machine, AccessOutsideBackedMemoryIsALockup) {
  struct Case {
    u32 addr;
    u32 len;
    bool ok;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1, false},           {0x38000, 4, false},      {0x000EDB00, 4, false},
      {kMemBase - 1, 1, false}, {kMemBase - 2, 4, false}, {kMemBase, 4, true},
      {mem.end() - 4, 4, true}, {mem.end() - 3, 4, false}, {mem.end(), 1, false},
      {kCodeBase, 4, false},    {0xFFFFFFFE, 4, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string m = fatal_message([&] { mem.at(c.addr, c.len); });
    EXPECT_EQ(m, c.ok ? "" : "SYSTEM LOCK UP - 14") << std::hex << c.addr;
    EXPECT_EQ(mem.valid(c.addr, c.len), c.ok) << std::hex << c.addr;
  }
}

TEST_F(Machine, ReservationsAlignZeroAndRelease) {
  u32 mark = mem.mark();
  u32 a = mem.reserve("a", 3, 1);
  wr8(a, 7);
  // The 3 bytes before it leave the top unaligned, so the start has to be rounded up to a multiple
  // of 16.
  u32 b = mem.reserve("b", 8, 16);
  EXPECT_EQ(b % 16, 0u);
  EXPECT_GE(b, a + 3);
  mem.release(mark);
  EXPECT_EQ(mem.reserve("c", 3, 1), a);
  EXPECT_EQ(rd8(a), 0);  // a new reservation is zeroed
  EXPECT_NE(fatal_message([] { mem.reserve("huge", 0xFFFFFF00u, 4); }).find("Out of game memory"),
            std::string::npos);
}

#pragma pack(push, 1)
// Packing puts value at offset 1 and makes the struct 5 bytes. Viewed 2 bytes before a page
// boundary, tag and the first byte of value are on one page and the other three bytes on the next.
struct TwoFields {
  u8 tag;
  u32 value;
};
#pragma pack(pop)

// Under write tracking every way of writing game memory notes each page it covers and no way of
// reading notes any, so copying back only the noted pages restores every byte.
TEST_F(Machine, WriteTrackingNotesEveryPageAWriteCovers) {
  const u32 region = mem.reserve("t pages", 4 * 4096, 4096);
  const u32 first = (region - kMemBase) / 4096;
  auto page_of = [](u32 addr) { return (addr - kMemBase) / 4096; };
  const u8 bytes[2 * 4096] = {1, 2, 3};
  struct Case {
    const char* path;
    std::function<void()> access;
    std::vector<u32> pages;  // from the region's first page
  };
  // clang-format off
  const Case cases[] = {
      {"wr8", [&] { wr8(region + 4096 + 5, 0x5A); }, {1}},
      {"wr16 across two pages", [&] { wr16(region + 4095, 0xABCD); }, {0, 1}},
      {"wr32 across two pages", [&] { wr32(region + 2 * 4096 - 2, 0x01020304); }, {1, 2}},
      {"typed view", [&] { view<TwoFields>(region + 3 * 4096 - 2).value = 7; }, {2, 3}},
      {"writable pointer", [&] { std::memcpy(mem.at(region + 100, sizeof bytes), bytes, sizeof bytes); },
       {0, 1, 2}},
      {"fill", [&] { mem.clear(region + 4096, 4096 + 1); }, {1, 2}},
      {"string", [&] { wr_string(region + 3 * 4096 - 3, "ABCDEF"); }, {2, 3}},
      {"reservation", [&] { mem.reserve("t more", 8192, 4096); }, {4, 5}},
      {"reads", [&] {
         (void)rd8(region), (void)rd16(region + 4095), (void)rd32(region + 8190);
         (void)view<const TwoFields>(region + 12286).value, (void)mem.read_at(region, 4 * 4096);
         (void)t_first.get(), (void)t_table.get(1), (void)rd_string(t_text.addr());
       }, {}},
  };
  // clang-format on
  const u32 mark = mem.mark();
  // The reservation case takes pages 4 and 5 behind the region's four, so the snapshot has to
  // reach six pages past the region's start to cover it.
  const u32 span = region + 6 * 4096 - kMemBase;  // the image, the region and the reservation
  std::vector<u8> before;
  for (const Case& c : cases) {
    // Written before tracking starts, so it is in the snapshot and not among the noted pages. It
    // covers offsets 4095 to 4098, on both sides of the first page boundary.
    wr32(region + 4096 - 1, 0xFFFFFFFF);  // something to overwrite
    before.assign(mem.read_at(kMemBase, span), mem.read_at(kMemBase, span) + span);
    mem.track_writes(true);
    c.access();
    std::vector<u32> noted;
    // Pages count from the region's first one. A page noted below it would wrap to a huge number
    // and fail the comparison.
    for (u32 p = 0; p < mem.written().size(); ++p)
      if (mem.written()[p]) noted.push_back(p - first);
    EXPECT_EQ(noted, c.pages) << c.path;
    // The copy goes through mem.at, which notes the pages it covers, but these are noted already,
    // so the loop gains no new ones.
    for (u32 p = 0; p < mem.written().size(); ++p)
      if (mem.written()[p])
        std::memcpy(mem.at(kMemBase + p * 4096, 4096), before.data() + p * 4096, 4096);
    mem.track_writes(false);
    // Compares the whole span, so a byte changed on a page that was not noted would show up here.
    EXPECT_EQ(std::memcmp(mem.read_at(kMemBase, span), before.data(), span), 0) << c.path;
    // Gives back what the reservation case took, and leaves the region itself in place because the
    // mark was set after it.
    mem.release(mark);
  }
  // Image variables by their own pages.
  const std::pair<const char*, std::function<void()>> image_writes[] = {
      {"game variable", [] { t_second.set(0x55AA55AA); }},
      {"game array", [] { t_table.set(1, 5); }},
  };
  // The image decides where its variables lie, so the expected pages are computed from the
  // address. The last byte counts too: 4 bytes at offset 4094 cover pages 0 and 1.
  auto pages_of = [&](u32 addr, u32 len) {
    std::vector<u32> out;
    for (u32 p = page_of(addr); p <= page_of(addr + len - 1); ++p) out.push_back(p);
    return out;
  };
  const std::vector<u32> image_pages[] = {pages_of(t_second.addr(), 4),
                                          pages_of(t_table.addr() + 4, 4)};
  for (std::size_t i = 0; i < std::size(image_writes); ++i) {
    mem.track_writes(true);
    image_writes[i].second();
    std::vector<u32> noted;
    for (u32 p = 0; p < mem.written().size(); ++p)
      if (mem.written()[p]) noted.push_back(p);
    mem.track_writes(false);
    EXPECT_EQ(noted, image_pages[i]) << image_writes[i].first;
  }
}

TEST_F(Machine, StaticImagePlacesInitialisesAndFixesUp) {
  EXPECT_GE(t_first.addr(), kMemBase);
  EXPECT_EQ(t_second.addr(), t_first.addr() + 2);
  EXPECT_EQ(t_first.get(), 0x1234);
  EXPECT_EQ(rd_string(t_text.addr()), "HELLO");
  EXPECT_EQ(rd32(t_table.addr()), t_text.addr());
  EXPECT_EQ(t_table.get(1), t_first.addr());
  EXPECT_EQ(t_table.get(2), 0xCAFEF00Du);
  t_first.set(9);
  t_table.set(2, 0);
  // Rebuilds the image, undoing the two writes above, including the word that the table's
  // initialiser stored.
  machine_reset();
  EXPECT_EQ(t_first.get(), 0x1234);
  EXPECT_EQ(t_table.get(2), 0xCAFEF00Du);
  EXPECT_EQ(image_find("t_text"), &t_text);
  EXPECT_EQ(image_find("t_second"), &t_second);
  // A lookup needs the whole name: neither a prefix of t_text nor a longer name starting with it
  // may match. The address lookup after it does accept a place inside a symbol, here byte 1 of the
  // table's element 1.
  EXPECT_EQ(image_find("t_tex"), nullptr);
  EXPECT_EQ(image_find("t_text_"), nullptr);
  EXPECT_EQ(image_symbol_at(t_table.addr() + 5), &t_table);
}

VZ_ROUTINE(plain_a) {
  VZ_BEGIN(plain_a);
  VZ_END;
}

// Yields instead of finishing, which call() answers with lock up 16, while plain_a runs to its end
// and raises nothing.
VZ_ROUTINE(sleeper) {
  VZ_BEGIN(sleeper);
  return Flow::yield();
}

TEST_F(Machine, CodeAddressesAreStableAndUnbacked) {
  u32 a = a_plain_a;
  EXPECT_EQ(static_cast<u32>(a_plain_a), a);
  EXPECT_TRUE(is_code_address(a));
  EXPECT_FALSE(mem.valid(a, 1));
  EXPECT_EQ(code_name(a), "plain_a");
  EXPECT_FALSE(is_code_address(a + 1));
  // Lock up 15 covers both an address in the code range that belongs to no routine and an address
  // of ordinary memory.
  EXPECT_EQ(fatal_message([] { (void)invoke(kCodeBase + 4 * 100000); }), "SYSTEM LOCK UP - 15");
  EXPECT_EQ(fatal_message([] { (void)invoke(kMemBase); }), "SYSTEM LOCK UP - 15");
  EXPECT_EQ(fatal_message([] { call(a_sleeper); }), "SYSTEM LOCK UP - 16");
  EXPECT_EQ(fatal_message([] { call(a_plain_a); }), "");
}

TEST_F(Machine, FatalMessagesFormatOneValue) {
  struct Case {
    const char* fmt;
    u32 v;
    const char* out;
  };
  // An unknown conversion and a lone trailing % stay as they are, and %d reads the value as
  // signed, so 0xFFFFFFFF prints as -1.
  const Case cases[] = {
      {"SYSTEM LOCK UP - %d", 11, "SYSTEM LOCK UP - 11"},
      {"VZ LOCK - %d", 0xFFFFFFFF, "VZ LOCK - -1"},
      {"%u/%x/%X", 255, "255/ff/FF"},
      {"100%% %q", 1, "100% %q"},
      {"trailing %", 1, "trailing %"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_game_message(c.fmt, c.v), c.out);
  EXPECT_EQ(format_game_message(std::string(100, 'x'), 0).size(), 80u);

  // vzfatal_error takes the address of the text from rB1. HELLO has no conversion, so the 3 in rB0
  // leaves no trace, and 0x10 is not backed memory, so the message names that address in hex
  // instead.
  rB1 = t_text.addr();
  rB0 = 3;
  EXPECT_EQ(fatal_message([] { vzfatal_error(); }), "HELLO");
  rB1 = 0x10;
  EXPECT_EQ(fatal_message([] { vzfatal_error(); }), "bad fatal message at 10");
}

TEST_F(Machine, RegisterFileSavesAndPoisons) {
  rA3 = 3, rB2 = 22, rC = 1, MACH = 9;
  RegisterFile saved = regs_save();
  regs_poison_clobbered();
  EXPECT_EQ(rA3, kPoison);
  EXPECT_EQ(rC, kPoison);
  regs_load(saved);
  EXPECT_EQ(rA3, 3u);
  EXPECT_EQ(rB2, 22u);
  EXPECT_EQ(MACH, 9u);
}

#ifdef VZ_POISON_TRACE
// The tracer's build: a read of the poison a resume left is told, naming the register; a saved
// copy written back, and the machine's own copies of the file, are not.
TEST_F(Machine, ThePoisonTracerTellsAReadOfThePoisonButNotASavePutBack) {
  regs_poison_clobbered();
  // Counted before the reads below, so reports left by earlier code in the same process do not
  // matter.
  const std::size_t before = poisoned_reads_reported().size();
  {
    // Copies the poison out and puts it back without using its value, which must not be reported.
    // KeepRegs below does the same for rB2 when its scope ends.
    const u32 saved = rA3;
    rA3 = 5;
    rA3 = saved;
  }
  {
    KeepRegs keep{rB2};
    rB2 = 1;
  }
  regs_load(regs_save());
  // The one read that uses the poison's value, and so the single report expected. The poison is
  // not 0, so carry is true.
  const bool carry = rC != 0;
  regs_poison_clobbered();
  const std::vector<std::string>& told = poisoned_reads_reported();
  ASSERT_EQ(told.size(), before + 1);
  EXPECT_EQ(told.back().substr(0, 11), "rC read at ");
  EXPECT_TRUE(carry);
}
#endif

}  // namespace
}  // namespace vz
