// The check of the strike rows (content/strike_content.h) and the report of where each strike
// connects.
#pragma once

#include <string>
#include <vector>

namespace vz::tools::datagen {

// What is wrong with the strike rows, one line each naming character, strike and rule; empty when
// they are sound.
std::vector<std::string> check_strike_content();

// Distances (victim x minus attacker x, the attacker facing right) at which strike `strike` of
// character `ch` connects with a victim of character `victim`, standing or crouching: lo < d < hi
// ({0, 0} when never).
struct Band {
  int lo, hi;
  bool connects() const { return lo < hi - 1; }
};
Band connect_band(int ch, int strike, int victim, bool crouching);

// Every strike's connect band against standing and crouching victims of each height the
// fighters stand at, one line a strike.
std::string strike_band_report();

}  // namespace vz::tools::datagen
