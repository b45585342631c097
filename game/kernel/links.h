// Routines of the fighter layer that the object and animation layer calls.
// Their owners install them at start-up; until then each behaves as noted. All take and answer
// their values in the registers, as the routines they stand for.
#pragma once

namespace vz {

struct KernelLinks {
  // rA9 = animation number, rA8 = object -> rA9 = script of that animation of the object's
  // fighter, from the first / second table. Not installed: the fighters' own tables.
  void (*get_char_ani)() = nullptr;
  void (*get_char_ani2)() = nullptr;
  // rA0 = palette number: swap it in for the fighter of the current process. Not installed:
  // nothing.
  void (*player_swpal)() = nullptr;
};

inline KernelLinks kernel_links;

}  // namespace vz
