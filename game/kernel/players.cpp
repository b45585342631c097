#include "game/kernel/players.h"

namespace vz {

// Each block is laid out field by field, every field directly behind the one before, and
// player 2's block directly behind player 1's.
#define VZ_PLAYER_BLOCK(p, after)                                      \
  const GameVar<i16> p##_state{#p "_state", 0, after};                 \
  const GameSym p##_state_pad{#p "_state_pad", 2, 1, {}, &p##_state};  \
  const GameVar<u32> p##_shape{#p "_shape", 0, &p##_state_pad};        \
  const GameVar<u32> p##_obj{#p "_obj", 0, &p##_shape};                \
  const GameVar<u32> p##_button{#p "_button", 0, &p##_obj};            \
  const GameVar<u32> p##_proc{#p "_proc", 0, &p##_button};             \
  const GameVar<i16> p##_char{#p "_char", 0, &p##_proc};               \
  const GameVar<i32> p##_xvel{#p "_xvel", 0, &p##_char};               \
  const GameVar<i16> p##_bar{#p "_bar", 0, &p##_xvel};                 \
  const GameVar<i16> p##_turbo{#p "_turbo", 0, &p##_bar};              \
  const GameVar<i16> p##_perfect{#p "_perfect", 0, &p##_turbo};        \
  const GameVar<i16> p##_matchw{#p "_matchw", 0, &p##_perfect};        \
  const GameVar<u32> p##_map{#p "_map", 0, &p##_matchw};               \
  const GameVar<i16> p##_dont_raise{#p "_dont_raise", 0, &p##_map};    \
  const GameArray<u8, 84> p##_bcq{#p "_bcq", {}, &p##_dont_raise};     \
  const GameArray<u8, 84> p##_jcq{#p "_jcq", {}, &p##_bcq};            \
  const GameArray<u8, 84> p##_boq{#p "_boq", {}, &p##_jcq};            \
  const GameArray<u8, 84> p##_joq{#p "_joq", {}, &p##_boq};

VZ_PLAYER_BLOCK(p1, nullptr)
VZ_PLAYER_BLOCK(p2, &p1_joq)

#undef VZ_PLAYER_BLOCK

}  // namespace vz
