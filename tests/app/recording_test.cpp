/*
 * Checks the text form of a pad recording from both sides: what the formatter and the file writer
 * produce, and what the parser and the file loader take or refuse. Most accepted recordings go out
 * to text and back and must compare equal, so a field lost on either side shows. The refusal tests
 * feed small damaged texts and look at the error, which names the line at fault where there is
 * one. The writer tests use real paths, with opening first, then the start values, then one call
 * per frame.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/recording.h"
#include "content/streak_content.h"

namespace vz::app {
namespace {

TEST(Recording, FormatsRunsOnOneLineAndReadsItBack) {
  // The pads hold one word per frame, and only equal neighbours share a line: the three leading
  // zeros become "x3", while the last zero comes after other words and gets its own line. A run of
  // one has no count. The end line counts frames, not lines: 3 + 1 + 2 + 1 = 7.
  Recording r{0x81261A8C, 0x7ED9E573, 1, {0, 0, 0, 0x800, 0x00100010, 0x00100010, 0}};
  std::string text = format_recording(r);
  EXPECT_EQ(text,
            "VZ Quenary pads 2\nseed 81261A8C 7ED9E573\nb1Butt 1\n00000000 x3\n00000800\n00100010 "
            "x2\n00000000\n"
            "end 7\n");
  Recording back;
  std::string error;
  ASSERT_TRUE(parse_recording(text, back, error)) << error;
  EXPECT_EQ(back, r);
}

TEST(Recording, NotesANetworkGameAndTheTreasureOptionOnlyWhenSet) {
  struct Case {
    u32 network, treasure;
    const char* lines;
  };
  // Zero is the default and leaves no line, so the parser must give 0 for a missing one. With both
  // set, network comes before treasure.
  const Case cases[] = {
      {0, 0, ""}, {1, 0, "network 1\n"}, {0, 1, "treasure 1\n"}, {1, 1, "network 1\ntreasure 1\n"}};
  for (const Case& c : cases) {
    Recording r{1, 2, 0, {0x800}, c.network, c.treasure};
    const std::string text = format_recording(r);
    EXPECT_EQ(text, std::string("VZ Quenary pads 2\nseed 00000001 00000002\nb1Butt 0\n") + c.lines +
                        "00000800\nend 1\n");
    Recording back;
    std::string error;
    ASSERT_TRUE(parse_recording(text, back, error)) << error;
    EXPECT_EQ(back, r) << c.lines;
  }
}

// A run started from a streak table other than the factory one notes it, so its replay starts
// from the same game memory; a damaged or half table is refused.
TEST(Recording, NotesAWinningStreakTableOtherThanTheFactoryOne) {
  namespace st = content::streaks;
  st::Table t = st::factory_table();
  const uint8_t initials[st::kInitials] = {21, 25, 16};
  ASSERT_EQ(st::insert_row(t.data(), initials, 40, 1), 0);
  // Must follow the insertion, since the sum covers the new row; the parser refuses a table whose
  // sum does not match, as bad_sum shows below.
  st::write_checksum(t.data());
  Recording r{1, 2, 0, {0x800}};
  r.streaks.assign(t.begin(), t.end());
  const std::string text = format_recording(r);
  // The 8 is the length of "streaks ", then come two hex digits a stored byte and the newline.
  // Keeping the newline lets the refused files below be built by joining lines.
  const std::string line = text.substr(text.find("streaks "), 8 + 2 * st::kStoredBytes + 1);
  EXPECT_EQ(line.substr(8, 10), "1519102800");  // V Z Q, 40 wins little-endian
  Recording back;
  std::string error;
  ASSERT_TRUE(parse_recording(text, back, error)) << error;
  EXPECT_EQ(back, r);
  EXPECT_EQ(format_recording(Recording{1, 2, 0, {0x800}}).find("streaks"), std::string::npos);

  const std::string head = "VZ Quenary pads 2\nseed 0 0\n";
  std::string damaged = line;
  // The first byte goes from 15 to 75 hex, 117, where letters run from 0 to 25.
  damaged[8] = '7';  // the first initial out of A-Z
  std::string bad_sum = line;
  // The checksum is stored after the table's own bytes, so this is its first digit. A '0' becomes
  // '1' and any other digit '0', so it changes whatever the sum was.
  bad_sum[8 + 2 * st::kTableBytes] = bad_sum[8 + 2 * st::kTableBytes] == '0' ? '1' : '0';
  // In order: a table too short, two streaks lines, a bad initial, a bad checksum, and the right
  // length in digits that are not hex.
  const std::string cases[] = {
      head + "streaks 00\n0\nend 1\n", head + line + line + "0\nend 1\n",
      head + damaged + "0\nend 1\n", head + bad_sum + "0\nend 1\n",
      head + "streaks " + std::string(2 * st::kStoredBytes, 'G') + "\n0\nend 1\n"};
  for (const std::string& c : cases) {
    Recording out;
    EXPECT_FALSE(parse_recording(c, out, error)) << c;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

// What the host did to the game between two frames stands between their pad lines, a run of one
// word cut there, so that a replay does it at the same point: a network game asked for that did
// not come up, and a network game that ended (with this machine's own options and, on the
// joiner, its own table). Steps that cannot be read are refused.
TEST(Recording, NotesWhatTheHostDidBetweenTwoFrames) {
  namespace st = content::streaks;
  const st::Table factory = st::factory_table();
  Recording r{1, 2, 0, {0, 0, 0, 0x800, 0x800}, 1};
  // The number after the kind is how many frames come before the step. At 2 it splits the three
  // zeros into "x2" and a single; at 3 it falls where the word changes anyway; at 5, the pad
  // count, it stands after the last pad line. An empty table leaves "streaks" off the line.
  r.steps = {{RecordedStep::Kind::network_ended, 2, 1, 0, {factory.begin(), factory.end()}},
             {RecordedStep::Kind::network_ended, 3, 0, 1, {}},
             {RecordedStep::Kind::network_asked, 5}};
  const std::string text = format_recording(r);
  std::string factory_hex;
  for (uint8_t b : factory) {
    char h[3];
    std::snprintf(h, sizeof h, "%02X", b);
    factory_hex += h;
  }
  EXPECT_EQ(text,
            "VZ Quenary pads 2\nseed 00000001 00000002\nb1Butt 0\nnetwork 1\n00000000 x2\n"
            "network ended b1Butt 1 treasure 0 streaks " +
                factory_hex +
                "\n00000000\nnetwork ended b1Butt 0 treasure 1\n00000800 x2\nnetwork "
                "asked\nend 5\n");
  Recording back;
  std::string error;
  ASSERT_TRUE(parse_recording(text, back, error)) << error;
  EXPECT_EQ(back, r);

  const std::string head = "VZ Quenary pads 2\nseed 0 0\n";
  std::string damaged = factory_hex;
  damaged[0] = '7';
  // In order: a step before the seed, an end before the first pad line, a trailing word, an option
  // other than 0 or 1, options in the wrong order, a streaks table that is absent, short or
  // damaged, and an unknown step.
  const std::string refused[] = {
      "VZ Quenary pads 2\nnetwork asked\nseed 0 0\nend 0\n",
      head + "network ended b1Butt 0 treasure 0\n0\nend 1\n",
      head + "0\nnetwork asked now\nend 1\n",
      head + "0\nnetwork ended b1Butt 2 treasure 0\nend 1\n",
      head + "0\nnetwork ended treasure 0 b1Butt 0\nend 1\n",
      head + "0\nnetwork ended b1Butt 0 treasure 0 streaks\nend 1\n",
      head + "0\nnetwork ended b1Butt 0 treasure 0 streaks 00\nend 1\n",
      head + "0\nnetwork ended b1Butt 0 treasure 0 streaks " + damaged + "\nend 1\n",
      head + "0\nnetwork started\nend 1\n",
  };
  for (const std::string& c : refused) {
    Recording out;
    EXPECT_FALSE(parse_recording(c, out, error)) << c;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

TEST(Recording, ReadsHandWrittenFiles) {
  Recording r;
  std::string error;
  // Comments, blank lines, CRLF endings, extra spaces, short or lower-case hex and a missing
  // b1Butt are all accepted. The first version needs no end line.
  ASSERT_TRUE(parse_recording(
      "# a comment\r\nVZ Quenary pads 1\r\n\nseed 1 ffffffff\n  800  x2\n0\n", r, error))
      << error;
  EXPECT_EQ(r.seed_a, 1u);
  EXPECT_EQ(r.seed_b, 0xFFFFFFFFu);
  EXPECT_EQ(r.b1Butt, 0u);
  EXPECT_EQ(r.pads, (std::vector<u32>{0x800, 0x800, 0}));
}

TEST(Recording, RefusesWhatIsNotARecording) {
  // First-version text, so that cases built on it are not refused merely for lacking an end line.
  // It fills two lines, which makes the first added line number 3.
  const std::string head = "VZ Quenary pads 1\nseed 0 0\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "empty: not a pad recording"},
      {"VZ Quenary pads 3\n", "line 1: not a pad recording (expected \"VZ Quenary pads 2\")"},
      {"VZ Quenary pads 1\n", "no seed line"},
      {"VZ Quenary pads 1\n00000000\n", "line 2: pad words before the seed"},
      {"VZ Quenary pads 1\nseed 0\n", "line 2: expected one \"seed <hex> <hex>\""},
      {head + "seed 0 0\n", "line 3: expected one \"seed <hex> <hex>\""},
      {"VZ Quenary pads 1\nseed 123456789 0\n", "line 2: expected one \"seed <hex> <hex>\""},
      {head + "b1Butt 2\n", "line 3: expected one \"b1Butt 0|1\""},
      {head + "network\n", "line 3: expected one \"network 0|1\""},
      {head + "treasure 1\ntreasure 1\n", "line 4: expected one \"treasure 0|1\""},
      {head + "12G4\n", "line 3: expected a pad word in hex, optionally followed by x<frames>"},
      {head + "0 x0\n", "line 3: expected a pad word in hex, optionally followed by x<frames>"},
      {head + "0 3\n", "line 3: expected a pad word in hex, optionally followed by x<frames>"},
      {head + "0 x2 x2\n", "line 3: expected a pad word in hex, optionally followed by x<frames>"},
      {head + "0 x-1\n", "line 3: expected a pad word in hex, optionally followed by x<frames>"},
      {head + "0 x99999999\n",
       "line 3: expected a pad word in hex, optionally followed by x<frames>"},
      {head + "0 x9000000\n0 x2000000\n", "line 4: more than 10000000 frames"},
      // Since the second version a recording ends with its frame count: a cut file is refused.
      {head + "end 0\n", "line 3: expected a pad word in hex, optionally followed by x<frames>"},
      {"VZ Quenary pads 2\nseed 0 0\n0 x2\n", "no end line: the file was cut short"},
      {"VZ Quenary pads 2\nseed 0 0\n0 x2\nend 3\n",
       "line 4: the end line says 3 frames, the file holds 2"},
      {"VZ Quenary pads 2\nseed 0 0\n0 x2\nend\n", "line 4: expected \"end <frames>\""},
      {"VZ Quenary pads 2\nseed 0 0\n0 x2\nend 2\n0\n", "line 5: a line after the end line"},
  };
  for (const Case& c : cases) {
    // Starts from values no case contains, so a parser that cleared or partly filled its output
    // before failing would be caught.
    Recording r{7, 7, 0, {1}};
    std::string error;
    EXPECT_FALSE(parse_recording(c.text, r, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(r, (Recording{7, 7, 0, {1}}))
        << "a refused file leaves the recording alone: " << c.text;
  }
}

TEST(Recording, TheWriterLeavesAFileTheReaderTakes) {
  auto path =
      std::filesystem::temp_directory_path() / ("vz_rec_" + std::to_string(::getpid()) + ".txt");
  {
    // The block ends without a call to finish(), so the writer's destruction alone has to leave a
    // complete file before it is loaded.
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.open(path.string(), error)) << error;
    w.start(0xA, 0xB, 1, 1, 0);
    for (u32 pad : {0u, 0x800u, 0x800u}) w.frame(pad);
  }
  Recording r;
  std::string error;
  ASSERT_TRUE(load_recording(path.string(), r, error)) << error;
  EXPECT_EQ(r, (Recording{0xA, 0xB, 1, {0, 0x800, 0x800}, 1, 0}));
  // The same file cut inside its last two lines is refused (the final newline alone may go).
  const auto size = std::filesystem::file_size(path);
  // The file ends in "end 3" and a newline, six bytes. The cuts leave "end", then "e", then no end
  // line at all. They go from longest to shortest because each shortens the same file further.
  for (auto cut : {size - 3, size - 5, size - 7}) {
    std::filesystem::resize_file(path, cut);
    Recording short_run;
    EXPECT_FALSE(load_recording(path.string(), short_run, error)) << cut;
  }
  std::filesystem::remove(path);

  RecordingWriter bad;
  EXPECT_FALSE(bad.open("/nonexistent-dir/x.txt", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.txt"), std::string::npos);
  EXPECT_FALSE(load_recording("/nonexistent-dir/x.txt", r, error));
}

// A full disk is seen at the frame it strikes, and again at the close.
TEST(Recording, TheWriterReportsAFailedWrite) {
  RecordingWriter w;
  std::string error;
  ASSERT_TRUE(w.open("/dev/full", error)) << error;
  // /dev/full opens normally and fails on writing. The && lets the failure show either at the
  // start or at the first frame.
  EXPECT_FALSE(w.start(1, 2, 0) && w.frame(0));
  EXPECT_EQ(w.error(), "/dev/full: No space left on device");
  // A failure sticks: later frames and the finish also return false, and the error text stays the
  // same.
  EXPECT_FALSE(w.frame(0));
  EXPECT_FALSE(w.finish());
  EXPECT_EQ(w.error(), "/dev/full: No space left on device");
}

// A directory, a pipe or an endless device in a recording's place is refused, not read.
TEST(Recording, OnlyARegularFileIsRead) {
  Recording r;
  std::string error;
  for (const char* path : {"/", "/dev/zero"}) {
    EXPECT_FALSE(load_recording(path, r, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vz::app
