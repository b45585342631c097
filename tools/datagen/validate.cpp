#include "tools/datagen/validate.h"

#include "content/versus_content.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "content/arena_content.h"
#include "content/body_content.h"
#include "content/kernel_content.h"
#include "content/manifest.h"
#include "content/scenery_content.h"
#include "content/score_content.h"
#include "host/data/codec.h"
#include "host/loaders/layouts.h"
#include "platform/fs/read.h"
#include "platform/pc/af_file.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/data_set.h"

namespace vz::tools::datagen {
namespace {

namespace mf = vz::data::manifest;
namespace ac = vz::content::arenas;
using loaders::FileBytes;
using vz::data::load_le16;
using vz::data::load_le32;

constexpr uint32_t kStagingBytes = 49152;
constexpr size_t kMaxFileBytes = size_t{256} << 20;  // far above any file of the set
constexpr uint32_t kMainHeap = 2097152, kSoundHeap = 4718592;
constexpr int kFirstFreePage = 10, kPlayerPages = 26;  // pages 10-25 take resident art
constexpr int kRowEntries = 640;

struct Checker {
  std::filesystem::path dir;
  bool decode;
  std::vector<std::string> problems;

  void fail(int id, const std::string& what) {
    problems.push_back(std::string(data::file_path(id)) + ": " + what);
  }

  bool read(int id, std::vector<uint8_t>& out) {
    std::string error;
    bool missing = false;
    if (vz::fs::read_file((dir / data_path(data::file_path(id))).string(), kMaxFileBytes, out,
                          error, &missing))
      return true;
    fail(id, missing ? "missing" : error);
    return false;
  }
};

// Colour entries each palette takes in its row (rounded to 16).
void palette_sizes(FileBytes block, std::vector<int>& sizes) {
  for (size_t at = 0; at + 2 <= block.size();) {
    const int n = load_le16(block.data() + at);
    if (n == 0) break;
    sizes.push_back((n + 15) & ~15);
    at += 2 + 2 * size_t(n);
  }
}

// First-fit into `rows` colour rows; false when a palette finds no room.
bool fits_rows(const std::vector<int>& sizes, int rows) {
  std::vector<int> used(size_t(rows), 0);
  for (int s : sizes) {
    auto it = std::find_if(used.begin(), used.end(), [&](int u) { return kRowEntries - u >= s; });
    if (it == used.end()) return false;
    *it += s;
  }
  return true;
}

struct DecodedInfo {
  uint32_t file_size = 0, kept = 0;  // kept: u32 n plus the image area
  std::vector<int> palettes;
};

// Reads an art file and its two parts; false (with the problem noted) when it cannot.
bool read_art(Checker& c, int id, std::vector<uint8_t>& file, loaders::ArtLayout& l,
              DecodedInfo& info) {
  if (!c.read(id, file)) return false;
  info.file_size = uint32_t(file.size());
  if (std::string e = loaders::read_art_layout(file, l); !e.empty()) {
    c.fail(id, e);
    return false;
  }
  info.kept = l.image.offset + l.image.size;
  palette_sizes(FileBytes(file).subspan(l.palettes.offset, l.palettes.size), info.palettes);
  return true;
}

DecodedInfo check_decoded(Checker& c, int id, const mf::DecodedArt& art) {
  DecodedInfo info;
  std::vector<uint8_t> file;
  loaders::ArtLayout l;
  if (!read_art(c, id, file, l, info)) return info;
  const FileBytes area = FileBytes(file).subspan(l.image.offset, l.image.size);
  const uint32_t header_at = load_le32(area.data());
  const int bank = mf::decoded_bank(id);
  int frame = 0;
  if (mf::regions_for(art).empty()) c.fail(id, "its texture regions do not fit a player's pages");
  for (int g = 0; g < art.group_count; ++g) {
    const mf::FrameGroup& grp = art.groups[size_t(g)];
    if (data::round_width(grp.width) * grp.height > kStagingBytes)
      c.fail(id, "a frame larger than the staging buffer");
    for (int f = 0; f < grp.frames; ++f, ++frame) {
      const uint32_t at = mf::kDecodedHeadersAt + mf::kFrameHeaderSize * uint32_t(frame);
      const std::string which = "frame " + std::to_string(frame);
      if (at + mf::kFrameHeaderSize > area.size()) {
        c.fail(id, which + " has no header");
        continue;
      }
      const uint32_t ref = load_le32(area.data() + at);
      const uint32_t w = area[at + 4], h = area[at + 5];
      // A cut-up piece is only as tall as its band, the body lying down narrower than the tongue
      // of its group; none is larger than the region it decodes into.
      if (w == 0 || w > grp.width || h == 0 || h > grp.height)
        c.fail(id, which + " is not its group's size");
      if (int((ref >> 24) & 31) != bank)
        c.fail(id, which + " names bank " + std::to_string((ref >> 24) & 31));
      const bool rle = ref & data::kImageRleBit, bq = !rle && (ref & data::kImageBqBit);
      const mf::Codec codec = rle ? mf::Codec::rle : bq ? mf::Codec::bq : mf::Codec::huffman;
      if ((ref & data::kImageResidentBit) || codec != art.codec)
        c.fail(id, which + " is not in the bank's codec");
      const uint32_t offset = ref & data::kImageOffsetMask;
      if (offset >= area.size() || header_at >= area.size()) {
        c.fail(id, which + " points outside the image area");
        continue;
      }
      if (!c.decode) continue;
      const uint32_t dims = data::pack_dims(data::round_width(w), h);
      std::vector<uint8_t> out(size_t(data::round_width(w)) * h + 3);
      const FileBytes header = area.subspan(header_at), stream = area.subspan(offset);
      const data::DecodeResult r =
          codec == mf::Codec::rle  ? data::RLEDecode(header, stream, dims, out)
          : codec == mf::Codec::bq ? data::BQDecode(header, stream, dims, out)
                                   : data::HuffmanDecode(header, stream, dims, out);
      if (r != data::DecodeResult::ok)
        c.fail(id, which + ": " + data::decode_message(r));
      else if (std::all_of(out.begin(), out.end(), [](uint8_t t) { return t == 0; }))
        c.fail(id, which + " is empty");
    }
  }
  // Change-of-form headers repeat their frame's header with the palette number after it.
  for (int k = 0; k < art.forms.count; ++k) {
    const uint32_t at = mf::form_header_at(art, k);
    const uint32_t of = mf::kDecodedHeadersAt +
                        mf::kFrameHeaderSize *
                            uint32_t(mf::first_frame(art, art.forms.group) + art.forms.first + k);
    const std::string which = "change-of-form frame " + std::to_string(k);
    if (at + mf::kFormHeaderSize > area.size() || at + mf::kFormHeaderSize > header_at) {
      c.fail(id, which + " has no header");
      continue;
    }
    if (!std::equal(area.begin() + at, area.begin() + at + mf::kFrameHeaderSize,
                    area.begin() + of)) {
      c.fail(id, which + " does not repeat its frame's header");
    }
    if (load_le16(area.data() + at + mf::kFrameHeaderSize) != art.forms.palette)
      c.fail(id, which + " has another palette");
  }
  // Frames ahead of their anchor repeat their frame's header with the x anchor moved back.
  for (int k = 0; k < art.ahead.count; ++k) {
    const uint32_t at = mf::ahead_header_at(art, k);
    const uint32_t of = mf::kDecodedHeadersAt +
                        mf::kFrameHeaderSize * uint32_t(mf::first_frame(art, art.ahead.group) + k);
    const std::string which = "frame ahead of its anchor " + std::to_string(k);
    if (at + mf::kFrameHeaderSize > area.size() || at + mf::kFrameHeaderSize > header_at) {
      c.fail(id, which + " has no header");
      continue;
    }
    const int16_t x = int16_t(load_le16(area.data() + at + 6)),
                  own_x = int16_t(load_le16(area.data() + of + 6));
    if (!std::equal(area.begin() + at, area.begin() + at + 6, area.begin() + of) ||
        !std::equal(area.begin() + at + 8, area.begin() + at + mf::kFrameHeaderSize,
                    area.begin() + of + 8))
      c.fail(id, which + " does not repeat its frame's header");
    else if (x != own_x - art.ahead.columns)
      c.fail(id, which + " has its anchor " + std::to_string(own_x - x) + " columns back, not " +
                     std::to_string(art.ahead.columns));
  }
  if (int(info.palettes.size()) != art.palettes)
    c.fail(id, "its palettes differ from the manifest");
  return info;
}

// The group a frame reference of a decoded bank names by its header's offset: a 10-byte header
// of a frame or a change-of-form header; -1 when the offset is neither.
int referenced_group(const mf::DecodedArt& art, uint32_t ref) {
  const uint32_t off = ref & 0xFFFF, forms = mf::form_header_at(art, 0),
                 ahead = mf::ahead_header_at(art, 0);
  if (off >= ahead) {
    const uint32_t k = (off - ahead) / mf::kFrameHeaderSize;
    return (off - ahead) % mf::kFrameHeaderSize == 0 && k < art.ahead.count ? art.ahead.group : -1;
  }
  if (off >= forms) {
    const uint32_t k = (off - forms) / mf::kFormHeaderSize;
    return (off - forms) % mf::kFormHeaderSize == 0 && k < art.forms.count ? art.forms.group : -1;
  }
  if (off < mf::kDecodedHeadersAt || (off - mf::kDecodedHeadersAt) % mf::kFrameHeaderSize)
    return -1;
  const int index = int((off - mf::kDecodedHeadersAt) / mf::kFrameHeaderSize);
  for (int g = 0; g < art.group_count; ++g)
    if (index < mf::first_frame(art, g + 1)) return g;
  return -1;
}

// The kernel's per-character scripts: every frame names a header of the character's own bank
// (the morph's, the shape-shifter's and the target's) that lies in the bank's file, under the
// group whose regions it decodes into, with that group's size.
void check_bodies(Checker& c) {
  namespace b = content::bodies;
  std::array<std::vector<uint8_t>, mf::kBankTableSize> files;
  std::array<loaders::ArtLayout, mf::kBankTableSize> layouts;
  auto check = [&](int ch, const std::string& what, uint32_t ref) {
    const int bank = int((ref >> 24) & 63);
    const std::string which = "character " + std::to_string(ch) + " " + what;
    if (bank < 1 || bank > data::kArtSlotCount)
      return c.problems.push_back(which + ": names no fighter bank");
    const int id = mf::kDatTable[size_t(bank)];
    std::vector<uint8_t>& file = files[size_t(bank)];
    if (file.empty() &&
        (!c.read(id, file) || !loaders::read_art_layout(file, layouts[size_t(bank)]).empty())) {
      return c.fail(id, which + ": the bank cannot be read");
    }
    const FileBytes area = FileBytes(file).subspan(layouts[size_t(bank)].image.offset,
                                                   layouts[size_t(bank)].image.size);
    const int group = referenced_group(mf::kFighterArt, ref);
    const uint32_t at = ref & 0xFFFF;
    if (group < 0 || int((ref >> 16) & 0xFF) != group || at + mf::kFrameHeaderSize > area.size()) {
      return c.fail(id, which + ": names no frame header");
    }
    const mf::FrameGroup& g = mf::kFighterArt.groups[size_t(group)];
    if (area[at + 4] == 0 || area[at + 4] > g.width || area[at + 5] == 0 || area[at + 5] > g.height)
      c.fail(id, which + ": not its group's size");
  };
  for (int ch = 0; ch < b::kCharacters; ++ch) {
    if (const uint32_t ref = b::broken_back(ch))
      check(ch, "broken back", ref);
    else if (!b::is_boss(ch))
      c.problems.push_back("character " + std::to_string(ch) + " has no broken back");
    for (int t = 0; t < b::kTables; ++t) {
      const std::string what = "script " + std::to_string(t);
      for (int i = 0; i < b::frames(b::Table(t), ch); ++i)
        check(ch, what, b::frame(b::Table(t), ch, i));
      if (b::Table(t) == b::Table::morph) check(ch, what, b::own_morph_frame());
    }
  }
}

// The text and font art: its two parts and its palettes.
DecodedInfo check_text(Checker& c, int id) {
  DecodedInfo info;
  std::vector<uint8_t> file;
  loaders::ArtLayout l;
  read_art(c, id, file, l, info);
  return info;
}

// The fonts: every glyph's frame header in the misc art's block, where the font tables point,
// names a bq image of the text bank that decodes to 4-bit texels and fits a text cell.
// Read back with the loader's own checks.
void check_accel_driver(Checker& c) {
  std::vector<uint8_t> bytes;
  std::string error;
  bool missing = false;
  const bool read =
      vz::fs::read_file((c.dir / kAccelDriverPath).string(), kMaxFileBytes, bytes, error, &missing);
  const std::string bad = read      ? vz::platform::pc::af::check_image(bytes.data(), bytes.size())
                          : missing ? "missing"
                                    : error;
  if (!bad.empty()) c.problems.push_back(std::string(kAccelDriverPath) + ": " + bad);
}

void check_fonts(Checker& c) {
  std::vector<uint8_t> misc, text;
  loaders::ResidentLayout r;
  loaders::ArtLayout a;
  if (!c.read(data::kFileMisc, misc) || !c.read(data::kFileText, text)) return;
  if (!loaders::read_resident_layout(misc, r).empty() || !loaders::read_art_layout(text, a).empty())
    return;
  const FileBytes area = FileBytes(text).subspan(a.image.offset, a.image.size);
  if (area.size() < 4) return c.fail(data::kFileText, "no image area");
  const uint32_t header_at = load_le32(area.data());
  for (uint32_t f = 0; f < content::kFontCount; ++f) {
    for (uint32_t code = content::kFirstCode; code <= content::kFonts[f].last_code; ++code) {
      const uint32_t ref = content::glyph_frame_ref(f, code);
      if (!ref) continue;
      const std::string which =
          std::string(content::kFonts[f].name) + " code " + std::to_string(code);
      const uint32_t at = r.block.offset + (ref & 0xFFFF);
      if (at + content::kFrameHeaderBytes > r.page_data) {
        c.fail(data::kFileMisc, which + " has no frame header");
        continue;
      }
      const uint32_t image = load_le32(misc.data() + at);
      const uint32_t w = misc[at + 4], h = misc[at + 5];
      const bool bq =
          (image & data::kImageBqBit) && !(image & (data::kImageRleBit | data::kImageResidentBit));
      if (!bq || int((image >> 24) & 31) != mf::kTextBank) {
        c.fail(data::kFileMisc, which + " is not a bq image of the text bank");
        continue;
      }
      if (w == 0 || h == 0 || w > uint32_t(mf::kGlyphCell) || h > uint32_t(mf::kGlyphCell)) {
        c.fail(data::kFileMisc, which + " does not fit a text cell");
        continue;
      }
      const uint32_t offset = image & data::kImageOffsetMask;
      if (offset >= area.size() || header_at >= area.size()) {
        c.fail(data::kFileText, which + " points outside the image area");
        continue;
      }
      if (!c.decode) continue;
      std::vector<uint8_t> out(size_t(data::round_width(w)) * h + 3);
      const data::DecodeResult res = data::BQDecode(area.subspan(header_at), area.subspan(offset),
                                                    data::pack_dims(data::round_width(w), h), out);
      if (res != data::DecodeResult::ok)
        c.fail(data::kFileText, which + ": " + data::decode_message(res));
      else if (std::any_of(out.begin(), out.end(), [](uint8_t t) { return t > 15; }))
        c.fail(data::kFileText, which + " has texels beyond a 4-bit page's 16 colours");
      else if (std::all_of(out.begin(), out.end(), [](uint8_t t) { return t == 0; }))
        c.fail(data::kFileText, which + " is empty");
    }
  }
}

struct ResidentInfo {
  uint32_t file_size = 0, kept = 0;  // kept: what stays in the heap once the pages are uploaded
  int pages8 = 0, pages4 = 0;        // texture pages taken: two for each 8-bit page
  std::vector<int> palettes;
};

ResidentInfo check_resident(Checker& c, int id) {
  ResidentInfo info;
  std::vector<uint8_t> file;
  if (!c.read(id, file)) return info;
  info.file_size = uint32_t(file.size());
  mf::ResidentArt art{};
  mf::resident_art(id, art);
  loaders::ResidentLayout r;
  loaders::BackgroundLayout bg;
  std::string e;
  if (mf::is_background_file(id)) {
    e = loaders::read_background_layout(file, loaders::BackgroundKind(mf::file_kind(id)), bg);
    r = bg.art;
    if (e.empty() && (bg.floor_rows > mf::kMaxFloorRows || bg.floor2_rows > mf::kMaxFloorRows)) {
      c.fail(id, "a floor taller than 85 rows");
    }
    if (e.empty() && bg.floor_palette.present())
      info.palettes.push_back(80);  // palette 79's row space
  } else {
    e = loaders::read_resident_layout(file, r);
  }
  if (!e.empty()) {
    c.fail(id, e);
    return info;
  }
  if (r.pages8 != art.pages8 || r.pages4 != art.pages4)
    c.fail(id, "its page counts differ from the manifest");
  info.pages8 = int(r.pages8);
  info.pages4 = int(r.pages4);
  info.kept = r.page_data;
  const bool floored = mf::is_background_file(id) && mf::file_kind(id) != mf::BgKind::floorless;
  for (int f = 0; f < art.frames; ++f) {
    // The versus art's symbols carry a palette word after their headers.
    const uint32_t at =
        r.block.offset + (id == data::kFileVersus
                              ? content::versus::header_offset(uint32_t(f))
                              : mf::kResidentHeadersAt + mf::kFrameHeaderSize * uint32_t(f));
    if (at + mf::kFrameHeaderSize > r.page_data) {
      c.fail(id, "frame " + std::to_string(f) + " has no header");
      continue;
    }
    const uint32_t ref = load_le32(file.data() + at);
    const uint32_t w = file[at + 4], h = file[at + 5];
    const uint32_t page = (ref >> 16) & 0xFF, u = (ref >> 8) & 0xFF, v = ref & 0xFF;
    if (!(ref & data::kImageResidentBit) || int((ref >> 24) & 31) != mf::resident_bank(id)) {
      c.fail(id, "frame " + std::to_string(f) + " is not a resident image of its bank");
    }
    if (page >= r.pages8 || u + w > 256 || v + h > 256)
      c.fail(id, "frame " + std::to_string(f) + " leaves its page");
    if (floored && page == 0)
      c.fail(id, "frame " + std::to_string(f) + " lies on the floor's page");
    if (id == data::kFileVersus && content::versus::has_palette_word(uint32_t(f)) &&
        (at + mf::kFrameHeaderSize + 2 > r.page_data ||
         (file[at + mf::kFrameHeaderSize] | file[at + mf::kFrameHeaderSize + 1] << 8) >=
             art.palettes))
      c.fail(id, "symbol frame " + std::to_string(f) +
                     " has no palette word naming one of its palettes");
  }
  palette_sizes(FileBytes(file).subspan(r.palettes.offset, r.palettes.size), info.palettes);
  return info;
}

// The match overlay's frames in the misc art: each header where the game's frame references
// point, naming a picture of the overlay's page with the content's size, anchor and palette
// word (a plate's width ends it at x 306; a colour frame's palette word is its own palette).
void check_score_art(Checker& c) {
  namespace sc = content::score;
  std::vector<uint8_t> file;
  if (!c.read(data::kFileMisc, file)) return;
  loaders::ResidentLayout r;
  if (!loaders::read_resident_layout(file, r).empty()) return;  // check_resident names it
  for (uint32_t f = 0; f < sc::kFrames; ++f) {
    const sc::FrameArt& a = sc::kArt[f];
    const std::string which =
        "overlay frame " + std::to_string(f) + " (" + std::string(a.name) + ")";
    const uint32_t at = r.block.offset + sc::header_offset(f);
    if (at + sc::kHeaderBytes > r.page_data) {
      c.fail(data::kFileMisc, which + " has no header");
      continue;
    }
    const uint8_t* h = file.data() + at;
    const uint32_t ref = load_le32(h), w = h[4], hh = h[5];
    const int16_t ax = int16_t(load_le16(h + 6)), ay = int16_t(load_le16(h + 8));
    const uint16_t pal = load_le16(h + 10);
    const uint32_t page = (ref >> 16) & 0xFF, u = (ref >> 8) & 0xFF, v = ref & 0xFF;
    if (!(ref & data::kImageResidentBit) || !(ref & 0x40000000u) ||
        ((ref >> 24) & 31) != uint32_t(mf::kMiscBank) || page != sc::kPage || page >= r.pages4 ||
        u + w > 256 || v + hh > 256)
      c.fail(data::kFileMisc, which + " does not lie on the overlay's page");
    else if (u % sc::kPlaceAlign != 0)
      c.fail(data::kFileMisc, which + " does not start on a 16-bit unit of its page");
    if (f >= sc::kPlate0 && w != sc::plate_width(sc::plate_fighter(f)))
      c.fail(data::kFileMisc, which + " is " + std::to_string(w) + " wide, not " +
                                  std::to_string(sc::plate_width(sc::plate_fighter(f))));
    else if (w != a.w || hh != a.h || ax != a.ax || ay != a.ay)
      c.fail(data::kFileMisc, which + " has another size or anchor");
    if (pal != a.palette)
      c.fail(data::kFileMisc,
             which + (f >= sc::kColour0 && f < sc::kPlate0 ? " lacks its palette word"
                                                           : " has another palette"));
  }
}

// Whether resident art loaded in this order fits the free texture pages as the host hands them
// out: an 8-bit page takes two side by side, never page 15 and 16 together (a later 4-bit page
// takes 15 then), a 4-bit page one.
bool pages_fit(std::initializer_list<const ResidentInfo*> loads) {
  int next = kFirstFreePage;
  bool use15 = false;
  for (const ResidentInfo* art : loads) {
    for (int i = 0; i < art->pages8; ++i) {
      if (next == 15) next = 16, use15 = true;
      if (next + 1 >= kPlayerPages) return false;
      next += 2;
    }
    for (int i = 0; i < art->pages4; ++i) {
      if (use15)
        use15 = false;
      else if (next++ >= kPlayerPages)
        return false;
    }
  }
  return true;
}

// The arenas' block maps against the background files that carry their art: every block's frame
// header lies in the file's headers, has the tile's size and names a resident image of the
// background bank inside one of the file's pages, clear of the floor's page.
void check_arena_maps(Checker& c) {
  for (const std::string& p : ac::content_problems()) c.problems.push_back("arena content: " + p);
  for (int r = 0; r < ac::kRecordCount; ++r) {
    const int scene = ac::scene_index(ac::kRecords[r].scene);
    // Every file that holds the record's scene must serve its blocks.
    for (int n = 0; n < mf::kBackgrounds; ++n) {
      if (ac::arena_scene(n) != scene &&
          ac::file_scenes(ac::arena_scene(n)) != ac::file_scenes(scene))
        continue;
      const int id = mf::kBgDatTable[size_t(n)];
      std::vector<uint8_t> file;
      if (!c.read(id, file)) return;
      loaders::BackgroundLayout bg;
      if (!loaders::read_background_layout(file, loaders::BackgroundKind(mf::file_kind(id)), bg)
               .empty())
        continue;
      const loaders::ResidentLayout& art = bg.art;
      const bool floored = mf::file_kind(id) != mf::BgKind::floorless;
      const std::string rec(ac::kRecords[r].record);
      for (const ac::PlaneMap& m : ac::record_planes(r)) {
        for (const ac::Block& b : m.blocks) {
          const uint32_t at = art.block.offset + content::scenery::block_header(scene, b.tile);
          if (at + ac::kHeaderBytes > art.page_data) {
            c.fail(id, rec + ": a block's frame header lies past the file's headers");
            return;
          }
          const uint32_t ref = load_le32(file.data() + at);
          const uint32_t w = file[at + 4], h = file[at + 5];
          const uint32_t page = (ref >> 16) & 0xFF, u = (ref >> 8) & 0xFF, v = ref & 0xFF;
          if (w != ac::tile_size(b.tile).w || h != ac::tile_size(b.tile).h) {
            c.fail(id, rec + ": tile " + std::to_string(b.tile) + " has another size in the file");
            return;
          }
          if (!(ref & data::kImageResidentBit) || int((ref >> 24) & 31) != mf::kBackgroundBank ||
              page >= art.pages8 || u + w > 256 || v + h > 256 || (floored && page == 0)) {
            c.fail(id,
                   rec + ": tile " + std::to_string(b.tile) + " does not lie in the file's pages");
            return;
          }
        }
      }
    }
  }
}

}  // namespace

std::vector<std::string> validate_data_set(const std::filesystem::path& dir, bool decode) {
  Checker c{dir, decode, {}};
  std::array<DecodedInfo, data::kFileCount> decoded{};
  std::array<ResidentInfo, data::kFileCount> resident{};
  uint32_t largest_code = 0;
  std::array<uint32_t, data::kFileCount> sound_size{};
  for (int id = 0; id < data::kFileCount; ++id) {
    if (!mf::generated(id)) continue;
    mf::DecodedArt art{};
    mf::ResidentArt pages{};
    std::vector<uint8_t> file;
    if (mf::decoded_art(id, art)) {
      decoded[size_t(id)] = check_decoded(c, id, art);
    } else if (mf::resident_art(id, pages)) {
      resident[size_t(id)] = check_resident(c, id);
    } else if (id == data::kFileText) {
      decoded[size_t(id)] = check_text(c, id);
    } else if (c.read(id, file)) {
      if (id >= data::kFileFighterCode && id < data::kFileVersus)
        largest_code = std::max(largest_code, uint32_t(file.size()));
      if (id >= data::kFileSound && id < data::kFileVersusPicture)
        sound_size[size_t(id)] = uint32_t(file.size());
    }
  }
  check_fonts(c);
  check_accel_driver(c);
  check_bodies(c);
  check_score_art(c);
  if (!c.problems.empty()) return c.problems;
  check_arena_maps(c);

  // Texture pages of a fight screen: misc art and the arena.
  const ResidentInfo& misc = resident[data::kFileMisc];
  // Either may be loaded first.
  auto fits_with_misc = [&](int id) {
    const ResidentInfo* other = &resident[size_t(id)];
    return pages_fit({&misc, other}) && pages_fit({other, &misc});
  };
  for (int id = data::kFileBackground; id < data::kFileMap; ++id) {
    if (!fits_with_misc(id)) c.fail(id, "with misc art, more texture pages than are free");
  }
  for (int id : {data::kFileSelect, data::kFileLogo, data::kFileVersus}) {
    if (!fits_with_misc(id)) c.fail(id, "with misc art, more texture pages than are free");
  }
  // The ladder loads misc art, the versus art and its background, in that order.
  if (!pages_fit({&misc, &resident[data::kFileVersus],
                  &resident[size_t(mf::kBgDatTable[mf::kLadderBackground])]}))
    c.fail(data::kFileVersus,
           "with misc art and the ladder's background, more texture pages than are free");
  // A picture ending loads its picture, misc art and the ending background, in that order.
  const ResidentInfo& ending_background =
      resident[size_t(mf::kBgDatTable[mf::kEndingPictureBackground])];
  for (int id = data::kFileEnding; id < data::kFileSound; ++id) {
    if (mf::generated(id) && !pages_fit({&resident[size_t(id)], &misc, &ending_background}))
      c.fail(id, "with misc art and the ending background, more texture pages than are free");
  }

  // Palette rows: the arena, misc and text share rows 0-7 with the shadow and constant tables;
  // each slot fighter has four rows.
  uint32_t largest_art = 0;
  for (int b = 1; b <= data::kArtSlotCount; ++b) {
    const DecodedInfo& f = decoded[size_t(mf::kDatTable[size_t(b)])];
    largest_art = std::max(largest_art, f.file_size);
    if (!fits_rows(f.palettes, 4))
      c.fail(mf::kDatTable[size_t(b)], "its palettes do not fit a slot's four rows");
  }
  // The shared banks may be loaded into a slot as well.
  for (int b : {mf::kSelectBank, mf::kOptionsBank}) {
    if (decoded[size_t(mf::kDatTable[size_t(b)])].file_size > largest_art)
      c.fail(mf::kDatTable[size_t(b)], "larger than a fighter slot");
  }
  for (int id = data::kFileBackground; id < data::kFileMap; ++id) {
    std::vector<int> rows = resident[size_t(id)].palettes;
    rows.insert(rows.end(), misc.palettes.begin(), misc.palettes.end());
    const auto& text = decoded[data::kFileText].palettes;
    rows.insert(rows.end(), text.begin(), text.end());
    rows.push_back(64);
    rows.push_back(64);
    if (!fits_rows(rows, 8)) c.fail(id, "with misc and text art, its palettes do not fit rows 0-7");
  }

  // Main heap of a fight screen at its peak: the slots, misc and text kept, the arena whole.
  const uint32_t slots = 2 * (largest_art + 4096 + 8) + 2 * (largest_code + 4096 + 8);
  const uint32_t fixed = slots + misc.kept + decoded[data::kFileText].kept + 64;
  for (int id = data::kFileBackground; id < data::kFileMap; ++id) {
    if (fixed + resident[size_t(id)].file_size > kMainHeap)
      c.fail(id, "a fight screen with it overflows the main heap");
  }
  // Four fighters of the attract path, in their bq art.
  uint32_t four = 0;
  std::vector<uint32_t> bq;
  for (int b = 1; b <= data::kArtSlotCount; ++b)
    bq.push_back(decoded[size_t(mf::kDat2Table[size_t(b)])].file_size);
  std::sort(bq.rbegin(), bq.rend());
  for (int i = 0; i < 4; ++i) four += bq[size_t(i)] + 8;
  uint32_t largest_bg = 0;
  for (int id = data::kFileBackground; id < data::kFileMap; ++id)
    largest_bg = std::max(largest_bg, resident[size_t(id)].file_size);
  if (four + misc.kept + largest_bg > kMainHeap)
    c.fail(data::kFileFighterBq, "four fighters overflow the main heap");

  // Sound heap: common, the arena's bank and two fighters' voice and own banks. The fighters'
  // loaders free back to the common bank's mark, three of its lengths past its end (the arena's
  // bank lies between), and load above the mark or above the arena's bank.
  const uint32_t largest_sound = *std::max_element(sound_size.begin(), sound_size.end());
  const uint32_t common = sound_size[data::kFileSound];
  const uint32_t fighters_from = std::max(4 * common, common + largest_sound);
  if (fighters_from + 4 * largest_sound > kSoundHeap)
    c.fail(data::kFileSound, "a fight screen's sounds overflow the sound heap");
  return c.problems;
}

}  // namespace vz::tools::datagen
