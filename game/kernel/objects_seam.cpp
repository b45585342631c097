// SEAM: stand-ins that only record what they were asked; see objects_seam.h.
#include "game/kernel/objects_seam.h"

#include <cstdio>

#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

namespace {
std::string hex(u32 v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}
void log(const std::string& s) { seam_log().push_back(s); }
}  // namespace

std::vector<std::string>& seam_log() {
  static std::vector<std::string> entries;
  return entries;
}

const GameVar<u32> seam_dlists{"seam_dlists"};
const GameArray<u32, 2> seam_dlists_bogus{"seam_dlists_bogus"};
const GameVar<u32> seam_call_every_tick{"seam_call_every_tick"};
const GameVar<i16> seam_f_inchoose{"seam_f_inchoose"};
const GameVar<u16> seam_coll_boxes_on{"seam_coll_boxes_on"};

void seam_oinit() {
  seam_dlists.set(0);
  seam_call_every_tick.set(0);
  log("oinit");
}

void seam_display() {}

void seam_kill_list2(u16 id) { log("kill2 " + hex(id)); }
void seam_brighten_list2(u16 id, i16 bright) { log("bright2 " + hex(id) + " " + hex(static_cast<u16>(bright))); }
void seam_color_list2(u16 id, i16 pal) { log("color2 " + hex(id) + " " + hex(static_cast<u16>(pal))); }

VZ_ROUTINE(seam_p15_centered_oid) {
  VZ_BEGIN(seam_p15_centered_oid);
  log("print " + rd_string(rA8) + " " + std::to_string(rA9 & 0xFFFF) + "," +
      std::to_string(rA9 >> 16) + " " + hex(rA4 & 0xFFFF));
  VZ_RETS;
  VZ_END;
}

void seam_solid_box_list2(u16 colour, u16 width, u16 height, i16 x, i16 y, u16 id) {
  log("box " + hex(colour) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
      std::to_string(x) + "," + std::to_string(y) + " " + hex(id));
}

void seam_dallobj(u16 id) { log("dallobj " + hex(id)); }

}  // namespace vz
