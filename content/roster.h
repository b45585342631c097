// The roster: 37 fighters, numbered as every table indexed by fighter is (the `ochar` of a
// fighter's object). Tables by fighter stay tables; code that singles one out names him here.
#pragma once

namespace vz::content::roster {

inline constexpr int kFighters = 37;

enum Fighter : int {
  tavro = 0,
  quilla = 1,
  morv = 2,
  ashtel = 3,
  halvor = 4,
  dunvar = 5,
  vaelis = 6,
  ferrox = 7,
  belvane = 8,
  dorin_vey = 9,
  skarn = 10,
  irrath = 11,
  xerin_morl = 12,
  wendo_pello = 13,
  rodav = 14,
  nessara = 15,
  zare = 16,
  zophira = 17,
  redazaze = 18,
  rozuviv = 19,
  tulvek = 20,
  halvor_masked = 21,  // shares the masked fighters' animations (18-23, 26, 27)
  derod = 22,
  grisk_helvane = 23,
  drelmo = 24,       // boss
  vetra_orrug = 25,  // final boss
  vezi = 26,
  rarazerad = 27,
  zorrin = 28,
  tyvask = 29,
  wepuru = 30,  // boss
  bram_zavo = 31,
  vorth = 32,  // boss
  dorin_vey_old = 33,
  morv_old = 34,
  zorrin_old = 35,
  tavro_old = 36,
};

}  // namespace vz::content::roster

namespace vz {
namespace roster = content::roster;
}  // namespace vz
