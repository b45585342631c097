// Every fighter's combo trees, Ravagix chains and grab offsets, the one place they are written
// down. The game lays them out in game memory at start-up (game/fighters/combos.cpp); a tree or
// chain that breaks the rules below does not compile (check()), naming fighter, tree, group and
// link. Header-only constant data.
//
// A tree is a group of links: after a hit the player has the first link's window to press one of
// the group's buttons (with its stick test) and take that link. A link plays its animation part,
// tests its strike once and goes on at its next group, sleeps out a final pause, or jumps to a
// routine. Groups may be shared between trees.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/anim_content.h"
#include "content/roster.h"

namespace vz::content::combos {

namespace an = vz::content::anims;

// Combo links lie in one flat array, and a second array of start indexes cuts it into groups. A
// character id picks an entry group for an elbow or knee hit, and from there each link's next
// field leads to another group, a pause or a routine. Ravagix chains stand apart: fixed runs of
// steps, found by owner id and not by position. The checking functions walk the same paths for
// each character in turn and ask the animation tables whether his art has the parts named. Groups,
// links and tree entries refer to each other by bare index, so inserting one in the middle means
// renumbering whatever points past it.
inline constexpr int kCharacters = roster::kFighters;
// Switch codes of the buttons.
inline constexpr int kHp = 0, kLp = 1, kBlock = 2, kHk = 3, kLk = 4;
// Rows of the combo strike list, stick tests (1..8; 0 none), the shortest window the engine runs.
inline constexpr int kComboRows = 22, kStickTests = 8, kMinWindow = 4;
// The largest next-field value that counts as a number of ticks rather than an address.
inline constexpr uint32_t kMaxSleep = 0x38000;
// The animation word that marks a routine link.
inline constexpr uint16_t kRoutineLink = 0x1111;
// Routines a link can jump to.
enum Routine : int { kNoRoutine, kFastAxeUp, kRoundhouse, kZorrinDive, kRoutines };

// A tagged value: kind decides whether value is a group index, a number of ticks or a Routine. The
// three builders below set both fields together, which keeps them in agreement; link_fault() then
// applies a different range test for each kind.
struct Next {
  int kind;  // 0 group, 1 final sleep, 2 routine
  int value;
};
// Takes a group number, not a link index. For example to(2) gives {0, 2}, and kGroupStart[2] is 4,
// so the next choice is made among the links from index 4 on.
constexpr Next to(int group) { return {0, group}; }
// Ends the combo. The ticks must be above 0 and no more than kMaxSleep, because a larger number in
// the next field would no longer count as a time.
constexpr Next sleep(int ticks) { return {1, ticks}; }
// Ends the combo in a routine, as in call(kFastAxeUp), which gives {2, 1}. Passing kNoRoutine
// compiles here but is refused by link_fault(), since 0 is reserved for no routine.
constexpr Next call(Routine r) { return {2, int(r)}; }

// One button choice within a group. Fields are filled by position in kLinks, so reordering them
// would silently change the meaning of the rows wherever the types still fit. In a row such as {9,
// false, 0x1003, kLp, 3, 0x1002, 4, 6, to(3)} the window is 9 ticks, the hit is part 3 of
// animation 0x10 at 3 ticks a frame, the miss is part 2 of the same animation, the stick test is 4
// and the strike is row 6.
struct Link {
  // Ticks the player has to press the button. link_fault() holds it between kMinWindow and 255, so
  // the value fits in one byte.
  int window;
  // True on the final link of a group and false on the ones before it. The end of a group is thus
  // recorded twice, here and by the next entry of kGroupStart, and tree_fault() demands that the
  // two agree.
  bool last;
  uint16_t ani;  // (animation << 8) | part; bit 7 of the animation: second table
  int button;
  int rate;       // ticks a frame
  // Same encoding as ani. It must name a part the fighter can draw even on a routine link, where
  // ani itself is not checked.
  uint16_t miss;  // the miss animation word
  // stick is 0 for no test or 1 to 8 for one of the stick tests. strike is a row of the combo
  // strike list, 0 to kComboRows - 1, so 21 is the highest.
  int stick, strike;
  Next next;
  // Both ani_word() and link_fault() depend on this: the first swaps in the marker word, the
  // second skips the drawing test for ani. The ani written in a routine row, such as 0x0F01 in
  // group 25, is therefore not the word that gets stored.
  constexpr bool routine() const { return next.kind == 2; }
  // The word the game stores: a routine link's animation word is the marker.
  constexpr uint16_t ani_word() const { return routine() ? kRoutineLink : ani; }
};

// Array position is the identity of a link, and the group comments are only labels: kGroupStart is
// what really divides the rows. Adding a link to a group shifts the start of each later group by
// one, and adding a group in the middle also changes the numbers used by to() and by the two tree
// tables. One path traced: group 0 takes high punch to group 1, its first link takes high kick to
// group 2, low kick there leads to group 4, and high kick there ends in a pause of 16 ticks.
inline constexpr Link kLinks[] = {
    // group 0
    {9, true, 0x1001, kHp, 3, 0x1002, 0, 1, to(1)},
    // group 1
    {9, false, 0x1301, kHk, 3, 0x1002, 0, 0, to(2)},
    {9, false, 0x1003, kLp, 3, 0x1002, 4, 6, to(3)},
    {9, true, 0x0B01, kLp, 2, 0x1002, 0, 5, sleep(16)},
    // group 2
    {9, true, 0x1101, kLk, 2, 0x1302, 0, 1, to(4)},
    // group 3
    {9, true, 0x0B01, kHp, 2, 0x1004, 4, 5, sleep(16)},
    // group 4
    {9, true, 0x1501, kHk, 2, 0x1302, 1, 2, sleep(16)},
    // group 5
    {9, false, 0x1301, kHk, 3, 0x1302, 0, 3, to(6)},
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 1, sleep(14)},
    // group 6
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 4, to(7)},
    // group 7
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 5, sleep(15)},
    // group 8
    {9, false, 0x1201, kLk, 3, 0x1202, 0, 3, to(9)},
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 1, sleep(14)},
    // group 9
    {9, false, 0x1003, kLp, 2, 0x1004, 0, 4, to(10)},
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 6, sleep(15)},
    // group 10
    {9, false, 0x1201, kLk, 3, 0x1202, 0, 5, to(11)},
    {9, true, 0x1001, kBlock, 2, 0x1002, 0, 11, sleep(16)},
    // group 11
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 6, to(12)},
    // group 12
    {6, true, 0x1001, kHp, 3, 0x1002, 0, 7, sleep(18)},
    // group 13
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 6, to(14)},
    // group 14
    {9, true, 0x1101, kHk, 3, 0x1102, 0, 7, to(15)},
    // group 15
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 8, to(16)},
    // group 16
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 9, sleep(18)},
    // group 17
    {9, false, 0x1003, kLp, 2, 0x1004, 0, 6, to(18)},
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 2, sleep(16)},
    // group 18
    {9, true, 0x1101, kLk, 3, 0x1102, 0, 7, to(19)},
    // group 19
    {9, true, 0x1001, kBlock, 2, 0x1002, 0, 8, to(20)},
    // group 20
    {6, true, 0x1101, kHk, 3, 0x1102, 0, 9, to(21)},
    // group 21
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 10, to(22)},
    // group 22
    {9, true, 0x1003, kLp, 3, 0x1004, 0, 11, sleep(26)},
    // group 23
    {9, false, 0x1301, kHk, 3, 0x1302, 0, 9, to(24)},
    {9, true, 0x1101, kLk, 2, 0x1102, 0, 3, sleep(20)},
    // group 24
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 10, to(25)},
    // group 25
    {9, true, 0x0F01, kLp, 3, 0x0F04, 0, 11, call(kFastAxeUp)},
    // group 26
    {9, false, 0x1301, kHk, 3, 0x1302, 0, 9, to(27)},
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 3, sleep(20)},
    // group 27
    {9, false, 0x1501, kHk, 2, 0x1502, 0, 10, to(28)},
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 8, sleep(26)},
    // group 28
    {9, false, 0x0F01, kLp, 3, 0x0F04, 0, 11, to(29)},
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 13, sleep(32)},
    // group 29
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 12, call(kFastAxeUp)},
    // group 30
    {9, false, 0x0B01, kHp, 2, 0x0B03, 0, 12, to(31)},
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 4, sleep(32)},
    // group 31
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 13, to(32)},
    // group 32
    {6, true, 0x1101, kLk, 2, 0x1102, 0, 14, to(33)},
    // group 33
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 15, to(34)},
    // group 34
    {9, true, 0x0B01, kHp, 2, 0x0B03, 0, 16, sleep(32)},
    // group 35
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 12, to(36)},
    // group 36
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 13, sleep(18)},
    // group 37
    {9, true, 0x1201, kLk, 3, 0x1202, 0, 15, to(38)},
    // group 38
    {9, true, 0x0E01, kHp, 2, 0x0E04, 0, 16, sleep(20)},
    // group 39
    {9, false, 0x1003, kLp, 3, 0x1004, 0, 15, to(40)},
    {9, true, 0x1501, kHk, 2, 0x1502, 0, 5, sleep(13)},
    // group 40
    {9, false, 0x1201, kLk, 2, 0x1202, 0, 16, to(41)},
    {9, true, 0x1101, kHk, 3, 0x1102, 0, 10, sleep(14)},
    // group 41
    {9, false, 0x1001, kHp, 3, 0x1002, 0, 17, sleep(26)},
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 15, sleep(15)},
    // group 42
    {9, false, 0x1501, kHk, 2, 0x1502, 0, 18, to(43)},
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 6, sleep(15)},
    // group 43
    {6, true, 0x0B01, kHp, 3, 0x0B03, 0, 19, to(44)},
    // group 44
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 20, sleep(32)},
    // group 45
    {9, false, 0x1501, kHk, 2, 0x1502, 0, 18, to(46)},
    {9, true, 0x1101, kLk, 2, 0x1102, 0, 6, sleep(15)},
    // group 46
    {9, false, 0x1101, kHk, 3, 0x1102, 0, 19, to(47)},
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 11, sleep(16)},
    // group 47
    {9, false, 0x1003, kLp, 2, 0x1004, 0, 20, to(48)},
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 16, sleep(18)},
    // group 48
    {9, true, 0x1101, kLk, 3, 0x1102, 0, 21, sleep(8)},
    // group 49
    {9, false, 0x0E01, kHp, 3, 0x0E04, 0, 21, to(50)},
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 7, sleep(18)},
    // group 50
    {9, false, 0x1301, kHk, 2, 0x1302, 0, 0, to(51)},
    {9, true, 0x1201, kLk, 3, 0x1202, 0, 12, sleep(20)},
    // group 51
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 1, to(52)},
    // group 52
    {9, true, 0x0B01, kHp, 2, 0x0B03, 0, 2, sleep(13)},
    // group 53
    {9, true, 0x0F01, kLp, 3, 0x0F04, 0, 21, sleep(26)},
    // group 54
    {9, false, 0x1501, kHk, 3, 0x1502, 0, 5, to(55)},
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 9, sleep(8)},
    // group 55
    {9, false, 0x0E01, kHp, 2, 0x0E04, 0, 6, to(56)},
    {9, true, 0x1003, kLp, 3, 0x1004, 0, 14, sleep(13)},
    // group 56
    {9, true, 0x1101, kHk, 3, 0x1102, 0, 7, to(57)},
    // group 57
    {6, true, 0x1201, kLk, 2, 0x1202, 0, 8, to(58)},
    // group 58
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 9, to(59)},
    // group 59
    {9, true, 0x0E01, kHp, 2, 0x0E04, 0, 10, sleep(18)},
    // group 60
    {9, true, 0x1003, kLp, 3, 0x1004, 0, 5, to(61)},
    // group 61
    {9, true, 0x1501, kHk, 2, 0x1502, 0, 6, sleep(13)},
    // group 62
    {9, false, 0x1201, kLk, 2, 0x1202, 0, 8, to(63)},
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 10, sleep(14)},
    // group 63
    {9, false, 0x1003, kLp, 3, 0x1004, 0, 9, to(64)},
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 15, sleep(15)},
    // group 64
    {9, false, 0x1201, kLk, 2, 0x1202, 0, 10, sleep(15)},
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 20, sleep(16)},
    // group 65
    {9, false, 0x1001, kHp, 2, 0x1002, 0, 8, to(66)},
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 10, sleep(14)},
    // group 66
    {9, false, 0x1501, kHk, 3, 0x1502, 0, 9, to(67)},
    {9, true, 0x1201, kLk, 3, 0x1202, 0, 15, sleep(15)},
    // group 67
    {9, false, 0x0E01, kHp, 2, 0x0E04, 0, 10, to(68)},
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 20, sleep(16)},
    // group 68
    {9, false, 0x1301, kHk, 3, 0x1302, 0, 11, to(69)},
    {9, true, 0x1201, kLk, 3, 0x1202, 0, 3, sleep(18)},
    // group 69
    {9, false, 0x1501, kHk, 2, 0x1502, 0, 12, sleep(18)},
    {9, true, 0x0B01, kHp, 2, 0x0B03, 0, 8, sleep(20)},
    // group 70
    {9, false, 0x0F01, kLp, 3, 0x0F04, 0, 11, to(71)},
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 11, sleep(16)},
    // group 71
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 12, to(72)},
    // group 72
    {9, true, 0x1001, kHp, 3, 0x1002, 0, 13, to(73)},
    // group 73
    {12, true, 0x0F01, kLp, 2, 0x0F04, 0, 14, to(74)},
    // group 74
    {9, true, 0x1101, kHk, 3, 0x1102, 0, 15, to(75)},
    // group 75
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 16, sleep(26)},
    // group 76
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 11, to(77)},
    // group 77
    {9, true, 0x0E01, kHp, 2, 0x0E04, 0, 12, to(78)},
    // group 78
    {9, true, 0x1003, kLp, 3, 0x1004, 0, 13, sleep(16)},
    // group 79
    {9, true, 0x1501, kHk, 2, 0x1502, 0, 14, to(80)},
    // group 80
    {12, true, 0x1101, kLk, 3, 0x1102, 0, 15, to(81)},
    // group 81
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 16, sleep(18)},
    // group 82
    {9, false, 0x0F01, kLp, 2, 0x0F04, 0, 14, to(83)},
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 12, sleep(20)},
    // group 83
    {9, true, 0x1201, kLk, 3, 0x1202, 0, 15, to(84)},
    // group 84
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 16, to(85)},
    // group 85
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 17, sleep(20)},
    // group 86
    {9, false, 0x0F01, kLp, 3, 0x0F04, 0, 17, to(87)},
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 13, sleep(32)},
    // group 87
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 18, to(88)},
    // group 88
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 19, to(89)},
    // group 89
    {4, true, 0x0F01, kLp, 2, 0x0F04, 0, 20, to(90)},
    // group 90
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 21, to(91)},
    // group 91
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 0, sleep(8)},
    // group 92
    {9, false, 0x1301, kHk, 2, 0x1302, 0, 20, to(93)},
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 14, sleep(13)},
    // group 93
    {9, false, 0x1003, kLp, 3, 0x1004, 0, 21, to(94)},
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 19, sleep(14)},
    // group 94
    {9, true, 0x1101, kLk, 2, 0x1102, 0, 0, to(95)},
    // group 95
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 1, sleep(32)},
    // group 96
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 20, to(97)},
    // group 97
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 21, sleep(20)},
    // group 98
    {9, true, 0x1101, kLk, 3, 0x1102, 0, 1, to(99)},
    // group 99
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 2, to(100)},
    // group 100
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 3, sleep(32)},
    // group 101
    {9, true, 0x0F01, kLp, 3, 0x0F04, 0, 1, to(102)},
    // group 102
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 2, to(103)},
    // group 103
    {9, true, 0x1201, kLk, 3, 0x1202, 0, 3, sleep(32)},
    // group 104
    {9, false, 0x1001, kHp, 2, 0x1002, 0, 4, to(105)},
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 16, sleep(18)},
    // group 105
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 5, to(106)},
    // group 106
    {9, true, 0x1101, kLk, 2, 0x1102, 0, 6, to(107)},
    // group 107
    {9, true, 0x1101, kHk, 3, 0x1102, 0, 7, to(108)},
    // group 108
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 8, to(109)},
    // group 109
    {9, true, 0x0F01, kLp, 3, 0x0F04, 0, 9, sleep(15)},
    // group 110
    {9, false, 0x1301, kHk, 3, 0x1302, 0, 7, to(111)},
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 17, sleep(26)},
    // group 111
    {9, false, 0x0B01, kHp, 2, 0x0B03, 0, 8, to(112)},
    {9, true, 0x1003, kLp, 3, 0x1004, 0, 0, sleep(32)},
    // group 112
    {9, false, 0x1101, kHk, 3, 0x1102, 0, 9, to(113)},
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 5, sleep(8)},
    // group 113
    {9, false, 0x1301, kHk, 2, 0x1302, 0, 10, to(114)},
    {9, true, 0x1001, kHp, 3, 0x1002, 0, 10, sleep(13)},
    // group 114
    {9, true, 0x1003, kLp, 3, 0x1004, 0, 11, sleep(15)},
    // group 115
    {9, false, 0x1101, kHk, 3, 0x1102, 0, 7, to(116)},
    {9, true, 0x1101, kLk, 2, 0x1102, 0, 17, sleep(26)},
    // group 116
    {9, false, 0x1001, kHp, 2, 0x1002, 0, 8, to(117)},
    {9, true, 0x0F01, kLp, 3, 0x0F04, 0, 0, sleep(32)},
    // group 117
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 9, sleep(13)},
    // group 118
    {9, false, 0x1201, kLk, 2, 0x1202, 0, 10, to(119)},
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 18, sleep(8)},
    // group 119
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 11, to(120)},
    // group 120
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 12, sleep(14)},
    // group 121
    {9, true, 0x1501, kHk, 2, 0x1502, 0, 10, to(122)},
    // group 122
    {9, true, 0x1101, kLk, 3, 0x1102, 0, 11, to(123)},
    // group 123
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 12, sleep(14)},
    // group 124
    {9, false, 0x0F01, kLp, 3, 0x0F04, 0, 13, to(125)},
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 19, sleep(14)},
    // group 125
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 14, to(126)},
    // group 126
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 15, sleep(15)},
    // group 127
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 13, to(128)},
    // group 128
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 14, sleep(14)},
    // group 129
    {9, false, 0x1501, kHk, 2, 0x1502, 0, 16, to(130)},
    {9, true, 0x1101, kLk, 2, 0x1102, 0, 20, sleep(16)},
    // group 130
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 17, to(131)},
    // group 131
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 18, to(132)},
    // group 132
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 19, sleep(18)},
    // group 133
    {9, false, 0x1101, kLk, 2, 0x1102, 0, 16, to(134)},
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 20, sleep(16)},
    // group 134
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 17, to(135)},
    // group 135
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 18, sleep(16)},
    // group 136
    {9, false, 0x1101, kHk, 2, 0x1102, 0, 0, to(137)},
    {9, true, 0x1201, kLk, 2, 0x1202, 0, 0, sleep(32)},
    // group 137
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 1, to(138)},
    // group 138
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 2, sleep(20)},
    // group 139
    {9, false, 0x1101, kHk, 2, 0x1102, 0, 0, to(140)},
    {9, true, 0x1101, kHk, 2, 0x1102, 1, 0, sleep(32)},
    // group 140
    {9, false, 0x1001, kHp, 3, 0x1002, 0, 1, to(141)},
    {9, true, 0x0F01, kLp, 3, 0x0F04, 0, 5, sleep(8)},
    // group 141
    {9, false, 0x1501, kHk, 2, 0x1502, 0, 2, sleep(20)},
    {9, true, 0x0B01, kHp, 2, 0x0B03, 0, 10, sleep(13)},
    // group 142
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 12, to(143)},
    // group 143
    {9, true, 0x1101, kHk, 3, 0x1102, 0, 13, to(144)},
    // group 144
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 14, sleep(13)},
    // group 145
    {9, false, 0x0E01, kHp, 2, 0x0E04, 0, 12, to(146)},
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 4, sleep(26)},
    // group 146
    {9, false, 0x1301, kHk, 3, 0x1302, 0, 13, to(147)},
    {9, true, 0x1001, kHp, 3, 0x1002, 0, 9, sleep(32)},
    // group 147
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 14, to(148)},
    // group 148
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 15, call(kRoundhouse)},
    // group 149
    {9, false, 0x1301, kHk, 2, 0x1302, 0, 18, to(150)},
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 6, sleep(14)},
    // group 150
    {9, true, 0x1003, kLp, 3, 0x1004, 0, 19, to(151)},
    // group 151
    {9, true, 0x1501, kHk, 2, 0x1502, 0, 20, call(kZorrinDive)},
    // group 152
    {9, false, 0x1001, kHp, 2, 0x1002, 0, 18, to(153)},
    {9, true, 0x0F01, kLp, 2, 0x0F04, 0, 6, sleep(14)},
    // group 153
    {9, true, 0x1301, kHk, 3, 0x1302, 0, 19, to(154)},
    // group 154
    {9, true, 0x1501, kHk, 2, 0x1502, 0, 20, sleep(15)},
    // group 155
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 21, to(156)},
    // group 156
    {9, true, 0x1003, kLp, 2, 0x1004, 0, 0, to(157)},
    // group 157
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 1, sleep(16)},
    // group 158
    {9, false, 0x1001, kHp, 3, 0x1002, 0, 21, to(159)},
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 7, sleep(16)},
    // group 159
    {9, false, 0x1501, kHk, 2, 0x1502, 0, 0, to(160)},
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 12, sleep(18)},
    // group 160
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 1, sleep(16)},
    // group 161
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 5, to(162)},
    // group 162
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 6, to(163)},
    // group 163
    {9, true, 0x1501, kHk, 3, 0x1502, 0, 7, sleep(20)},
    // group 164
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 5, to(165)},
    // group 165
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 6, to(166)},
    // group 166
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 7, to(167)},
    // group 167
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 8, sleep(26)},
    // group 168
    {9, true, 0x1301, kHk, 2, 0x1302, 0, 14, to(169)},
    // group 169
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 15, to(170)},
    // group 170
    {9, true, 0x1101, kHk, 2, 0x1102, 0, 16, to(171)},
    // group 171
    {9, true, 0x1001, kHp, 3, 0x1002, 0, 17, sleep(13)},
    // group 172
    {9, true, 0x1501, kHk, 2, 0x1502, 0, 14, to(173)},
    // group 173
    {9, true, 0x1101, kHk, 3, 0x1102, 0, 15, to(174)},
    // group 174
    {9, true, 0x1001, kHp, 2, 0x1002, 0, 16, to(175)},
    // group 175
    {9, true, 0x0B01, kHp, 3, 0x0B03, 0, 17, to(176)},
    // group 176
    {9, true, 0x0E01, kHp, 2, 0x0E04, 0, 18, sleep(14)},
    // group 177
    {9, true, 0x1001, kHp, 3, 0x1002, 0, 17, to(178)},
    // group 178
    {9, true, 0x0B01, kHp, 2, 0x0B03, 0, 18, to(179)},
    // group 179
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 19, sleep(13)},
    // group 180
    {9, false, 0x0B01, kHp, 3, 0x0B03, 0, 17, to(181)},
    {9, true, 0x0B01, kHp, 2, 0x0B03, 1, 13, sleep(26)},
    // group 181
    {9, true, 0x0B01, kHp, 2, 0x0B03, 0, 18, to(182)},
    // group 182
    {9, true, 0x0E01, kHp, 3, 0x0E04, 0, 19, sleep(13)},
};
// Link index where each group starts.
inline constexpr std::array<int, 183> kGroupStart = {
    0,   1,   4,   5,   6,   7,   9,   10,  11,  13,  15,  17,  18,  19,  20,  21,  22,  23,  25,
    26,  27,  28,  29,  30,  32,  33,  34,  36,  38,  40,  41,  43,  44,  45,  46,  47,  48,  49,
    50,  51,  53,  55,  57,  59,  60,  61,  63,  65,  67,  68,  70,  72,  73,  74,  75,  77,  79,
    80,  81,  82,  83,  84,  85,  87,  89,  91,  93,  95,  97,  99,  101, 103, 104, 105, 106, 107,
    108, 109, 110, 111, 112, 113, 114, 116, 117, 118, 119, 121, 122, 123, 124, 125, 126, 128, 130,
    131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 142, 143, 144, 145, 146, 147, 149, 151, 153,
    155, 156, 158, 160, 161, 163, 164, 165, 166, 167, 168, 170, 171, 172, 173, 174, 176, 177, 178,
    179, 181, 182, 183, 185, 186, 187, 189, 191, 193, 194, 195, 196, 198, 200, 201, 202, 204, 205,
    206, 208, 209, 210, 211, 212, 213, 215, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 239, 240};
// The first group after an elbow hit and after a knee hit by character id; -1: none.
inline constexpr std::array<int, kCharacters> kElbowTree = {
    0,   5,   13, 23,  30, 37, 42, 49,  30, 54,  62,  70, 79,  86, 92,  98,  104, 110, 118,
    124, 129, 92, 136, 98, -1, -1, 142, -1, 149, 155, -1, 161, -1, 161, 168, 177, 98};
// Entries may point into a tree that another entry also uses, so editing a group can change
// several fighters at once. Id 0 starts here at group 1, which his elbow tree reaches after its
// first link, and ids 4 and 8 both start at group 35. Ids 24, 25, 27, 30 and 32 have no tree in
// either table; check() insists on that for bosses, while for 27 it is simply the data.
inline constexpr std::array<int, kCharacters> kKneeTree = {
    1,   8,   17, 26,  35,  39, 45, 53,  35, 60,  65,  76, 82,  76, 96,  101, 76,  115, 121,
    127, 133, 96, 139, 101, -1, -1, 145, -1, 152, 158, -1, 164, -1, 164, 172, 180, 101};

// Counted from the array, so it follows when rows are added. It also closes the last group, which
// has no following start to end it: group 182 begins at link 240 and runs up to this count of 241.
inline constexpr int kLinkCount = int(sizeof(kLinks) / sizeof(kLinks[0]));
// The upper bound for group numbers. With 183 starts the valid groups are 0 to 182, and a to()
// beyond that is refused before kGroupStart is indexed with it.
inline constexpr int kGroups = int(kGroupStart.size());

// Ravagix chains.
inline constexpr int kChainSteps = 10;
// A step needs no window, stick test, miss word or next field, because its place in the array
// fixes what comes after it. The animation word is encoded as in Link, but check() allows a rate
// of only 1 to 3 ticks here, against 1 to 255 for a link.
struct Step {
  uint16_t ani;
  int button, rate, strike;
};
// The owner is stored explicitly because position and character id part ways once ids without a
// chain are left out. Ids 0 to 23 sit at their own index, but 26 is at index 24 and 28 at index
// 25, so a chain has to be looked up through chain_index().
struct Chain {
  int owner;
  // The length is fixed at kChainSteps. Fewer initializers would still compile and leave zeroed
  // steps at the end; check() catches those because a rate of 0 is outside 1 to 3.
  std::array<Step, kChainSteps> steps;
};
// Each owner's chain: ten steps (animation word, button, ticks a frame, strike index).
// clang-format off
inline constexpr std::array<Chain, 32> kChains = {{
    {0, {{{0x0E01, kHp, 1, 0}, {0x0F01, kLp, 2, 1}, {0x1101, kHk, 3, 0}, {0x1201, kLk, 1, 1}, {0x1001, kHp, 2, 0}, {0x1301, kHk, 3, 1}, {0x0B01, kHp, 1, 0}, {0x1501, kHk, 2, 1}, {0x1003, kLp, 3, 0}, {0x0E01, kHp, 1, 1}}}},
    {1, {{{0x1301, kHk, 2, 1}, {0x1501, kHk, 3, 0}, {0x0E01, kHp, 1, 1}, {0x1101, kHk, 2, 0}, {0x1001, kHp, 3, 1}, {0x0B01, kHp, 1, 0}, {0x1003, kLp, 2, 1}, {0x0F01, kLp, 3, 0}, {0x1201, kLk, 1, 1}, {0x1301, kHk, 2, 0}}}},
    {2, {{{0x0F01, kLp, 3, 0}, {0x1001, kHp, 1, 1}, {0x1501, kHk, 2, 0}, {0x0F01, kLp, 3, 1}, {0x1001, kHp, 1, 0}, {0x1501, kHk, 2, 1}, {0x0F01, kLp, 3, 0}, {0x1001, kHp, 1, 1}, {0x1501, kHk, 2, 0}, {0x0F01, kLp, 3, 1}}}},
    {3, {{{0x0B01, kHp, 1, 1}, {0x0F01, kLp, 2, 0}, {0x1301, kHk, 3, 1}, {0x0E01, kHp, 1, 0}, {0x1001, kHp, 2, 1}, {0x1003, kLp, 3, 0}, {0x1201, kLk, 1, 1}, {0x1501, kHk, 2, 0}, {0x1101, kHk, 3, 1}, {0x0B01, kHp, 1, 0}}}},
    {4, {{{0x1101, kHk, 2, 0}, {0x1201, kLk, 3, 1}, {0x1001, kHp, 1, 0}, {0x1301, kHk, 2, 1}, {0x0B01, kHp, 3, 0}, {0x1501, kHk, 1, 1}, {0x1003, kLp, 2, 0}, {0x0E01, kHp, 3, 1}, {0x0F01, kLp, 1, 0}, {0x1101, kHk, 2, 1}}}},
    {5, {{{0x1501, kHk, 3, 1}, {0x0E01, kHp, 1, 0}, {0x1101, kHk, 2, 1}, {0x1001, kHp, 3, 0}, {0x0B01, kHp, 1, 1}, {0x1003, kLp, 2, 0}, {0x0F01, kLp, 3, 1}, {0x1201, kLk, 1, 0}, {0x1301, kHk, 2, 1}, {0x1501, kHk, 3, 0}}}},
    {6, {{{0x1201, kLk, 1, 0}, {0x0B01, kHp, 2, 1}, {0x0E01, kHp, 3, 0}, {0x1201, kLk, 1, 1}, {0x0B01, kHp, 2, 0}, {0x0E01, kHp, 3, 1}, {0x1201, kLk, 1, 0}, {0x0B01, kHp, 2, 1}, {0x0E01, kHp, 3, 0}, {0x1201, kLk, 1, 1}}}},
    {7, {{{0x1003, kLp, 2, 1}, {0x1201, kLk, 3, 0}, {0x1501, kHk, 1, 1}, {0x1101, kHk, 2, 0}, {0x0B01, kHp, 3, 1}, {0x0F01, kLp, 1, 0}, {0x1301, kHk, 2, 1}, {0x0E01, kHp, 3, 0}, {0x1001, kHp, 1, 1}, {0x1003, kLp, 2, 0}}}},
    {8, {{{0x1001, kHp, 3, 0}, {0x1301, kHk, 1, 1}, {0x0B01, kHp, 2, 0}, {0x1501, kHk, 3, 1}, {0x1003, kLp, 1, 0}, {0x0E01, kHp, 2, 1}, {0x0F01, kLp, 3, 0}, {0x1101, kHk, 1, 1}, {0x1201, kLk, 2, 0}, {0x1001, kHp, 3, 1}}}},
    {9, {{{0x0E01, kHp, 1, 1}, {0x1101, kHk, 2, 0}, {0x1001, kHp, 3, 1}, {0x0B01, kHp, 1, 0}, {0x1003, kLp, 2, 1}, {0x0F01, kLp, 3, 0}, {0x1201, kLk, 1, 1}, {0x1301, kHk, 2, 0}, {0x1501, kHk, 3, 1}, {0x0E01, kHp, 1, 0}}}},
    {10, {{{0x1301, kHk, 2, 0}, {0x1003, kLp, 3, 1}, {0x1101, kHk, 1, 0}, {0x1301, kHk, 2, 1}, {0x1003, kLp, 3, 0}, {0x1101, kHk, 1, 1}, {0x1301, kHk, 2, 0}, {0x1003, kLp, 3, 1}, {0x1101, kHk, 1, 0}, {0x1301, kHk, 2, 1}}}},
    {11, {{{0x0F01, kLp, 3, 1}, {0x1301, kHk, 1, 0}, {0x0E01, kHp, 2, 1}, {0x1001, kHp, 3, 0}, {0x1003, kLp, 1, 1}, {0x1201, kLk, 2, 0}, {0x1501, kHk, 3, 1}, {0x1101, kHk, 1, 0}, {0x0B01, kHp, 2, 1}, {0x0F01, kLp, 3, 0}}}},
    {12, {{{0x0B01, kHp, 1, 0}, {0x1501, kHk, 2, 1}, {0x1003, kLp, 3, 0}, {0x0E01, kHp, 1, 1}, {0x0F01, kLp, 2, 0}, {0x1101, kHk, 3, 1}, {0x1201, kLk, 1, 0}, {0x1001, kHp, 2, 1}, {0x1301, kHk, 3, 0}, {0x0B01, kHp, 1, 1}}}},
    {13, {{{0x1101, kHk, 2, 1}, {0x1001, kHp, 3, 0}, {0x0B01, kHp, 1, 1}, {0x1003, kLp, 2, 0}, {0x0F01, kLp, 3, 1}, {0x1201, kLk, 1, 0}, {0x1301, kHk, 2, 1}, {0x1501, kHk, 3, 0}, {0x0E01, kHp, 1, 1}, {0x1101, kHk, 2, 0}}}},
    {14, {{{0x1501, kHk, 3, 0}, {0x0F01, kLp, 1, 1}, {0x1001, kHp, 2, 0}, {0x1501, kHk, 3, 1}, {0x0F01, kLp, 1, 0}, {0x1001, kHp, 2, 1}, {0x1501, kHk, 3, 0}, {0x0F01, kLp, 1, 1}, {0x1001, kHp, 2, 0}, {0x1501, kHk, 3, 1}}}},
    {15, {{{0x1201, kLk, 1, 1}, {0x1501, kHk, 2, 0}, {0x1101, kHk, 3, 1}, {0x0B01, kHp, 1, 0}, {0x0F01, kLp, 2, 1}, {0x1301, kHk, 3, 0}, {0x0E01, kHp, 1, 1}, {0x1001, kHp, 2, 0}, {0x1003, kLp, 3, 1}, {0x1201, kLk, 1, 0}}}},
    {16, {{{0x1003, kLp, 2, 0}, {0x0E01, kHp, 3, 1}, {0x0F01, kLp, 1, 0}, {0x1101, kHk, 2, 1}, {0x1201, kLk, 3, 0}, {0x1001, kHp, 1, 1}, {0x1301, kHk, 2, 0}, {0x0B01, kHp, 3, 1}, {0x1501, kHk, 1, 0}, {0x1003, kLp, 2, 1}}}},
    {17, {{{0x1001, kHp, 3, 1}, {0x0B01, kHp, 1, 0}, {0x1003, kLp, 2, 1}, {0x0F01, kLp, 3, 0}, {0x1201, kLk, 1, 1}, {0x1301, kHk, 2, 0}, {0x1501, kHk, 3, 1}, {0x0E01, kHp, 1, 0}, {0x1101, kHk, 2, 1}, {0x1001, kHp, 3, 0}}}},
    {18, {{{0x0E01, kHp, 1, 0}, {0x1201, kLk, 2, 1}, {0x0B01, kHp, 3, 0}, {0x0E01, kHp, 1, 1}, {0x1201, kLk, 2, 0}, {0x0B01, kHp, 3, 1}, {0x0E01, kHp, 1, 0}, {0x1201, kLk, 2, 1}, {0x0B01, kHp, 3, 0}, {0x0E01, kHp, 1, 1}}}},
    {19, {{{0x1301, kHk, 2, 1}, {0x0E01, kHp, 3, 0}, {0x1001, kHp, 1, 1}, {0x1003, kLp, 2, 0}, {0x1201, kLk, 3, 1}, {0x1501, kHk, 1, 0}, {0x1101, kHk, 2, 1}, {0x0B01, kHp, 3, 0}, {0x0F01, kLp, 1, 1}, {0x1301, kHk, 2, 0}}}},
    {20, {{{0x0F01, kLp, 3, 0}, {0x1101, kHk, 1, 1}, {0x1201, kLk, 2, 0}, {0x1001, kHp, 3, 1}, {0x1301, kHk, 1, 0}, {0x0B01, kHp, 2, 1}, {0x1501, kHk, 3, 0}, {0x1003, kLp, 1, 1}, {0x0E01, kHp, 2, 0}, {0x0F01, kLp, 3, 1}}}},
    {21, {{{0x0B01, kHp, 1, 1}, {0x1003, kLp, 2, 0}, {0x0F01, kLp, 3, 1}, {0x1201, kLk, 1, 0}, {0x1301, kHk, 2, 1}, {0x1501, kHk, 3, 0}, {0x0E01, kHp, 1, 1}, {0x1101, kHk, 2, 0}, {0x1001, kHp, 3, 1}, {0x0B01, kHp, 1, 0}}}},
    {22, {{{0x1101, kHk, 2, 0}, {0x1301, kHk, 3, 1}, {0x1003, kLp, 1, 0}, {0x1101, kHk, 2, 1}, {0x1301, kHk, 3, 0}, {0x1003, kLp, 1, 1}, {0x1101, kHk, 2, 0}, {0x1301, kHk, 3, 1}, {0x1003, kLp, 1, 0}, {0x1101, kHk, 2, 1}}}},
    {23, {{{0x1501, kHk, 3, 1}, {0x1101, kHk, 1, 0}, {0x0B01, kHp, 2, 1}, {0x0F01, kLp, 3, 0}, {0x1301, kHk, 1, 1}, {0x0E01, kHp, 2, 0}, {0x1001, kHp, 3, 1}, {0x1003, kLp, 1, 0}, {0x1201, kLk, 2, 1}, {0x1501, kHk, 3, 0}}}},
    {26, {{{0x1001, kHp, 3, 0}, {0x1501, kHk, 1, 1}, {0x0F01, kLp, 2, 0}, {0x1001, kHp, 3, 1}, {0x1501, kHk, 1, 0}, {0x0F01, kLp, 2, 1}, {0x1001, kHp, 3, 0}, {0x1501, kHk, 1, 1}, {0x0F01, kLp, 2, 0}, {0x1001, kHp, 3, 1}}}},
    {28, {{{0x1301, kHk, 2, 0}, {0x0B01, kHp, 3, 1}, {0x1501, kHk, 1, 0}, {0x1003, kLp, 2, 1}, {0x0E01, kHp, 3, 0}, {0x0F01, kLp, 1, 1}, {0x1101, kHk, 2, 0}, {0x1201, kLk, 3, 1}, {0x1001, kHp, 1, 0}, {0x1301, kHk, 2, 1}}}},
    {29, {{{0x0F01, kLp, 3, 1}, {0x1201, kLk, 1, 0}, {0x1301, kHk, 2, 1}, {0x1501, kHk, 3, 0}, {0x0E01, kHp, 1, 1}, {0x1101, kHk, 2, 0}, {0x1001, kHp, 3, 1}, {0x0B01, kHp, 1, 0}, {0x1003, kLp, 2, 1}, {0x0F01, kLp, 3, 0}}}},
    {31, {{{0x1101, kHk, 2, 1}, {0x0B01, kHp, 3, 0}, {0x0F01, kLp, 1, 1}, {0x1301, kHk, 2, 0}, {0x0E01, kHp, 3, 1}, {0x1001, kHp, 1, 0}, {0x1003, kLp, 2, 1}, {0x1201, kLk, 3, 0}, {0x1501, kHk, 1, 1}, {0x1101, kHk, 2, 0}}}},
    {33, {{{0x1201, kLk, 1, 1}, {0x1301, kHk, 2, 0}, {0x1501, kHk, 3, 1}, {0x0E01, kHp, 1, 0}, {0x1101, kHk, 2, 1}, {0x1001, kHp, 3, 0}, {0x0B01, kHp, 1, 1}, {0x1003, kLp, 2, 0}, {0x0F01, kLp, 3, 1}, {0x1201, kLk, 1, 0}}}},
    {34, {{{0x1003, kLp, 2, 0}, {0x1101, kHk, 3, 1}, {0x1301, kHk, 1, 0}, {0x1003, kLp, 2, 1}, {0x1101, kHk, 3, 0}, {0x1301, kHk, 1, 1}, {0x1003, kLp, 2, 0}, {0x1101, kHk, 3, 1}, {0x1301, kHk, 1, 0}, {0x1003, kLp, 2, 1}}}},
    {35, {{{0x1001, kHp, 3, 1}, {0x1003, kLp, 1, 0}, {0x1201, kLk, 2, 1}, {0x1501, kHk, 3, 0}, {0x1101, kHk, 1, 1}, {0x0B01, kHp, 2, 0}, {0x0F01, kLp, 3, 1}, {0x1301, kHk, 1, 0}, {0x0E01, kHp, 2, 1}, {0x1001, kHp, 3, 0}}}},
    {36, {{{0x0E01, kHp, 1, 0}, {0x0F01, kLp, 2, 1}, {0x1101, kHk, 3, 0}, {0x1201, kLk, 1, 1}, {0x1001, kHp, 2, 0}, {0x1301, kHk, 3, 1}, {0x0B01, kHp, 1, 0}, {0x1501, kHk, 2, 1}, {0x1003, kLp, 3, 0}, {0x0E01, kHp, 1, 1}}}},
}};
// clang-format on

// The character whose chain `ch` plays (-1: none): the bosses have none, 27 plays 18's.
constexpr int chain_owner(int ch) {
  // Tested first so that a boss id is never taken for its own chain owner by the line below. The
  // -1 also tells check() that a missing chain is intended here.
  if (an::is_boss(ch)) return -1;
  return ch == 27 ? 18 : ch;
}
// Finds the array index by searching for the owner. Id 27 is mapped to owner 18 and gets index 18;
// id 28 gets index 25. A result of -1 has two causes, a boss or an owner with no row in kChains,
// and check() separates them by asking chain_owner() as well.
constexpr int chain_index(int ch) {
  const int owner = chain_owner(ch);
  // For a boss the owner is -1, which matches no row because the stored owners are real character
  // ids, so the loop runs out and needs no special case.
  for (int i = 0; i < int(kChains.size()); ++i)
    if (kChains[size_t(i)].owner == owner) return i;
  return -1;
}

// The closing pose of a Ravagix by character id.
constexpr uint16_t finish_pose(int ch) {
  // Bit 7 of the high byte selects the second animation table: 0x9302 is slot 0x13 (19) there,
  // part 2. The 0x8002 below is slot 0 of that table, part 2, while 0x1002 is slot 16 of the first
  // table, part 2.
  if (ch == 17) return 0x9302;
  if (ch == 19 || ch == 20 || ch == 21 || ch == 23 || ch == 26) return 0x8002;
  // Bosses also end up here, but they have no chain and check() leaves them before it tests the
  // pose, so a result for a boss does not prove that he can draw it.
  return 0x1002;
}

// Offsets (x, y) of a held victim by his character id, after he is matched to the grabber's hold
// point: the grab of fighters 2 and 34, and the final boss's own.
struct Offset {
  int16_t x, y;
};
// The tests run from the most specific to the general and the first match wins, so ids 1 to 7 get
// their shared offset before the boss and ninja tests are asked. Id 5 gives {-72, -16}; an id that
// meets none of the tests gives {-76, -16}.
constexpr Offset grab_offset(int ch) {
  if (ch == 0) return {-84, -8};
  if (ch >= 1 && ch <= 7) return {-72, -16};
  if (an::is_boss(ch)) return {-88, -24};
  if (an::is_ninja(ch)) return {-74, -14};
  return {-76, -16};
}
// The groups differ from those of grab_offset(): id 1 has a value of its own, ids 2 to 7 are no
// longer a set, and ninjas are not told apart. Unless they are bosses, those ids share the last
// line, so a new victim id needs a look at both functions.
constexpr Offset vetra_grab_offset(int ch) {
  if (ch == 0) return {-84, -16};
  if (ch == 1) return {-78, -24};
  if (an::is_boss(ch)) return {-92, -30};
  return {-80, -22};
}

// A broken rule, naming where it shows (-1: not that level).
struct Fault {
  // link counts from the start of its group, not from the start of kLinks; for a chain fault it is
  // the step number and group stays -1. The tree number is also the loop index that check() uses
  // to choose between the elbow and knee tables.
  int ch = -1, tree = -1, group = -1, link = -1;  // tree 0 elbow, 1 knee, 2 Ravagix chain
  // An empty rule means no fault, and callers test this field alone. A new failure path must
  // therefore supply text, or the fault will pass as success. The texts are string literals, so
  // the view stays valid when a Fault is returned by value.
  std::string_view rule;
};

// Whether the fighter's art draws part `part` of animation word `w`'s animation.
constexpr bool drawable(int ch, uint16_t w) {
  // Splits the word into animation and part: 0x9302 gives animation 0x93 and part 2. Parts count
  // from 1, so a word with a low byte of 0 is rejected at once.
  const int ani = w >> 8, part = w & 0xFF;
  if (part < 1) return false;
  // The slot is looked up for the fighter himself, but the number of parts is asked for the owner
  // of his animation set. Using one id for both would measure the wrong art wherever the two
  // differ.
  const int owner = an::set_owner(ch);
  // The slot number is compared with the size of the table before the lookup, so a slot past the
  // end becomes Script::none and is never used as an index. For 0x9302 the slot is 0x93 & 0x7F =
  // 19, which needs a second table of at least 20 slots.
  const an::Script s =
      (ani & 0x80) ? (an::second_slots(ch) > (ani & 0x7F) ? an::second_script(ch, ani & 0x7F)
                                                          : an::Script::none)
                   : (ani < an::first_slots(ch) ? an::slot_script(ch, ani) : an::Script::none);
  if (s == an::Script::none) return false;
  // The part number must not exceed the number of parts in the script. With two parts, 0x1002
  // passes and 0x1003 fails.
  return an::script_parts(an::Tables{}, s, owner) >= part;
}

// Tests one link on behalf of one fighter and returns the first broken rule. Most of the tests
// give the same answer for anyone, but the drawing tests depend on ch, which is why a group shared
// by several fighters has to be checked again for each of them.
constexpr Fault link_fault(int ch, int tree, int group, int at) {
  const Link& l = kLinks[size_t(at)];
  // Turns the index in kLinks into a place within the group for the report: link 3 in group 1,
  // which starts at 1, is reported as link 2. The rule is left empty here and filled in by fail().
  const Fault f{ch, tree, group, at - kGroupStart[size_t(group)], ""};
  auto fail = [&](std::string_view why) { return Fault{f.ch, f.tree, f.group, f.link, why}; };
  // The mask rejects values that do not fit in a byte, on both sides: 256 & 0xFF is 0 and -1 &
  // 0xFF is 255, neither equal to the original. What remains is 4 to 255.
  if ((l.window & 0xFF) != l.window || l.window < kMinWindow)
    return fail("window below 4 ticks or past 255");
  // A range test is enough because the five switch codes run from 0 to 4 without a gap. Block lies
  // inside the range and is a valid combo button.
  if (l.button < kHp || l.button > kLk) return fail("no such button");
  if (l.rate < 1 || l.rate > 255) return fail("ticks a frame out of range");
  if (l.stick < 0 || l.stick > kStickTests) return fail("no such stick test");
  if (l.strike < 0 || l.strike >= kComboRows)
    return fail("strike index past the combo strike list");
  // tree_fault() relies on this test having passed before it follows the link to its next group.
  if (l.next.kind == 0 && (l.next.value < 0 || l.next.value >= kGroups))
    return fail("next group does not exist");
  // The test for 0 or less comes first, so the cast to unsigned is only reached with a positive
  // number and cannot turn a negative one into a huge value.
  if (l.next.kind == 1 && (l.next.value <= 0 || uint32_t(l.next.value) > kMaxSleep))
    return fail("final sleep out of range");
  // kNoRoutine and kRoutines are the excluded ends of the range, so a routine added before
  // kRoutines in the enum is accepted without a change here.
  if (l.next.kind == 2 && (l.next.value <= kNoRoutine || l.next.value >= kRoutines))
    return fail("no such routine link");
  // A link that is not a routine must not carry 0x1111, as that word would read as the routine
  // marker once stored. Routine links are exempt from both halves of the test because their ani is
  // replaced by the marker.
  if (!l.routine() && (l.ani == kRoutineLink || !drawable(ch, l.ani)))
    return fail("animation part the fighter does not draw");
  if (!drawable(ch, l.miss)) return fail("miss animation part the fighter does not draw");
  return {};
}

// Walks the tree from `group` (depth first; groups shared or met again are checked again, trees
// are shallow).
constexpr Fault tree_fault(int ch, int tree, int group, int depth = 0) {
  // Comes before kGroupStart is read, since the number may be an entry straight from a tree table
  // that no link test has seen.
  if (group < 0 || group >= kGroups) return {ch, tree, group, -1, "no such group"};
  // No record of visited groups is kept, so this limit is what stops the recursion on a loop. The
  // entry group has depth 0, which allows 17 groups in a row; an honest tree longer than that
  // would be reported as a loop too, and the limit would have to grow with it.
  if (depth > 16) return {ch, tree, group, -1, "tree loops back on itself"};
  // A group ends where the next one starts: group 1 runs from 1 up to 4, which is links 1, 2 and
  // 3. The last group has no successor and ends at kLinkCount.
  const int end = group + 1 < kGroups ? kGroupStart[size_t(group) + 1] : kLinkCount;
  // Also catches starts that are out of order, where the end would fall before the beginning and
  // the loop below would pass the group without looking at a single link.
  if (end <= kGroupStart[size_t(group)]) return {ch, tree, group, -1, "empty group"};
  for (int at = kGroupStart[size_t(group)]; at < end; ++at) {
    // Compares both ways, so it finds a flag set too early as well as one missing at the end. In
    // group 1 the flags must read false, false, true.
    if (kLinks[size_t(at)].last != (at == end - 1))
      return {ch, tree, group, at - kGroupStart[size_t(group)],
              "last-link bit not on the group's last link"};
    if (const Fault f = link_fault(ch, tree, group, at); !f.rule.empty()) return f;
    // Only a link to another group carries the walk on; a sleep or a routine ends the branch. The
    // first fault found further down is handed back unchanged, so it names the group where it lies
    // and not the entry group.
    if (kLinks[size_t(at)].next.kind == 0)
      if (const Fault f = tree_fault(ch, tree, kLinks[size_t(at)].next.value, depth + 1);
          !f.rule.empty())
        return f;
  }
  return {};
}

// Returns the first fault in order of character id: the elbow tree, the knee tree, then the chain
// and the closing pose. Later faults stay hidden until the earlier one is corrected. A Fault with
// an empty rule means that the tables passed.
constexpr Fault check() {
  for (int ch = 0; ch < kCharacters; ++ch) {
    for (int t = 0; t < 2; ++t) {
      const int g = (t ? kKneeTree : kElbowTree)[size_t(ch)];
      if (g < 0) continue;
      // Tested before the walk, so a boss with an entry is refused even if the tree itself is
      // sound.
      if (an::is_boss(ch)) return {ch, t, g, -1, "a boss with a combo tree"};
      if (const Fault f = tree_fault(ch, t, g); !f.rule.empty()) return f;
    }
    const int c = chain_index(ch);
    // Separates the two meanings of -1 from chain_index(): an owner without a row is a fault,
    // while a character with no owner is skipped by the next line, together with the closing pose
    // test.
    if (chain_owner(ch) >= 0 && c < 0) return {ch, 2, -1, -1, "no chain"};
    if (c < 0) continue;
    // The steps are read from the owner's chain but tested against ch. Id 27 plays the chain of
    // 18, so those ten steps must be drawable by 27 as well as by 18, and changing them affects
    // both.
    for (int k = 0; k < kChainSteps; ++k) {
      const Step& s = kChains[size_t(c)].steps[size_t(k)];
      if (s.button < kHp || s.button > kLk) return {ch, 2, -1, k, "no such button"};
      if (s.rate < 1 || s.rate > 3) return {ch, 2, -1, k, "ticks a frame outside 1..3"};
      if (s.strike < 0 || s.strike >= kComboRows)
        return {ch, 2, -1, k, "strike index past the combo strike list"};
      // The word 0xFFFF is refused outright, whatever the animation tables hold for it. Any other
      // word must name a part that this fighter draws.
      if (s.ani == 0xFFFF || !drawable(ch, s.ani))
        return {ch, 2, -1, k, "animation part the fighter does not draw"};
    }
    if (!drawable(ch, finish_pose(ch)))
      return {ch, 2, -1, -1, "closing pose the fighter does not draw"};
  }
  return {};
}
// check() runs at compile time once a build, in tools/datagen/table_checks.cpp.

}  // namespace vz::content::combos
