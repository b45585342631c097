// The program behind the start-up's seams: the game entry and option reset hand on to the game
// kernel (or a moving test card, reading the pads as the game would, takes the game's place to
// check the display path). The window, the contexts and the frame's presentation are the window
// framework's; the menus and dialogs are the menus'.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/win32/types.h"
#include "host/window/graphics.h"

namespace vz::app {

class StandIns : public window::WindowSubsystems {
 public:
  // `test_card`: run the test card instead of the game.
  // `check_hold` >= 0: run the data check instead, holding each screen that many frames.
  explicit StandIns(bool test_card = false, int check_hold = -1);
  // Shows arena `n` instead of the game (--arena=N); -2: prints the arenas' frame hashes.
  void show_arena(int n, std::string pictures = {}) {
    arena_ = n;
    arena_pictures_ = std::move(pictures);
  }
  static constexpr int kArenaHashes = -2;
  // Failures of the data check or of the arena hashes (0 when neither ran).
  int check_failures() const { return check_failures_; }
  // The arena hashes were asked for but the program ended before they ran.
  bool hashes_not_run() const { return arena_ == kArenaHashes && !hashes_ran_; }
  // The data check was asked for but the program ended before it ran.
  bool check_not_run() const { return arena_ == -1 && !test_card_ && check_hold_ >= 0 && !check_ran_; }

  void reset_options() override;
  void vz_main() override;

 private:
  void run_test_card();
  void draw_test_card(std::uint32_t frame);
  bool test_card_;
  int check_hold_;
  int check_failures_ = 0;
  bool hashes_ran_ = false;
  bool check_ran_ = false;
  int arena_ = -1;
  std::string arena_pictures_;
};

}  // namespace vz::app
