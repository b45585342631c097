// The names of the sound files besides the banks of the file table: the streamed speech and
// the CD. Header-only, so the data generator writes them where the host looks.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "content/file_table.h"

namespace vz::sound {

// The CD: this directory of the data directory holds one WAV file per audio track (the file
// names are the sound library's).
inline constexpr std::string_view kCdDirectory = "cdaudio";

// The streams: 64 files "sound\<name>.wav" in four groups of 16. Group 0 holds the announcer's
// words, groups 1 and 2 the fighters' winning lines (by art slot), group 3 mercy lines.
inline constexpr int kStreamCount = 64;
inline constexpr std::array<std::string_view, 16> kAnnouncerWords = {
    "round1", "round2", "round3", "fight", "wins",    "finish",   "spotless", "victory",
    "choose", "versus", "again",  "mercy", "perfect", "gameover", "welcome",  "begin"};

namespace stream_detail {

using data::file_table_detail::Path;

constexpr std::array<Path, kStreamCount> build() {
  std::array<Path, kStreamCount> t{};
  for (std::size_t i = 0; i < kAnnouncerWords.size(); ++i)
    t[i] = data::file_table_detail::path({"sound\\", kAnnouncerWords[i], ".wav"});
  for (int i = 16; i < 48; ++i) {
    const int slot = (i - 16) % data::kArtSlotCount + 1;
    t[size_t(i)] =
        data::file_table_detail::path({"sound\\", data::kArtSlots[slot].short_name,
                                       i - 16 < data::kArtSlotCount ? "win" : "win2", ".wav"});
  }
  for (int i = 48; i < 64; ++i)
    t[size_t(i)] =
        data::file_table_detail::path({"sound\\", data::kArtSlots[i - 47].short_name, "mercy.wav"});
  return t;
}

inline constexpr std::array<Path, kStreamCount> kPaths = build();

}  // namespace stream_detail

// The path of stream `n` (0-63), empty for any other number.
constexpr std::string_view stream_path(int n) {
  return n >= 0 && n < kStreamCount ? stream_detail::kPaths[std::size_t(n)].view()
                                    : std::string_view{};
}

static_assert(stream_path(0) == "sound\\round1.wav");
static_assert(stream_path(16) == "sound\\tavwin.wav");
static_assert(stream_path(42) == "sound\\tavwin2.wav");
static_assert(stream_path(63) == "sound\\clamercy.wav");

}  // namespace vz::sound
