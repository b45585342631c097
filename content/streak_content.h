// The winning-streak table, the one place it is written down: its stored form (fifteen rows of
// nine bytes, then a 16-bit byte-sum checksum), the row insertion both the game and the file
// code build it with, the factory rows, the initials a player who lets the clock run out gets,
// the gradient palette behind the initials entry and every text the two screens print.
// Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vz::content::streaks {

constexpr uint32_t kRows = 15;
constexpr uint32_t kRowBytes = 9;  // three initials, u16 wins, u32 count
constexpr uint32_t kTableBytes = kRows * kRowBytes;
constexpr uint32_t kStoredBytes = kTableBytes + 2;  // the checksum last, low byte first
constexpr uint32_t kWinsAt = 3, kCountAt = 5;
constexpr uint32_t kInitials = 3;
constexpr uint32_t kLetters = 26;  // an initial is its letter minus 'A'

using Table = std::array<uint8_t, kStoredBytes>;

struct DefaultRow {
  std::string_view initials;  // upper-case letters: a stored initial outside A-Z is damage
  uint16_t wins;
};
// clang-format off
inline constexpr std::array<DefaultRow, kRows> kDefaultRows = {{
    {"VZQ", 10}, {"ORN", 9}, {"KEL", 9}, {"DRM", 8}, {"TAV", 7}, {"ZEL", 7}, {"MOR", 7}, {"HAL", 6},
    {"QEN", 6}, {"BEX", 5}, {"SUL", 5}, {"IRK", 5}, {"PYT", 4}, {"WOD", 4}, {"YRA", 4},
}};
// clang-format on
// Taken when the player does not finish his initials in time.
inline constexpr std::string_view kTimeoutInitials = "ZZZ";

constexpr uint16_t wins_of(const uint8_t* t, uint32_t row) {
  const uint8_t* r = t + row * kRowBytes;
  return static_cast<uint16_t>(r[kWinsAt] | r[kWinsAt + 1] << 8);
}
constexpr bool row_empty(const uint8_t* t, uint32_t row) {
  for (uint32_t i = 0; i < kRowBytes; ++i)
    if (t[row * kRowBytes + i]) return false;
  return true;
}
// The sum of the 135 row bytes, unsigned, kept in 16 bits.
constexpr uint16_t checksum(const uint8_t* t) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kTableBytes; ++i) sum += t[i];
  return static_cast<uint16_t>(sum);
}
constexpr uint16_t stored_checksum(const uint8_t* t) {
  return static_cast<uint16_t>(t[kTableBytes] | t[kTableBytes + 1] << 8);
}
constexpr void write_checksum(uint8_t* t) {
  const uint16_t sum = checksum(t);
  t[kTableBytes] = static_cast<uint8_t>(sum);
  t[kTableBytes + 1] = static_cast<uint8_t>(sum >> 8);
}

// Stores a row: in the first empty row from the top if one comes before a weaker row, else in
// place of the first row with fewer wins, the rows below moving down and the last one dropped.
// Equal wins go below the rows that have them; a row weaker than all is not stored. The caller
// writes the checksum. Answers the row taken, or -1.
constexpr int insert_row(uint8_t* t, const uint8_t (&initials)[kInitials], uint16_t wins,
                         uint32_t count) {
  for (uint32_t r = 0; r < kRows; ++r) {
    const bool empty = row_empty(t, r);
    if (!empty && wins_of(t, r) >= wins) continue;
    if (!empty)
      for (uint32_t i = kRows * kRowBytes; i-- > (r + 1) * kRowBytes;) t[i] = t[i - kRowBytes];
    uint8_t* row = t + r * kRowBytes;
    for (uint32_t i = 0; i < kInitials; ++i) row[i] = initials[i];
    row[kWinsAt] = static_cast<uint8_t>(wins);
    row[kWinsAt + 1] = static_cast<uint8_t>(wins >> 8);
    for (uint32_t i = 0; i < 4; ++i) row[kCountAt + i] = static_cast<uint8_t>(count >> (8 * i));
    return static_cast<int>(r);
  }
  return -1;
}

// The factory table: all zero, then the default rows inserted in their order.
constexpr Table factory_table() {
  Table t{};
  for (const DefaultRow& d : kDefaultRows) {
    uint8_t in[kInitials] = {};
    for (uint32_t i = 0; i < kInitials; ++i) in[i] = static_cast<uint8_t>(d.initials[i] - 'A');
    insert_row(t.data(), in, d.wins, 0);
  }
  write_checksum(t.data());
  return t;
}

// The gradient backdrop's palette: a dark red run of 32 colours (5:5:5).
constexpr uint32_t kGradColours = 32;
constexpr std::array<uint16_t, kGradColours> red_grad_pal() {
  std::array<uint16_t, kGradColours> p{};
  for (uint32_t i = 0; i < kGradColours; ++i)
    p[i] = static_cast<uint16_t>((i < 31 ? i : 31) << 10 | (i / 4) << 5);
  return p;
}

// The texts (the formatting printer's; "\n" starts a line). The 15-point font prints the grid
// and the chosen initials, the 7-point font the headings, the title and the rankings' rows.
inline constexpr std::array<std::string_view, 2> kStreakHeading = {
    "PLAYER 1\nINCREDIBLE WINNING STREAK", "PLAYER 2\nINCREDIBLE WINNING STREAK"};
inline constexpr std::string_view kEnterInitials = "ENTER YOUR INITIALS\nTO BECOME IMMORTALIZED";
inline constexpr std::string_view kGridCells = "ABCDEFGHIJKLMNOPQRSTUVWXYZ<";
inline constexpr std::string_view kRankingsTitle = "ULTIMATE WINNING STREAKS";
inline constexpr std::string_view kRankFormat = "%d.";
inline constexpr std::string_view kInitialFormat = "%c";
inline constexpr std::string_view kWinsFormat = "%d WINS IN A ROW";
// An initial outside A-Z (a damaged row) shows as this.
inline constexpr char kUnknownInitial = '?';

// The kernel content's font numbers the texts print in.
constexpr uint32_t kBigFont = 1, kRowFont = 0;
// What the screens print, with its font: f(what, text, font).
template <typename F>
constexpr void each_streak_text(F&& f) {
  for (std::string_view h : kStreakHeading) f("heading", h, kRowFont);
  f("enter initials", kEnterInitials, kRowFont);
  f("grid", kGridCells, kBigFont);
  f("title", kRankingsTitle, kRowFont);
  f("rank", std::string_view("0123456789."), kRowFont);
  f("wins", kWinsFormat.substr(2), kRowFont);  // after the number
  f("unknown initial", std::string_view(&kUnknownInitial, 1), kRowFont);
  for (const DefaultRow& d : kDefaultRows) f("default row", d.initials, kRowFont);
  f("time-out initials", kTimeoutInitials, kRowFont);
}

}  // namespace vz::content::streaks
