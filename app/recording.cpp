/*
 * Turns a run's seed, options, pad words and network steps into lines of text and back.
 * format_recording() writes a whole recording at once, while RecordingWriter writes one as the run
 * goes: start(), then frame() and step() in the order things happen, then finish(). Both share the
 * line helpers, and parse_recording() reads either result. The closing end line carries the frame
 * count, which is how a file cut short is told from a whole one. Open writers are also kept in a
 * list that is worked through at std::exit.
 */
#include "app/recording.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "host/settings/streak_check.h"
#include "platform/fs/read.h"
#include "platform/fs/write.h"

namespace vz::app {
namespace {

// A whole hex word of 1-8 digits.
bool hex_word(const std::string& s, u32& out) {
  // Eight digits fill a u32 exactly, so the shift below loses nothing. "1F" gives 1, then 1 << 4 |
  // 15 = 31. A refused word leaves out as it was.
  if (s.empty() || s.size() > 8) return false;
  u32 v = 0;
  for (char c : s) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                     : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<u32>(d);
  }
  out = v;
  return true;
}

// A count of 1 .. kMaxRecordedFrames.
bool count(const std::string& s, std::size_t& out) {
  // The length is bounded before the sum is made, so v stays below 100,000,000 and cannot
  // overflow. Zero is refused, which is why the end line tests for "0" itself.
  if (s.empty() || s.size() > 8) return false;
  std::size_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::size_t>(c - '0');
  }
  if (v == 0 || v > kMaxRecordedFrames) return false;
  out = v;
  return true;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

std::string hex(u32 v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

std::string streaks_hex(const std::vector<u8>& t) {
  std::string s;
  char buf[3];
  for (u8 b : t) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    s += buf;
  }
  return s;
}

// The streak table's line, or nothing for the factory table.
std::string streaks_line(const std::vector<u8>& t) {
  return t.empty() ? "" : "streaks " + streaks_hex(t) + "\n";
}

// The step's frame is not written: its place among the pad lines tells it, so the caller must
// write the line just before the pad word of that frame.
std::string step_line(const RecordedStep& s) {
  if (s.kind == RecordedStep::Kind::network_asked) return "network asked\n";
  return std::string("network ended b1Butt ") + (s.b1Butt ? "1" : "0") + " treasure " +
         (s.treasure ? "1" : "0") +
         (s.streaks.empty() ? "" : " streaks " + streaks_hex(s.streaks)) + "\n";
}

// A table in hex, checked as a streak file is; the reason it is not one otherwise.
std::string read_streaks(const std::string& text, std::vector<u8>& out) {
  // Appends to out, which must come in empty for the size given to streak_damage() to be right. An
  // empty result means success; after a failure out may hold part of a table.
  constexpr std::size_t kBytes = content::streaks::kStoredBytes;
  if (text.size() != 2 * kBytes)
    return "expected one \"streaks <" + std::to_string(kBytes) + " bytes in hex>\"";
  for (std::size_t i = 0; i < kBytes; ++i) {
    u32 b = 0;
    if (!hex_word(text.substr(2 * i, 2), b)) return "the streak table is not hex";
    out.push_back(static_cast<u8>(b));
  }
  if (const std::string why = settings::streak_damage(out.data(), out.size()); !why.empty())
    return "the streak table " + why;
  return {};
}

}  // namespace

std::string format_recording(const Recording& r) {
  std::string out = std::string(kRecordingHeader) + "\nseed " + hex(r.seed_a) + " " +
                    hex(r.seed_b) + "\nb1Butt " + (r.b1Butt ? "1" : "0") + "\n" +
                    (r.network ? "network 1\n" : "") + (r.treasure ? "treasure 1\n" : "") +
                    streaks_line(r.streaks);
  std::size_t step = 0;
  // Writes the steps due at or before a frame, each once, since step only moves forward. The steps
  // must therefore be in frame order.
  auto steps_to = [&](std::size_t frame) {
    for (; step < r.steps.size() && r.steps[step].frame <= frame; ++step)
      out += step_line(r.steps[step]);
  };
  for (std::size_t i = 0; i < r.pads.size();) {
    steps_to(i);
    std::size_t j = i;
    // A run of equal words stops where the next step falls, so the step's line can stand between
    // them. Five equal words with a step at frame 2 come out as x2, the step, then x3.
    const std::size_t next_step = step < r.steps.size() ? r.steps[step].frame : r.pads.size();
    while (j < r.pads.size() && r.pads[j] == r.pads[i] && (j == i || j < next_step)) ++j;
    out += hex(r.pads[i]);
    if (j - i > 1) out += " x" + std::to_string(j - i);
    out += "\n";
    i = j;
  }
  // The largest size_t lets through the steps that come after the last pad word.
  steps_to(static_cast<std::size_t>(-1));
  return out + "end " + std::to_string(r.pads.size()) + "\n";
}

bool parse_recording(const std::string& text, Recording& out, std::string& error) {
  // Everything is gathered in r and moved to out only at the end, so a refused text leaves the
  // caller's recording untouched.
  Recording r;
  bool header = false, seed = false, one_button = false, network = false, treasure = false;
  bool needs_end = false, ended = false;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // The header is compared as a whole line, so a carriage return left on it would make the file
    // refused.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(n) + ": " + why;
      return false;
    };
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (!header) {
      if (line != kRecordingHeader && line != kRecordingHeaderWithoutEnd)
        return fail(std::string("not a pad recording (expected \"") + kRecordingHeader + "\")");
      header = true;
      // Only the current header promises an end line. Under the other one "end" is no keyword and
      // is refused as a bad pad word.
      needs_end = line == kRecordingHeader;
      continue;
    }
    if (ended) return fail("a line after the end line");
    if (w[0] == "end" && needs_end) {
      std::size_t frames = 0;
      if (w.size() != 2 || (w[1] != "0" && !count(w[1], frames)))
        return fail("expected \"end <frames>\"");
      // Catches pad lines lost from the middle, which the mere presence of an end line would not
      // show.
      if (frames != r.pads.size())
        return fail("the end line says " + w[1] + " frames, the file holds " +
                    std::to_string(r.pads.size()));
      ended = true;
      continue;
    }
    if (w[0] == "seed") {
      if (seed || w.size() != 3 || !hex_word(w[1], r.seed_a) || !hex_word(w[2], r.seed_b))
        return fail("expected one \"seed <hex> <hex>\"");
      seed = true;
      continue;
    }
    if (w[0] == "b1Butt") {
      if (one_button || w.size() != 2 || (w[1] != "0" && w[1] != "1"))
        return fail("expected one \"b1Butt 0|1\"");
      r.b1Butt = w[1] == "1";
      one_button = true;
      continue;
    }
    if (w[0] == "streaks") {
      // A filled table doubles as the mark that the line was already seen.
      if (!r.streaks.empty() || w.size() != 2)
        return fail("expected one \"streaks <" + std::to_string(content::streaks::kStoredBytes) +
                    " bytes in hex>\"");
      if (const std::string why = read_streaks(w[1], r.streaks); !why.empty()) return fail(why);
      continue;
    }
    if (w[0] == "network" && w.size() >= 2 && (w[1] == "asked" || w[1] == "ended")) {
      if (!seed) return fail("a step before the seed");
      RecordedStep step;
      // A step belongs before the next pad word: after three frames it gets frame 3, the index of
      // the pad that follows.
      step.frame = r.pads.size();
      if (w[1] == "asked") {
        if (w.size() != 2) return fail("expected \"network asked\"");
      } else {
        // The line has six words, or eight when a streak table follows.
        const bool named = w.size() == 8 && w[6] == "streaks";
        if ((w.size() != 6 && !named) || w[2] != "b1Butt" || w[4] != "treasure" ||
            (w[3] != "0" && w[3] != "1") || (w[5] != "0" && w[5] != "1"))
          return fail("expected \"network ended b1Butt 0|1 treasure 0|1 [streaks <hex>]\"");
        // The game goes on locally after a frame of the network game.
        if (r.pads.empty()) return fail("the network game ended before its first frame");
        step.kind = RecordedStep::Kind::network_ended;
        step.b1Butt = w[3] == "1";
        step.treasure = w[5] == "1";
        if (named)
          if (const std::string why = read_streaks(w[7], step.streaks); !why.empty())
            return fail(why);
      }
      r.steps.push_back(std::move(step));
      continue;
    }
    if (w[0] == "network" || w[0] == "treasure") {
      // One branch serves both options; seen refers to the flag of whichever word this is, so each
      // may appear once.
      bool& seen = w[0] == "network" ? network : treasure;
      if (seen || w.size() != 2 || (w[1] != "0" && w[1] != "1"))
        return fail("expected one \"" + w[0] + " 0|1\"");
      (w[0] == "network" ? r.network : r.treasure) = w[1] == "1";
      seen = true;
      continue;
    }
    u32 pad = 0;
    std::size_t times = 1;
    if (!hex_word(w[0], pad) || w.size() > 2 ||
        (w.size() == 2 && (w[1][0] != 'x' || !count(w[1].substr(1), times))))
      return fail("expected a pad word in hex, optionally followed by x<frames>");
    if (!seed) return fail("pad words before the seed");
    // Written as a subtraction so that nothing can overflow; r.pads never exceeds the limit, so
    // the right side cannot wrap.
    if (times > kMaxRecordedFrames - r.pads.size())
      return fail("more than " + std::to_string(kMaxRecordedFrames) + " frames");
    r.pads.insert(r.pads.end(), times, pad);
  }
  if (!header) {
    error = "empty: not a pad recording";
    return false;
  }
  if (!seed) {
    error = "no seed line";
    return false;
  }
  if (needs_end && !ended) {
    error = "no end line: the file was cut short";
    return false;
  }
  out = std::move(r);
  return true;
}

bool load_recording(const std::string& path, Recording& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // The reader's own message is passed on as it is; only parse errors get the path put in front.
  if (!fs::read_file(path, kMaxRecordingBytes, bytes, error)) return false;
  if (!parse_recording(std::string(bytes.begin(), bytes.end()), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

namespace {

// Writers still open: a run that ends in std::exit (a lock-up) ends their files too, so that
// the frames up to it can be replayed.
std::vector<RecordingWriter*> g_open_writers;

void finish_open_writers() {
  while (!g_open_writers.empty()) {
    // The loop ends because finish() takes the writer off the list, even when its write or close
    // fails.
    RecordingWriter* w = g_open_writers.back();
    const bool said = !w->error().empty();  // a write that failed already said so
    if (!w->finish() && !said)
      std::fprintf(stderr, "cannot write the recording %s\n", w->error().c_str());
  }
}

}  // namespace

// Harmless after an explicit finish(), which leaves file_ null.
RecordingWriter::~RecordingWriter() { finish(); }

bool RecordingWriter::open(const std::string& path, std::string& error) {
  file_ = fs::open_output(path, error);
  path_ = path;
  if (file_) {
    // Registered once for all writers, and after the list was constructed, so it runs before the
    // list is destroyed. The list holds bare pointers: an open writer must not move.
    [[maybe_unused]] static const bool registered = std::atexit(finish_open_writers) == 0;
    g_open_writers.push_back(this);
  }
  return file_ != nullptr;
}

bool RecordingWriter::check(bool ok) {
  // The first error is kept and every later call returns false, so check(true) simply asks whether
  // all went well so far. errno is read here, so call this right after the write that failed.
  if (!ok && error_.empty()) error_ = path_ + ": " + std::strerror(errno);
  return error_.empty();
}

bool RecordingWriter::start(u32 seed_a, u32 seed_b, u32 b1Butt, u32 network, u32 treasure,
                            const std::vector<u8>& streaks) {
  if (!file_) return check(true);
  // Tells finish() that there is a header to close with an end line. The header is not flushed
  // here; the first frame() does that.
  started_ = true;
  bool ok = std::fprintf(file_, "%s\nseed %08X %08X\nb1Butt %u\n", kRecordingHeader, seed_a, seed_b,
                         b1Butt ? 1u : 0u) > 0;
  if (ok && network) ok = std::fprintf(file_, "network 1\n") > 0;
  if (ok && treasure) ok = std::fprintf(file_, "treasure 1\n") > 0;
  if (ok && !streaks.empty()) ok = std::fputs(streaks_line(streaks).c_str(), file_) >= 0;
  return check(ok);
}

bool RecordingWriter::frame(u32 pad) {
  // After an error nothing more is written or counted. With no file open this does nothing and
  // reports success.
  if (!file_ || !error_.empty()) return check(true);
  ++frames_;
  // Flushed a frame at a time, so that a full disk is seen at the frame it struck.
  return check(std::fprintf(file_, "%08X\n", pad) > 0 && std::fflush(file_) == 0);
}

bool RecordingWriter::step(const RecordedStep& s) {
  if (!file_ || !error_.empty()) return check(true);
  return check(std::fputs(step_line(s).c_str(), file_) >= 0 && std::fflush(file_) == 0);
}

bool RecordingWriter::start_over() {
  if (!file_ || !error_.empty()) return check(true);
  // The next start() must write a new header; the end line then counts only the frames after it.
  frames_ = 0;
  started_ = false;
  return check(fs::start_over(file_));
}

bool RecordingWriter::finish() {
  if (!file_) return check(true);
  bool ok = true;
  // A run that never reached its first frame has no header: the file stays empty.
  if (started_ && error_.empty()) ok = std::fprintf(file_, "end %zu\n", frames_) > 0;
  // The flush stands first so that it runs even when the end line failed. After an earlier error
  // no end line is written, and parse_recording() refuses the file as cut short.
  ok = std::fflush(file_) == 0 && ok;
  // Noted before fclose() can change errno.
  check(ok);
  const bool closed = std::fclose(file_) == 0;
  // Cleared whether or not the close succeeded, since the stream may not be used after fclose().
  file_ = nullptr;
  std::erase(g_open_writers, this);
  return check(closed);
}

}  // namespace vz::app
