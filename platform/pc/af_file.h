// The accelerator driver file "VBEAF.DRV" of the emulated accelerated card, as this system writes
// and reads it. The file is data only: nothing in it is ever run. Its header sits at the offsets
// of the VBE/AF layout (the fields below); each entry point is 0 (not supported) or the offset of
// an entry record that names one of the accelerator's built-in entries, and the start routines
// (InitDriver, PlugAndPlayInit) are entry records too. Pointer fields hold 32-bit offsets from
// the image start. The fields the loader fills (mappings, selectors, callbacks) hold 32-bit
// handles of the emulated machine; native pointers never live in the image.
//
// Layout (little-endian, offsets in bytes):
//   0    Signature, 12 bytes: "VBEAF.DRV" and NULs
//   12   AFVersion: 100h-2FFh (200h and later: the 2.0 entries and the plug-and-play start)
//   180  AvailableModes: offset of the 16-bit mode numbers, ended by FFFFh
//   184  ModeInfo: offset of one 36-byte mode block (AfModeInfo) per mode, in list order
//   188  Attributes; 192 BankSize (KB); 196 BankedBasePtr; 200 LinearSize (KB); 204 LinearBasePtr
//   216  IOMemoryBase[4]; 232 IOMemoryLen[4]
//   288  IOMemMaps[4], 304 BankedMem, 308 LinearMem, 312 the five selectors (filled by the loader)
//   332  BufferEndX, BufferEndY, OriginOffset, OffscreenOffset, OffscreenStartY, OffscreenEndY
//   396  SetBank32Len; 400 SetBank32 (offset of bytes ending in C3h, copied and never run)
//   404  Int86, 408 CallRealMode (filled: callback handles)
//   412  InitDriver: offset of an entry record
//   416  the entry points, 4 bytes each, to 680 (the 2.0 ones from 576)
// An entry record is 32 bytes: "AFEN", then the entry's name, NUL-terminated within 28 bytes. It
// must name the entry of its own slot, and that entry must be built into the accelerator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform::pc::af {

constexpr std::size_t kSignature = 0, kVersion = 12, kAvailableModes = 180, kModeInfo = 184;
constexpr std::size_t kAttributes = 188, kBankSize = 192, kBankedBasePtr = 196, kLinearSize = 200;
constexpr std::size_t kLinearBasePtr = 204, kIOMemoryBase = 216, kIOMemoryLen = 232;
constexpr std::size_t kIOMemMaps = 288, kBankedMem = 304, kLinearMem = 308, kSelectors = 312;
constexpr std::size_t kBufferEndX = 332, kBufferEndY = 336, kOriginOffset = 340;
constexpr std::size_t kOffscreenOffset = 344, kOffscreenStartY = 348, kOffscreenEndY = 352;
constexpr std::size_t kSetBank32Len = 396, kSetBank32 = 400, kInt86 = 404, kCallRealMode = 408;
constexpr std::size_t kInitDriver = 412, kFirstEntry = 416, kFirst20Entry = 576;
constexpr std::size_t kHeaderSize = 684;
constexpr std::size_t kEntryRecordSize = 32, kEntryNameMax = 28;
constexpr std::size_t kModeInfoSize = 36;
// The largest driver file the loader reads.
constexpr std::size_t kMaxFileSize = 1u << 20;
constexpr std::uint32_t kVersion10 = 0x100, kVersion20 = 0x200;

// Header Attributes bits.
constexpr std::uint32_t kHaveMultiBuffer = 0x01, kHaveVirtualScroll = 0x02,
                        kHaveBankedBuffer = 0x04, kHaveLinearBuffer = 0x08, kHaveAccel2D = 0x10,
                        kHaveHWCursor = 0x40, kHave8BitDAC = 0x80;

// The entry slots from offset 416 on, in order; "" marks the two 2.0 slots nobody uses.
constexpr std::size_t kSlotCount = 67;
extern const std::array<std::string_view, kSlotCount> kSlotNames;
constexpr std::size_t slot_offset(std::size_t slot) { return kFirstEntry + 4 * slot; }
// Slot of `name` (InitDriver is not a slot), or kSlotCount.
std::size_t slot_of(std::string_view name);
// Slots 0-39 are VBE/AF 1.0; 40 (PlugAndPlayInit) onward are 2.0 only.
constexpr std::size_t kFirst20Slot = 40;

// The entries built into the emulated accelerator (a record naming another is refused).
extern const std::vector<std::string_view> kBuiltinEntries;
bool builtin(std::string_view name);

#pragma pack(push, 1)
// A mode block, as GetVideoModeInfo hands it out.
struct AfModeInfo {
  std::uint16_t Attributes, XResolution, YResolution, BytesPerScanLine, BitsPerPixel, MaxBuffers;
  std::uint8_t RedMaskSize, RedFieldPosition, GreenMaskSize, GreenFieldPosition, BlueMaskSize,
      BlueFieldPosition, RsvdMaskSize, RsvdFieldPosition;
  std::uint16_t MaxBytesPerScanLine, MaxScanLineWidth, LinBytesPerScanLine;
  std::uint8_t BnkMaxBuffers, LinMaxBuffers;
  std::uint8_t LinRedMaskSize, LinRedFieldPosition, LinGreenMaskSize, LinGreenFieldPosition,
      LinBlueMaskSize, LinBlueFieldPosition, LinRsvdMaskSize, LinRsvdFieldPosition;
};
#pragma pack(pop)
static_assert(sizeof(AfModeInfo) == kModeInfoSize);

// Mode attribute bits.
constexpr std::uint16_t kModeMultiBuffer = 0x01, kModeLinear = 0x08, kModeAccel2D = 0x10,
                        kModeHWCursor = 0x40, kMode8BitDAC = 0x80;

struct AfMode {
  std::uint16_t number;
  AfModeInfo info;
};

// What the writer makes a driver file from.
struct Description {
  std::uint32_t version = kVersion20;
  std::uint32_t attributes = 0;
  std::uint32_t bank_size_kb = 0, banked_base = 0;
  std::uint32_t linear_size_kb = 0, linear_base = 0;
  std::array<std::uint32_t, 4> io_base{}, io_len{};
  std::vector<AfMode> modes;
  std::string init_driver = "InitDriver";
  std::vector<std::string> entries;      // names of the slots that are present
  std::vector<std::uint8_t> set_bank32;  // empty: none
};

// The emulated accelerated card: the "svga" card's 4 MB of video memory with its linear buffer
// and bank window, one register area, every entry the accelerator has built in, and a 32-bit
// bank routine.
Description accelerator();
std::vector<std::uint8_t> write_file(const Description& d);

// The image checked field by field: the empty string when it is a driver file, else the name of
// the first field that failed ("Signature", "AvailableModes", "SetCursor", "file size", ...).
// `slots` receives, for each slot, whether an entry is present.
std::string check_image(const std::uint8_t* image, std::size_t size,
                        std::array<bool, kSlotCount>* slots = nullptr);

inline std::uint32_t get32(const std::uint8_t* p, std::size_t at) {
  return static_cast<std::uint32_t>(p[at]) | static_cast<std::uint32_t>(p[at + 1]) << 8 |
         static_cast<std::uint32_t>(p[at + 2]) << 16 | static_cast<std::uint32_t>(p[at + 3]) << 24;
}
inline void put32(std::uint8_t* p, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t get16(const std::uint8_t* p, std::size_t at) {
  return static_cast<std::uint16_t>(p[at] | p[at + 1] << 8);
}

}  // namespace vz::platform::pc::af
