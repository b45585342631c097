/*
 * Sets up a front-end screen and gives it the small services it then draws and sounds with. A
 * screen starts with screen_loads, whose resets drop the old art and fonts before the common ones
 * are loaded again; screen_picture then places frames of that resident art. The process layouts
 * are declared separately, by frontend_kinds.
 */
#include "game/frontend/screen_helpers.h"

#include "game/frontend/fighter_select.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/powerbars.h"
#include "game/frontend/round_end.h"
#include "game/kernel/frames.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

void screen_picture(u32 ref, i32 x, i32 y, i32 z) {
  gso_dmawnz(ref);
  // gso_dmawnz leaves its object in rA8; on 0 there is nothing to place, and the caller can test
  // the same register.
  if (!rA8) return;
  DispObj& o = obj(rA8);
  set_obj_x(o, x);
  set_obj_y(o, y);
  o.ozval = z;
  o.opal = 0;  // the art's headers carry no palette word: every picture uses the first
  set_noscroll();
  insobja8();
}

void music(u32 code) { send_request(track_request(code)); }

void screen_sound(u32 row) {
  triple_sound(row);
}

void screen_loads(bool code_bases, u32 sound_bank, u32 sound_file) {
  host().ResetHeap();
  host().ResetDisplaySystem();
  if (code_bases) host().ResetCodeBase();
  host().ResetSoundMemory();
  rA2 = sound_bank;
  rA3 = sound_file;
  host().InitSoundBank();
  load_art(0, kMiscArtFile);
  // The reset dropped the fonts' art too.
  host().LoadText();
}

void frontend_kinds() {
  static_assert(sizeof(BarData) >= sizeof(MeterData) && sizeof(BarData) >= sizeof(CycleData),
                "the overlay's processes share one id: the largest layout sets the stack floor");
  declare_kind<BarData>(kOverlayProcId);
  mode_select_kinds();
  select_kinds();
  round_end_kinds();
  high_scores_kinds();
}

}  // namespace vz
