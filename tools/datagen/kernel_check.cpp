/*
 * Walks the sound words, glyph art and fixed texts and gathers a line of text for each fault
 * found. check_kernel_content drives the rest: it passes sound words to check_sound_word or
 * check_fighter_sound, which answer with an empty string for a playable word, and puts the place
 * in front of any other answer. It then holds the drawn glyphs against their frame headers and the
 * text bank, and ends with the fixed texts, measured by text_box. A fault does not stop the run,
 * so one call reports as much as it can.
 */
#include "tools/datagen/kernel_check.h"

#include <cstdint>
#include <cstdio>

#include "content/ending_content.h"
#include "content/kernel_content.h"
#include "content/manifest.h"
#include "content/mode_content.h"
#include "host/sound/sound_files.h"
#include "tools/datagen/sound_set.h"
#include "tools/datagen/text_art.h"

namespace vz::tools::datagen {

namespace {

// Eight digits and the terminator take 9 of the 16 bytes, so the text is never cut short.
std::string hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

}  // namespace

// Adds up the advances for the width and scans the drawn texels for the rows. The font number
// indexes kFonts unchecked, so the caller must pass one that exists.
TextBox text_box(uint32_t font, std::string_view text) {
  const content::FontStyle& style = content::kFonts[font];
  TextBox b;
  // -1 stands for no ink met yet; a text of spaces keeps it and gets 0 rows.
  int top = -1, bottom = -1;
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    // A character the font lacks advances like a space, so it still counts towards the width.
    if (c == ' ' || !content::has_glyph(style, c)) {
      b.width += style.space_advance;
      continue;
    }
    const GlyphArt art = draw_glyph(font, c);
    // In font 1 the W advances kNarrowW pixels less than its picture is wide.
    b.width += art.width - (font == 1 && c == 'W' ? int(content::kNarrowW) : 0);
    for (int y = 0; y < art.height; ++y)
      for (int x = 0; x < art.width; ++x)
        if (art.texels[size_t(y) * art.width + size_t(x)]) {
          // The extremes run over the whole text: one glyph inked on rows 2 to 10 and another on 5
          // to 13 give 2 to 13, which is 12 rows.
          if (top < 0 || y < top) top = y;
          if (y > bottom) bottom = y;
        }
  }
  b.rows = top < 0 ? 0 : bottom - top + 1;
  return b;
}

std::vector<std::string> check_fixed_texts(const std::vector<FixedText>& texts) {
  std::vector<std::string> problems;
  for (const FixedText& t : texts) {
    // A width equal to the column passes. With a pitch of 15, 14 rows of ink pass and 15 do not.
    const TextBox b = text_box(t.font, t.text);
    if (b.width > t.column)
      problems.push_back(t.where + ": \"" + std::string(t.text) + "\" is " +
                         std::to_string(b.width) + " pixels wide in a column of " +
                         std::to_string(t.column));
    // A blank row at least between lines `pitch` apart.
    if (b.rows > t.pitch - 1)
      problems.push_back(t.where + ": \"" + std::string(t.text) + "\" has " +
                         std::to_string(b.rows) + " rows of ink on lines " +
                         std::to_string(t.pitch) + " apart");
  }
  return problems;
}

// The entries hold views of the content tables' texts, not copies, so those tables must outlive
// the list.
std::vector<FixedText> fixed_15_point_texts() {
  constexpr uint32_t kFont15 = 1;
  std::vector<FixedText> out;
  // The continue screen: each side's lines centred on x 84 and 240, 15 apart; a column ends 2
  // pixels short of half the way to the other.
  for (const auto& state : content::modes::kStateLines)
    for (std::string_view l : state)
      if (!l.empty()) out.push_back({"the continue screen", l, kFont15, 154, 15});
  // The sound page's labels from x 16, ending 2 pixels before the volume frames at x 208; rows
  // 48 apart.
  for (std::string_view l : content::modes::kVolumeLabels)
    out.push_back({"the sound page", l, kFont15, 190, 48});
  // The boss's defeat: the title's two lines rest 16 apart on the whole screen.
  for (std::string_view l : content::endings::kBossDeathTexts)
    out.push_back({"the boss's defeat", l, kFont15, 316, 16});
  // The cast title: lines 16 apart.
  for (std::string_view l : content::endings::kCastTitle)
    out.push_back({"the cast title", l, kFont15, 316, 16});
  return out;
}

std::string check_sound_word(uint32_t word) {
  if (word == 0) return "";
  // The top two bits give the kind: 1 an effect, 2 a music track, 3 a stream.
  switch (word >> 30) {
    case 1: {
      // The bank sits in bits 23 to 28 and the sample in bits 15 to 22: 0x41018000 is bank 2,
      // sample 3.
      const uint32_t bank = (word >> 23) & 63, sample = (word >> 15) & 255;
      // The front-end screens and fighter select load their own banks; elsewhere only the common
      // bank is loaded whenever the kernel plays.
      // (The select screen's bank holds the announcer's names after its effects.)
      const uint32_t held =
          bank == content::kSelectBank ? kOtherBankSamples + content::kNameRows : kOtherBankSamples;
      if (bank == content::kScreenBank || bank == content::kSelectBank)
        return sample < held
                   ? ""
                   : "effect " + hex(word) + " names a sample the screens' bank does not hold";
      if (bank != content::kCommonBank) return "effect " + hex(word) + " is not in the common bank";
      if (sample >= kCommonBankSamples)
        return "effect " + hex(word) + " names a sample the common bank does not hold";
      return "";
    }
    case 2:
      // The low 12 bits count from track 2, so a word with 0 there asks for track 2.
      for (int t : kMusicTracks)
        if (uint32_t(t) == (word & 0xFFF) + 2) return "";
      return "track " + hex(word) + " is not on the generated CD";
    case 3:
      return (word & 0xFFF) < uint32_t(sound::kStreamCount)
                 ? ""
                 : "stream " + hex(word) + " does not exist";
    // Zero has already returned, so this is a word with other bits set but no kind in its top two.
    default: return "request " + hex(word) + " has no kind";
  }
}

// A word in the common bank goes by check_sound_word's rules; for another bank the fighter's table
// row tells which file fills it, and the file tells how many samples it has.
std::string check_fighter_sound(uint32_t id, bool reduced, uint32_t word) {
  namespace mf = data::manifest;
  if (word == 0) return "";
  if (word >> 30 != 1) return "fighter sound " + hex(word) + " is not an effect";
  const uint32_t bank = (word >> 23) & 63, sample = (word >> 15) & 255;
  if (bank == content::kCommonBank) return check_sound_word(word);
  // Has to come before the row lookup, which indexes kIdTable with id.
  if (id >= content::kFighterCount) return "no fighter " + std::to_string(id);
  const auto& row = (reduced ? mf::kSound2Table : mf::kSoundTable)[size_t(mf::kIdTable[id])];
  for (uint32_t pair : row) {
    // A pair keeps the bank in its low half and the file in its high half: 0x00120005 puts file 18
    // in bank 5. All ones marks an unused slot.
    if (pair == 0xFFFFFFFFu || (pair & 0xFFFF) != bank) continue;
    const int file = int(pair >> 16);
    const uint32_t held = file == data::kFileSound || file == data::kFileSound2 ? kCommonBankSamples
                                                                                : kOtherBankSamples;
    // The first pair that names the bank decides; later ones are not looked at.
    return sample < held ? ""
                         : "fighter sound " + hex(word) + " names a sample its bank does not hold";
  }
  return "fighter sound " + hex(word) + " is in a bank not loaded with the fighter";
}

std::vector<std::string> check_kernel_content() {
  std::vector<std::string> problems;
  auto check = [&](uint32_t word, const std::string& where) {
    if (std::string why = check_sound_word(word); !why.empty())
      problems.push_back(where + ": " + why);
  };
  const auto table = content::triple_sndtab_rows();
  for (uint32_t i = 0; i < table.size(); ++i) check(table[i], "triple_sndtab " + std::to_string(i));
  for (const content::InlineList& l : content::kInlineLists) {
    if (l.count == 0 || l.count > l.words.size())
      problems.push_back(std::string(l.routine) + ": bad count");
    // The second bound keeps a count already reported as too large from reading past the words.
    for (uint32_t i = 0; i < l.count && i < l.words.size(); ++i)
      check(l.words[i], std::string(l.routine));
  }
  for (uint32_t g = 0; g < content::kGroups; ++g)
    for (bool reduced : {false, true})
      for (uint32_t v = 0; v < content::kVoiceSets; ++v)
        for (uint32_t k = 0; k < content::kGroupCodes[g]; ++k)
          check(content::voice_code(reduced, g, v, k), "voice group " + std::to_string(g));
  for (uint32_t id = 0; id < content::kFighterCount; ++id) {
    for (bool reduced : {false, true}) {
      for (uint32_t n = 0; n < content::kFighterSounds; ++n) {
        const uint32_t word = content::fighter_sound(id, n, reduced);
        const std::string where = "fighter " + std::to_string(id) + " sound " + std::to_string(n);
        if (std::string why = check_fighter_sound(id, reduced, word); !why.empty())
          problems.push_back(where + ": " + why);
        // check_fighter_sound accepts 0 as silence, so the normal set, which may not be silent,
        // needs this test of its own.
        if (!reduced && word == 0) problems.push_back(where + ": silent in the normal set");
      }
    }
  }
  // -1 is allowed beside the set numbers; the cast to a signed type keeps it below the upper bound
  // in the comparison.
  for (int16_t set : content::kVoiceSetOf)
    if (set < -1 || set >= int16_t(content::kVoiceSets))
      problems.push_back("voice set " + std::to_string(set));

  // Glyphs fit the cells they decode into, and their frame headers sit where the font tables
  // point and name their images.
  namespace mf = data::manifest;
  if (content::glyph_count() > uint32_t(mf::kGlyphCells))
    problems.push_back("more glyphs than text cells");
  const std::vector<uint8_t> headers = glyph_headers();
  const TextBank& bank = text_bank();
  for (uint32_t f = 0; f < content::kFontCount; ++f) {
    for (uint32_t c = content::kFirstCode; c <= content::kFonts[f].last_code; ++c) {
      const uint32_t ref = content::glyph_frame_ref(f, c);
      if (!ref) continue;
      // The low half of the reference is an offset in the block the headers are part of; taking
      // off kGlyphHeadersAt makes it an index into headers.
      const uint32_t at = (ref & 0xFFFF) - content::kGlyphHeadersAt;
      const std::string name = std::string(content::kFonts[f].name) + " '" + char(c) + "'";
      if (at + content::kFrameHeaderBytes > headers.size()) {
        problems.push_back(name + ": frame header past the headers");
        continue;
      }
      const GlyphArt art = draw_glyph(f, c);
      if (art.width == 0 || art.width > mf::kGlyphCell || art.height > mf::kGlyphCell ||
          art.height % 2)
        problems.push_back(name + ": does not fit its cell");
      if (headers[at + 4] != art.width || headers[at + 5] != art.height)
        problems.push_back(name + ": frame size differs");
      // The image reference is stored low byte first. Widening each byte before the shift keeps
      // the top one out of an int's sign bit.
      const uint32_t image = uint32_t(headers[at]) | uint32_t(headers[at + 1]) << 8 |
                             uint32_t(headers[at + 2]) << 16 | uint32_t(headers[at + 3]) << 24;
      // The top byte must be 0x40 with the text bank's number, and the low 24 bits must start
      // inside the bank's area.
      if ((image >> 24) != (0x40u | content::kTextBank) || (image & 0xFFFFFF) >= bank.area.size())
        problems.push_back(name + ": its image is not a bq image of the text bank");
    }
  }
  for (std::string& p : check_fixed_texts(fixed_15_point_texts())) problems.push_back(std::move(p));
  return problems;
}

}  // namespace vz::tools::datagen
