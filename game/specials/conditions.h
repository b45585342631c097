// The conditions move rows and custom handlers ask once a sequence matched (answer in rC), and
// the per-player tick stamps the special moves write and the conditions read.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Tick stamps (player 1, then player 2) of the special moves.
extern const GameArray<i16, 2> l_zap, l_block_fk, l_net, l_spear, l_flash, l_litening, l_decoy,
    l_decoy_forward, l_hv_decoy, l_puddle, l_throw_fan, l_orb_fast, l_orb_slow, l_swat_gun, l_spin,
    l_morvzap2, l_tulvek_slam, l_zophira_roll, l_norb, l_ego, l_vaezap, l_grisk_tele, l_warp;

// The hidden fighters' flags the post-game code entry asks.
extern const GameVar<i16> f_zophira, f_tulvek, f_oldhv;

// The finish family.
VZ_DECLARE(q_finish_state);
VZ_DECLARE(q_amicade);
VZ_DECLARE(q_grimtide);
VZ_DECLARE(q_finish_range);   // rA5..rA6 x distance
VZ_DECLARE(q_feralux_range);  // rA5..rA6 x distance
VZ_DECLARE(q_mercy_given);
VZ_DECLARE(q_feralux);
VZ_DECLARE(q_pit);
VZ_DECLARE(q_yes);
VZ_DECLARE(q_mercy_req);
VZ_DECLARE(q_am_i_grisked);
VZ_DECLARE(q_is_he_grisked);
VZ_DECLARE(q_f_zophira);
VZ_DECLARE(q_f_tulvek);
VZ_DECLARE(q_f_oldhv);

// The arenas with a stage finish.
constexpr i16 kPitArenas[] = {0, 7, 10, 12, 22, 24, 28, 35, 37};

}  // namespace vz
