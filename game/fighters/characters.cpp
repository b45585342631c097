// The per-character tables, built from the character content at start-up.
#include "game/fighters/characters.h"

#include <string>

#include "content/character_content.h"
#include "host/machine/memory.h"

namespace vz {

namespace {

namespace cc = content::characters;
// The loops below index cc::kTable with ids up to kCharacters - 1, so a content table of another
// length must stop the build instead of being read past its end or cut short.
static_assert(cc::kCharacters == static_cast<int>(kCharacters));

const cc::Character& row(u32 ch) { return cc::kTable[ch]; }

// Bytes of all the names, each NUL-terminated.
constexpr u32 names_bytes() {
  // Evaluated at compile time because the sum is the size of tnames. The + 1 is the terminator, so
  // a five-letter name counts 6.
  u32 n = 0;
  for (const cc::Character& c : cc::kTable) n += static_cast<u32>(c.name.size()) + 1;
  return n;
}

// T picks 16-bit or 32-bit writes and has to match the element type of the array being filled.
// Because entry is a plain function pointer, the lambdas passed in cannot capture anything.
template <typename T>
GameSym::Init fill(T (*entry)(u32 ch)) {
  return [entry](u32 a) {
    for (u32 ch = 0; ch < kCharacters; ++ch) {
      if constexpr (sizeof(T) == 2)
        wr16(a + 2 * ch, static_cast<u16>(entry(ch)));
      else
        wr32(a + 4 * ch, static_cast<u32>(entry(ch)));
    }
  };
}

// The palette kind has to be captured, which fill's function pointer cannot do. Entries lie 2
// bytes apart, so this suits 16-bit arrays only.
GameSym::Init pal_table(cc::PalTable t) {
  return [t](u32 a) {
    for (u32 ch = 0; ch < kCharacters; ++ch)
      wr16(a + 2 * ch, static_cast<u16>(cc::pal_entry(t, static_cast<int>(ch))));
  };
}

}  // namespace

// Packs the names back to back in id order. tnames_table repeats the same steps, so a change of
// spacing must be made in names_bytes, here and there together.
const GameArray<u8, names_bytes()> tnames{"tnames", [](u32 a) {
                                            for (const cc::Character& c : cc::kTable) {
                                              wr_string(a, std::string(c.name).c_str());
                                              a += static_cast<u32>(c.name.size()) + 1;
                                            }
                                          }};
const GameArray<u32, kCharacters> tnames_table{"tnames_table", [](u32 a) {
                                                 // Adds up name lengths without reading the bytes of
                                                 // tnames, so it needs that array's address but not
                                                 // its contents. If names 0 and 1 have 5 and 3
                                                 // letters, ids 1 and 2 point at offsets 6 and 10.
                                                 u32 at = tnames.addr();
                                                 for (u32 ch = 0; ch < kCharacters; ++ch) {
                                                   wr32(a + 4 * ch, at);
                                                   at += static_cast<u32>(row(ch).name.size()) + 1;
                                                 }
                                               }};

const GameArray<i16, kCharacters> ochar_ground_offsets{
    "ochar_ground_offsets", fill<i16>([](u32 ch) { return row(ch).ground; })};
const GameArray<i16, kCharacters> ochar_shadow_adjusts{
    "ochar_shadow_adjusts", fill<i16>([](u32 ch) { return row(ch).shadow; })};
const GameArray<i16, kCharacters> ochar_stance_rates{
    "ochar_stance_rates", fill<i16>([](u32 ch) { return row(ch).stance_rate; })};
const GameArray<u32, kCharacters> ochar_walk_forward{
    "ochar_walk_forward",
    fill<u32>([](u32 ch) { return cc::walk_word(row(ch).walk_f, row(ch).walk_f_rate); })};
// The backward walk has its own speed and rate in the content; neither is derived from the forward
// walk.
const GameArray<u32, kCharacters> ochar_walk_backward{
    "ochar_walk_backward",
    fill<u32>([](u32 ch) { return cc::walk_word(row(ch).walk_b, row(ch).walk_b_rate); })};
// Palette numbers take 32 bits here but 16 in the pal_table arrays below, so a reader must use the
// width of the table it is given.
const GameArray<u32, kCharacters> character_palettes_1{
    "character_palettes_1", fill<u32>([](u32 ch) { return static_cast<u32>(row(ch).palette_1); })};
const GameArray<u32, kCharacters> character_palettes_2{
    "character_palettes_2", fill<u32>([](u32 ch) { return static_cast<u32>(row(ch).palette_2); })};

const GameArray<i16, kCharacters> ochar_froze_pals{"ochar_froze_pals",
                                                   pal_table(cc::PalTable::froze)};
const GameArray<i16, kCharacters> character_blacks{"character_blacks",
                                                   pal_table(cc::PalTable::black)};
const GameArray<i16, kCharacters> character_whites{"character_whites",
                                                   pal_table(cc::PalTable::white)};
const GameArray<i16, kCharacters> ochar_rip_pals{"ochar_rip_pals", pal_table(cc::PalTable::rip)};
const GameArray<i16, kCharacters> ochar_head_pals{"ochar_head_pals", pal_table(cc::PalTable::head)};
const GameArray<i16, kCharacters> ochar_scared_pals{"ochar_scared_pals",
                                                    pal_table(cc::PalTable::scared)};
const GameArray<i16, kCharacters> ochar_red_trans_pals{"ochar_red_trans_pals",
                                                       pal_table(cc::PalTable::red_trans)};
const GameArray<i16, kCharacters> ochar_cutup_pals{"ochar_cutup_pals",
                                                   pal_table(cc::PalTable::cutup)};
const GameArray<i16, kCharacters> ochar_cutup_mirror_pals{"ochar_cutup_mirror_pals",
                                                          pal_table(cc::PalTable::cutup_mirror)};

}  // namespace vz
