/*
 * Holds the pointer to the installed host and defines the game-memory variables shared with it.
 * Calls go through host(), which returns a do-nothing object until set_host installs another. The
 * variables register themselves with the image when constructed, so their order here is also their
 * order in game memory.
 */
#include "host/machine/host.h"

#include "content/manifest.h"
#include "host/machine/memory.h"

namespace vz {
namespace {
HostServices g_null_host;
HostServices* g_host = &g_null_host;
}  // namespace

HostServices& host() { return *g_host; }

HostServices* set_host(HostServices* h) {
  // The do-nothing host is reported as nullptr, so passing the result back to set_host restores
  // the earlier state in either case.
  HostServices* old = g_host == &g_null_host ? nullptr : g_host;
  g_host = h ? h : &g_null_host;
  return old;
}

const GameVar<u32> exit_to_dos{"exit_to_dos"};
const GameVar<u32> bStartNetGame{"bStartNetGame"};
const GameVar<u32> b1Butt{"b1Butt"};
const GameVar<u32> DoMATMessage{"DoMATMessage"};
const GameVar<u32> MATMessage{"MATMessage"};
const GameVar<u32> nFXVolume{"nFXVolume"};
const GameVar<u32> nMusicVolume{"nMusicVolume"};
const GameVar<u8> cSysRed{"cSysRed"};
const GameVar<u8> cSysGreen{"cSysGreen"};
const GameVar<u8> cSysBlue{"cSysBlue"};
const GameVar<i16> displayon{"displayon"};
const GameVar<u32> PadData{"PadData"};
const GameVar<u32> PadDataDebounce{"PadDataDebounce"};
const GameArray<u32, 64> apVRAMIDBase{"apVRAMIDBase"};
const GameArray<u32, 64> apIDBase{"apIDBase"};
const GameArray<i16, 4> fighter_ids{"fighter_ids"};
// The initialiser runs on every image reset, after zeroing, so changes made during play are
// undone. Entries are two bytes apart: entry 5 is written at addr + 10.
const GameArray<i16, 40> id_table{"id_table", [](u32 addr) {
                                    for (u32 i = 0; i < 40; ++i)
                                      wr16(addr + 2 * i, u16(data::manifest::kIdTable[i]));
                                  }};
const GameArray<i16, 44> bg_dat_table{"bg_dat_table", [](u32 addr) {
                                        for (u32 i = 0; i < 44; ++i)
                                          wr16(addr + 2 * i, u16(data::manifest::kBgDatTable[i]));
                                      }};
const GameVar<u32> btreasure{"btreasure"};
const GameVar<u32> bLoopSound{"bLoopSound"};
const GameVar<u32> bTrackPlaying{"bTrackPlaying"};
const GameVar<u32> bStreamPlaying{"bStreamPlaying"};
const GameVar<i16> sSoundSet{"sSoundSet"};
const GameVar<u32> Ignore_skip_cnt{"Ignore_skip_cnt"};
const GameVar<i16> skew_height{"skew_height"};
const GameVar<i16> f_skew{"f_skew"};
const GameVar<i32> skew_oc{"skew_oc"};
const GameVar<i32> skew_dx{"skew_dx"};
const GameVar<u32> skew_scroll{"skew_scroll"};

}  // namespace vz
