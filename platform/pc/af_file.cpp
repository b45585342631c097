/*
 * Builds the accelerator's driver image in memory and validates such images field by field.
 * accelerator() fills a Description from the card tables, write_file() turns a Description into a
 * header followed by the data its offsets point at, and check_image() walks an image and returns
 * the name of the first field that fails. Writing and checking share the slot table: the writer
 * looks a name up to find its header offset, and the checker goes from the offset back to the name
 * that must be there.
 */
#include "platform/pc/af_file.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/card_data.h"
#include "platform/pc/pc.h"

namespace vz::platform::pc::af {

// The index here is the slot number, so a name's position fixes its header offset: PlugAndPlayInit
// at index 40 sits at 416 + 4 * 40 = 576. Inserting or reordering names changes the file format.
// The empty strings hold the places of slots 44 and 45.
const std::array<std::string_view, kSlotCount> kSlotNames = {
    "GetVideoModeInfo", "SetVideoMode", "RestoreTextMode", "SetBank", "SetDisplayStart",
    "SetActiveBuffer", "SetVisibleBuffer", "SetPaletteData", "SetGammaCorrectData", "WaitTillIdle",
    "EnableDirectAccess", "DisableDirectAccess", "SetCursor", "SetCursorPos", "SetCursorColor",
    "ShowCursor", "SetMix", "Set8x8MonoPattern", "Set8x8ColorPattern", "SetLineStipple",
    "SetClipRect", "DrawScan", "DrawPattScan", "DrawColorPattScan", "DrawScanList", "DrawRect",
    "DrawPattRect", "DrawColorPattRect", "DrawLine", "DrawStippleLine", "DrawTrap", "DrawTri",
    "DrawQuad", "PutMonoImage", "BitBlt", "BitBltLin", "SrcTransBlt", "SrcTransBltLin",
    "DstTransBlt", "DstTransBltLin",
    // 2.0
    "PlugAndPlayInit", "OemExt", "SupplementalExt", "HardwareState", "", "",
    "Set8x8ColorPatternExt", "Use8x8ColorPatternExt", "SetLineStippleCount", "DrawPattScanList",
    "DrawColorPattScanList", "PutMonoImageExt", "PutMonoImageLin", "PutMonoImageBM", "BitBltLinExt",
    "BitBltBM", "SrcTransBltLinExt", "SrcTransBltBM", "DstTransBltLinExt", "DstTransBltBM",
    "StretchBlt", "StretchBltLin", "StretchBltBM", "SetVideoOutput", "SetVideoInput",
    "StartVideoFrame", "EndVideoFrame"};
// Slot 66 lies at 416 + 4 * 66 = 680, so its four bytes end exactly at kHeaderSize, 684.
static_assert(slot_offset(kSlotCount - 1) == 680);

// Order here does not affect header offsets, only the order in which accelerator() lists entries.
// InitDriver is included although it has no slot, because good_record() demands that its name be
// built in too.
const std::vector<std::string_view> kBuiltinEntries = {
    "InitDriver", "PlugAndPlayInit", "GetVideoModeInfo", "SetVideoMode", "RestoreTextMode",
    "SetBank", "SetDisplayStart", "SetActiveBuffer", "SetVisibleBuffer", "SetPaletteData",
    "SetGammaCorrectData", "WaitTillIdle", "EnableDirectAccess", "DisableDirectAccess", "SetCursor",
    "SetCursorPos", "SetCursorColor", "ShowCursor", "OemExt", "SupplementalExt", "HardwareState",
    // Drawing.
    "SetMix", "Set8x8MonoPattern", "Set8x8ColorPattern", "SetLineStipple", "SetClipRect",
    "DrawScan", "DrawPattScan", "DrawColorPattScan", "DrawScanList", "DrawRect", "DrawPattRect",
    "DrawColorPattRect", "DrawLine", "DrawStippleLine", "DrawTrap", "DrawTri", "DrawQuad",
    "PutMonoImage", "BitBlt", "BitBltLin", "SrcTransBlt", "SrcTransBltLin", "DstTransBlt",
    "DstTransBltLin", "Set8x8ColorPatternExt", "Use8x8ColorPatternExt", "SetLineStippleCount",
    "DrawPattScanList", "DrawColorPattScanList", "PutMonoImageExt", "PutMonoImageLin",
    "PutMonoImageBM", "BitBltLinExt", "BitBltBM", "SrcTransBltLinExt", "SrcTransBltBM",
    "DstTransBltLinExt", "DstTransBltBM"};

std::size_t slot_of(std::string_view name) {
  // An empty name would otherwise match the first unused slot, 44.
  if (name.empty()) return kSlotCount;
  for (std::size_t i = 0; i < kSlotCount; ++i)
    if (kSlotNames[i] == name) return i;
  // One past the last slot means "not found"; callers must test for it before computing an offset.
  return kSlotCount;
}

bool builtin(std::string_view name) {
  return std::find(kBuiltinEntries.begin(), kBuiltinEntries.end(), name) != kBuiltinEntries.end();
}

namespace {

constexpr std::uint32_t kMemoryKb = 4096;
constexpr std::uint32_t kRegisterArea = 0xCF000, kRegisterLen = 0x1000;

// Width, height and depth must be nonzero, since they end up as divisors. Depths round up to whole
// bytes, so 15 bits take 2, and rows are packed without padding. For 640x480 at 8 bits in 4 MB,
// the pitch is 640 and 4194304 / 307200 gives 13 buffers. The cap of 255 keeps the count within
// the one-byte BnkMaxBuffers and LinMaxBuffers.
AfModeInfo mode_info(int w, int h, int bits, std::uint32_t memory) {
  AfModeInfo m{};
  const int bytes = (bits + 7) / 8;
  const std::uint32_t pitch = static_cast<std::uint32_t>(w * bytes);
  const std::uint32_t buffers =
      std::min<std::uint32_t>(memory / (pitch * static_cast<std::uint32_t>(h)), 255);
  m.Attributes =
      static_cast<std::uint16_t>((buffers > 1 ? kModeMultiBuffer : 0) | kModeLinear | kModeAccel2D |
                                 kModeHWCursor | (bits == 8 ? kMode8BitDAC : 0));
  m.XResolution = static_cast<std::uint16_t>(w);
  m.YResolution = static_cast<std::uint16_t>(h);
  m.BytesPerScanLine = static_cast<std::uint16_t>(pitch);
  m.BitsPerPixel = static_cast<std::uint16_t>(bits);
  m.MaxBuffers = static_cast<std::uint16_t>(buffers);
  // Four pairs of mask size and bit position, for red, green, blue and reserved, in the order of
  // the struct's fields. At 15 bits, red is 5 bits at position 10 and the reserved bit is at 15.
  // An 8-bit mode keeps all zeros.
  std::uint8_t f[8] = {};
  switch (bits) {
    case 15: {
      const std::uint8_t v[8] = {5, 10, 5, 5, 5, 0, 1, 15};
      std::memcpy(f, v, 8);
      break;
    }
    case 16: {
      const std::uint8_t v[8] = {5, 11, 6, 5, 5, 0, 0, 0};
      std::memcpy(f, v, 8);
      break;
    }
    case 24: {
      const std::uint8_t v[8] = {8, 16, 8, 8, 8, 0, 0, 0};
      std::memcpy(f, v, 8);
      break;
    }
    case 32: {
      const std::uint8_t v[8] = {8, 16, 8, 8, 8, 0, 8, 24};
      std::memcpy(f, v, 8);
      break;
    }
    default: break;
  }
  // Each copy fills eight consecutive one-byte fields starting at the named one, so these fields
  // must stay adjacent and in this order in AfModeInfo.
  std::memcpy(&m.RedMaskSize, f, 8);
  std::memcpy(&m.LinRedMaskSize, f, 8);
  // The longest row that still leaves room for all h rows, rounded down to a multiple of 4 and
  // capped at 0x7FFC. With 480 rows, 4194304 / 480 = 8738 becomes 8736, which at 24 bits is 2912
  // pixels.
  const std::uint32_t most =
      std::min<std::uint32_t>(0x7FFC, memory / static_cast<std::uint32_t>(h)) & ~3u;
  m.MaxBytesPerScanLine = static_cast<std::uint16_t>(most);
  m.MaxScanLineWidth = static_cast<std::uint16_t>(most / static_cast<std::uint32_t>(bytes));
  m.LinBytesPerScanLine = static_cast<std::uint16_t>(pitch);
  m.BnkMaxBuffers = static_cast<std::uint8_t>(buffers);
  m.LinMaxBuffers = static_cast<std::uint8_t>(buffers);
  return m;
}

}  // namespace

Description accelerator() {
  Description d;
  d.version = kVersion20;
  d.attributes = kHaveMultiBuffer | kHaveVirtualScroll | kHaveBankedBuffer | kHaveLinearBuffer |
                 kHaveHWCursor | kHave8BitDAC | kHaveAccel2D;
  d.bank_size_kb = 64;
  d.banked_base = kVideoWindow;
  d.linear_size_kb = kMemoryKb;
  d.linear_base = kLinearBase;
  d.io_base[0] = kRegisterArea;
  d.io_len[0] = kRegisterLen;
  const std::uint32_t memory = kMemoryKb * 1024;
  for (int di = 0; di < 5; ++di)
    for (int ri = 0; ri < 15; ++ri) {
      // The depth picks a block of sixteen mode numbers and the resolution an index within it:
      // 640x480 at 16 bits is 0x100 + 2 * 0x10 + 8 = 0x128. Skipped modes leave gaps, so the other
      // numbers do not shift.
      const CardResolution& r = kCardResolutions[ri];
      const int bits = kCardDepths[di];
      // A mode needs room for at least one full frame: 1600x1200 at 16 bits takes 3840000 bytes
      // and stays, at 24 bits it takes 5760000 and is dropped.
      if (static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>((bits + 7) / 8) *
              static_cast<std::uint64_t>(r.h) >
          memory)
        continue;
      d.modes.push_back(
          {static_cast<std::uint16_t>(0x100 + di * 0x10 + ri), mode_info(r.w, r.h, bits, memory)});
    }
  // InitDriver drops out here for want of a slot; it reaches the file through
  // Description::init_driver instead.
  for (std::string_view name : kBuiltinEntries)
    if (slot_of(name) < kSlotCount) d.entries.emplace_back(name);
  // Bank in EDX (the loader's prologue moves it from EAX), 64 KB banks: no shift; then the card's
  // window-control body and the return the copy leaves out.
  d.set_bank32 = {0x31, 0xDB, 0xB1, 0x00, 0xD2, 0xE2};
  d.set_bank32.insert(d.set_bank32.end(), kWindowBody.begin(), kWindowBody.end());
  // check_image() requires this value as the routine's last byte.
  d.set_bank32.push_back(0xC3);
  return d;
}

// The zeroed header comes first, then the mode list, mode blocks, entry records and bank routine
// are appended in turn. Header fields not set here stay zero.
std::vector<std::uint8_t> write_file(const Description& d) {
  std::vector<std::uint8_t> f(kHeaderSize, 0);
  // Ten bytes cover the nine characters and one NUL; the zeroed header supplies the other two that
  // check_image() compares.
  std::memcpy(f.data() + kSignature, "VBEAF.DRV", 10);
  put32(f.data(), kVersion, d.version);
  put32(f.data(), kAttributes, d.attributes);
  put32(f.data(), kBankSize, d.bank_size_kb);
  put32(f.data(), kBankedBasePtr, d.banked_base);
  put32(f.data(), kLinearSize, d.linear_size_kb);
  put32(f.data(), kLinearBasePtr, d.linear_base);
  for (std::size_t i = 0; i < 4; ++i) {
    put32(f.data(), kIOMemoryBase + 4 * i, d.io_base[i]);
    put32(f.data(), kIOMemoryLen + 4 * i, d.io_len[i]);
  }
  // Gives the offset of the next byte to be appended, so it must be read before the data it
  // describes is added.
  auto here = [&] { return static_cast<std::uint32_t>(f.size()); };
  put32(f.data(), kAvailableModes, here());
  for (const AfMode& m : d.modes)
    f.push_back(static_cast<std::uint8_t>(m.number)),
        f.push_back(static_cast<std::uint8_t>(m.number >> 8));
  // The terminator is written even for an empty mode list. Padding then aligns the mode blocks:
  // two modes end at 684 + 4 + 2 = 690, padded to 692.
  f.push_back(0xFF), f.push_back(0xFF);
  while (f.size() % 4) f.push_back(0);
  put32(f.data(), kModeInfo, here());
  // Blocks must follow the order of the mode numbers, because the two lists are paired by index
  // alone. The raw copy relies on the packed struct and a little-endian host.
  for (const AfMode& m : d.modes) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&m.info);
    f.insert(f.end(), b, b + sizeof m.info);
  }
  auto record = [&](std::string_view name) {
    const std::uint32_t at = here();
    std::uint8_t r[kEntryRecordSize] = {'A', 'F', 'E', 'N'};
    // At most 27 characters are copied, so the zeroed record always keeps a terminating NUL.
    std::memcpy(r + 4, name.data(), std::min(name.size(), kEntryNameMax - 1));
    f.insert(f.end(), r, r + kEntryRecordSize);
    return at;
  };
  if (!d.init_driver.empty()) put32(f.data(), kInitDriver, record(d.init_driver));
  for (const std::string& name : d.entries) {
    // A name without a slot is dropped silently, with neither a record nor a header entry.
    const std::size_t slot = slot_of(name);
    if (slot < kSlotCount) put32(f.data(), slot_offset(slot), record(name));
  }
  if (!d.set_bank32.empty()) {
    put32(f.data(), kSetBank32Len, static_cast<std::uint32_t>(d.set_bank32.size()));
    put32(f.data(), kSetBank32, here());
    f.insert(f.end(), d.set_bank32.begin(), d.set_bank32.end());
  }
  return f;
}

namespace {

// A range of `count` bytes at `offset` that lies inside the image.
bool inside(std::uint64_t offset, std::uint64_t count, std::size_t size) {
  // Comparing the count with the bytes left, after offset <= size is known, avoids both a wrapping
  // sum and a wrapping subtraction. With size 700 and offset 690, a 32-byte record fails because
  // only 10 bytes remain. Offsets into the header are refused, zero included.
  return offset >= kHeaderSize && offset <= size && count <= size - offset;
}

// An entry record at `offset` naming `name`, which is built in.
bool good_record(const std::uint8_t* image, std::size_t size, std::uint32_t offset,
                 std::string_view name) {
  if (!inside(offset, kEntryRecordSize, size)) return false;
  const std::uint8_t* r = image + offset;
  if (std::memcmp(r, "AFEN", 4) != 0) return false;
  const char* text = reinterpret_cast<const char*>(r + 4);
  const std::size_t n = strnlen(text, kEntryNameMax);
  // No NUL within the 28 bytes means the name is unterminated.
  if (n == kEntryNameMax) return false;
  return std::string_view(text, n) == name && builtin(name);
}

std::string check_modes(const std::uint8_t* image, std::size_t size) {
  const std::uint32_t list = get32(image, kAvailableModes);
  std::size_t count = 0;
  for (;; ++count) {
    // The bound stops a list without a terminator; up to 256 modes pass. The 64-bit product keeps
    // a large list offset from wrapping before the range test.
    if (count > 256 || !inside(list + 2ull * count, 2, size)) return "AvailableModes";
    if (get16(image, list + 2 * count) == 0xFFFF) break;
  }
  const std::uint32_t blocks = get32(image, kModeInfo);
  // One test covers all the blocks, so the loop below can copy each without checking again.
  if (!inside(blocks, static_cast<std::uint64_t>(count) * kModeInfoSize, size)) return "ModeInfo";
  for (std::size_t i = 0; i < count; ++i) {
    AfModeInfo m;
    std::memcpy(&m, image + blocks + i * kModeInfoSize, sizeof m);
    const int bits = m.BitsPerPixel;
    const bool depth = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    const std::uint32_t row =
        static_cast<std::uint32_t>(m.XResolution) * static_cast<std::uint32_t>((bits + 7) / 8);
    // A row must hold every visible pixel: 800 pixels at 24 bits need 2400 bytes. A linear pitch
    // of zero is accepted, but the banked one must always be large enough.
    if (!depth || m.XResolution == 0 || m.YResolution == 0 || m.BytesPerScanLine < row ||
        (m.LinBytesPerScanLine != 0 && m.LinBytesPerScanLine < row))
      return "ModeInfo[" + std::to_string(i) + "]";
  }
  return "";
}

}  // namespace

std::string check_image(const std::uint8_t* image, std::size_t size,
                        std::array<bool, kSlotCount>* slots) {
  // This must come first: the get32() calls below do no bounds checks, and every fixed field lies
  // within kHeaderSize.
  if (!image || size < kHeaderSize) return "file size";
  if (std::memcmp(image + kSignature, "VBEAF.DRV\0\0\0", 12) != 0) return "Signature";
  const std::uint32_t version = get32(image, kVersion);
  if (version < kVersion10 || version > 0x2FF) return "AFVersion";
  if (std::string bad = check_modes(image, size); !bad.empty()) return bad;
  if (get32(image, kBankedBasePtr) != 0) {
    const std::uint32_t kb = get32(image, kBankSize);
    if (kb == 0 || kb > 64) return "BankSize";
  }
  if (get32(image, kLinearBasePtr) != 0) {
    const std::uint32_t kb = get32(image, kLinearSize);
    // Keeps the size in bytes, kilobytes times 1024, within 32 bits.
    if (kb == 0 || kb > 0xFFFFFFFFu / 1024) return "LinearSize";
  }
  for (std::size_t i = 0; i < 4; ++i)
    if (get32(image, kIOMemoryBase + 4 * i) != 0 && get32(image, kIOMemoryLen + 4 * i) == 0)
      return "IOMemoryLen[" + std::to_string(i) + "]";
  if (const std::uint32_t at = get32(image, kSetBank32); at != 0) {
    const std::uint32_t len = get32(image, kSetBank32Len);
    // The range test precedes the read of the last byte, which would otherwise use an unchecked
    // offset.
    if (len < 2 || !inside(at, len, size) || image[at + len - 1] != 0xC3) return "SetBank32";
  }
  if (!good_record(image, size, get32(image, kInitDriver), "InitDriver")) return "InitDriver";
  // Before 2.0 only slots 0 to 39 count; later ones are reported absent whatever their header
  // bytes hold.
  const std::size_t last = version >= kVersion20 ? kSlotCount : kFirst20Slot;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const std::uint32_t at = get32(image, slot_offset(slot));
    // The two slots nobody uses are never read.
    const bool present = slot < last && at != 0 && !kSlotNames[slot].empty();
    // Stored before the record is checked, so a failing slot is still marked present. After an
    // early return, the elements not yet reached keep the caller's values.
    if (slots) (*slots)[slot] = present;
    if (!present) continue;
    if (!good_record(image, size, at, kSlotNames[slot])) return std::string(kSlotNames[slot]);
  }
  // The plug-and-play start is called unconditionally from 2.0 on.
  if (version >= kVersion20 && get32(image, slot_offset(kFirst20Slot)) == 0)
    return "PlugAndPlayInit";
  return "";
}

}  // namespace vz::platform::pc::af
