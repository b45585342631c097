// A recorded run: what the game was given from outside, frame by frame, so the run can be played
// again without a window and its game state compared frame by frame. A recording holds the
// random state the game had in its first frame, the one-button option, and one pad word per
// frame pass (pause frames included).
//
// The file is text, one item a line:
//   VZ Quenary pads 2
//   seed 81261A8C 7ED9E573
//   b1Butt 0
//   network 1            only in a network game: the game's options were reset for it and the
//                        sound status answers say "not playing"
//   treasure 1           only with the treasure option of the command line
//   streaks 0A00...      only when the run started from a winning-streak table other than the
//                        factory one: its 137 stored bytes in hex
//   00000000 x120        a pad word (hex) and, optionally, how many frames in a row it held
//   network asked        between pad words, what the host did to the game between two of its
//   00000800             frames (see RecordedStep)
//   end 121              the last line: the number of frames, so that a file cut short (a full
//                        disk, a copy stopped half way) is refused rather than replayed short
// Blank lines and lines starting with '#' are ignored. Files of the first version ("pads 1")
// have no end line and are read as they are.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/machine/types.h"

namespace vz::app {

inline constexpr const char* kRecordingHeader = "VZ Quenary pads 2";
inline constexpr const char* kRecordingHeaderWithoutEnd = "VZ Quenary pads 1";
// No recording of more frames is read (about 46 hours of play), nor a file larger than a line
// for each of them.
inline constexpr std::size_t kMaxRecordedFrames = 10'000'000;
inline constexpr std::size_t kMaxRecordingBytes = 128u << 20;

// What the host did to the game at a point of its own, between frames: the replay does the same
// at the same point. A step stands after `frame` pad words.
//   network asked        the network game command was chosen during this frame's wait (the
//                        game saw it in this frame's pass); the network game did not come up and
//                        the game went on with a local pass from where it stood (one that came
//                        up starts a new recording)
//   network ended b1Butt 0 treasure 1 [streaks <hex>]
//                        the network game ended in the last frame's wait, and the game went on
//                        locally from this point with this machine's own one-button and
//                        treasure options and, when named, its own winning-streak table
struct RecordedStep {
  enum class Kind : u8 { network_asked, network_ended };
  Kind kind = Kind::network_asked;
  std::size_t frame = 0;
  u32 b1Butt = 0, treasure = 0;
  std::vector<u8> streaks{};
  bool operator==(const RecordedStep&) const = default;
};

struct Recording {
  u32 seed_a = 0, seed_b = 0;
  u32 b1Butt = 0;
  std::vector<u32> pads;
  u32 network = 0;   // a network game
  u32 treasure = 0;  // the treasure option
  std::vector<u8>
      streaks{};  // the winning-streak table the run started from; empty: the factory one
  std::vector<RecordedStep> steps{};  // in the order of their frames
  bool operator==(const Recording&) const = default;
};

// The file's text, with runs of one pad word folded into one line.
std::string format_recording(const Recording& r);
// Reads `text` into `out`; false with a message naming the line when it is not a recording.
bool parse_recording(const std::string& text, Recording& out, std::string& error);
bool load_recording(const std::string& path, Recording& out, std::string& error);

// Writes a recording while the game runs, a line a frame, so a run that stops on a lock-up
// leaves every frame up to it behind (the end line is written on the way out). Every write is
// checked: a false answer carries the reason in error().
class RecordingWriter {
 public:
  RecordingWriter() = default;
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;
  ~RecordingWriter();

  // False with a message when the file cannot be made.
  bool open(const std::string& path, std::string& error);
  bool is_open() const { return file_ != nullptr; }
  // The header; call once, before the first frame.
  bool start(u32 seed_a, u32 seed_b, u32 b1Butt, u32 network = 0, u32 treasure = 0,
             const std::vector<u8>& streaks = {});
  bool frame(u32 pad);
  // A step, after the frames written so far (its `frame` is not read).
  bool step(const RecordedStep& s);
  // The file emptied, for a recording that starts again (header and frames to come).
  bool start_over();
  // The end line, and the file closed; false when any write or the close failed.
  bool finish();
  const std::string& error() const { return error_; }

 private:
  bool check(bool ok);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  std::size_t frames_ = 0;
  bool started_ = false;
};

}  // namespace vz::app
