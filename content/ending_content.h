// What the end of a one-player game shows, the one place it is written down: the treasure names,
// the final boss's defeat texts, each fighter's ending story, the cast roll's pages and the
// credits. The game builds its text lists from these tables; check() refuses a line too long for
// its screen, a page without its end and a list without its end, naming the character and page.
// Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/kernel_content.h"
#include "content/roster.h"

namespace vz::content::endings {

inline constexpr int kCharacters = roster::kFighters;

// Line widths (characters): the picture endings print in the 7-pixel font under the picture,
// the portrait endings in the small font beside the portrait.
inline constexpr std::size_t kPictureLine = 47, kPortraitLine = 29;

// A story is lines separated by '\n'; a line "=" ends a page. Every story ends with a page end.
struct Ending {
  int16_t from;            // the character whose story and picture are shown (-1: none)
  int16_t picture;         // ending picture file (0: the portrait ending)
  std::string_view story;  // the story of `from`'s own row; empty on shared rows
};

inline constexpr int16_t kNoEnding = -1;
inline constexpr int kFirstPictureFile = 178, kLastPictureFile = 201;

// The frame reference of frame `f` (0 left, 1 right) of an ending picture loaded in art bank
// `slot`: resident headers follow the block's three words, ten bytes each.
constexpr uint32_t picture_frame_ref(uint32_t slot, uint32_t f) {
  return 0x40000000u | slot << 24 | (12 + 10 * f);
}

// Stories by character id (empty: shared or none).
inline constexpr std::array<std::string_view, kCharacters> kStories = {{
    /* 0 TAVRO */
    "TAVRO CARRIED THE CHAMPION'S BLADE HOME TO THE\nHILL MONASTERY WHERE HE HAD FIRST LEARNED "
    "TO\nSTAND STILL.\n=\n"
    "HE HUNG IT OVER THE GATE SO THAT EVERY PUPIL\nWOULD WALK UNDER IT, AND NONE WOULD EVER "
    "NEED\nTO DRAW IT AGAIN.\n=",
    /* 1 QUILLA */
    "QUILLA RETURNED TO THE RIVER CITY WITH THE\nSCROLL OF THE TOURNAMENT IN HER HAND.\n=\n"
    "THE GUILD THAT HAD SENT HER AWAY NOW BEGGED HER\nTO LEAD IT. SHE SAID SHE WOULD THINK ABOUT "
    "IT,\nAND WENT FISHING INSTEAD.\n=",
    /* 2 MORV */
    "MORV WALKED OUT OF THE LAIR INTO THE SNOW AND\nDID NOT LOOK BACK.\n=\n"
    "HIS CLAN HAD BEEN SCATTERED BY VETRA ORRUG. ONE\nBY ONE HE FOUND THEM, AND ONE BY ONE THEY "
    "CAME\nHOME TO THE MOUNTAIN.\n=",
    /* 3 ASHTEL */
    "ASHTEL BURNED THE CONTRACT THAT HAD BOUND HER\nTO THE TOURNAMENT AND SCATTERED THE ASHES.\n=\n"
    "FREE AT LAST, SHE OPENED A SCHOOL OF THE SWORD\nFOR ANYONE WHO COULD NOT PAY.\n=",
    /* 4 HALVOR */
    "HALVOR RANG THE GREAT BELL OF THE TEMPLE ONCE\nFOR EACH FIGHTER WHO HAD FALLEN.\n=\n"
    "IT RANG FROM DUSK UNTIL DAWN. WHEN IT STOPPED,\nTHE VALLEY WAS QUIET FOR THE FIRST TIME IN\nA "
    "HUNDRED YEARS.\n=",
    /* 5 DUNVAR */
    "DUNVAR SMASHED THE THRONE OF VETRA ORRUG INTO\nA THOUSAND STONES.\n=\n"
    "FROM THE STONES HE BUILT A BRIDGE OVER THE\nCHASM, SO THAT NO VILLAGE WOULD BE CUT OFF\nFROM "
    "ANOTHER AGAIN.\n=",
    /* 6 VAELIS */
    "VAELIS TOOK THE WINNER'S CROWN AND GAVE IT TO\nTHE FIRST CHILD SHE MET ON THE ROAD HOME.\n=\n"
    "YEARS LATER THE CHILD BECAME A JUST QUEEN, AND\nVAELIS STOOD GUARD AT HER SIDE.\n=",
    /* 7 FERROX */
    "FERROX LET THE MACHINES OF THE LAIR RUN DOWN\nONE BY ONE UNTIL THE HALLS WERE SILENT.\n=\n"
    "THEN HE REBUILT HIMSELF INTO SOMETHING THAT\nCOULD GROW A GARDEN.\n=",
    /* 8 BELVANE */
    "BELVANE REWROTE THE ORDERS OF EVERY MACHINE\nIN THE LAIR WITH A SINGLE LINE: PROTECT.\n=",
    /* 9 DORIN VEY */
    "DORIN VEY CARVED THE NAMES OF THE LOST INTO\nTHE WALL OF THE ARENA.\n=\n"
    "THE LIST WAS LONG. HE STAYED UNTIL THE LAST\nNAME WAS DONE, AND THEN HE WENT HOME.\n=",
    /* 10 SKARN */
    "SKARN LAUGHED WHEN THE LAIR FELL, AND KEPT\nLAUGHING ALL THE WAY BACK TO THE COAST.\n=\n"
    "NO ONE EVER LEARNED WHAT WAS SO FUNNY.\n=",
    /* 11 IRRATH */
    "IRRATH FOUND THE SEALED DOOR BENEATH THE LAIR\nAND CLOSED IT FOREVER WITH HER OWN HANDS.\n=",
    /* 12 XERIN */
    "XERIN SENT WORD TO HER PEOPLE BEYOND THE STARS:\nTHIS WORLD IS NOT FOR TAKING.\n=\n"
    "THE SHIPS TURNED AROUND. XERIN STAYED.\n=",
    /* 13 WENDO PELLO */
    "WENDO PELLO OPENED A NOODLE SHOP ON THE SITE OF\nTHE OLD ARENA.\n=\n"
    "FIGHTERS STILL COME FROM FAR AWAY TO CHALLENGE\nHIM. THEY LEAVE FULL, AND A LITTLE "
    "BRUISED.\n=",
    /* 14 RODAV */
    "RODAV DRAGGED HIS OLD ARMOUR INTO THE SEA AND\nWATCHED IT SINK.\n=\n"
    "WITHOUT IT HE WAS LIGHTER THAN HE HAD BEEN IN\nYEARS. HE STARTED TO RUN, AND DID NOT STOP.\n=",
    /* 15 NESSARA */
    "NESSARA TOOK THE FANS OF THE EMPRESS BACK TO\nTHE PALACE AND LAID THEM ON THE EMPTY "
    "THRONE.\n=",
    /* 16 ZARE */
    "ZARE RETURNED TO THE ORDER AS ITS NEW MISTRESS.\nHER FIRST RULE: NO MORE TOURNAMENTS.\n=",
    /* 17 ZOPHIRA */
    "ZOPHIRA KNELT AT HER MOTHER'S\nGRAVE AND TOLD HER THAT THE\nDEBT WAS PAID.\n=\n"
    "THEN SHE STOOD, TURNED HER\nBACK ON THE PAST AND WALKED\nINTO THE MORNING.\n=",
    /* 18 REDAZAZE */
    "REDAZAZE FOLLOWED THE SMOKE OF THE FALLEN LAIR\nUNTIL IT LED HIM TO A VILLAGE THAT NEEDED "
    "HIM.\n=",
    /* 19 ROZUVIV */
    "ROZUVIV CROSSED THE GLACIER ALONE WITH THE\nCHAMPION'S BANNER ON HIS BACK.\n=\n"
    "AT THE TOP HE PLANTED IT IN THE ICE, WHERE THE\nWIND STILL SNAPS IT TODAY.\n=",
    /* 20 TULVEK */
    "TULVEK SOLD HIS SECRETS TO NO\nONE. HE BURIED THEM.\n=\n"
    "SOMEWHERE UNDER THE DESERT\nLIE THE PLANS OF THE LAIR,\nAND ONLY TULVEK KNOWS WHERE.\n=",
    /* 21 HALVOR (the shadow) */
    "THE SHADOW OF HALVOR BROKE\nFREE OF ITS MASTER'S SPELL.\n=\n"
    "IT WALKS THE TEMPLE AT NIGHT\nNOW, GUARDING THE BELL.\n=",
    /* 22 RODAV (the shadow) */
    "THE IRON RODAV SHUT HIMSELF\nDOWN IN THE DEEPEST VAULT.\n=\n"
    "HE LEFT ONE LIGHT BURNING,\nIN CASE HE IS EVER NEEDED.\n=",
    /* 23 GRISK */
    "GRISK TORE THE GATES OF THE\nLAIR FROM THEIR HINGES AND\nCARRIED THEM TO THE SEA.\n=",
    /* 24 DRELMO */
    "DRELMO TAKES THE LAIR FOR HIS OWN.\nA NEW SHADOW FALLS ACROSS THE LAND.\n=",
    /* 25 ORRUG */
    "VETRA ORRUG RISES AGAIN.\nTHE TOURNAMENT WILL NEVER END.\n=",
    /* 26 VEZI */
    "VEZI SLIPPED AWAY WITH THE\nLAIR'S TREASURE BEFORE THE\nDUST HAD SETTLED.\n=\n"
    "NO ONE HAS SEEN HER SINCE.\nMANY HAVE LOOKED.\n=",
    /* 27 RARAZERAD */ "",
    /* 28 ZORRIN */
    "ZORRIN BROKE THE LAST CHAIN OF THE TEMPLE OF\nSTORMS AND LET THE LIGHTNING GO FREE.\n=\n"
    "THE SKY OVER THE VALLEY HAS BEEN CLEAR EVER\nSINCE.\n=",
    /* 29 TYVASK */
    "TYVASK THREW HIS MASK INTO\nTHE FIRES OF THE LAIR.\n=\n"
    "FOR THE FIRST TIME HIS OWN\nFACE SAW THE SUN.\n=",
    /* 30 WEPURU */ "",
    /* 31 ZAVO */
    "ZAVO WENT BACK TO THE STREETS\nTHAT RAISED HIM AND TAUGHT\nTHEIR CHILDREN TO FIGHT FAIR.\n=",
    /* 32 VORTH */ "",
    "",
    "",
    "",
    "",
}};

// Endings by character id: whose story and which picture file (0: portrait; none: kNoEnding).
// clang-format off
inline constexpr std::array<Ending, kCharacters> kEndings = {{
    {0, 178, kStories[0]},   {1, 179, kStories[1]},   {2, 180, kStories[2]},   {3, 181, kStories[3]},
    {4, 182, kStories[4]},   {5, 183, kStories[5]},   {6, 184, kStories[6]},   {7, 185, kStories[7]},
    {8, 186, kStories[8]},   {9, 187, kStories[9]},   {10, 188, kStories[10]}, {11, 189, kStories[11]},
    {12, 190, kStories[12]}, {13, 191, kStories[13]}, {14, 192, kStories[14]}, {15, 193, kStories[15]},
    {16, 194, kStories[16]}, {17, 0, kStories[17]},   {18, 195, kStories[18]}, {19, 196, kStories[19]},
    {20, 0, kStories[20]},   {21, 0, kStories[21]},   {22, 0, kStories[22]},   {23, 0, kStories[23]},
    {24, 197, kStories[24]}, {25, 198, kStories[25]}, {26, 0, kStories[26]},   {kNoEnding, 0, {}},
    {28, 200, kStories[28]}, {29, 0, kStories[29]},   {kNoEnding, 0, {}},      {31, 0, kStories[31]},
    {kNoEnding, 0, {}},
    // The old versions: 33 and 34 show their new self's ending whole, 35 and 36 its story
    // over a picture of their own.
    {9, 187, {}},            {2, 180, {}},            {28, 199, {}},           {0, 201, {}},
}};
// clang-format on

// The story a row shows.
constexpr std::string_view story_of(int ch) {
  const Ending& e = kEndings[std::size_t(ch)];
  return e.from < 0 ? std::string_view{} : kStories[std::size_t(e.from)];
}

// Splits a story into its lines (page ends included) by calling f(line).
template <typename F>
constexpr void for_each_line(std::string_view story, F&& f) {
  while (!story.empty()) {
    const std::size_t nl = story.find('\n');
    f(story.substr(0, nl));
    if (nl == std::string_view::npos) break;
    story.remove_prefix(nl + 1);
  }
}
constexpr bool is_page_end(std::string_view line) { return line == "="; }

// Every page's lines in its width, at least one line a page, the story ending with a page end.
// Answers "" or the fault, naming the character and the page.
inline std::string check_story(int ch, std::string_view story, std::size_t width) {
  if (story.empty()) return "";
  int page = 1, lines = 0;
  std::string fault;
  std::string_view last;
  for_each_line(story, [&](std::string_view line) {
    last = line;
    if (!fault.empty()) return;
    if (is_page_end(line)) {
      if (lines == 0) {
        fault = "an empty page";
        return;
      }
      ++page, lines = 0;
      return;
    }
    ++lines;
    if (line.size() > width)
      fault = "a line of " + std::to_string(line.size()) + " characters (at most " +
              std::to_string(width) + ")";
  });
  if (fault.empty() && !is_page_end(last)) fault = "no page end at the story's end";
  return fault.empty() ? ""
                       : "ending of character " + std::to_string(ch) + ", page " +
                             std::to_string(page) + ": " + fault;
}

// The treasure screen.
// clang-format off
inline constexpr std::array<std::string_view, 12> kTreasureNames = {{
    "TOURNAMENT OUTCOME", "BATTLE WITH RARAZERAD", "VZ1 CLASSIC ENDURANCE ZELKOR", "VZ2 CLASSIC ENDURANCE ZELKOR",
    "RANDOM PRIZE", "GRIMTIDE DEMONSTRATION ONE", "GRIMTIDE DEMONSTRATION TWO", "GRIMTIDE DEMONSTRATION THREE",
    "SUPER ENDURANCE ZELKOR", "BATTLE WITH GRUMAL CHAMPIONS", "MEGA ENDURANCE ZELKOR", "SUPREME DEMONSTRATION",
}};
// clang-format on
inline constexpr std::array<std::string_view, 3> kTreasureLines = {
    {"YOU HAVE DISCOVERED THE LOST TREASURES", "OF VETRA ORRUG", "CHOOSE YOUR REWARD WISELY"}};
inline constexpr std::array<std::string_view, 3> kRarazeradCard = {
    {"YOUR REWARD IS THE OPPORTUNITY", "TO FACE ONE OF VETRA ORRUG'S", "DEADLIEST WARRIORS."}};
inline constexpr std::array<std::string_view, 3> kBossDeathTexts = {
    {"VETRA ORRUG IS NO MORE", "YOU ARE THE", "VZ QUENARY CHAMPION"}};

// The cast roll: the title, then eleven pages of blocks (a performer, "AS", the parts). The last
// page's block under the fighters starts at row 160 with its lines 16 apart, over the middle
// fighter down to his soles on the floor at row 196: its sentence is its fourth line, the one below
// them, and the three lines above it are blank.
inline constexpr std::array<std::string_view, 4> kCastTitle = {
    {"QUENARY", "CAST", "OF", "CHARACTERS"}};
struct CastBlock {
  int16_t x, y;
  std::array<std::string_view, 4> lines;  // empty lines unused
};
struct CastFighter {
  int16_t ch, x;
};
struct CastPage {
  std::array<CastBlock, 4> blocks;      // x 0: unused
  std::array<CastFighter, 4> fighters;  // ch -1: unused
  int16_t sound;                        // a row of the common table
};
inline constexpr int kCastPages = 11;
// clang-format off
inline constexpr std::array<CastPage, kCastPages> kCast = {{
    {{{{160, 32, {"ODRAN FELLWICK", "AS", "TAVRO  SKARN  TYVASK"}}}}, {{{0, 48}, {10, 128}, {36, 208}, {29, 320}}}, snd::kWellDone},
    {{{{112, 32, {"BRANNOCK TULE", "AS", "MORV"}}, {256, 32, {"ILSE MARROWDEN", "AS", "DUNVAR"}}}},
     {{{2, 80}, {34, 200}, {5, 320}, {-1, 0}}}, snd::kExcellent},
    {{{{160, 32, {"CASSEL YORNE", "AS", "ASHTEL  FERROX  BELVANE  RODAV"}}}}, {{{3, 80}, {7, 160}, {8, 240}, {14, 320}}}, snd::kOutstanding},
    {{{{160, 32, {"PIMA ROSTOVEL", "AS", "XERIN  REDAZAZE  ROZUVIV"}}}}, {{{12, 80}, {18, 200}, {19, 320}, {-1, 0}}}, snd::kCheer1},
    {{{{160, 32, {"TEODOR HALMSKE", "AS", "VEZI  GRISK  TULVEK"}}}}, {{{26, 80}, {23, 200}, {20, 320}, {-1, 0}}}, snd::kCheer1},
    {{{{160, 32, {"MARIT OSSENBY", "AS", "HALVOR AND HIS SHADOWS"}}}}, {{{4, 80}, {22, 200}, {21, 320}, {-1, 0}}}, snd::kCheer1},
    {{{{160, 32, {"LUCAN PEREVEL", "AS", "ZORRIN"}}}}, {{{35, 96}, {28, 272}, {-1, 0}, {-1, 0}}}, snd::kCheer1},
    {{{{160, 32, {"ANSEL VORTIGAN", "AS", "DORIN VEY"}}}}, {{{33, 96}, {9, 272}, {-1, 0}, {-1, 0}}}, snd::kCheer1},
    {{{{80, 32, {"NELL CARAVEN", "AS", "QUILLA"}}, {240, 32, {"JORAS BLEAK", "AS", "ZAVO"}}}},
     {{{1, 96}, {31, 272}, {-1, 0}, {-1, 0}}}, snd::kCheer1},
    {{{{160, 32, {"SEVA LINDQUARRY", "AS", "NESSARA  ZARE  ZOPHIRA"}}}}, {{{15, 80}, {16, 200}, {17, 320}, {-1, 0}}}, snd::kSuperb},
    {{{{56, 32, {"ORLA FENN", "AS", "VAELIS"}}, {168, 32, {"GUNNAR OAKES", "AS", "ORRUG"}},
       {272, 32, {"TIBOR KASS", "AS", "WENDO PELLO"}}, {160, 160, {" ", " ", " ", "AND THE PEOPLE OF THE LOWER CITY AS THEMSELVES"}}}},
     {{{6, 80}, {25, 200}, {13, 320}, {-1, 0}}}, snd::kThunder},
}};
// clang-format on

// The credits: pages of lines, "=" ending a page.
inline constexpr std::string_view kCredits =
    "VZ QUENARY\n\nA REBUILD FOR A NEW MACHINE\n=\n"
    "GAME LOGIC\nHESPER ANDVIK\nCORIN MALLET\n=\n"
    "ART AND ANIMATION\nDRAWN BY OUR OWN GENERATOR\nFROM SHAPES AND NUMBERS\n=\n"
    "SOUND AND MUSIC\nMADE BY THE SAME GENERATOR\n=\n"
    "TESTING\nTHE EIGHT ENGINEERS\nAND THEIR PATIENT MACHINE\n=\n"
    "THANK YOU FOR PLAYING\n=";
inline constexpr std::size_t kCreditLine = 40;

// The fonts the texts print in (the kernel content's font numbers).
inline constexpr uint32_t kFont7 = 0, kFont15 = 1, kFontSmall = 2;

// The first code of `text` font `font` has no glyph for (a space is an advance), or 0.
constexpr char missing_glyph(std::string_view text, uint32_t font) {
  for (char c : text)
    if (c != ' ' && !has_glyph(kFonts[font], static_cast<uint8_t>(c))) return c;
  return 0;
}

// Calls f(what, text, font) for every text of these screens.
template <typename F>
void each_screen_text(F&& f) {
  for (int ch = 0; ch < kCharacters; ++ch)
    for_each_line(kStories[std::size_t(ch)], [&](std::string_view l) {
      if (!is_page_end(l))
        f("ending of character " + std::to_string(ch), l,
          kEndings[std::size_t(ch)].picture ? kFont7 : kFontSmall);
    });
  for_each_line(kCredits, [&](std::string_view l) {
    if (!is_page_end(l)) f(std::string("the credits"), l, kFont7);
  });
  for (const auto& t : kTreasureNames) f(std::string("a treasure name"), t, kFontSmall);
  for (const auto& t : kTreasureLines) f(std::string("the treasure screen"), t, kFontSmall);
  for (const auto& t : kRarazeradCard) f(std::string("the battle card"), t, kFontSmall);
  for (const auto& t : kBossDeathTexts) f(std::string("the boss's defeat"), t, kFont15);
  for (const auto& t : kCastTitle) f(std::string("the cast title"), t, kFont15);
  for (int p = 0; p < kCastPages; ++p)
    for (const CastBlock& b : kCast[std::size_t(p)].blocks)
      for (const auto& l : b.lines)
        if (b.x) f("cast page " + std::to_string(p + 1), l, kFontSmall);
}

// Everything wrong with these texts, one line each: a line too long for its screen, a page
// without its end, a story where none belongs or missing where one does, a letter its font has
// no glyph for. The generator refuses a data set while any is left.
inline std::vector<std::string> content_problems() {
  std::vector<std::string> out;
  for (int ch = 0; ch < kCharacters; ++ch) {
    const Ending& e = kEndings[std::size_t(ch)];
    const std::string_view own = kStories[std::size_t(ch)];
    if (e.from >= 0 && story_of(ch).empty())
      out.push_back("ending of character " + std::to_string(ch) + ": no story");
    if (e.from != ch && !own.empty())
      out.push_back("ending of character " + std::to_string(ch) +
                    ": a story its row does not show");
    if (e.picture && (e.picture < kFirstPictureFile || e.picture > kLastPictureFile))
      out.push_back("ending of character " + std::to_string(ch) + ": no picture file " +
                    std::to_string(e.picture));
    if (std::string f = check_story(ch, story_of(ch), e.picture ? kPictureLine : kPortraitLine);
        !f.empty())
      out.push_back(f);
  }
  if (std::string f = check_story(-1, kCredits, kCreditLine); !f.empty())
    out.push_back("the credits: " + f);
  each_screen_text([&](const std::string& what, std::string_view text, uint32_t font) {
    if (const char c = missing_glyph(text, font))
      out.push_back(what + ": '" + std::string(1, c) + "' has no glyph in " +
                    std::string(kFonts[font].name));
  });
  return out;
}

}  // namespace vz::content::endings
