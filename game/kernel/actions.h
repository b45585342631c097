// Action words: what a fighter is doing, in his process cell `paction` (a projectile's process
// keeps its own there). The high byte is the category. These are the words more than one file
// writes or tests; a move's word that only its own file uses is named next to the move.
#pragma once

#include "host/machine/types.h"

namespace vz {

// The category of an action word: its high byte.
constexpr u32 kCatStrike = 1, kCatTravel = 2;
constexpr u32 act_category(i32 word) { return static_cast<u16>(word) >> 8; }

// 0: projectile attacks.
constexpr i16 kActMorvZap = 0x03, kActIceThrow = 0x06;
// 1: ground strikes and close attacks.
constexpr i16 kActHiPunch = 0x101, kActLoPunch = 0x102, kActHiKick = 0x103, kActLoKick = 0x104,
              kActRoundhouse = 0x105, kActDuckKickHi = 0x106, kActDuckKickLo = 0x107,
              kActDuckPunch = 0x108, kActKnee = 0x109, kActElbow = 0x10A, kActJumpKick = 0x10B,
              kActJumpPunch = 0x10C, kActSweep = 0x10D, kActUppercut = 0x10E, kActHold = 0x112,
              kActQuake = 0x113, kActCombo = 0x116, kActFlurry = 0x119, kActSpearPull = 0x11A,
              kActDrill = 0x11E;
// 2: travelling attacks.
constexpr i16 kActFlipKick = 0x200, kActFlipPunch = 0x201, kActDiveAttack = 0x20C,
              kActBikeKick = 0x20D, kActPounce = 0x20F, kActDashThrough = 0x213,
              kActTelePunch = 0x215;
// 3: movement and stance (0: walking or standing free, the word a move ends on).
constexpr i16 kActWalk = 0, kActRise = 0x301, kActDuck = 0x302, kActStance = 0x303,
              kActLanding = 0x304, kActFlip = 0x308, kActGetUp = 0x309, kActJump = 0x30A,
              kActPouncedHit = 0x30B;
// 4: morphs and stationary moves the other side watches.
constexpr i16 kActDizzy = 0x400, kActMorph = 0x401, kActReflect = 0x402, kActBackBreak = 0x403;
// 5: projectiles, reactions and throws.
constexpr i16 kActProjStruck = 0x500, kActInReaction = 0x503, kActThrowing = 0x504,
              kActLegSlammed = 0x506, kActFalling = 0x507, kActRepeatHit = 0x509,
              kActAirRecover = 0x50A;
// 6: second phases of attacks and the reactions to them.
constexpr i16 kActSweepBack = 0x600, kActUppercutBack = 0x603, kActZapReleased = 0x604,
              kActReeled = 0x607, kActKickBack = 0x60B, kActFlipHitFall = 0x60C, kActFrozen = 0x610,
              kActScreamed = 0x615, kActTurboLaunch = 0x616, kActSpinning = 0x617,
              kActRisingThrown = 0x61A, kActGrabMissed = 0x61B, kActStunned = 0x620,
              kActWander = 0x628, kActHeldLaunch = 0x62B, kActSlammed = 0x62E,
              kActShockFall = 0x631, kActSteer = 0x638;
// 7: blocking.
constexpr i16 kActBlock = 0x700, kActDuckBlock = 0x701;

}  // namespace vz
