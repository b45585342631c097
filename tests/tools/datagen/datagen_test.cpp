// The data generator: the files of the data set, their formats, the 8x8 glyph set, the intro
// pictures, and that the build has written the current set into the data directory, where the
// graphics library reads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/file_table.h"
#include "dov/dov.h"
#include "dov/font.h"
#include "host/sound/sound_files.h"
#include "tests/tools/datagen/read_bytes.h"
#include "tools/datagen/bmp_file.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/font_file.h"
#include "tools/datagen/intro_pictures.h"

namespace {

using namespace vz::tools::datagen;

using vz::test::le16;
using vz::test::le32;
using vz::test::made_data_set;
using vz::test::slurp;

// The expected list is rebuilt here from the file table and compared as a whole vector, so a
// missing, extra, repeated or misplaced file fails the test. The steps below must therefore append
// in the generator's own order.
TEST(DataSet, FilesUnderTheirExactNames) {
  std::vector<std::string> names;
  for (const DataFile& f : made_data_set()) names.push_back(f.path);
  // These six files take indexes 0 to 5, which is why the sound banks are expected from want[6]
  // on.
  std::vector<std::string> want = {"pc8x8.fnt", "intro/qelt32", "intro/qzlogo",
                                   "intro/p",   "intro/leg",    "intro/ttl"};
  // Every sound bank of the file table, the 64 speech streams and the CD's tracks.
  for (int id = vz::data::kFileSound; id < vz::data::kFileVersusPicture; ++id) {
    std::string p(vz::data::file_path(id));
    // The file table spells its paths with backslashes, while the generated set uses forward
    // slashes on disk.
    std::replace(p.begin(), p.end(), '\\', '/');
    want.push_back(p);
  }
  for (int n = 0; n < vz::sound::kStreamCount; ++n) {
    std::string p(vz::sound::stream_path(n));
    std::replace(p.begin(), p.end(), '\\', '/');
    want.push_back(p);
  }
  // The CD: every track the game asks for, 2 to 29 but for 19.
  for (int t = 2; t <= 29; ++t)
    if (t != 19)
      want.push_back("cdaudio/track" + std::string(t < 10 ? "0" : "") + std::to_string(t) + ".wav");
  // Then every other file the program reads, once per path: art, backgrounds, screens' art, the
  // text and font art and the fighters' code (the overlay and the maps are never read).
  std::set<std::string> art_paths;
  // Id 0 is skipped by the starting value, and the ids from kFileMap up to kFileEnding by the test
  // below.
  for (int id = 1; id < vz::data::kFileSound; ++id) {
    if (id >= vz::data::kFileMap && id < vz::data::kFileEnding) continue;
    std::string p(vz::data::file_path(id));
    std::replace(p.begin(), p.end(), '\\', '/');
    // Lowering the case before the insert makes two ids whose paths differ only in case count as
    // one file. The sound paths above and the paths from kFileVersusPicture on keep the table's
    // spelling.
    std::transform(p.begin(), p.end(), p.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (art_paths.insert(p).second) want.push_back(p);
  }
  for (int id = vz::data::kFileVersusPicture; id < vz::data::kFileCount; ++id) {
    std::string p(vz::data::file_path(id));
    std::replace(p.begin(), p.end(), '\\', '/');
    // The set is shared with the loop above, so a file already listed under a lower id is not
    // expected a second time.
    if (art_paths.insert(p).second) want.push_back(p);
  }
  // The accelerator driver file on the "accel" profile's drive C:.
  want.push_back("pc/vbeaf.drv");
  EXPECT_EQ(names, want);
  EXPECT_EQ(want[6], "sound/common.snd");
  // Index 63 is the six fixed files plus 57 sound banks, so this pins both the number of banks and
  // the place where the speech streams begin.
  EXPECT_EQ(want[6 + 57], "sound/round1.wav");
}

// The set is generated again in this process and compared byte for byte with the directory named
// by VZ_DATA, so a generator change without a rebuild fails here. Additional files in the
// directory go unnoticed.
TEST(DataSet, TheBuildHasWrittenTheCurrentSet) {
  const char* dir = std::getenv("VZ_DATA");
  // A fatal check is needed because the null pointer would otherwise be used to build a path.
  ASSERT_NE(dir, nullptr);
  for (const DataFile& f : made_data_set())
    EXPECT_EQ(slurp(std::filesystem::path(dir) / f.path), f.bytes) << f.path;
}

// The graphics library reads the data directory's font and pictures as the host will.
TEST(DataSet, TheLibraryReadsTheGeneratedFiles) {
  const char* dir = std::getenv("VZ_DATA");
  ASSERT_NE(dir, nullptr);
  // The library keeps state between calls, so it is reset here and again at the end to keep this
  // test apart from others in the process.
  DOV_resetState();
  const std::filesystem::path data(dir);
  font_t* font = DOV_loadFont((data / "pc8x8.fnt").c_str());
  ASSERT_NE(font, nullptr);
  // Type 2 is the fixed-width type that encode_font writes at byte 256, see OwnFormatLayout.
  EXPECT_EQ(font->fontType, 2);
  EXPECT_STREQ(font->name, "VZ Quenary 8x8");
  DOV_unloadFont(font);
  for (const IntroPicture& p : make_intro_pictures()) {
    const std::string path = (data / p.path).string();
    int w = 0, h = 0, bpp = 0;
    ASSERT_EQ(DOV_getBitmapSize(path.c_str(), &w, &h, &bpp, nullptr), 1) << p.path;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(bpp, 8);
    bitmap_t* b = DOV_loadBitmap(path.c_str(), 1);
    ASSERT_NE(b, nullptr) << p.path;
    // One comparison over the whole buffer works only if the loaded surface has the same row order
    // as the generated pixels and no gap between rows.
    EXPECT_EQ(std::memcmp(b->surface, p.image.pixels.data(), p.image.pixels.size()), 0) << p.path;
    // Palette entries are 0xRRGGBB, so the shift leaves red: 0x112233 would give 0x11. Nothing is
    // masked, so the entry's top byte has to be zero.
    EXPECT_EQ(b->pal[250].red, p.image.palette[250] >> 16);
    DOV_unloadBitmap(b);
  }
  DOV_resetState();
}

TEST(DataSet, WritesIntoAFreshDirectory) {
  // Per process: checkouts side by side run this test at the same time.
  const auto dir =
      std::filesystem::temp_directory_path() / ("vz_datagen_fresh_" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier aborted run could have this name.
  // Removing it makes the writer create the directory itself as well as its subfolders.
  std::filesystem::remove_all(dir);
  write_data_files(dir, made_data_set());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "pc8x8.fnt"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "intro" / "ttl"));
  std::filesystem::remove_all(dir);
}

// A directory may be replaced if it is missing, holds pc8x8.fnt from an earlier set, or carries
// the .vz-data-set marker. Any other content must make the write throw and stay as it was.
TEST(DataSet, RewriteDropsStaleFilesButNeverEmptiesAForeignDirectory) {
  namespace fs = std::filesystem;
  const auto root =
      fs::temp_directory_path() / ("vz_datagen_rewrite_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const struct {
    const char* name;
    std::vector<std::string> before;  // files present before the write
    // True if the write must go through, which includes the case where there was no directory to
    // replace.
    bool replaced;
  } cases[] = {
      {"missing", {}, true},
      {"earlier set with a stale file", {"pc8x8.fnt", "old/gone.bin"}, true},
      {"marked set with a stale file", {".vz-data-set", "gone.bin"}, true},
      {"someone else's files", {"notes.txt"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = root / c.name;
    // The "missing" case writes nothing here, and as it runs first not even the root exists, so
    // the writer has to create the parent folders too.
    for (const std::string& f : c.before) write_file(dir / f, std::vector<uint8_t>{1, 2, 3});
    if (c.replaced) {
      write_data_files(dir, made_data_set());
      EXPECT_TRUE(fs::is_regular_file(dir / "pc8x8.fnt"));
      // Both stale names are checked after each successful write, though a given case plants only
      // one of them; the other check then holds trivially.
      EXPECT_FALSE(fs::exists(dir / "gone.bin"));
      EXPECT_FALSE(fs::exists(dir / "old"));
      // The suffix is added to the path's string, so this names a sibling such as "missing.new"
      // and not a file inside the directory. No working folder may remain after a successful
      // write.
      EXPECT_FALSE(fs::exists(dir.string() + ".new"));
      EXPECT_FALSE(fs::exists(dir.string() + ".old"));
    } else {
      // Both entries refuse it: the generator's refuses before it makes anything.
      EXPECT_THROW(write_data_files(dir, made_data_set()), std::runtime_error);
      EXPECT_THROW(write_data_set(dir), std::runtime_error);
      // The refusal must come before anything is moved or written: the foreign file is still in
      // place and no part of the set has appeared next to it.
      EXPECT_TRUE(fs::is_regular_file(dir / "notes.txt"));
      EXPECT_FALSE(fs::exists(dir / "pc8x8.fnt"));
    }
  }
  fs::remove_all(root);
}

// The folders the write goes through beside the set are the generator's own: someone else's
// folder of those names is left whole and the write refused; one a cut-short write left is
// replaced.
TEST(DataSet, NeverEmptiesAForeignFolderBesideTheSet) {
  namespace fs = std::filesystem;
  const auto root = fs::temp_directory_path() / ("vz_datagen_aside_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const struct {
    const char* name;
    const char* aside;  // the folder beside the set, "data.new" or "data.old"
    const char* file;   // what it holds
    // True if the folder beside the set carries the marker and may therefore be cleared away.
    bool written;
  } cases[] = {
      {"someone's data.new", "data.new", "notes.txt", false},
      {"someone's data.old", "data.old", "notes.txt", false},
      {"a cut-short write's data.new", "data.new", ".vz-data-set", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root / c.name;
    // The set's own folder "data" exists in none of the cases, so the folder beside it alone
    // decides whether the write is refused.
    write_file(folder / c.aside / c.file, std::vector<uint8_t>{1, 2, 3});
    if (c.written) {
      write_data_files(folder / "data", made_data_set());
      EXPECT_TRUE(fs::is_regular_file(folder / "data" / "pc8x8.fnt"));
      EXPECT_FALSE(fs::exists(folder / c.aside));
    } else {
      EXPECT_THROW(write_data_files(folder / "data", made_data_set()), std::runtime_error);
      EXPECT_TRUE(fs::is_regular_file(folder / c.aside / c.file));
      // A refused write must not leave a partial set under the final name.
      EXPECT_FALSE(fs::exists(folder / "data"));
    }
  }
  fs::remove_all(root);
}

// Animation tables with one planted fault each: the generator names fighter, table and slot and
// leaves the set written before as it was.
TEST(DataSet, RefusesBrokenAnimationTablesAndKeepsTheOldSet) {
  namespace fs = std::filesystem;
  namespace an = vz::content::anims;
  // The unmodified tables must pass first; otherwise a fault reported below might not be the one
  // its case planted.
  EXPECT_EQ(animation_problem({}), "");
  const struct {
    const char* name;
    // Each case overrides one callback by designated initializer and leaves the others at their
    // defaults. The override hands every position it does not alter on to the real an:: function,
    // so the rest of the tables stays valid.
    an::Tables tables;
    // Searched for as a substring. A fault planted for all fighters is expected under fighter 0,
    // while one limited to a single fighter is expected under that fighter's number.
    const char* says;
  } cases[] = {
      {"a stance without its jump",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         // Only word 0 keeps its value; the words after it read 0, so the jump that closes the
         // stance loop is gone.
         return s == an::Script::stance && i >= 1 ? 0 : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 0: loop not closed by its jump"},
      {"a duck that stands up again",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         return s == an::Script::duck && i == 2 ? an::stance_frame(owner)
                                                : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 4: a crouching frame stands too tall"},
      {"another fighter's frame",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         // The owner test limits the fault to fighter 5, whose first walk word is taken from
         // fighter 6, so the message must name fighter 5 and not the first fighter checked.
         return owner == 5 && s == an::Script::walk && i == 0
                    ? an::pose_frame(6, vz::content::poses::Pose::walk)
                    : an::script_word(s, owner, i, start);
       }},
       "fighter 5 (DUNVAR), table 1, slot 1: not a frame of the fighter's own bank"},
      {"a slot with no script",
       {.slot =
            [](int ch, int slot) {
              // Casting kScripts yields a value that names no script, which must be reported as
              // such and not used to look one up.
              return slot == 12 ? an::Script(an::kScripts) : an::slot_script(ch, slot);
            }},
       "fighter 0 (TAVRO), table 1, slot 12: no such script"},
      {"a punch chain cut short",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         // The script keeps its length and only its words from 12 on are blanked, so the fault is
         // a part without a frame. The next two cases change the length instead.
         return s == an::Script::punch_low && i >= 12 ? 0 : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 15: a part without a frame"},
      {"a punch chain of five parts",
       {.words =
            [](an::Script s) { return s == an::Script::punch_high ? 13 : an::script_words(s); }},
       "fighter 0 (TAVRO), table 1, slot 14: fewer parts than the code plays"},
      {"a punch chain that ends after its last part",
       {.words =
            [](an::Script s) { return s == an::Script::punch_high ? 17 : an::script_words(s); }},
       "fighter 0 (TAVRO), table 1, slot 14: does not go on at its part after the last"},
      {"a punch chain that goes on at its start",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         return s == an::Script::punch_low && i == 18 ? start : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 15: jump leaves the script"},
      {"a dizzy spell that stops",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         return s == an::Script::dizzy && i >= 4 ? 0 : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 37: loop not closed by its jump"},
      {"a knock-down that stays up",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         return s == an::Script::knocked_up && i == 3
                    ? an::pose_frame(owner, vz::content::poses::Pose::hit)
                    : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 30: does not end flat on his back"},
      {"a slot the code plays left empty",
       {.slot = [](int ch,
                   int slot) { return slot == 20 ? an::Script::none : an::slot_script(ch, slot); }},
       "fighter 0 (TAVRO), table 1, slot 20: a slot the code plays is empty"},
      {"a thrown-by animation never placed on the thrower",
       {.slot = [](int ch,
                   int slot) { return slot == 38 ? an::Script::hit : an::slot_script(ch, slot); }},
       "fighter 0 (TAVRO), table 1, slot 38: a paired frame not placed on the thrower"},
      {"a thrown fighter held out of the thrower's reach",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         // The word packs two signed 16-bit offsets: the low half is -200 (0xFF38) and the high
         // half 0xFFF8 is -8, giving 0xFFF8FF38. The cast through uint16_t stops the sign of -200
         // from filling the high half, which would turn -8 into -1.
         return s == an::Script::thrown && i == 4 ? uint32_t(uint16_t(int16_t(-200))) | 0xFFF80000u
                                                  : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 38: the paired bodies do not meet"},
      {"a thrown part a frame longer than the paired part",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         // Four words change together: a place command at 9 with its packed offsets at 10 (0xFFF0
         // is -16, 0xFFD0 is -48), 0 at 12 and a new frame at 13. Word 11 keeps its value, and the
         // thrown part now outlasts the thrower's paired part.
         if (s == an::Script::thrown && i == 9) return an::kPlaceCommand;
         if (s == an::Script::thrown && i == 10) return 0xFFD0FFF0u;
         if (s == an::Script::thrown && i == 12) return 0;
         if (s == an::Script::thrown && i == 13)
           return an::pose_frame(owner, vz::content::poses::Pose::knocked_air);
         return an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 38: the thrown part does not end with the thrower's "
       "paired part"},
      // Positions the throws count to, and the parts they play.
      {"a boss slam's frame turned into a command",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         // The throw code finds its place by counting positions, so a counted position has to hold
         // a frame. Turning word 12 into a command leaves the script's length alone and breaks
         // only that rule.
         return s == an::Script::thrown && i == 12 ? an::kFlipCommand
                                                   : an::script_word(s, owner, i, start);
       }},
       "fighter 0 (TAVRO), table 1, slot 44, part 3: a counted position on a command word"},
      {"Zorrin's victims without the parts he plays",
       {.slot = [](int ch,
                   int slot) { return slot == 57 ? an::Script::flip : an::slot_script(ch, slot); }},
       "fighter 0 (TAVRO), table 1, slot 57, part 3: a part the code reads is missing"},
      {"the repeated slam's victims with three paired frames",
       {.slot =
            [](int ch, int slot) {
              // This fault needs two slots: slot 40 changes for every fighter, but slot 35 only
              // for fighter 2. The message names a victim, fighter 0 with slot 40, and not fighter
              // 2.
              return slot == 40              ? an::Script::thrown
                     : ch == 2 && slot == 35 ? an::Script::grab
                                             : an::slot_script(ch, slot);
            }},
       "fighter 0 (TAVRO), table 1, slot 40, part 1: a counted position in another part"},
      {"the back-breaker's drop on the stance",
       {.entry =
            [](int ch, int entry) {
              // Table 2 cases override the entry callback for one fighter, so the message carries
              // that fighter's number and the entry index as its slot.
              return ch == 34 && entry == 5 ? an::Script::stance : an::second_script(ch, entry);
            }},
       "fighter 34 (MORV), table 2, slot 5, part 1: a counted position on a command word"},
      // The second tables' entries the code plays, each of the kind it plays.
      {"Zare's finishing uppercut on the looping stance",
       {.entry =
            [](int ch, int entry) {
              // An entry whose end the code waits for must not loop, or the wait would never
              // finish. The passer-by case below tests the opposite rule, an entry that must loop
              // and does not.
              return ch == 16 && entry == 11 ? an::Script::stance : an::second_script(ch, entry);
            }},
       "fighter 16 (ZARE), table 2, slot 11: loops where the code waits for its end"},
      {"a hair spin without the part the code steps into",
       {.entry =
            [](int ch, int entry) {
              return ch == 23 && entry == 39 ? an::Script::frightened
                                             : an::second_script(ch, entry);
            }},
       "fighter 23 (GRISK), table 2, slot 39: fewer parts than the code plays"},
      {"a passer-by who stops walking",
       {.entry =
            [](int ch, int entry) {
              return ch == 5 && entry == 8 ? an::Script::hit : an::second_script(ch, entry);
            }},
       "fighter 5 (DUNVAR), table 2, slot 8: must loop: the code plays it on and on"},
      {"a spit without its globs",
       {.entry =
            [](int ch, int entry) {
              return ch == 19 && entry == 7 ? an::Script::none : an::second_script(ch, entry);
            }},
       "fighter 19 (ROZUVIV), table 2, slot 7: an entry the code plays is empty"},
      {"a second table cut before the finishing move",
       {.second = [](int ch) { return ch == 36 ? 1 : an::second_slots(ch); }},
       "fighter 36 (TAVRO), table 2, slot 1: an entry the code plays is missing"},
      {"a glob drawn from another fighter's bank",
       {.word = [](an::Script s, int owner, int i, uint32_t start) -> uint32_t {
         // The bank rule also covers frames that are not the fighter's body: a glob drawn from
         // fighter 6's bank is rejected in the second table of the fighter who spits it.
         return s == an::Script::glob && i == 0
                    ? an::pose_frame(6, vz::content::poses::Pose::stance)
                    : an::script_word(s, owner, i, start);
       }},
       "fighter 18 (REDAZAZE), table 2, slot 7: not a frame of the fighter's own bank"},
      {"a shared table longer than its set's",
       {.second = [](int ch) { return ch == 14 ? 18 : an::second_slots(ch); }},
       "table 2, slot 17: second table longer than the set's"},
  };
  const fs::path dir =
      fs::temp_directory_path() / ("vz_datagen_refused_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // The marker makes this directory one the generator may replace. Without it the write would be
  // refused as someone else's folder, and the refusal would prove nothing about the tables.
  write_file(dir / ".vz-data-set", std::vector<uint8_t>{});
  write_file(dir / "kept.bin", std::vector<uint8_t>{1, 2, 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The checker is asked directly first, then through write_data_set, whose exception must carry
    // the same text.
    EXPECT_NE(animation_problem(c.tables).find(c.says), std::string::npos)
        << animation_problem(c.tables);
    try {
      write_data_set(dir, c.tables);
      // Reached only if write_data_set did not throw. It records a failure without leaving the
      // loop, so the remaining checks and cases still run.
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    // The old file is still there, no new font has arrived and no working folder is left, so the
    // tables must be rejected before the old set is touched.
    EXPECT_TRUE(fs::is_regular_file(dir / "kept.bin"));
    EXPECT_FALSE(fs::exists(dir / "pc8x8.fnt"));
    EXPECT_FALSE(fs::exists(dir.string() + ".new"));
  }
  fs::remove_all(dir);
}

TEST(FontFile, OwnFormatLayout) {
  BitmapFont font = make_font_8x8();
  const std::vector<uint8_t> b = encode_font(font);
  // The text has 20 characters and the 21st byte compared is its terminating zero, so the font's
  // name starts at byte 21.
  EXPECT_EQ(std::memcmp(b.data(), "ZovuVezod Font File:", 21), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 21), "VZ Quenary 8x8");
  // The record from byte 256 is the loaded font from its type field on.
  EXPECT_EQ(le16(b, 256), 2);       // fixed width
  EXPECT_EQ(le16(b, 256 + 6), 8);   // cell width
  EXPECT_EQ(le16(b, 256 + 8), 8);   // height
  EXPECT_EQ(le16(b, 256 + 10), 6);  // ascent
  EXPECT_EQ(le16(b, 256 + 12), -1);
  // The width table follows the record's 16 bytes of fields with one byte per character, so 'A'
  // (65) is at 256 + 16 + 65 = 337.
  EXPECT_EQ(b.at(256 + 16 + 'A'), 8);              // width table
  EXPECT_EQ(le16(b, 256 + 16 + 256 + 2 * 1), -1);  // offset table: character 1 missing
  EXPECT_EQ(b.at(256 + 16 + 256 + 512 + 'A'), 8);  // bitmap widths
  // Offsets are 16-bit, one per character after the 256 widths, so the one for 'A' is at 528 + 130
  // = 658. It counts from the start of the glyph data, 1296 bytes into the record.
  const int ofsA = le16(b, 256 + 16 + 256 + 2 * 'A');
  EXPECT_EQ(b.at(256 + 1296 + ofsA), font.glyphs['A']->rows[0]);
  EXPECT_EQ(b.size(), 256u + 1296 + 8 * 96);  // 95 printable characters and character 0
}

TEST(FontFile, EightByEightGlyphSet) {
  const BitmapFont font = make_font_8x8();
  // Holds the rows of each glyph seen so far as a string; an insert that adds nothing means two
  // characters look alike.
  std::set<std::string> shapes;
  for (int c = 0; c < 256; ++c) {
    const bool printable = c >= 32 && c < 127;
    // Character 0 must exist besides the printable range 32 to 126, and the remaining codes must
    // have no glyph.
    ASSERT_EQ(font.glyphs[c].has_value(), printable || c == 0) << c;
    if (!font.glyphs[c]) continue;
    const BitmapGlyph& g = *font.glyphs[c];
    EXPECT_EQ(g.rows.size(), 8u);
    // The string is built from a range, so zero rows do not cut it short and all rows take part.
    // Character 0 is compared too, so it cannot look like the space.
    EXPECT_TRUE(shapes.insert(std::string(g.rows.begin(), g.rows.end())).second)
        << "glyph " << c << " repeats another";
    // The space may be blank, so the check for ink starts at the character after it.
    if (c > ' ') {
      EXPECT_NE(g.rows, std::vector<uint8_t>(8, 0)) << c;
    }
  }
  // Capitals and digits stand on the baseline row and leave the descender row free.
  for (char c : std::string("ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789")) {
    // Q is absent from the list above, so its tail is free to use row 7.
    EXPECT_NE(font.glyphs[static_cast<uint8_t>(c)]->rows[6], 0) << c;
    EXPECT_EQ(font.glyphs[static_cast<uint8_t>(c)]->rows[7], 0) << c;
  }
  for (char c : std::string("gjpqy")) {
    EXPECT_NE(font.glyphs[static_cast<uint8_t>(c)]->rows[7], 0) << c;
  }
}

TEST(FontFile, VectorFormatAndLimits) {
  VectorFont v;
  v.name = "v";
  v.glyphs['a'] = VectorGlyph{5, {{1, -2, true}, {-3, 4, false}}};
  const std::vector<uint8_t> b = encode_font(v);
  EXPECT_EQ(le16(b, 256), 1);
  const int ofs = le16(b, 256 + 16 + 256 + 2 * 'a');
  // A vector font's glyph data starts 784 bytes into the record (16 + 256 + 512), without the
  // further tables of a bitmap font. The two points take three 16-bit words.
  EXPECT_EQ(b.size(), 256u + 784 + 6);
  // The first point (1, -2) packs to 0xFD03: x in bits 1 to 7, y in bits 9 to 15 as 7-bit two's
  // complement (0x7E is -2), with bits 0 and 8 set. The mask undoes the sign that le16 gives the
  // word.
  EXPECT_EQ(le16(b, 256 + 784 + ofs) & 0xFFFF, 1 | 1 << 1 | 0x100 | (0x7E << 9));
  v.glyphs['b'] = VectorGlyph{5, {{64, 0, false}}};
  // Seven signed bits hold -64 to 63, so an x of 64 is the smallest that does not fit. It must be
  // refused, not wrapped to -64.
  EXPECT_THROW(encode_font(v), std::invalid_argument);
}

TEST(BmpFile, HeaderAndRows) {
  BmpImage img;
  img.width = 3;
  img.height = 2;
  img.bits_per_pixel = 8;
  img.palette = {0x112233, 0x445566};
  img.pixels = {0, 1, 0, 1, 1, 1};
  std::vector<uint8_t> b = encode_bmp(img);
  // 54 bytes of headers, two palette entries of four bytes, and two rows of three pixels each
  // padded to four: 70 bytes. The pixels therefore start at 54 + 8 = 62.
  ASSERT_EQ(b.size(), 54u + 8 + 8);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le32(b, 2), b.size());
  EXPECT_EQ(le32(b, 10), 62u);
  EXPECT_EQ(le32(b, 14), 40u);
  EXPECT_EQ(le32(b, 22), 2u);
  EXPECT_EQ(le16(b, 28), 8);
  EXPECT_EQ(le32(b, 46), 2u);
  // Read as a little-endian word, the entry lies in the file as 33 22 11 00, the blue, green, red
  // order that BMP uses.
  EXPECT_EQ(le32(b, 54), 0x112233u);
  // Bottom row first, padded to four bytes.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 62, b.end()),
            (std::vector<uint8_t>{1, 1, 1, 0, 0, 1, 0, 0}));
  BmpOptions top;
  top.top_down = true;
  b = encode_bmp(img, top);
  // A negative height marks a BMP whose rows run from the top down.
  EXPECT_EQ(le32(b, 22), static_cast<uint32_t>(-2));
  // The top row starts with pixel 0 and the bottom row with 1, so the first stored byte tells
  // which row was written first.
  EXPECT_EQ(b[62], 0);
}

TEST(IntroPictures, TitleCards) {
  const std::vector<IntroPicture> pics = make_intro_pictures();
  // The five pictures match the five intro/ names expected in FilesUnderTheirExactNames.
  ASSERT_EQ(pics.size(), 5u);
  for (const IntroPicture& p : pics) {
    EXPECT_EQ(p.image.width, 320) << p.path;
    EXPECT_EQ(p.image.height, 240) << p.path;
    EXPECT_EQ(p.image.bits_per_pixel, 8) << p.path;
    std::map<uint8_t, int> used;
    for (uint8_t v : p.image.pixels) ++used[v];
    // The count of distinct colours must be taken before used[250] is read, since operator[] adds
    // a missing key and would raise it by one.
    EXPECT_GE(used.size(), 3u) << p.path;
    // Lettering: some white pixels on every card.
    EXPECT_GT(used[250], 200) << p.path;
  }
}

}  // namespace
