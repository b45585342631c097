#include "host/render/driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dov/dov.h"
#include "host/input/input.h"
#include "host/machine/code.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/render/cells.h"
#include "host/render/display_object.h"
#include "host/render/raster.h"
#include "host/render/vram.h"
#include "host/sound/sound.h"
#include "host/startup/pacing.h"

namespace vz::render {

Slot PCDisplayList[kDisplaySlots];
i16 SpriteCount = 0;
int NextSlot = kDisplaySlots - 1;
GsSPRITE MY_D_CACHE_ADDR;
GsBOXF MY_D_CACHE_BOX;

namespace {
char g_fps_text[32] = "";
int g_shadow_slot[2] = {-1, -1};
int g_lowest_slot = kDisplaySlots;  // lowest slot taken this frame (reserved ones included)
// The row of the display-list set each slot was taken at: the planes a backdrop ends between.
int g_row = 0;
u16 g_row_of[kDisplaySlots];
// The colour the frame starts from, when the game asks for the surface to be cleared: drawn
// with the list, unless the opaque sprites cover the whole surface.
bool g_clear = false;
u16 g_clear_colour = 0;

int take_slot() {
  if (NextSlot < 0) return -1;  // the list is full: the surplus is dropped
  g_lowest_slot = NextSlot;
  g_row_of[NextSlot] = u16(g_row);
  return NextSlot--;
}

i32 hscroll(i32 worldx) { return i32((i64(worldx >> 16) * 0xCCCC) >> 16); }
i32 vscroll(i32 worldy) { return i32((i64(worldy >> 16) * 0xD999) >> 16); }

// Walks the display-list set. With `draw` false (a skipped frame) only the game state the walk
// changes moves on (command 3's scroll), so the game runs the same whether frames are drawn.
void walk_set(u32 set, i32& vs, bool draw) {
  for (u32 row = set;; row += 8) {
    u32 first = rd32(row), second = rd32(row + 4);
    if (first == 0) return;
    ++g_row;
    if (first == kDlistMarker) {
      if (!draw && second != 3 && second != 4) continue;
      switch (second) {
        case 0: DisplayFloor(true); break;
        case 1:
          for (int p = 0; p < 2; ++p) {
            u32 fighter = u32(cell32(p ? cells().p2_obj : cells().p1_obj));
            i16 adj = cell16(p ? cells().p2_shadadj : cells().p1_shadadj);
            if (SetupShadow(fighter, adj, ShadowObjs[p])) g_shadow_slot[p] = take_slot();
          }
          break;
        case 2: vs = vscroll(cell32(cells().worldtly)); break;
        case 3: {
          i32 t = i32(u32(cell32(cells().worldtly_t)) + u32(cell32(cells().scrolly)));
          set_cell32(cells().worldtly_t, u32(t));
          vs = vscroll(t);
          break;
        }
        case 4:
          if (cell16(cells().f_only_t)) return;
          break;
        default: break;
      }
      continue;
    }
    if (!draw) continue;
    i32 hs = hscroll(rd32s(second));
    // Every object of a chain comes from the game's pool: a chain longer than the pool loops (a
    // game fault), and is stopped here rather than walked for ever.
    u32 walked = 0;
    for (u32 o = rd32(first); o; o = obj(o).olink) {
      if (++walked > kObjCount) {
        char cause[96];
        std::snprintf(
            cause, sizeof cause,
            "display list: the object chain at %08X is longer than the pool of %u objects (a loop)",
            first, kObjCount);
        code_fault(kLockBadAddress, cause);
      }
      ViewDispObj = o;
      i32 r = ProcessSprite(o, hs, vs, MY_D_CACHE_ADDR, MY_D_CACHE_BOX);
      if (r <= kScaled)
        StoreSprite(MY_D_CACHE_ADDR);
      else if (r == kBox) {
        int slot = take_slot();
        if (slot >= 0) MyGsSortBoxFill(MY_D_CACHE_BOX, slot);
      }
    }
  }
}
}  // namespace

void MyGsSortSprite(const GsSPRITE& prim, int slot) {
  PCDisplayList[slot].kind = Slot::kSprite;
  PCDisplayList[slot].sprite = prim;
  ++SpriteCount;
}

void MyGsSortBoxFill(GsBOXF& prim, int slot) {
  prim.attribute |= kAttrBox;
  PCDisplayList[slot].kind = Slot::kBox;
  PCDisplayList[slot].box = prim;
  ++SpriteCount;
}

void StoreSprite(const GsSPRITE& prim) {
  int slot = take_slot();
  if (slot >= 0) MyGsSortSprite(prim, slot);
}

u16* surface_of(DOVDC* dc) {
  const DOVDC& d = DOV_isCurrentDC(dc) ? __DOV_dc : *dc;
  return static_cast<u16*>(d.surface);
}

void DrawMyBoxFill(DOVDC*, const GsBOXF& b) {
  DOV_setColor(DOV_packColor(&__DOV_dc.pf, b.r, b.g, b.b));
  DOV_fillRectCoord(b.x, b.y, b.x + b.w, b.y + b.h);
}

void BuildDisplayList(DOVDC* dc) {
  i16 auto_erase = cell16(cells().f_auto_erase);
  u32 set = u32(cell32(cells().dlists));
  // Only the slots the last list took are emptied: the rest are empty already, and a walk over
  // all 1024 costs a frame 54 KB of memory traffic.
  for (int i = std::max(g_lowest_slot, 0); i < kDisplaySlots; ++i)
    PCDisplayList[i].kind = Slot::kEmpty;
  NextSlot = kDisplaySlots - 1;
  g_lowest_slot = kDisplaySlots;
  g_row = 0;
  g_shadow_slot[0] = g_shadow_slot[1] = -1;
  lNextDecompIndex = 0;
  InitUsedPlayerTPages();
  i32 vs = vscroll(cell32(cells().worldtly));
  SpriteCount = 0;
  ZeroDimPalettes();
  DOV_makeCurrentDC(dc);
  if (auto_erase) {
    u16 sky = u16(cell16(cells().irqskye));
    int r = ((sky >> 10 & 31) << 3) * cSysRed.get() / 128;
    int g = ((sky >> 5 & 31) << 3) * cSysGreen.get() / 128;
    int b = ((sky & 31) << 3) * cSysBlue.get() / 128;
    g_clear_colour = u16(DOV_packColor(&__DOV_dc.pf, r & 0xFF, g & 0xFF, b & 0xFF));
  }
  g_clear = auto_erase != 0;
  if (set && displayon.get()) walk_set(set, vs, true);
  i32 hs = hscroll(cell32(cells().worldtlx));
  vs = vscroll(cell32(cells().worldtly));
  for (int p = 0; p < 2; ++p) {
    int slot = g_shadow_slot[p];
    if (slot < 0) continue;
    if (ProcessShadow(p, hs, vs, MY_D_CACHE_ADDR, MY_D_CACHE_BOX) == kScaled)
      MyGsSortSprite(MY_D_CACHE_ADDR, slot);
  }
  CleanupPlayerTPages();
}

namespace {
// Pixels already hidden by opaque sprites drawn later in the frame, one bit a pixel.
class Cover {
 public:
  void clear() {
    if (top_ < bottom_) std::fill(&rows_[top_][0], &rows_[bottom_ - 1][0] + kWords, u64(0));
    top_ = kScreenH, bottom_ = 0;
  }
  void add(const Rect& r) {
    top_ = std::min(top_, r.y0), bottom_ = std::max(bottom_, r.y1);
    const Span sp(r);
    for (int y = r.y0; y < r.y1; ++y)
      for (int w = sp.first; w <= sp.last; ++w) rows_[y][w] |= sp.bits[w];
  }
  bool covers(const Rect& r) const {
    if (r.y0 < top_ || r.y1 > bottom_) return false;
    const Span sp(r);
    for (int y = r.y0; y < r.y1; ++y)
      for (int w = sp.first; w <= sp.last; ++w)
        if ((rows_[y][w] & sp.bits[w]) != sp.bits[w]) return false;
    return true;
  }

 private:
  static constexpr int kWords = (kScreenW + 63) / 64;
  // The words a rectangle's columns touch and the bits of each inside [r.x0, r.x1), the same
  // on every row.
  struct Span {
    int first, last;
    u64 bits[kWords] = {};
    explicit Span(const Rect& r) : first(r.x0 / 64), last((r.x1 - 1) / 64) {
      for (int w = first; w <= last; ++w) {
        const int lo = std::max(r.x0 - 64 * w, 0), hi = std::min(r.x1 - 64 * w, 64);
        const u64 upto = hi == 64 ? ~u64(0) : (u64(1) << hi) - 1;
        bits[w] = upto & ~((u64(1) << lo) - 1);
      }
    }
  };
  u64 rows_[kScreenH][kWords] = {};
  int top_ = 0, bottom_ = kScreenH;
};
Cover g_cover;
// Slots left out of this frame's drawing: every pixel they would write is overdrawn later.
bool g_hidden[kDisplaySlots];
int g_hidden_count = 0;

// Sprites smaller than this are drawn without asking whether they hide anything: the question
// costs about as much as drawing them.
constexpr int kOccluderPixels = 1024;

// The answer of SpriteHidesBelow for each slot's sprite, kept from frame to frame: the same
// sprite over video memory nobody wrote since answers the same without a look at its texels.
struct HidesBelow {
  GsSPRITE sprite{};
  u64 writes = 0;
  bool known = false, hides = false;
};
HidesBelow g_hides_below[kDisplaySlots];

bool hides_below(int slot, const GsSPRITE& s) {
  HidesBelow& h = g_hides_below[slot];
  const u64 writes = VramWrites();
  if (!h.known || h.writes != writes || std::memcmp(&h.sprite, &s, sizeof s) != 0)
    h = HidesBelow{s, writes, true, SpriteHidesBelow(s)};
  return h.hides;
}

// Marks the slots below `top` whose every pixel a later opaque sprite overwrites, walking from the
// last drawn to the first. From slot `fresh` up only sprites from there up count (drawn into a
// backdrop, they are kept as if nothing came after). Boxes and blended or scaled sprites hide
// nothing but may be hidden.
void find_hidden(int top, int fresh) {
  g_cover.clear();
  g_hidden_count = 0;
  for (int i = g_lowest_slot; i < top; ++i) {
    const Slot& s = PCDisplayList[i];
    g_hidden[i] = false;
    if (i == fresh) g_cover.clear();
    if (s.kind == Slot::kEmpty) continue;
    Rect r;
    if (s.kind == Slot::kBox) {
      // The fill covers both end coordinates.
      r = {std::max<int>(s.box.x, 0), std::max<int>(s.box.y, 0),
           std::min(s.box.x + s.box.w + 1, kScreenW), std::min(s.box.y + s.box.h + 1, kScreenH)};
      if (r.empty()) continue;
    } else {
      r = SpriteBounds(s.sprite);
      if (r.empty()) continue;
    }
    if (g_cover.covers(r)) {
      g_hidden[i] = true;
      ++g_hidden_count;
      continue;
    }
    if (s.kind == Slot::kSprite && (r.x1 - r.x0) * (r.y1 - r.y0) >= kOccluderPixels &&
        hides_below(i, s.sprite))
      g_cover.add(r);
  }
}

// The backdrop: the surface as it stood after a frame's leading sprites, when they were the
// same three frames in a row (the planes behind a still camera). A frame whose leading sprites
// are the same again over the same video memory starts from a copy of it instead of clearing
// and drawing them. It is taken only over a cleared surface, so nothing drawn before counts.
struct Start {
  const u16* surface = nullptr;
  i16 bpp = 0;
  u16 clear_colour = 0;
  bool operator==(const Start&) const = default;
};
struct Backdrop {
  bool kept = false;
  Start start;
  std::vector<GsSPRITE> sprites;  // drawn into it, in order
  u64 writes = 0;                 // VramWrites when it was taken
  u16 pixels[kScreenW * kScreenH];
};
Backdrop g_backdrop;
// The leading sprites a backdrop of the last frame would have held, what they started from and
// VramWrites after them; the frames in a row they were the same.
std::vector<GsSPRITE> g_last_lead;
Start g_last_start;
u64 g_last_writes = 0;
int g_same_frames = 0;
BackdropUse g_backdrop_use = BackdropUse::none;

// A plane whose sprites cover this much of the surface is worth keeping; fighters and effects
// cover less.
constexpr int kBackdropPixels = kScreenW * kScreenH / 2;

bool same_sprite(const GsSPRITE& a, const GsSPRITE& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the list starts with `sprites`, every one reading video memory nobody wrote after
// `writes`; `cut` receives the slot of the last of them.
bool starts_with(const std::vector<GsSPRITE>& sprites, u64 writes, int& cut) {
  size_t n = 0;
  cut = kDisplaySlots;
  for (int i = kDisplaySlots - 1; i >= g_lowest_slot && n < sprites.size(); --i) {
    const Slot& s = PCDisplayList[i];
    if (s.kind == Slot::kEmpty) continue;
    if (s.kind != Slot::kSprite || !same_sprite(s.sprite, sprites[n]) ||
        SpriteSourcesWritten(s.sprite) > writes)
      return false;
    ++n, cut = i;
  }
  return n == sprites.size();
}

// The lowest slot of the frame's backdrop: the leading sprites (before the first box) up to the
// end of the last plane among them that covers kBackdropPixels; kDisplaySlots for none.
int backdrop_cut() {
  int cut = kDisplaySlots, row = -1;
  i64 area = 0;
  for (int i = kDisplaySlots - 1;; --i) {
    const bool end = i < g_lowest_slot;
    if (!end && PCDisplayList[i].kind == Slot::kEmpty) continue;
    if (end || PCDisplayList[i].kind == Slot::kBox || g_row_of[i] != row) {
      if (area >= kBackdropPixels) cut = i + 1;
      if (end || PCDisplayList[i].kind == Slot::kBox) return cut;
      row = g_row_of[i], area = 0;
    }
    const Rect r = SpriteBounds(PCDisplayList[i].sprite);
    if (!r.empty()) area += i64(r.x1 - r.x0) * (r.y1 - r.y0);
  }
}

// Draws the slots from `top` - 1 down to the last, those left out of the frame excepted.
void draw_slots(DOVDC* dc, u16* px, int top, int bottom) {
  // Only filled slots: a reserved slot that got no shadow draws nothing.
  for (int i = top - 1; i >= bottom; --i) {
    const Slot& s = PCDisplayList[i];
    if (g_hidden[i]) continue;
    if (s.kind == Slot::kBox)
      DrawMyBoxFill(dc, s.box);
    else if (s.kind == Slot::kSprite)
      DrawMySprite(px, s.sprite);
  }
}

// The list and the frame-rate line, into the surface.
void draw_picture(DOVDC* dc) {
  u16* px = surface_of(dc);
  const Start start{px, ActualBPP, g_clear_colour};
  int cut = kDisplaySlots;
  if (g_clear && g_backdrop.kept && g_backdrop.start == start &&
      starts_with(g_backdrop.sprites, g_backdrop.writes, cut)) {
    std::memcpy(px, g_backdrop.pixels, sizeof g_backdrop.pixels);
    find_hidden(cut, -1);
    draw_slots(dc, px, cut, g_lowest_slot);
    g_last_writes = VramWrites();
    g_backdrop_use = BackdropUse::used;
  } else {
    cut = g_clear ? backdrop_cut() : kDisplaySlots;
    std::vector<GsSPRITE>& lead = g_backdrop.sprites;
    lead.clear();
    for (int i = kDisplaySlots - 1; i >= cut; --i)
      if (PCDisplayList[i].kind == Slot::kSprite) lead.push_back(PCDisplayList[i].sprite);
    int last_cut;
    const bool same = !lead.empty() && start == g_last_start && lead.size() == g_last_lead.size() &&
                      starts_with(g_last_lead, g_last_writes, last_cut);
    g_same_frames = same ? g_same_frames + 1 : 0;
    const bool take = g_same_frames >= 2;
    find_hidden(kDisplaySlots, take ? cut : -1);
    if (g_clear && !g_cover.covers(Rect{0, 0, kScreenW, kScreenH}))
      MyClearSysMemDC(px, g_clear_colour);
    draw_slots(dc, px, kDisplaySlots, cut);
    g_backdrop.kept = take;
    g_backdrop_use = take ? BackdropUse::taken : BackdropUse::none;
    if (take) {
      std::memcpy(g_backdrop.pixels, px, sizeof g_backdrop.pixels);
      g_backdrop.start = start;
      g_backdrop.writes = VramWrites();
    }
    draw_slots(dc, px, cut, g_lowest_slot);
    g_last_lead = lead;
    g_last_start = start;
    g_last_writes = VramWrites();
  }
  g_clear = false;
  if (input::ShowFPS) {
    DOV_setColor(DOV_packColor(&__DOV_dc.pf, 176, 176, 176));
    DOV_moveToCoord(96, 224);
    DOV_drawStr(FpsText());
  }
}

// Forgets the backdrop and the frames before: the video memory or the surface may be others.
void drop_backdrop() {
  g_backdrop.kept = false;
  g_last_lead.clear();
  g_same_frames = 0;
  g_backdrop_use = BackdropUse::none;
}
}  // namespace

int HiddenSlots() { return g_hidden_count; }

BackdropUse LastBackdropUse() { return g_backdrop_use; }

const char* FpsText() {
  const shell::ShellState& s = shell::state();
  if (s.NewFPS) std::snprintf(g_fps_text, sizeof g_fps_text, "FPS Logic,GFX=%d,%d", s.FPSL, s.FPSG);
  return g_fps_text;
}

void DrawAll(DOVDC* dc) {
  draw_picture(dc);
  shell::WindowsBlt();
}

void DrawFrame(DOVDC* dc) {
  BuildDisplayList(dc);
  draw_picture(dc);
}

void SkippedFrame() {
  DisplayFloor(false);
  u32 set = u32(cell32(cells().dlists));
  i32 vs = 0;
  if (set && displayon.get()) walk_set(set, vs, false);
}

void SpriteDriver(DOVDC* dc) {
  // A finished speech stream is closed on every frame, drawn or not: what the game reads of the
  // stream must not depend on which frames were drawn.
  sound::CloseFinishedStream();
  // A network game's word is whole only once the remote half has arrived, after the wait: the
  // game sees it, and its newly pressed bits, once a frame from there.
  const bool network = shell::state().bNetWorkGame != 0;
  const u32 pad = input::PadRead();
  if (!network) input::StorePadData(pad);
  if (shell::state().skip_cnt != 0 && Ignore_skip_cnt.get() == 0) {
    SkippedFrame();
    --shell::state().skip_cnt;
  } else {
    if (dc) {
      BuildDisplayList(dc);
      DrawAll(dc);
    } else {
      shell::WindowsBlt();
    }
    ++shell::state().FrameCountGraphics;
  }
  ++shell::state().FrameCountLogic;
  shell::event_wait(1);
  if (network) input::StorePadData(input::PackInput());
}

void InitDisplaySystem() {}

void ResetRenderer() {
  ResetVramState();
  ResetCacheState();
  for (Slot& s : PCDisplayList) s.kind = Slot::kEmpty;
  SpriteCount = 0;
  NextSlot = kDisplaySlots - 1;
  g_lowest_slot = kDisplaySlots;
  g_clear = false;
  for (HidesBelow& h : g_hides_below) h.known = false;
  drop_backdrop();
  g_fps_text[0] = 0;
  MY_D_CACHE_ADDR = {};
  MY_D_CACHE_ADDR.r = MY_D_CACHE_ADDR.g = MY_D_CACHE_ADDR.b = 128;
  sFloorHeight = sFloor2Height = 0;
}

RendererState SaveRenderer() {
  RendererState s;
  s.vram = SaveVram();
  s.cache = SaveCache();
  s.floor_height = sFloorHeight, s.floor2_height = sFloor2Height;
  s.shadows[0] = ShadowObjs[0], s.shadows[1] = ShadowObjs[1];
  return s;
}

void LoadRenderer(const RendererState& s) {
  LoadVram(s.vram);
  LoadCache(s.cache);
  sFloorHeight = s.floor_height, sFloor2Height = s.floor2_height;
  ShadowObjs[0] = s.shadows[0], ShadowObjs[1] = s.shadows[1];
  drop_backdrop();
}

void StartRenderer(int bpp) {
  resolve_cells();
  ActualBPP = i16(bpp == 15 ? 15 : 16);
  ResetRenderer();
}

}  // namespace vz::render
