/*
 * Checks the loaders' data files and works out where their parts lie, without copying or uploading
 * anything. A cursor steps through the length-prefixed parts in file order, and each part is
 * tested before its contents are read. The first failure ends the reading and its text is passed
 * up, with the name of the enclosing part put in front. Resident files and backgrounds share one
 * reader, which carries on from wherever the cursor stands. After an error the output may be
 * partly filled, so callers should use it only when the text is empty.
 */
#include "host/loaders/layouts.h"

#include "host/data/codec_format.h"

namespace vz::loaders {
namespace {

using vz::data::load_le16;
using vz::data::load_le32;

// Walks a file's length-prefixed parts.
class Parts {
 public:
  explicit Parts(FileBytes file) : file_(file) {}

  // The next part, its u32 length first; "" when it lies inside the file.
  std::string next(const char* what, Section& out) {
    // The cursor never passes the end of the file, so this subtraction cannot wrap below zero.
    if (file_.size() - at_ < 4)
      return std::string("the file ends before the length of its ") + what;
    const uint32_t n = load_le32(file_.data() + at_);
    at_ += 4;
    // The length is compared with the bytes left instead of being added to the position, so a huge
    // value cannot overflow. In a 10-byte file the first part may have at most 6 bytes. A length
    // of 0 is accepted here; readers that need content test for it themselves.
    if (n > file_.size() - at_) {
      return std::string("its ") + what + " (" + std::to_string(n) +
             " bytes) runs past the end of the file";
    }
    out = {uint32_t(at_), n};
    at_ += n;
    return {};
  }
  size_t left() const { return file_.size() - at_; }

 private:
  FileBytes file_;
  size_t at_ = 0;
};

// The section must already have passed Parts::next, because subspan does no range check of its
// own.
FileBytes bytes_of(FileBytes file, Section s) { return file.subspan(s.offset, s.size); }

std::string check_floor(FileBytes file, const Section& floor, const Section& palette,
                        uint32_t& rows) {
  // An empty floor is refused along with a broken row: 96,000 bytes make 100 rows, while 96,001
  // bytes are an error.
  if (floor.size == 0 || floor.size % kFloorRowBytes != 0) {
    return "its floor (" + std::to_string(floor.size) + " bytes) is not whole rows of 960 texels";
  }
  rows = floor.size / kFloorRowBytes;
  if (rows > 255) return "its floor has " + std::to_string(rows) + " rows (at most 255)";
  if (std::string e = check_one_palette(bytes_of(file, palette)); !e.empty()) {
    return "its floor palette: " + e;
  }
  return {};
}

}  // namespace

std::string check_one_palette(FileBytes p) {
  if (p.size() < 2) return "no colour count";
  const uint32_t n = load_le16(p.data());
  if (n == 0 || n > kPaletteMaxColours) return "a palette of " + std::to_string(n) + " colours";
  // The count word and two bytes per colour must fit, so 16 colours need 34 bytes. Bytes beyond
  // that are allowed.
  if (2 + 2 * size_t(n) > p.size()) return "its " + std::to_string(n) + " colours run past its end";
  return {};
}

// Steps from count to count. A block of 3 colours, 2 colours and a zero count moves from 0 to 8 to
// 14 and ends there. Whatever follows the zero is not looked at, and an empty block passes.
std::string check_palette_block(FileBytes block) {
  size_t at = 0;
  while (block.size() - at >= 2) {
    const uint32_t n = load_le16(block.data() + at);
    if (n == 0) return {};
    if (n > kPaletteMaxColours) return "a palette of " + std::to_string(n) + " colours";
    if (2 + 2 * size_t(n) > block.size() - at) return "a palette runs past the end of the block";
    at += 2 + 2 * size_t(n);
  }
  // Without a closing zero the palettes must fill the block exactly; a single byte left over is
  // half a count.
  return at == block.size() ? std::string{} : "the block ends inside a colour count";
}

std::string read_art_layout(FileBytes file, ArtLayout& out) {
  Parts parts(file);
  if (std::string e = parts.next("image area", out.image); !e.empty()) return e;
  if (out.image.size < 4) return "its image area has no decoder header offset";
  // The offset is relative to the image area, not to the file, so it is compared with the area's
  // own size.
  if (load_le32(file.data() + out.image.offset) >= out.image.size) {
    return "its decoder header offset lies outside the image area";
  }
  if (std::string e = parts.next("palette block", out.palettes); !e.empty()) return e;
  if (std::string e = check_palette_block(bytes_of(file, out.palettes)); !e.empty()) {
    return "its palette block: " + e;
  }
  return {};
}

namespace {

// Reads the resident-page block and the palette block after it, leaving the cursor behind both so
// that a background can go on to its floor.
std::string read_resident_parts(FileBytes file, Parts& parts, ResidentLayout& out) {
  if (std::string e = parts.next("resident-page block", out.block); !e.empty()) return e;
  if (out.block.size < 12) return "its resident-page block has no page counts";
  const uint8_t* b = file.data() + out.block.offset;
  out.pages8 = load_le32(b);
  out.pages4 = load_le32(b + 4);
  // The offset is rounded down to a multiple of four: 103 is read as 100.
  const uint32_t data = load_le32(b + 8) & ~3u;
  if (out.pages8 > kMaxResidentPages || out.pages4 > kMaxResidentPages) {
    return "it has " + std::to_string(out.pages8) + " 8-bit and " + std::to_string(out.pages4) +
           " 4-bit pages (at most 10 of each)";
  }
  // Two 8-bit pages and one 4-bit page take 163,840 bytes. The sum with the offset is done in 64
  // bits, since an offset near the top of the 32-bit range would otherwise wrap and pass the test.
  const uint64_t pages =
      uint64_t(out.pages8) * kResidentPageBytes8 + uint64_t(out.pages4) * kResidentPageBytes4;
  // The pages may not begin inside the three header words, which fill the first 12 bytes.
  if (data < 12 || uint64_t(data) + pages > out.block.size) {
    return "its page data (offset " + std::to_string(data) + ", " + std::to_string(pages) +
           " bytes) does not fit its resident-page block";
  }
  out.page_data = out.block.offset + data;
  if (std::string e = parts.next("palette block", out.palettes); !e.empty()) return e;
  if (std::string e = check_palette_block(bytes_of(file, out.palettes)); !e.empty()) {
    return "its palette block: " + e;
  }
  return {};
}

}  // namespace

std::string read_resident_layout(FileBytes file, ResidentLayout& out) {
  Parts parts(file);
  return read_resident_parts(file, parts, out);
}

// The kind decides the order of the parts. A first part has its second floor ahead of the resident
// art and its main floor after it; a second part has its floor in front; a single arena has it at
// the end. The wrong kind would take one part's length for another's.
std::string read_background_layout(FileBytes file, BackgroundKind kind, BackgroundLayout& out) {
  Parts parts(file);
  // Clearing first leaves the sections and row counts of absent floors at zero, whatever `out`
  // held before.
  out = {};
  if (kind == BackgroundKind::first) {
    if (std::string e = parts.next("second floor", out.floor2); !e.empty()) return e;
    if (std::string e = parts.next("second floor palette", out.floor2_palette); !e.empty())
      return e;
    if (std::string e = check_floor(file, out.floor2, out.floor2_palette, out.floor2_rows);
        !e.empty()) {
      return "second floor: " + e;
    }
  }
  if (kind == BackgroundKind::second) {
    if (std::string e = parts.next("floor", out.floor); !e.empty()) return e;
    if (std::string e = parts.next("floor palette", out.floor_palette); !e.empty()) return e;
  }
  if (std::string e = read_resident_parts(file, parts, out.art); !e.empty()) return e;
  if (kind == BackgroundKind::single || kind == BackgroundKind::first) {
    if (std::string e = parts.next("floor", out.floor); !e.empty()) return e;
    if (std::string e = parts.next("floor palette", out.floor_palette); !e.empty()) return e;
  }
  if (kind != BackgroundKind::floorless) {
    if (std::string e = check_floor(file, out.floor, out.floor_palette, out.floor_rows); !e.empty())
      return e;
    // The floor goes to the first 8-bit page.
    if (out.art.pages8 == 0) return "it has a floor but no 8-bit page to hold it";
  }
  return {};
}

}  // namespace vz::loaders
