// What attract mode tells, the one place it is written down: the two stories of the crawl (pages
// of lines scrolling up in the 7-point font) and the fighters' biographies (a page of lines in the
// small font beside the fighter's picture). The game builds its line lists from these tables.
// Content breaking the rules below does not compile. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vz::content::story {

// ---- the crawl ----

constexpr uint32_t kStories = 2;
// These are array capacities, not lengths in use. The second story fills all five pages, and both
// stories have pages of six lines. Raising either one still compiles, since the added pages and
// lines start out zeroed and stories_ok expects exactly that of unused slots.
constexpr uint32_t kMaxPages = 5, kMaxPageLines = 6;
// The limit counts characters, spaces and punctuation included: 320 / 36 leaves just under 9
// pixels for each. Only stories_ok enforces it; the string_view type itself would take a line of
// any length.
constexpr uint32_t kMaxStoryLine = 36;  // 7-point letters, centred on a 320-pixel screen
// One screenful of the crawl. The views point at string literals, which live as long as the
// program, so pages can be copied freely and nothing here owns or frees text.
struct Page {
  // Must equal the number of lines written beside it. Entries from this index up are empty views,
  // so a reader stops here rather than at the array's size.
  uint32_t count;
  std::array<std::string_view, kMaxPageLines> lines;
};
// Same scheme one level up: the first `pages` entries are in use, and the rest are zeroed pages
// with a count of 0 and no lines.
struct Story {
  uint32_t pages;
  std::array<Page, kMaxPages> page;
};

// The braces nest as story, std::array, its inner array, then page, which is why each story opens
// with three in a row after its page count. The counts are typed by hand. A forgotten comma joins
// two neighbouring literals into one, which leaves the page a line short; its last counted line is
// then empty and stories_ok refuses it. A changed page or line count has to be repeated in the
// tables inside stories_ok.
inline constexpr std::array<Story, kStories> kStoriesText = {{
    {3,
     {{{5,
        {"FOR A THOUSAND YEARS THE", "QUENARY TOURNAMENT HAS BEEN", "FOUGHT IN THE SHADOW OF",
         "THE IRON HALLS, WHERE ONLY", "THE STRONG ARE REMEMBERED."}},
       {6,
        {"NOW VORTH, KEEPER OF THE LAIR,", "HAS SEALED THE GATES AND",
         "CALLED THE FIGHTERS OF EVERY", "REALM TO HIS ARENA.", "BEHIND HIM WAITS ORRUG,",
         "WHOSE HUNGER HAS NO END."}},
       {4,
        {"THE WINNER WALKS FREE.", "THE REST ARE FORGOTTEN.", "CHOOSE YOUR FIGHTER.",
         "THE TOURNAMENT BEGINS."}}}}},
    {5,
     {{{6,
        {"IN THE NORTH, TAVRO AND", "QUILLA KEEP THE OLD OATH", "OF THE SHIELD TEMPLE.",
         "THEY HAVE SWORN TO BREAK", "THE SEAL ON VORTH'S GATES", "BEFORE THE NEXT MOON."}},
       {5,
        {"IN THE SOUTH, SKARN GATHERS", "THE EXILES OF THE RED COAST.",
         "HE DOES NOT FIGHT FOR OATHS.", "HE FIGHTS FOR THE CROWN", "THAT ORRUG HAS PROMISED."}},
       {6,
        {"BETWEEN THEM STAND THE", "WANDERERS - DUNVAR OF THE", "SANDS, ASHTEL OF THE PASS,",
         "ZOPHIRA WHO READS THE STARS", "AND WENDO PELLO, WHO SAYS", "NOTHING AT ALL."}},
       {4,
        {"EIGHT WILL FALL IN THE FIRST", "NIGHT, FOUR IN THE SECOND.", "ONE WILL FACE VORTH IN",
         "THE DARK OF HIS LAIR."}},
       {3, {"ONLY ONE WILL FACE ORRUG.", "WILL IT BE YOU?", "PRESS START."}}}}},
}};

// ---- the biographies ----

constexpr uint32_t kBioSlots = 32;
// The minimum applies only to fighters who have a biography; an absent one has 0 lines. The
// maximum is also the size of the array in Bio, and slot 13 uses all 16 lines.
constexpr uint32_t kMinBioLines = 11, kMaxBioLines = 16, kMaxBioLine = 28;
// Laid out like Page: literals viewed and not owned, with empty entries from `count` up.
struct Bio {
  uint32_t count;  // 0: no biography
  std::array<std::string_view, kMaxBioLines> lines;
};

// The position in this table is the fighter's id, and the numbers between entries are only
// remarks, so an entry inserted or dropped in the middle gives every later fighter another's text.
// Fighters without a biography therefore keep a {0, {}} placeholder. The roster runs to 37 ids but
// this table to 32, so ids 32 to 36 have no slot and must not be used as an index. The text naming
// RODAV sits in slot 22, while slot 14 is empty.
inline constexpr std::array<Bio, kBioSlots> kBios = {{
    // 0
    {12,
     {"TAVRO WAS RAISED BY THE", "MONKS OF THE SHIELD TEMPLE,", "WHO FOUND HIM AS A CHILD",
      "ASLEEP IN THE SNOW BESIDE", "A BROKEN SWORD.", "HE HAS NEVER LOST A FIGHT",
      "HE CHOSE TO FIGHT, AND HE", "HAS NEVER CHOSEN ONE HE", "COULD AVOID.",
      "HE ENTERS THE TOURNAMENT", "TO OPEN VORTH'S GATES AND", "BRING THE LOST ONES HOME."}},
    // 1
    {12,
     {"QUILLA GUARDS THE TEMPLE", "BELLS. HER SPEED IS SO", "GREAT THAT THE MONKS SAY",
      "SHE STRIKES BETWEEN TWO", "BEATS OF A HEART.", "SHE FOLLOWS TAVRO INTO",
      "THE TOURNAMENT, THOUGH", "SHE DOES NOT TRUST HIS", "OATH OR HIS TEMPER.",
      "SHE TRUSTS ONLY HER", "OWN HANDS, AND THE", "WIND THAT CARRIES HER."}},
    // 2
    {11,
     {"MORV WAS A SMITH IN THE", "IRON HALLS UNTIL THE", "FIRES WENT OUT.", "HE SURVIVED THE COLD",
      "BY FIGHTING FOR BREAD", "IN THE PITS BELOW.", "NOW HE FIGHTS FOR THE", "RIGHT TO LIGHT THE",
      "FORGES AGAIN. HIS FISTS", "ARE HARDER THAN THE", "ANVILS HE ONCE WORKED."}},
    // 3
    {12,
     {"ASHTEL KEEPS THE GREY", "PASS, THE ONLY ROAD", "BETWEEN THE NORTH AND", "THE SOUTH.",
      "NO ARMY HAS CROSSED IT", "WITHOUT HIS LEAVE.", "WHEN VORTH SEALED THE",
      "GATES, THE PASS FELL", "SILENT. ASHTEL CAME DOWN", "FROM THE MOUNTAIN TO",
      "FIND OUT WHY, AND TO", "MAKE SOMEONE ANSWER."}},
    // 4
    {11,
     {"HALVOR IS THE LAST OF", "THE RIVER KINGS.", "HIS THRONE WAS TAKEN BY", "A COUSIN WHO SERVES",
      "ORRUG IN SECRET.", "HALVOR WILL WIN THE", "TOURNAMENT, TAKE BACK", "HIS CROWN AND THROW HIS",
      "COUSIN INTO THE RIVER.", "IN THAT ORDER, IF THE", "RIVER ALLOWS IT."}},
    // 5
    {12,
     {"DUNVAR CROSSED THE", "BURNING SANDS ALONE", "WITH NOTHING BUT A SPEAR", "AND A WATER SKIN.",
      "THE SKIN RAN DRY ON THE", "THIRD DAY. THE SPEAR DID", "NOT. HE SAYS VERY LITTLE,",
      "EATS LESS, AND FIGHTS", "AS IF THE SAND STILL", "BURNED UNDER HIS FEET.",
      "NO ONE KNOWS WHAT HE", "HOPES TO WIN."}},
    // 6
    {12,
     {"VAELIS WAS A HUNTRESS OF", "THE RED COAST BEFORE", "SKARN BURNED HER VILLAGE.",
      "SHE HAS FOLLOWED HIS", "TRAIL FOR SEVEN YEARS.", "SHE THROWS HER BLADES",
      "AS OTHERS BREATHE, AND", "SHE HAS NEVER MISSED A", "MARK SHE MEANT TO HIT.",
      "SHE HAS ENTERED THE", "TOURNAMENT FOR ONE", "FIGHT ONLY."}},
    // 7
    {11,
     {"FERROX IS A MACHINE BUILT", "BY THE SMITHS OF THE", "IRON HALLS TO GUARD", "THEIR DOORS.",
      "WHEN THE HALLS FELL, IT", "KEPT ON GUARDING THE", "DOORS OF NOTHING.",
      "SOMETHING INSIDE IT HAS", "WOKEN. IT HAS LEFT ITS", "POST TO FIND OUT WHAT",
      "IT IS GUARDING NOW."}},
    // 8
    {12,
     {"BELVANE SINGS IN THE", "COURTS OF THE RIVER", "KINGS, AND HER SONGS",
      "HAVE ENDED THREE WARS", "AND STARTED TWO.", "SHE HAS HEARD A SONG", "COMING FROM VORTH'S",
      "LAIR THAT NO LIVING", "THROAT COULD SING.", "SHE MEANS TO LEARN IT,", "OR TO SILENCE IT",
      "FOR GOOD."}},
    // 9
    {12,
     {"DORIN VEY IS A DUELIST", "WHO HAS SOLD HIS SWORD", "TO EVERY SIDE OF EVERY",
      "WAR OF HIS LIFETIME.", "HE HAS BEEN PAID IN", "GOLD, IN LAND AND ONCE",
      "IN A SMALL GREEN FROG.", "THIS TIME NO ONE HAS", "PAID HIM AT ALL.", "THAT WORRIES HIM MORE",
      "THAN ANY OPPONENT IN", "THE TOURNAMENT."}},
    // 10
    {12,
     {"SKARN RULES THE EXILES", "OF THE RED COAST WITH", "A FIST AND A FIRE.",
      "ORRUG HAS PROMISED HIM", "A CROWN OF HIS OWN IF", "HE BRINGS THE TEMPLE", "TO ITS KNEES.",
      "SKARN BELIEVES THE", "PROMISE. HE BELIEVES", "EVERYTHING THAT GIVES", "HIM A REASON TO BURN",
      "SOMETHING."}},
    // 11
    {11,
     {"IRRATH IS OLDER THAN", "THE TOURNAMENT ITSELF.", "HE FOUGHT IN THE FIRST",
      "ONE AND HAS WATCHED", "EVERY ONE SINCE FROM", "THE DARK OF THE STANDS.",
      "THIS YEAR HE CAME DOWN", "TO THE SAND AGAIN.", "HE WILL NOT SAY WHY.",
      "THOSE WHO ASK DO NOT", "ASK A SECOND TIME."}},
    // 12
    {12,
     {"XERIN IS A THIEF FROM", "THE CITY OF BRIDGES.", "SHE STOLE A KEY FROM",
      "VORTH'S OWN BELT AND", "LIVED TO SPEND THE", "NIGHT LAUGHING ABOUT IT.",
      "THE KEY OPENS NOTHING", "SHE CAN FIND.", "SHE HAS ENTERED THE", "TOURNAMENT TO GET",
      "CLOSE ENOUGH TO THE", "LOCK THAT IT FITS."}},
    // 13
    {16,
     {"WENDO PELLO HAS NOT", "SPOKEN A WORD SINCE", "THE NIGHT THE STARS", "FELL OVER HIS VILLAGE.",
      "HE WALKED OUT OF THE", "ASHES CARRYING A STAFF", "AND A LANTERN, AND HE",
      "HAS WALKED EVER SINCE.", "HE FIGHTS ONLY WHEN", "HE IS STRUCK FIRST.", "HE HAS BEEN STRUCK",
      "FIRST MANY TIMES.", "THE LANTERN NEVER GOES", "OUT. SOME SAY IT HOLDS",
      "A STAR. SOME SAY IT", "HOLDS HIS VOICE."}},
    // 14
    {0, {}},
    // 15
    {12,
     {"NESSARA IS A SEA WITCH", "OF THE DROWNED ISLES.", "SHE CALLS THE TIDE",
      "THE WAY OTHERS CALL", "A DOG, AND IT COMES.", "THE ISLES ARE SINKING",
      "FASTER EACH YEAR, AND", "SHE BELIEVES ORRUG", "DRINKS THE SEA.", "IF SHE IS RIGHT, SHE",
      "WILL MAKE HIM GIVE", "IT ALL BACK."}},
    // 16
    {11,
     {"ZARE IS A MONK WHO LEFT", "THE SHIELD TEMPLE IN", "ANGER AND NEVER CAME",
      "BACK. HE FIGHTS WITH", "THE TEMPLE'S OLD ART,", "TURNED UPSIDE DOWN.", "HE KNOWS TAVRO AND",
      "QUILLA WELL. HE WILL", "NOT STEP ASIDE FOR", "EITHER OF THEM, AND", "THEY KNOW IT."}},
    // 17
    {12,
     {"ZOPHIRA READS THE STARS", "FROM THE TOWER OF GLASS.", "SHE SAW THIS TOURNAMENT",
      "IN THE SKY A HUNDRED", "YEARS BEFORE IT WAS", "CALLED, AND SHE SAW", "HOW IT ENDS.",
      "SHE WILL NOT SAY.", "SHE HAS COME TO MAKE", "SURE THE STARS WERE", "RIGHT, OR TO PROVE",
      "THEM WRONG."}},
    // 18
    {11,
     {"REDAZAZE IS A DEMON OF", "THE DEEP ROADS WHO LOST", "A WAGER WITH VORTH",
      "AND HAS SERVED HIM FOR", "NINE HUNDRED YEARS.", "THE TOURNAMENT IS HIS",
      "ONE CHANCE TO WIN HIS", "FREEDOM BACK.", "HE DOES NOT CARE WHO", "STANDS IN THE WAY. HE",
      "HAS NEVER CARED."}},
    // 19
    {12,
     {"ROZUVIV WEARS A HUNDRED", "FACES AND HAS FORGOTTEN", "WHICH ONE WAS HIS OWN.",
      "HE HAS FOUGHT IN THE", "TOURNAMENT BEFORE, AS", "SOMEONE ELSE.", "HE MAY BE FIGHTING IN",
      "IT NOW, AS SOMEONE", "YOU KNOW.", "IF YOU SEE A FRIEND", "WHO SMILES TOO WIDELY,",
      "STEP BACK."}},
    // 20
    {11,
     {"TULVEK IS A GIANT OF", "THE FROZEN STEPS. HE", "CARRIED HIS CLAN'S",
      "STONE DOWN THE MOUNTAIN", "ON HIS BACK TO SET IT", "IN VORTH'S ARENA.",
      "THE STONE HAS WON THE", "TOURNAMENT ONCE BEFORE,", "HE SAYS. NO ONE HAS",
      "BEEN BRAVE ENOUGH TO", "ASK HIM HOW."}},
    // 21
    {0, {}},
    // 22
    {12,
     {"RODAV IS A HUNTER OF", "THE DEEP FOREST WHO", "TALKS TO THE WOLVES.",
      "THE WOLVES TALK BACK.", "THEY TOLD HIM THAT THE", "FOREST IS DYING FROM",
      "THE ROOTS UP, AND THAT", "THE ROOTS REACH ALL", "THE WAY TO VORTH'S LAIR.",
      "RODAV HAS COME TO CUT", "THEM, OR TO FOLLOW", "THEM DOWN."}},
    // 23
    {11,
     {"GRISK IS A GHOST WHO", "FELL IN THE FIRST", "TOURNAMENT AND NEVER", "LEFT THE ARENA.",
      "HE HAS HAUNTED EVERY", "FIGHT SINCE, HOPING", "FOR A WINNER STRONG", "ENOUGH TO SET HIM",
      "FREE. THIS YEAR HE HAS", "DECIDED NOT TO WAIT.", "HE FIGHTS HIMSELF."}},
    // 24
    {0, {}},
    // 25
    {0, {}},
    // 26
    {12,
     {"VEZI IS A CHILD OF THE", "CITY OF BRIDGES WHO", "CAN BEND LIGHT.", "SHE HIDES IN PLAIN",
      "SIGHT, WEARING THE", "COLOURS OF WHOEVER", "STANDS NEAR HER.", "SHE HAS COME TO THE",
      "TOURNAMENT BECAUSE", "SOMEONE ELSE IS WEARING", "HER FACE, AND SHE WANTS", "IT BACK."}},
    // 27
    {0, {}},
    // 28
    {11,
     {"ZORRIN IS THE CAPTAIN", "OF VORTH'S GUARD.", "HE HAS NEVER LEFT THE", "LAIR AND HAS NEVER",
      "LOST A FIGHT INSIDE IT.", "THIS YEAR VORTH HAS", "SENT HIM OUT ONTO THE",
      "SAND WITH THE OTHERS.", "ZORRIN DOES NOT KNOW", "WHETHER THAT IS AN",
      "HONOUR OR A SENTENCE."}},
    // 29
    {11,
     {"TYVASK IS A WARLORD OF", "THE GREAT PLAINS WHO", "HAS CONQUERED EVERY", "TRIBE BUT HIS OWN.",
      "HIS MOTHER STILL RULES", "THEM, AND SHE HAS SENT", "HIM TO THE TOURNAMENT",
      "TO LEARN HUMILITY.", "HE HAS NOT YET LEARNED", "ANY. HE HAS LEARNED",
      "SEVERAL NEW THROWS."}},
    // 30
    {0, {}},
    // 31
    {12,
     {"ZAVO IS A SCHOLAR WHO", "FOUND THE TOURNAMENT'S", "FIRST RULEBOOK IN A", "FLOODED LIBRARY.",
      "THE LAST PAGE IS TORN", "OUT. ZAVO BELIEVES IT", "NAMES THE PRICE THE", "WINNER MUST PAY.",
      "HE FIGHTS WITH THE", "BOOK UNDER ONE ARM,", "AND READS BETWEEN", "BLOWS."}},
}};

// ---- the rules, checked where the content is compiled ----

constexpr bool upper_text(std::string_view s) {
  // Only a to z are refused; digits, spaces and punctuation pass, so "VORTH'S GATES" is accepted
  // and "Vorth" is not.
  for (char c : s)
    if (c >= 'a' && c <= 'z') return false;
  // An empty string skips the loop, so it has to be refused here. This is what catches a count
  // larger than the number of lines really written.
  return !s.empty();
}

// Compares the first table with a second, independent statement of its shape, then checks the text
// line by line. It is evaluated during compilation, so it costs the running game nothing.
constexpr bool stories_ok() {
  // The expected shape, stated exactly and not as a range. Adding a line to a page means changing
  // both that page's count and its entry here; changing just one stops the build.
  constexpr uint32_t kPagesOf[kStories] = {3, 5};
  constexpr uint32_t kLinesOf[kStories][kMaxPages] = {{5, 6, 4, 0, 0}, {6, 5, 6, 4, 3}};
  for (uint32_t s = 0; s < kStories; ++s) {
    if (kStoriesText[s].pages != kPagesOf[s]) return false;
    // Runs over all five page slots, not just those in use, so the first story's slots 3 and 4 are
    // also required to have a count of 0 and no text.
    for (uint32_t p = 0; p < kMaxPages; ++p) {
      const uint32_t count = kStoriesText[s].page[p].count;
      if (count != (p < kPagesOf[s] ? kLinesOf[s][p] : 0)) return false;
      // Bounded by the array size and not by the page's count, so text left beyond the count is
      // found too.
      for (uint32_t l = 0; l < kMaxPageLines; ++l) {
        const size_t size = kStoriesText[s].page[p].lines[l].size();
        if (l < count ? !upper_text(kStoriesText[s].page[p].lines[l]) || size > kMaxStoryLine
                      : size != 0)
          return false;
      }
    }
  }
  return true;
}

// Tells whether an id has text, and is false for ids past the table, so testing it first also
// makes the id a valid index into kBios.
constexpr bool has_bio(uint32_t id) {
  // The listed ids are the {0, {}} slots of kBios, and bios_ok checks the match both ways: filling
  // slot 14 without removing it here fails, and so does emptying slot 5 without adding it.
  return id < kBioSlots && id != 14 && id != 21 && id != 24 && id != 25 && id != 27 && id != 30;
}

// Looser than stories_ok: a biography may have any number of lines within the limits, so its
// length can change without a second table to update.
constexpr bool bios_ok() {
  for (uint32_t id = 0; id < kBioSlots; ++id) {
    const uint32_t count = kBios[id].count;
    // Slot 13 with 16 lines passes at the upper limit and slot 14 passes with 0; a slot with 10
    // lines would fail. If kBioSlots were raised, the new slots would count as having text and
    // fail here until they were written or excluded in has_bio.
    if (has_bio(id) ? count < kMinBioLines || count > kMaxBioLines : count != 0) return false;
    for (uint32_t l = 0; l < kMaxBioLines; ++l) {
      const size_t size = kBios[id].lines[l].size();
      // The same test as for story lines, with the narrower limit of 28 characters. All 16 entries
      // are visited, so a placeholder slot must have no leftover text.
      if (l < count ? !upper_text(kBios[id].lines[l]) || size > kMaxBioLine : size != 0)
        return false;
    }
  }
  return true;
}

// Evaluated in every source file that includes this header. The checks return only true or false,
// so the message cannot say which story, page or line is at fault.
static_assert(stories_ok(), "a story breaks its page counts, its line counts or its line rules");
static_assert(bios_ok(), "a biography breaks its line count or its line rules");

}  // namespace vz::content::story
