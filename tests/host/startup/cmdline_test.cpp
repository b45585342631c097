/*
 * Checks how a start-up command line turns into option flags, file names and error codes, and what
 * the help text says. The parser leaves its results in globals beside its return code, so the main
 * test resets them, parses one line and compares a snapshot with the expected values. The other
 * tests cover the splitting of a line into arguments, the number readers, and the usage text as it
 * is printed, shown in a message box and extended by a special option.
 */
#include "recorder.h"

namespace {

using namespace startup_test;

struct Flags {
  u32 verbose = 0, verbose_level = 0, user_video = 0, user_mode = 0, showmodes = 0, nosfx = 0,
      nocdda = 0, debug = 0, noconlib = 0, treasure = 0, insty = 0, qdvhelp = 0, showsound = 0,
      voptions = 0, network = 0, one_butt = 0;
  // Comparing whole snapshots means a case also fails when the parser sets a flag it did not
  // expect.
  bool operator==(const Flags&) const = default;
};

// The values fill Flags by position, and since the fields share one type, a swapped pair would
// still compile. Keep this order the same as the declaration.
Flags flags_now() {
  return {bVerbose,   VerboseLevel,  bUserVideo,    UserVMode,  bShowModes, bNoSFX,
          bNoCDDA,    bDebug,        bNoConLib,     btreasure,  bInstyKill, bQDVHelp,
          bShowSound, bVideoOptions, bNetworkAsked, b1ButtAsked};
}

class CommandLine : public StartupTest {};

TEST_F(CommandLine, TableOfCommandLines) {
  // Starts from all zeros, so a case names just the flags that its line should change.
  auto set = [](auto f) {
    Flags x;
    f(x);
    return x;
  };
  struct Case {
    const char* line;
    int result;
    int error_index;
    Flags flags;
    // Positions in wargv of the arguments taken as file names. They count from 1, because slot 0
    // holds no argument.
    std::vector<int> files;
  };
  // A name may be cut short while it fits one option: /showm is enough, but /sh fits both
  // showmodes and showsound and gives 4. Extra letters, as in /verbosex, give 3. A refused value
  // still leaves its option marked: /video=40000 gives 2 with user_video at 1 and user_mode at 0.
  // Parsing stops at the first error, so in "/nosfx /x /nocdda" the last option has no effect.
  const Case cases[] = {
      {"", 0, 0, {}, {}},
      {"/NETWORK", 0, 0, set([](Flags& f) { f.network = 1; }), {}},
      {"-netw", 0, 0, set([](Flags& f) { f.network = 1; }), {}},
      {"/x", 3, 1, {}, {}},
      {"/s", 4, 1, {}, {}},
      {"/sh", 4, 1, {}, {}},
      {"/", 1, 1, {}, {}},
      {"/=3", 1, 1, {}, {}},
      {"/V", 4, 1, {}, {}},
      {"/showm", 0, 0, set([](Flags& f) { f.showmodes = 1; }), {}},
      {"/vi=3", 0, 0, set([](Flags& f) { f.user_video = 1, f.user_mode = 3; }), {}},
      {"/video=-5",
       0,
       0,
       set([](Flags& f) { f.user_video = 1, f.user_mode = static_cast<u32>(-5); }),
       {}},
      {"/video=40000", 2, 1, set([](Flags& f) { f.user_video = 1; }), {}},
      {"/video=x", 2, 1, set([](Flags& f) { f.user_video = 1; }), {}},
      {"/video", 2, 1, set([](Flags& f) { f.user_video = 1; }), {}},
      {"/verbose=abc", 0, 0, set([](Flags& f) { f.verbose = 1; }), {}},
      {"/verbose", 0, 0, set([](Flags& f) { f.verbose = 1, f.verbose_level = 1; }), {}},
      {"/VERB=2", 0, 0, set([](Flags& f) { f.verbose = 1, f.verbose_level = 2; }), {}},
      {"/verbosex", 3, 1, {}, {}},
      {"/nosfxx", 3, 1, {}, {}},
      {"/?x", 3, 1, {}, {}},
      {"game.dat", 0, 0, {}, {1}},
      {"game.dat /nosfx", 0, 0, set([](Flags& f) { f.nosfx = 1; }), {1}},
      {"/nosfx  /nocdda",
       0,
       0,
       set([](Flags& f) { f.nosfx = 1, f.nocdda = 1; }),
       {2}},  // "" between
      {"/?", 1, 1, {}, {}},
      {"/qdvhelp /?", 1, 2, set([](Flags& f) { f.qdvhelp = 1; }), {}},
      {"/nosfx /x /nocdda", 3, 2, set([](Flags& f) { f.nosfx = 1; }), {}},
      {"/F_1BUTT /TREASURE /InstyKill /showsound /voptions /debug /noconlib",
       0,
       0,
       set([](Flags& f) {
         f.one_butt = 1, f.treasure = 1, f.insty = 1, f.showsound = 1, f.voptions = 1, f.debug = 1,
         f.noconlib = 1;
       }),
       {}},
  };
  for (const Case& c : cases) {
    vz::machine_reset();
    reset_command_line_flags();
    // The parser writes into its input, so it gets a modifiable copy of the literal.
    std::string line = c.line;
    EXPECT_EQ(parse_command_line_win(line.data(), kOptionTableSize), c.result) << c.line;
    // The index is compared just for failing lines; a successful parse promises nothing about it
    // here.
    if (c.result) {
      EXPECT_EQ(error_index, c.error_index) << c.line;
    }
    EXPECT_EQ(flags_now(), c.flags) << c.line;
    EXPECT_EQ(fname, c.files) << c.line;
  }
}

TEST_F(CommandLine, ArgumentsAreSplitInPlaceAtSingleBlanks) {
  std::string line = "a  b c ";
  parse_command_line_win(line.data(), kOptionTableSize);
  // Slot 0 plus four arguments: the second of the two blanks after "a" yields an empty one, while
  // the blank at the end adds none.
  ASSERT_EQ(wargc, 5);
  EXPECT_EQ(wargv[0], nullptr);
  EXPECT_STREQ(wargv[1], "a");
  EXPECT_STREQ(wargv[2], "");
  EXPECT_STREQ(wargv[3], "b");
  EXPECT_STREQ(wargv[4], "c");
  EXPECT_EQ(line[1], '\0');
  // A smaller table knows fewer options: the first 5 rows end at "nocdda".
  reset_command_line_flags();
  std::string debug = "/debug";
  EXPECT_EQ(parse_command_line_win(debug.data(), 5 * kOptionRowSize), kNoMatch);
  // "noc" begins both nocdda and noconlib; it is accepted here because the shortened table ends
  // before noconlib.
  std::string nocdda = "/noc";
  EXPECT_EQ(parse_command_line_win(nocdda.data(), 5 * kOptionRowSize), kParseOk);
}

TEST_F(CommandLine, NumberReaders) {
  struct V {
    const char* text;
    bool point;
    int base;
    int result;
  };
  // Zero means accepted and 2 refused. One point passes if allowed, but a second does not, nor
  // does a point without digits. Base 7 is refused even though "12" has valid digits for it.
  const V vs[] = {{"123", false, 10, 0}, {"-123", false, 10, 0}, {"+7", false, 10, 0},
                  {"-", false, 10, 2},   {"", false, 10, 2},     {"1.5", false, 10, 2},
                  {"1.5", true, 10, 0},  {"1.5.", true, 10, 2},  {".", true, 10, 2},
                  {"101", false, 2, 0},  {"102", false, 2, 2},   {"-1", false, 2, 2},
                  {"777", false, 8, 0},  {"778", false, 8, 2},   {"zz", false, 16, 0},
                  {"12", false, 7, 2},   {"1a", false, 10, 2}};
  for (const V& v : vs)
    EXPECT_EQ(validate_num_string(v.text, v.point, v.base), v.result) << v.text << " " << v.base;

  struct N {
    const char* text;
    int result;
    u32 value;
  };
  // The accepted range is that of a signed 16-bit number, and negatives wrap when stored as u32:
  // -32768 becomes 4294934528.
  const N ns[] = {{"32767", 0, 32767},       {"-32768", 0, static_cast<u32>(-32768)},
                  {"32768", 2, 99},          {"-32769", 2, 99},
                  {"99999999999999", 2, 99}, {"", 2, 99},
                  {"0x10", 2, 99},           {"+12", 0, 12}};
  for (const N& n : ns) {
    // A marker value: finding 99 afterwards shows that a refused text left the output untouched.
    u32 v = 99;
    EXPECT_EQ(str_2_int(n.text, &v), n.result) << n.text;
    EXPECT_EQ(v, n.value) << n.text;
  }
}

TEST_F(CommandLine, TheUsageBoxAndItsSpecialOptions) {
  testing::internal::CaptureStdout();
  print_win_help();
  std::string out = testing::internal::GetCapturedStdout();
  const std::string usage =
      "usage: vzquenw <-options ...>\noptions:\n\n/verbose         Print Warnings and Messages.\n"
      "/nosfx           Force Sound FX off.\n/nocdda          Force CD Audio off.\n"
      "/showsound       Show Sound Driver Settings.\n/voptions        Select Video Mode Options.\n";
  EXPECT_EQ(out, "\nVZ Quenary WINDOWS\n" + usage);
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(hl::message_boxes()[0].text, usage);
  EXPECT_EQ(hl::message_boxes()[0].caption, "VZ Quenary");
  EXPECT_EQ(hl::message_boxes()[0].type, win32::MB_ICONEXCLAMATION | win32::MB_SETFOREGROUND);
  // Set after the checks above, which expect the text without the special section.
  bQDVHelp = 1;
  EXPECT_EQ(usage_text(), usage +
                              "SPECIAL OPTIONS:\n/f_1butt         Turn on 1 button Grimtides.\n"
                              "/treasure        Go directly to Vetra Orrug's Treasure Chest.\n"
                              "/instykill       F3 & F4 Instantly Kill Player 1 & 2.\n");
}

}  // namespace
