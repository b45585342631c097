// The emulated accelerator: the built-in entries a driver file names, over the SuperVGA card.
#include "platform/pc/accel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "platform/guard/guard.h"
#include "platform/pc/af_file.h"
#include "platform/pc/internal.h"

namespace vz::platform::pc {

using namespace detail;

namespace {

constexpr const char* kBusyWhy = "video memory touched while the accelerator is busy";

// The accelerator's whole state. The entries below change it from the registers they are given,
// and the screen overlay reads the cursor and gamma from it. A busy accelerator has shut set as
// well only when the checker is on, so the two flags are kept apart.
struct Accel {
  bool present = false;
  bool busy = false;
  bool shut = false;  // the checker closes video memory for the busy state
  int bits = 0;
  // Pitch is in bytes and height in lines of one buffer. Buffers lie one after another, each pitch
  // * height bytes long.
  std::uint32_t pitch = 0, height = 0, buffers = 1;
  std::uint32_t start_x = 0, start_y = 0;
  int visible = 0;
  AfCursorState cursor{};
  std::array<std::array<std::uint8_t, 3>, 256> gamma{};
  // False while the table maps each level to itself, which lets the overlay skip the gamma pass.
  bool gamma_set = false;
  int power = 0;
};

Accel& ac() {
  static Accel a;
  return a;
}

// Handles are positions in this list, so entries are appended and never removed or reordered.
std::vector<AfEntry>& callbacks() {
  static std::vector<AfEntry> c;
  return c;
}

void identity_gamma() {
  for (int i = 0; i < 256; ++i)
    ac().gamma[static_cast<std::size_t>(i)].fill(static_cast<std::uint8_t>(i));
  ac().gamma_set = false;
}

// Holds for entries that get the driver image in EBX; SupplementalExt uses that register for its
// own arguments.
std::uint8_t* image(AfRegs& r) { return reinterpret_cast<std::uint8_t*>(r.ebx); }

// Does nothing when memory is already shut or the checker is off, so repeated work shuts it once.
void close_memory() {
  Accel& a = ac();
  if (a.shut || !guard::checking()) return;
  if (guard::Memory* m = card_memory_block()) m->shut(kBusyWhy);
  a.shut = true;
}
void open_memory() {
  Accel& a = ac();
  if (!a.shut) return;
  if (guard::Memory* m = card_memory_block()) m->unshut();
  a.shut = false;
}
// Ends the busy state, opening video memory if the checker had shut it.
void idle() {
  open_memory();
  ac().busy = false;
}

// True when AX comes back as 0x004F, the VESA answer for a supported call that succeeded. The
// touch object keeps memory open while the BIOS code runs, even if the accelerator is busy.
bool bios(unsigned ax, unsigned bx, unsigned cx = 0, unsigned dx = 0) {
  Regs r{};
  r.eax = ax, r.ebx = bx, r.ecx = cx, r.edx = dx;
  SRegs s{};
  const EmulatorTouch touch;
  return vesa_bios(r, s) && lo16(r.eax) == 0x004F;
}

// The mode block of `mode` in the driver's own list, or false.
bool mode_block(const std::uint8_t* img, unsigned mode, af::AfModeInfo* info) {
  // Two parallel tables: 16-bit mode numbers ended by 0xFFFF, and mode blocks in the same order. A
  // number found at position 3, offset list + 6, takes the block at blocks + 3 * kModeInfoSize.
  const std::uint32_t list = af::get32(img, af::kAvailableModes);
  const std::uint32_t blocks = af::get32(img, af::kModeInfo);
  // The limit of 256 ends the search in a list that has no end mark.
  for (std::uint32_t i = 0; i < 256; ++i) {
    const unsigned n = af::get16(img, list + 2 * i);
    if (n == 0xFFFF) return false;
    if (n == mode) {
      std::memcpy(info, img + blocks + i * af::kModeInfoSize, sizeof *info);
      return true;
    }
  }
  return false;
}

void show_start() {
  Accel& a = ac();
  bios(0x4F07, 0, a.start_x, a.start_y + static_cast<std::uint32_t>(a.visible) * a.height);
}

void InitDriver(AfRegs& r) {
  const std::uint8_t* img = image(r);
  const std::uint32_t linear = af::get32(img, af::kLinearBasePtr),
                      banked = af::get32(img, af::kBankedBasePtr);
  // Accepts a driver file whose addresses are this card's or zero. The linear size counts
  // kilobytes and is multiplied in 64 bits, so a large value cannot wrap and pass the test.
  const bool ours = ac().present &&
                    (linear == 0 || (linear == kLinearBase &&
                                     af::get32(img, af::kLinearSize) * 1024ull <= linear_size())) &&
                    (banked == 0 || banked == kVideoWindow);
  r.eax = ours ? 0 : 1;
}

void PlugAndPlayInit(AfRegs& r) { r.eax = ac().present ? 0 : 1; }

void GetVideoModeInfo(AfRegs& r) {
  af::AfModeInfo info;
  // A null destination or an unlisted mode answers all ones, and nothing is written to the
  // caller's block.
  if (!r.edi || !mode_block(image(r), u32(r.eax) & 0xFFFF, &info)) {
    r.eax = 0xFFFFFFFFu;
    return;
  }
  std::memcpy(reinterpret_cast<void*>(r.edi), &info, sizeof info);
  r.eax = 0;
}

// Checks the whole request before touching the card, so a request those checks refuse leaves the
// current mode running. The BIOS calls come next, and the state and the image's fields are updated
// after they succeed.
void SetVideoMode(AfRegs& r) {
  Accel& a = ac();
  std::uint8_t* img = image(r);
  const unsigned mode = u32(r.eax) & 0xFFFF;
  af::AfModeInfo m;
  // Failure is the answer until the end, so the early returns need not set it. The mode number was
  // read from this register above.
  r.eax = 1;
  // The low 13 bits are the mode number. Above them, 0x2000 asks for several buffers, 0x4000 for
  // linear memory and 0x8000 for video memory to be left uncleared.
  if (!mode_block(img, mode & 0x1FFF, &m)) return;
  const bool linear = (mode & 0x4000) != 0;
  if (linear ? !(m.Attributes & af::kModeLinear) || af::get32(img, af::kLinearBasePtr) == 0
             : af::get32(img, af::kBankedBasePtr) == 0)
    return;
  const std::uint32_t vx = u32(r.edx), vy = u32(r.esi);
  // Both sizes zero means the mode's own resolution. Once one is given, both must cover the
  // screen: 800 by 0 is refused.
  if ((vx || vy) && (vx < m.XResolution || vy < m.YResolution)) return;
  const std::uint32_t width = vx ? vx : m.XResolution, height = vy ? vy : m.YResolution;
  std::uint32_t buffers = (mode & 0x2000) ? std::max<std::uint32_t>(1, u32(r.ebp)) : 1;
  // Rounds up to whole bytes: 15 bits give 22 / 8 = 2.
  const std::uint32_t bytes = (m.BitsPerPixel + 7u) / 8u;
  std::uint32_t pitch = std::max<std::uint32_t>(u32(r.ecx), width * bytes);
  // Rounds up to a multiple of 4: 801 becomes 804.
  pitch = (pitch + 3) & ~3u;
  const int card_mode = card_mode_number(m.XResolution, m.YResolution, m.BitsPerPixel);
  // In 64 bits, as the caller's sizes could overflow 32 and slip under the limit.
  const std::uint64_t need = static_cast<std::uint64_t>(pitch) * height * buffers;
  if (!card_mode || pitch > 0x7FFF || need > linear_size()) return;
  idle();
  if (!bios(0x4F02, static_cast<unsigned>(card_mode) | (linear ? 0x4000u : 0u) | (mode & 0x8000u)))
    return;
  // The BIOS is asked for a line length just when it differs from the mode's natural one.
  if (pitch != m.XResolution * bytes && !bios(0x4F06, 2, pitch)) return;
  // The upper byte is the DAC width: 8 bits per component in 256-colour modes, 6 in the others.
  bios(0x4F08, m.BitsPerPixel == 8 ? 0x0800u : 0x0600u);
  a.bits = m.BitsPerPixel;
  a.pitch = pitch;
  a.height = height;
  a.buffers = buffers;
  a.start_x = a.start_y = 0;
  a.visible = 0;
  a.cursor.visible = false;
  identity_gamma();
  accel_draw_reset();
  af::put32(img, af::kBufferEndX, width - 1);
  af::put32(img, af::kBufferEndY, height - 1);
  af::put32(img, af::kOriginOffset, 0);
  af::put32(img, af::kOffscreenOffset, pitch * height * buffers);
  af::put32(img, af::kOffscreenStartY, height * buffers);
  af::put32(img, af::kOffscreenEndY, linear_size() / pitch - 1);
  r.ecx = pitch;
  r.eax = 0;
  // Clearing video memory is the accelerator's work.
  if (!(mode & 0x8000)) accelerator_work();
}

// Sets text mode 3 through interrupt 0x10 by way of the program's own callback, whose handle is
// read from the driver image. The accelerator is idled and the cursor hidden even when that
// callback is absent.
void RestoreTextMode(AfRegs& r) {
  idle();
  ac().cursor.visible = false;
  const AfEntry int86 = af_callback(af::get32(image(r), af::kInt86));
  if (!int86) {
    report_unsupported("accelerator: RestoreTextMode without the program's Int86 callback");
    return;
  }
  AfRealModeRegs rm{};
  rm.eax = 0x0003;
  AfRegs call{};
  call.ebx = 0x10;
  call.edi = reinterpret_cast<std::uintptr_t>(&rm);
  int86(call);
}

void SetBank(AfRegs& r) { bios(0x4F05, 0, 0, u32(r.eax) & 0xFFFF); }

void SetDisplayStart(AfRegs& r) {
  Accel& a = ac();
  a.start_x = u32(r.eax);
  a.start_y = u32(r.ecx);
  (void)r.edx;  // the emulated beam needs no wait
  show_start();
}

// Moves where drawing goes, not what is shown; an index past the last buffer is ignored. With two
// buffers of 640 by 480 at 8 bits, index 1 puts the origin at byte 307200 and the off-screen lines
// start at 480 instead of 960.
void SetActiveBuffer(AfRegs& r) {
  Accel& a = ac();
  const std::uint32_t index = u32(r.eax);
  if (index >= a.buffers) return;
  std::uint8_t* img = image(r);
  af::put32(img, af::kOriginOffset, index * a.pitch * a.height);
  // Drawing coordinates count from the active buffer's origin: so do the off-screen lines.
  af::put32(img, af::kOffscreenStartY, a.height * (a.buffers - index));
  af::put32(img, af::kOffscreenEndY, linear_size() / a.pitch - 1 - index * a.height);
}

// Changes what is shown and leaves the drawing origin alone, so a program can draw in one buffer
// while showing another.
void SetVisibleBuffer(AfRegs& r) {
  Accel& a = ac();
  const std::uint32_t index = u32(r.eax);
  if (index >= a.buffers) return;
  a.visible = static_cast<int>(index);
  show_start();
}

void SetPaletteData(AfRegs& r) {
  if (!r.esi) return;
  const unsigned count = u32(r.eax), first = u32(r.ecx);
  if (first >= 256) return;
  // The count is cut to what fits: 10 colours from entry 250 load 6.
  card_palette(reinterpret_cast<const std::uint8_t*>(r.esi), first, std::min(count, 256 - first),
               u32(r.edx) != 0);
}

void SetGammaCorrectData(AfRegs& r) {
  if (!r.esi) return;
  const auto* e = reinterpret_cast<const std::uint8_t*>(r.esi);
  const unsigned count = u32(r.eax), first = u32(r.ecx);
  // Source entries are four bytes with blue first and the last one unused; the table stores red
  // first.
  for (unsigned i = 0; i < count && first + i < 256; ++i)
    ac().gamma[first + i] = {e[4 * i + 2], e[4 * i + 1], e[4 * i]};
  // Looks at the whole table, not just the loaded part, since a partial load can also bring it
  // back to identity.
  bool identity = true;
  for (int i = 0; i < 256; ++i)
    for (std::uint8_t c : ac().gamma[static_cast<std::size_t>(i)]) identity = identity && c == i;
  ac().gamma_set = !identity;
  // Gamma changes nothing in video memory, so the picture has to be marked as changed here; the
  // cursor entries do the same.
  machine().dirty = true;
}

// The busy state has no timer: it lasts until an entry calls idle(), as this one does.
void WaitTillIdle(AfRegs&) { idle(); }
void EnableDirectAccess(AfRegs&) { idle(); }
void DisableDirectAccess(AfRegs&) {}

void SetCursor(AfRegs& r) {
  // A null pointer keeps the shape already loaded.
  if (r.esi)
    std::memcpy(&ac().cursor.shape, reinterpret_cast<const void*>(r.esi), sizeof(AfCursorShape));
  machine().dirty = true;
}
void SetCursorPos(AfRegs& r) {
  // The casts let a position be negative: 0xFFFFFFF0 becomes -16, and the overlay clips what falls
  // outside.
  ac().cursor.x = static_cast<int>(u32(r.eax));
  ac().cursor.y = static_cast<int>(u32(r.ecx));
  machine().dirty = true;
}
// Red is in AL, green in AH and blue in CL. In 8-bit modes the overlay takes the red value as a
// palette index.
void SetCursorColor(AfRegs& r) {
  ac().cursor.red = lo8(u32(r.eax));
  ac().cursor.green = hi8(u32(r.eax));
  ac().cursor.blue = lo8(u32(r.ecx));
  machine().dirty = true;
}
void ShowCursor(AfRegs& r) {
  ac().cursor.visible = u32(r.eax) != 0;
  machine().dirty = true;
}

// The image comes in ECX, as for SupplementalExt.
void OemExt(AfRegs& r) { r.eax = u32(r.eax) == 0 ? 0x565A0100u : 0xFFFFFFFFu; }

const std::array<std::uint8_t, 128>& edid();

// BL and BH are the subfunction and state here: the image comes in ECX.
void SupplementalExt(AfRegs& r) {
  // Works on copies and stores both registers at the end, after AX has received the VESA status.
  std::uint32_t eax = u32(r.eax), ebx = u32(r.ebx);
  const unsigned bl = lo8(ebx), bh = hi8(ebx);
  bool done = false;
  if (lo16(eax) == 0x4F10) {
    if (bl == 0) {
      set_lo8(ebx, 0x10);  // VBE/PM 1.0
      set_hi8(ebx, 0x07);  // standby, suspend and off
      done = true;
    } else if (bl == 1 && (bh == 0 || bh == 1 || bh == 2 || bh == 4)) {
      ac().power = static_cast<int>(bh);
      done = true;
    } else if (bl == 2) {
      set_hi8(ebx, static_cast<unsigned>(ac().power));
      done = true;
    }
  } else if (lo16(eax) == 0x4F15) {
    if (bl == 0) {
      set_lo8(ebx, 0x03);  // DDC1 and DDC2
      set_hi8(ebx, 0x01);  // a second per block
      done = true;
    } else if (bl == 1 && u32(r.edx) == 0 && r.edi) {
      std::memcpy(reinterpret_cast<void*>(r.edi), edid().data(), edid().size());
      done = true;
    }
  }
  // AL is 0x4F in both cases; AH is 0 for success and 1 for failure.
  set16(eax, done ? 0x004F : 0x014F);
  r.eax = eax;
  r.ebx = ebx;
}

// Fixed EDID of the emulated monitor: header, maker "VZQ", 640x480 to 1600x1200 timings.
std::array<std::uint8_t, 128> make_edid() {
  std::array<std::uint8_t, 128> e{};
  const std::uint8_t head[] = {
      0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x5A, 0x31,  // "VZQ" in 5-bit letters
      0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x24, 0x01, 0x03};
  std::memcpy(e.data(), head, sizeof head);
  e[20] = 0x68, e[21] = 0x28, e[22] = 0x1E, e[23] = 0x78, e[24] = 0xEA;
  e[35] = 0x21, e[36] = 0x08, e[37] = 0x00;  // established timings: 640x480, 800x600, 1024x768
  for (int i = 38; i < 54; ++i) e[static_cast<std::size_t>(i)] = 0x01;
  const std::uint8_t name[] = {0,   0,   0,   0xFC, 0,   'V', 'Z',  ' ', 'M',
                               'o', 'n', 'i', 't',  'o', 'r', 0x0A, ' ', ' '};
  std::memcpy(e.data() + 54, name, sizeof name);
  // The last byte brings the sum of the 128 bytes to a multiple of 256: a sum ending in 0x34 needs
  // 0xCC, and one ending in 0x00 gives 0x100, which the cast turns into 0.
  unsigned sum = 0;
  for (int i = 0; i < 127; ++i) sum += e[static_cast<std::size_t>(i)];
  e[127] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
  return e;
}

const std::array<std::uint8_t, 128>& edid() {
  static const std::array<std::uint8_t, 128> e = make_edid();
  return e;
}

// What the hardware-state entry keeps: the accelerator's registers and the DAC.
struct Snapshot {
  // Copied as raw bytes to and from the caller's memory, so members must stay trivially copyable.
  // Mode, pitch and buffer count are not kept, so a restore does not bring the mode back.
  AfCursorState cursor;
  std::array<std::array<std::uint8_t, 3>, 256> gamma;
  bool gamma_set;
  int power;
  std::uint32_t start_x, start_y;
  int visible;
  std::array<std::uint8_t, 768> dac;
};

// EAX selects the action: 2 returns the size to allocate, 0 saves to ESI and 1 restores from it. A
// null pointer or another value answers all ones.
void HardwareState(AfRegs& r) {
  Accel& a = ac();
  switch (u32(r.eax)) {
    case 2: r.eax = sizeof(Snapshot); return;
    case 0: {
      if (!r.esi) break;
      const Snapshot s{a.cursor,  a.gamma,   a.gamma_set, a.power,
                       a.start_x, a.start_y, a.visible,   machine().vga.dac};
      std::memcpy(reinterpret_cast<void*>(r.esi), &s, sizeof s);
      r.eax = 0;
      return;
    }
    case 1: {
      if (!r.esi) break;
      Snapshot s;
      std::memcpy(&s, reinterpret_cast<const void*>(r.esi), sizeof s);
      a.cursor = s.cursor, a.gamma = s.gamma, a.gamma_set = s.gamma_set, a.power = s.power;
      a.start_x = s.start_x, a.start_y = s.start_y, a.visible = s.visible;
      machine().vga.dac = s.dac;
      machine().dirty = true;
      r.eax = 0;
      return;
    }
    default: break;
  }
  r.eax = 0xFFFFFFFFu;
}

struct Builtin {
  std::string_view name;
  AfEntry entry;
};
// clang-format off
const Builtin kBuiltins[] = {
    {"InitDriver", InitDriver}, {"PlugAndPlayInit", PlugAndPlayInit}, {"GetVideoModeInfo", GetVideoModeInfo},
    {"SetVideoMode", SetVideoMode}, {"RestoreTextMode", RestoreTextMode}, {"SetBank", SetBank},
    {"SetDisplayStart", SetDisplayStart}, {"SetActiveBuffer", SetActiveBuffer},
    {"SetVisibleBuffer", SetVisibleBuffer}, {"SetPaletteData", SetPaletteData},
    {"SetGammaCorrectData", SetGammaCorrectData}, {"WaitTillIdle", WaitTillIdle},
    {"EnableDirectAccess", EnableDirectAccess}, {"DisableDirectAccess", DisableDirectAccess},
    {"SetCursor", SetCursor}, {"SetCursorPos", SetCursorPos}, {"SetCursorColor", SetCursorColor},
    {"ShowCursor", ShowCursor}, {"OemExt", OemExt}, {"SupplementalExt", SupplementalExt},
    {"HardwareState", HardwareState}};
// clang-format on

}  // namespace

// A name must pass the driver file's own check first. It is then looked up among the entries
// above, and the drawing entries are tried last.
AfEntry af_builtin(std::string_view name) {
  if (!af::builtin(name)) return nullptr;
  for (const Builtin& b : kBuiltins)
    if (b.name == name) return b.entry;
  return accel_draw_entry(name);
}

// Turns a function pointer into a 32-bit value that fits a field of the driver image. The first
// callback gets 0xCB000001, and registering it again returns the same handle.
std::uint32_t af_callback_handle(AfEntry callback) {
  std::vector<AfEntry>& c = callbacks();
  auto it = std::find(c.begin(), c.end(), callback);
  if (it == c.end()) it = c.insert(c.end(), callback);
  return 0xCB000000u | static_cast<std::uint32_t>(it - c.begin() + 1);
}

// The reverse lookup. A wrong top byte, index 0 or an index past the list gives null, so an unset
// field of zero is rejected.
AfEntry af_callback(std::uint32_t handle) {
  const std::uint32_t index = handle & 0xFFFFFF;
  if ((handle & 0xFF000000u) != 0xCB000000u || index == 0 || index > callbacks().size())
    return nullptr;
  return callbacks()[index - 1];
}

void install_accelerator() {
  if (!have_card()) return;
  // Starts with no mode: bits and pitch are 0 until SetVideoMode succeeds.
  ac() = Accel{};
  ac().present = true;
  identity_gamma();
  accel_draw_reset();
  accel_drawn_reset();
}

bool have_accelerator() { return ac().present; }

// Marks work as started. It does nothing without an accelerator, so callers need not check for
// one.
void accelerator_work() {
  if (!ac().present) return;
  ac().busy = true;
  close_memory();
}

bool accelerator_busy() { return ac().busy; }
const AfCursorState& accelerator_cursor() { return ac().cursor; }
int accelerator_power_state() { return ac().power; }
int accelerator_visible_buffer() { return ac().visible; }
// The index wraps within the 256 levels, so 256 reads level 0; component 0 is red, 1 green and 2
// blue.
std::uint8_t accelerator_gamma(int index, int component) {
  return ac()
      .gamma[static_cast<std::size_t>(index & 0xFF)][static_cast<std::size_t>(component % 3)];
}
const std::uint8_t* accelerator_edid() { return edid().data(); }

namespace detail {

// The flag must be read before open_memory() clears it. A nested touch finds memory open and
// leaves it so, and the outermost one shuts it again.
EmulatorTouch::EmulatorTouch() : reopened(ac().shut) { open_memory(); }
EmulatorTouch::~EmulatorTouch() {
  if (reopened) close_memory();
}

void accel_geometry(int* bits, std::uint32_t* pitch) {
  *bits = ac().present ? ac().bits : 0;
  *pitch = ac().present ? ac().pitch : 0;
}

void remove_accelerator() {
  // Must come before the reset, which clears the shut flag: open_memory() would then do nothing
  // and the block would stay shut.
  open_memory();
  ac() = Accel{};
  accel_draw_reset();
}

bool accel_overlay_active() {
  const Accel& a = ac();
  return a.present && (a.cursor.visible || a.gamma_set);
}

// Draws on the finished 0xRRGGBB picture, not in video memory, so programs never read the cursor
// back. Gamma goes first, which leaves the cursor's colour uncorrected. The picture must hold
// width * height pixels.
void accel_overlay(std::vector<std::uint32_t>& picture, int width, int height, int bits) {
  const Accel& a = ac();
  if (!accel_overlay_active()) return;
  if (a.gamma_set && bits > 8)
    for (std::uint32_t& p : picture)
      p = static_cast<std::uint32_t>(a.gamma[(p >> 16) & 0xFF][0]) << 16 |
          a.gamma[(p >> 8) & 0xFF][1] << 8 | a.gamma[p & 0xFF][2];
  if (!a.cursor.visible) return;
  std::uint32_t colour =
      static_cast<std::uint32_t>(a.cursor.red) << 16 | a.cursor.green << 8 | a.cursor.blue;
  if (bits == 8) {
    // The DAC holds three bytes per colour, so index 5 starts at byte 15.
    const std::uint8_t* d = &machine().vga.dac[a.cursor.red * 3u];
    auto wide = [](std::uint8_t v) {
      // A 6-bit level is widened by repeating its top bits below: 63 becomes 252 | 3 = 255, so
      // full brightness is reached.
      return dac_mask() == 0xFF ? v : static_cast<std::uint32_t>(v << 2 | v >> 4);
    };
    colour = wide(d[0]) << 16 | wide(d[1]) << 8 | wide(d[2]);
  }
  const AfCursorShape& s = a.cursor.shape;
  for (int row = 0; row < 32; ++row) {
    const int y = a.cursor.y - s.hoty + row;
    if (y < 0 || y >= height) continue;
    for (int col = 0; col < 32; ++col) {
      const int x = a.cursor.x - s.hotx + col;
      if (x < 0 || x >= width) continue;
      // The leftmost column is the highest bit of the mask word.
      const std::uint32_t bit = 0x80000000u >> col;
      const bool andBit = s.andMask[row] & bit, xorBit = s.xorMask[row] & bit;
      std::uint32_t& p = picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(x)];
      // With both bits set the pixel is inverted, and with the AND bit alone it is kept. Without
      // the AND bit, the XOR bit chooses between the cursor colour and black.
      if (andBit && xorBit)
        p ^= 0xFFFFFF;
      else if (!andBit)
        p = xorBit ? colour : 0;
    }
  }
}

}  // namespace detail

}  // namespace vz::platform::pc
