// The hidden shooter two players meet at their hundredth battle: an intro with a message, then
// two ships along the bottom of the screen shooting at a swaying formation of 44 aliens that
// break away to dive and bomb, over a field of falling stars. It ends when either player has
// lost three ships, when every alien is down, or after 5400 ticks, each 192 ticks later.
#pragma once

#include "game/kernel/objects.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kMinigameId = 0x1A;  // every process of the game
constexpr u32 kMgAliens = 44;
constexpr u32 kMgShotSlots = 4;
constexpr u32 kMgStars = 101;
constexpr i32 kMgLeftLimit = 5, kMgRightLimit = 386;
constexpr i32 kMgShipY = 224, kMgShip1X = 80, kMgShip2X = 320;
constexpr i16 kMgClockStart = 1800;  // counted down every third tick: 5400 ticks of play
constexpr u32 kMgEndTicks = 192;
constexpr u32 kMgRespawnTicks = 100;
constexpr u32 kMgIntroTicks = 320;
// The intro's lines, centred on the screen's middle (the text is placed on the screen itself).
constexpr u32 kMgIntroX = 160, kMgIntroY = 80;
constexpr i32 kMgStepShip = 2, kMgStepShot = -5, kMgStepBomb = 2;
constexpr i32 kMgShotGoneY = 0, kMgBombGoneY = 260;
constexpr i16 kMgSwayMax = 155, kMgFormationY = 40;
constexpr i16 kMgStartChance = 6;
// Sound requests the game makes: kind 0 music codes, which the host ignores.
constexpr u32 kMgIntroMusic = 0x45, kMgPlayMusic = 0x25;
// Object ids.
constexpr u16 kMgShipId = 0x1A01, kMgShotId = 0x1A10, kMgBombId = 0x1A20, kMgAlienId = 0x1A30,
              kMgStarId = 0x1A40, kMgBoomId = 0x1A50;
constexpr u16 kMgShotColour = 0x0C0C, kMgBombColour = 0x0D0D, kMgStarColour = 0x0B0B;

// The game's state: lives, ships and shot slots by player (0, 1), the fire latches, aliens
// left, the formation's sway and vertical offset, the chances (per mille) of a dive and of a
// bomb, the end flag and the star list; the ships' horizontal steps and the play clock.
extern const GameArray<i16, 2> mg_lives;
extern const GameArray<u32, 2> mg_ship;
extern const GameArray<u32, 2 * kMgShotSlots> mg_shots;
extern const GameArray<i16, 2> mg_latch;
extern const GameVar<i16> mg_aliens_left, mg_sway, mg_yoff, mg_dive_chance, mg_bomb_chance, mg_end;
extern const GameVar<i16> mg_ending;  // a closing process is running: the first end wins
extern const GameVar<u32> mg_stars;
extern const GameArray<i16, 2> mg_step;
extern const GameVar<i16> mg_clock;
// Formation rows {i16 x, i16 y, u32 image}, ended by a row with y -1; the dive path's segments
// {i32 x velocity, i32 y velocity, i16 ticks, i16 bomb chance}, ended by 0x0EAC0EAC.
extern const GameArray<u16, 4 * (kMgAliens + 1)> mg_formation;
constexpr u32 kMgPathEnd = 0x0EAC0EAC;
constexpr u32 kMgPathSegments = 23;
extern const GameArray<u32, 3 * kMgPathSegments + 1> mg_dive_path;
extern const GameArray<u16, 32> green_grad_pal;

// The overlap test: each object's left and top edges are not beyond the other's right and
// bottom edges (right = x + width - 1).
bool mg_overlap(const DispObj& a, const DispObj& b);

// Play's per-tick work of the game process: both ships steered, the shots handled, the ships'
// and shots' steps applied.
void mg_play_tick();

// jsrp from the game flow: the whole game, intro to end; keeps rA8 to rA11.
VZ_DECLARE(hidden_game);
VZ_DECLARE(mg_stars_proc);
VZ_DECLARE(mg_sway_proc);
VZ_DECLARE(mg_alien_proc);  // rA8 the alien, rA9 its formation row
VZ_DECLARE(mg_bomb_proc);   // rA8 the bomb

}  // namespace vz
