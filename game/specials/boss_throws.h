// The bosses' throws: each boss takes the victim over itself, parks him while it lifts, carries
// or drags him, and releases him into his flight with xfer_otherguy (he keeps his own script).
// Vorth's edge-of-world line-up also serves his stationary grab.
#pragma once

#include "host/machine/code.h"

namespace vz {

// Push-apart pauses of the bosses' throws (Wepuru's is the air throws' 48).
constexpr i16 kBossThrowNoRepell = 96, kWepuruThrowNoRepell = 48;
constexpr i16 kBossThrowDamage = 40;
// A victim nearer an edge than this is dragged clear first.
constexpr i32 kEdgeOfWorld = 64;

VZ_DECLARE(drelmo_slam);
VZ_DECLARE(vo_slam);
VZ_DECLARE(wepuru_slam);
VZ_DECLARE(vorth_slam);
VZ_DECLARE(thrown_by_drelmo);
VZ_DECLARE(slammed_by_boss);
// Plain call: lays the victim on Vorth and shows one paired frame of his hold.
VZ_DECLARE(vorth_grab);
// jsrp, with the hold routine stored in the caller's move cell 8: Vorth backs away at 6 px a tick
// holding the victim until the victim is clear of both edges (or Vorth can back no further).
VZ_DECLARE(vorth_edge_of_world_lineup);

}  // namespace vz
