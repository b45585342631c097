#include "host/render/cache.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/data/codec.h"
#include "host/machine/host.h"
#include "host/render/cells.h"
#include "host/render/display_object.h"
#include "host/render/driver.h"
#include "host/render/vram.h"

namespace vz::render {

RegionList* apCharTPageInfo[2][kBanks];
RegionList* apPlayerTPageInfo[2];
i16 as8TPageXref[kBanks][kResidentPages], as4TPageXref[kBanks][kResidentPages];
i16 nextTPage = 10;
bool bUsePage15 = false;
u32 lNextDecompIndex = 0;
u32 ViewDispObj = 0;

namespace {

constexpr u32 kBoxRef = 0xA5A5A5A5;

struct Lists {
  RegionList fighter[2][kLastFighterBank + 1];
  // The stances and the versus pictures: a list per player, so that each side's figures keep
  // regions of their own in that player's pages.
  RegionList select[2], versus[2], options, text;
};
Lists& lists() {
  static Lists l;
  return l;
}

alignas(4) u8 g_staging[kStagingBytes];

RegionList single_region() { return {{0, 0, 0, 1, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0}}; }

void link_lists() {
  Lists& l = lists();
  for (int p = 0; p < 2; ++p) {
    for (int b = 0; b < kBanks; ++b) apCharTPageInfo[p][b] = nullptr;
    for (int b = kFirstFighterBank; b <= kLastFighterBank; ++b)
      apCharTPageInfo[p][b] = &l.fighter[p][b];
    apCharTPageInfo[p][kSelectBank] = &l.select[p];
    apCharTPageInfo[p][kVersusBank] = &l.versus[p];
    apCharTPageInfo[p][kOptionsBank] = &l.options;
    apCharTPageInfo[p][kTextBank] = &l.text;
  }
}

void forget(RegionList* list) {
  if (!list) return;
  for (TPageInfo& r : *list) r.sUsedThisVBlank = 0, r.DispObj = 0, r.lCurrShape = 0;
}

i32 mul_frac(i32 v, u32 f) { return i32((i64(v) * f) >> 16); }

u16 sys(u8 channel, int level) { return u16((u32(channel) * u32(level) / 128) & 0xFF); }

u32 semi_code(i16 oflags) { return 0x40000000u + ((u32(oflags) >> 8 & 3) << 28); }

// Decodes the source's current frame into `region` at texel (page, u, v) of video memory.
bool decode(const DispObj& src, int bank, int page, const TPageInfo& region, int w, int h) {
  u32 base = apIDBase.get(bank);
  if (!base || !mem.valid(base, 4)) return false;
  u32 header = base + rd32(base), data = base + (src.osag & 0x00FFFFFF);
  if (!mem.valid(header, 1) || !mem.valid(data, 1)) return false;
  data::Bytes hdr(mem.read_at(header, mem.end() - header), mem.end() - header);
  data::Bytes img(mem.read_at(data, mem.end() - data), mem.end() - data);
  u32 rw = data::round_width(u32(w));
  if (rw * h + 4 * lNextDecompIndex >= kStagingBytes) lNextDecompIndex = 0;
  u32 dims = data::pack_dims(rw, u32(h));
  // Four 4-bit texels to a 16-bit unit, two 8-bit ones.
  const bool four = bank == kTextBank;
  int px = (page & 15) * 64 + region.sTPageU / (four ? 4 : 2),
      py = (page & 16) * 16 + region.sTPageV;
  CONRECT rect{i16(px), i16(py), i16(rw / 2), i16(h)};
  u8* stage = g_staging + 4 * lNextDecompIndex;
  data::Pixels staging(stage, kStagingBytes - 4 * lNextDecompIndex);
  data::DecodeResult r;
  if (src.osag & data::kImageRleBit) {
    r = data::RLEDecode(hdr, img, dims, staging);
  } else if (src.osag & data::kImageBqBit) {
    if (four) {
      r = data::BQDecode(hdr, img, dims, staging);
      if (r == data::DecodeResult::ok) {
        // Two texels a byte: the rectangle is as wide as the packed rows, which Pack8To4 keeps
        // 4-byte aligned (half the width, rounded down and then up to 4, would drop a column
        // and skew the rows of a glyph 9 or 17 texels wide).
        Pack8To4(stage, int(rw), h);
        w = int(packed_row_bytes(rw));
        rect.w = i16(w / 2);
      }
    } else {
      size_t at = 2 * (size_t(py) * kVramW + px);
      if (px >= kVramW || py >= kVramH) return false;
      r = data::QDVBQDecode(hdr, img, dims,
                            data::Pixels(vram_bytes_in(rect) + at, kVramBytes - at));
      if (r == data::DecodeResult::ok) lNextDecompIndex += rw * h / 4;
      return r == data::DecodeResult::ok;
    }
  } else {
    r = data::HuffmanDecode(hdr, img, dims, staging);
  }
  if (r != data::DecodeResult::ok) return false;
  ConLoadImage(rect, reinterpret_cast<const u16*>(stage));
  lNextDecompIndex += data::round_width(u32(w)) * h / 4;
  return true;
}

// The rows of the image `src` shows as its frame header gives them: an object shortened below
// them (a victim pressed into the floor) shows only its top rows, but its image decodes only
// whole, its transparent runs running on past the cut. osizey when no header names the image.
int image_rows(const DispObj& src) {
  const u32 ref = src.oshape, slot = ref >> 24 & 63;
  const u32 base = (ref & 0x40000000) ? apVRAMIDBase.get(slot) : apIDBase.get(slot);
  const u32 hdr = base + (ref & 0xFFFF);
  if (!base || !mem.valid(hdr, 10) || rd32(hdr) != src.osag) return src.osizey;
  return std::max<int>(src.osizey, rd8(hdr + 5));
}

// Visible when any of the primitive's w x h lies on the screen.
bool visible(const GsSPRITE& s) {
  return s.x < kScreenW && s.x + s.w > 0 && s.y < kScreenH && s.y + s.h > 0;
}

}  // namespace

RegionList default_fighter_regions() {
  RegionList l;
  for (int p = 0; p < 3; ++p) l.push_back({0, i16(p), 0, 0, 0, 0, 0});
  for (int p = 0; p < 3; ++p)
    for (int u : {0, 64}) l.push_back({1, i16(p), i16(u), 160, 0, 0, 0});
  l.push_back({-1, 0, 0, 0, 0, 0, 0});
  return l;
}

void set_region_list(int player, int bank, RegionList list) {
  if (bank < 0 || bank >= kBanks || player < 0 || player > 1) return;
  if (list.empty() || list.back().sIDNum != -1) list.push_back({-1, 0, 0, 0, 0, 0, 0});
  Lists& l = lists();
  switch (bank) {
    case kSelectBank:
      l.select[0] = list;
      l.select[1] = std::move(list);
      break;
    case kVersusBank:
      l.versus[0] = list;
      l.versus[1] = std::move(list);
      break;
    case kOptionsBank: l.options = std::move(list); break;
    case kTextBank: l.text = std::move(list); break;
    default:
      if (bank >= kFirstFighterBank && bank <= kLastFighterBank)
        l.fighter[player][bank] = std::move(list);
  }
  apPlayerTPageInfo[0] = apPlayerTPageInfo[1] = nullptr;
}

int GetPlayer(i16 oid) {
  if (oid == 0x102 || oid == 1) return 0;
  if (oid == 2) return 1;
  int p = (oid >> 8) - 7;
  return p == 0 || p == 1 ? p : -1;
}

namespace {
// Keys of the host's shadow records in the region lists: never a game address.
constexpr u32 kShadowKey = 0xFFFFFF00;

// Whether the region's texels serve an object showing `shape` this frame: they hold that shape
// and nothing decodes another into them before the frame is shown. That holds once the owner
// drew it this frame, and also when the owner is a game object showing that shape now, however
// late in the frame it comes. A shadow record is set up while the frame is built, so only its
// drawing counts.
bool shares(const TPageInfo& r, u32 shape) {
  if (!r.DispObj || r.lCurrShape != shape) return false;
  if (r.sUsedThisVBlank) return true;
  return r.DispObj < kShadowKey && mem.valid(r.DispObj, sizeof(DispObj)) &&
         view<const DispObj>(r.DispObj).oshape == shape;
}

// The region of `o` (a game address, or a host record's key) showing `shape` in `list`.
TPageInfo* find_region(RegionList* list, u32 o, u32 shape) {
  if (!list) return nullptr;
  i16 group = i16((shape >> 16) & 0xFF);
  size_t i = 0;
  while (i < list->size() && (*list)[i].sIDNum != -1 && (*list)[i].sIDNum != group) ++i;
  TPageInfo* free = nullptr;
  for (; i < list->size() && (*list)[i].sIDNum == group; ++i) {
    TPageInfo& r = (*list)[i];
    if (r.DispObj == o) {
      r.sUsedThisVBlank = 1;
      return &r;
    }
    if (shares(r, shape)) return &r;
    if (!r.DispObj && !free) free = &r;
  }
  if (!free) return nullptr;
  free->DispObj = o, free->sUsedThisVBlank = 1, free->lCurrShape = 0;
  return free;
}
}  // namespace

TPageInfo* FindTPageInfo(int player, u32 o) {
  if (player < 0 || player > 1) return nullptr;
  return find_region(apPlayerTPageInfo[player], o, obj(o).oshape);
}

void InitPlayerVRAM() {
  apPlayerTPageInfo[0] = apPlayerTPageInfo[1] = nullptr;
  Lists& l = lists();
  for (auto& side : l.fighter)
    for (auto& list : side) forget(&list);
  for (RegionList* list :
       {&l.select[0], &l.select[1], &l.versus[0], &l.versus[1], &l.options, &l.text})
    forget(list);
}

// The lists in use this frame: both players' and the text's (whose letters claim regions like
// any other object's, so that every glyph on the screen has one).
namespace {
std::array<RegionList*, 3> lists_in_use() {
  return {apPlayerTPageInfo[0], apPlayerTPageInfo[1], &lists().text};
}
}  // namespace

void InitUsedPlayerTPages() {
  for (RegionList* list : lists_in_use())
    if (list)
      for (TPageInfo& r : *list) r.sUsedThisVBlank = 0;
}

void CleanupPlayerTPages() {
  for (RegionList* list : lists_in_use())
    if (list)
      for (TPageInfo& r : *list)
        if (!r.sUsedThisVBlank) r.DispObj = 0;
}

namespace {
i32 process(const DispObj& me, u32 o, int scrollX, int scrollY, GsSPRITE& s, GsBOXF& box) {
  if (me.osag == kBoxRef) {
    // A box in the world is placed as a picture there would be: scaled to the screen, scrolled.
    int bx = whole(me.oxval), by = whole(me.oyval);
    if (!(me.oflags2 & kNoScroll) && !(me.oflags & kScreenRel))
      bx = mul_frac(bx, 0xCCCC) - scrollX, by = mul_frac(by, 0xD999) - scrollY;
    box.x = i16(bx - me.oanioffx), box.y = i16(by - me.oanioffy);
    box.w = u16(me.osizex), box.h = u16(me.osizey);
    box.r = u8((me.oconst & 31) * 8), box.g = u8((me.oconst >> 5 & 31) * 8);
    box.b = u8((me.oconst >> 10 & 31) * 8);
    box.attribute = me.oflags & 0x80 ? semi_code(me.oflags) : 0;
    return kBox;
  }
  bool ghost = me.oid == 0x106 || me.oid == 0x107;
  u32 src_addr = o;
  if (ghost) {
    src_addr = u32(cell32(me.oid == 0x106 ? cells().p1_obj : cells().p2_obj));
    if (!src_addr) return kNotDrawn;
  }
  const DispObj src = ghost ? obj(src_addr) : me;
  if (src.oflags2 & kInviso) return kNotDrawn;
  int x = whole(me.oxval), y = whole(me.oyval);
  int bank = int(src.osag >> 24 & 31);
  int w = src.osizex, h = src.osizey;

  u32 attr = 0;
  s.cx = 0, s.cy = 250;
  if (src.opal == -1) {
    s.cx = sShadowPaletteX, s.cy = sShadowPaletteY, attr = 0x60000000;
  } else if (ghost) {
    if (me.opal >= 0 && me.opal < kPalettesPerBank)
      s.cx = asPaletteX[bank][me.opal], s.cy = asPaletteY[bank][me.opal];
    attr = 0x40000000;
  } else if (src.opal >= 0 && src.opal < kPalettesPerBank) {
    s.cx = asPaletteX[bank][src.opal], s.cy = asPaletteY[bank][src.opal];
  }
  if (!(src.oflags & 0x08)) {
    int level = src.obright + 128;
    if (bank == kBackgroundBank) level = level * (cell16(cells().BGND_BRIGHTNESS) + 128) / 128;
    s.r = u8(sys(cSysRed.get(), level)), s.g = u8(sys(cSysGreen.get(), level));
    s.b = u8(sys(cSysBlue.get(), level));
  } else {
    s.cx = sConstPaletteX, s.cy = sConstPaletteY;
    s.r = u8(((src.oconst & 31) + 1) * 4), s.g = u8((src.oconst >> 5 & 31) * 4 + 4);
    s.b = u8((src.oconst >> 10 & 31) * 4 + 4);
  }
  s.mx = s.my = 0, s.rotate = 0, s.scalex = s.scaley = 0x1000;
  if (src.oflags & 0x80) {
    // ORed in: an attribute that is already semi-transparent must stay so.
    u32 code = semi_code(src.oflags);
    attr = (code >= 0x60000000) ? code : attr | code;
  }
  bool fixed = (src.oflags2 & kNoScroll) || (src.oflags & kScreenRel);
  if (fixed) scrollX = scrollY = 0;
  i32 result = kPlain;

  auto place = [&](int sw) {
    if (!fixed) x = mul_frac(x, 0xCCCC), y = mul_frac(y, 0xD999);
    if (src.oflags & kFlipX)
      attr |= kAttrFlipX, x = x - scrollX - (sw - src.oanioffx), result = kFlipped;
    else
      x = x - scrollX - src.oanioffx;
    if (src.oflags & kFlipY)
      attr |= kAttrFlipY, y = y - scrollY - (h - src.oanioffy), result = kFlipped;
    else
      y = y - scrollY - src.oanioffy;
    if (src.oscale == kUnscaled) {
      attr |= kAttrUnscaled;
    } else {
      result = kScaled;
      s.scalex = u16((src.oscale & 0xFFFF) * 16), s.scaley = u16((src.oscale >> 16) * 16);
    }
  };

  if (!(src.osag & data::kImageResidentBit)) {
    int player = GetPlayer(src.oid);
    TPageInfo* region;
    int page;
    if (bank == kTextBank) {
      // Glyphs decode into the first 4-bit page of bank 0; without one (no misc art loaded)
      // there is nowhere to put them.
      if (as4TPageXref[0][0] <= 0) return kNotDrawn;
      region = find_region(&lists().text, src_addr, src.oshape);
      if (!region) return kNotDrawn;
      page = as4TPageXref[0][0] + region->sTPageNum;
    } else {
      if (player < 0) return kNotDrawn;
      if (!apPlayerTPageInfo[player])
        apPlayerTPageInfo[player] =
            apCharTPageInfo[player][cell16(cells().f_inversus) ? kVersusBank : bank];
      region = find_region(apPlayerTPageInfo[player], src_addr, src.oshape);
      if (!region) return kNotDrawn;
      page = asPlayerFirstTPage[player] + region->sTPageNum;
      attr |= kAttr8Bit;
    }
    if (page < 0 || page > 31 || w <= 0 || h <= 0) return kNotDrawn;
    if (region->lCurrShape != src.oshape) {
      region->lCurrShape = src.oshape;
      if (!decode(src, bank, page, *region, w, image_rows(src))) {
        region->lCurrShape = 0;
        return kNotDrawn;
      }
    }
    s.tpage = u16(page), s.u = u8(region->sTPageU), s.v = u8(region->sTPageV);
    if (src.ofset) {
      int cut = std::min(mul_frac(src.ofset, 0xCCCC), w);
      w -= cut;
      s.u = u8(s.u + cut);
    }
    s.w = u16(w), s.h = u16(h);
    place(w);
  } else {
    u32 idx = src.osag >> 16 & 0xFF;
    if (idx >= kResidentPages) return kNotDrawn;
    int page = src.osag & 0x40000000 ? as4TPageXref[bank][idx]
                                     : (attr |= kAttr8Bit, as8TPageXref[bank][idx]);
    if (page <= 0 || page > 31) return kNotDrawn;
    s.tpage = u16(page);
    if (bank == kBackgroundBank && src.oid != 0x5A5) {
      x -= scrollX, y -= scrollY;
      if (src.oflags & kFlipX) attr |= kAttrFlipX;
      if (src.oflags & kFlipY) attr |= kAttrFlipY;
      s.w = u16(w), s.h = u16(h);
      if (src.oscale == kUnscaled)
        attr |= kAttrUnscaled;
      else
        result = kScaled, s.scalex = u16((src.oscale & 0xFFFF) * 16),
        s.scaley = u16((src.oscale >> 16) * 16);
    } else {
      s.w = u16(w - src.ofset), s.h = u16(h);
      place(w - src.ofset);
    }
    s.u = u8(src.osag >> 8), s.v = u8(src.osag);
  }
  s.attribute = attr;
  s.x = i16(x), s.y = i16(y);
  return visible(s) && (i32(x) == s.x) && (i32(y) == s.y) ? result : kNotDrawn;
}
}  // namespace

i32 ProcessSprite(u32 o, int scrollX, int scrollY, GsSPRITE& s, GsBOXF& box) {
  return process(obj(o), o, scrollX, scrollY, s, box);
}

i32 ProcessShadow(int player, int scrollX, int scrollY, GsSPRITE& s, GsBOXF& box) {
  return process(ShadowObjs[player & 1], kShadowKey + u32(player & 1), scrollX, scrollY, s, box);
}

ResidentResult DownloadVRAMResident(u32 data, u32 size, int bank, u32* page_data) {
  if (bank < 0 || bank >= kBanks || size < 12 || !mem.valid(data, size))
    return ResidentResult::truncated;
  u32 n8 = rd32(data), n4 = rd32(data + 4), off = rd32(data + 8) & ~3u;
  if (n8 > kResidentPages || n4 > kResidentPages) return ResidentResult::too_many_pages;
  u64 bytes = u64(n8) * 65536 + u64(n4) * 32768;
  if (u64(off) + bytes > size) return ResidentResult::truncated;
  // Where the pages would go, checked before anything is written.
  int next = nextTPage;
  bool use15 = bUsePage15;
  for (u32 i = 0; i < n8; ++i) {
    if (next == 15) next = 16, use15 = true;
    if (next + 1 >= asPlayerFirstTPage[0]) return ResidentResult::past_player_pages;
    next += 2;
  }
  for (u32 i = 0; i < n4; ++i) {
    if (use15)
      use15 = false;
    else if (next++ >= asPlayerFirstTPage[0])
      return ResidentResult::past_player_pages;
  }
  for (int i = 0; i < kResidentPages; ++i) as8TPageXref[bank][i] = as4TPageXref[bank][i] = 0;
  apVRAMIDBase.set(u32(bank), data);
  // The text decodes into bank 0's 4-bit page: a new one holds none of the glyphs decoded so far.
  if (bank == 0) forget(&lists().text);
  u32 at = data + off;
  for (u32 i = 0; i < n8; ++i, at += 65536) {
    if (nextTPage == 15) nextTPage = 16, bUsePage15 = true;
    CONRECT r{i16((nextTPage & 15) * 64), i16((nextTPage / 16) * 256), 128, 256};
    ConLoadImage(r, reinterpret_cast<const u16*>(mem.read_at(at, 65536)));
    as8TPageXref[bank][i] = nextTPage;
    nextTPage += 2;
  }
  for (u32 i = 0; i < n4; ++i, at += 32768) {
    std::vector<u8> page(mem.read_at(at, 32768), mem.read_at(at, 32768) + 32768);
    FixTPageData(page.data(), 32768);
    int p = bUsePage15 ? 15 : nextTPage;
    if (bUsePage15)
      bUsePage15 = false;
    else
      ++nextTPage;
    CONRECT r{i16((p & 15) * 64), i16((p / 16) * 256), 64, 256};
    ConLoadImage(r, reinterpret_cast<const u16*>(page.data()));
    as4TPageXref[bank][i] = i16(p);
  }
  if (page_data) *page_data = data + off;
  return ResidentResult::ok;
}

void ResetDisplaySystem() {
  nextTPage = 10;
  bUsePage15 = false;
  InitPlayerVRAM();
  InitPalettes();
}

u32 packed_row_bytes(u32 w) { return ((w / 2) + 3) & ~3u; }

void Pack8To4(u8* buffer, int w, int h) {
  u8* out = buffer;
  const u8* in = buffer;
  for (int row = 0; row < h; ++row) {
    for (int i = 0; i + 1 < w; i += 2) *out++ = u8(in[i] << 4 | (in[i + 1] & 15));
    in += w;
    if ((w / 2) % 4 != 0) *out++ = 0, *out++ = 0;  // rows stay 4-byte aligned
  }
}

void FixTPageData(u8* data, u32 n) {
  for (u32 i = 0; i < n; ++i) data[i] = u8(data[i] << 4 | data[i] >> 4);
}

namespace {
// Every list, in one fixed order.
std::vector<RegionList*> all_lists() {
  Lists& l = lists();
  std::vector<RegionList*> out;
  for (auto& side : l.fighter)
    for (auto& list : side) out.push_back(&list);
  for (RegionList* list :
       {&l.select[0], &l.select[1], &l.versus[0], &l.versus[1], &l.options, &l.text})
    out.push_back(list);
  return out;
}
}  // namespace

CacheState SaveCache() {
  CacheState s;
  const std::vector<RegionList*> all = all_lists();
  for (const RegionList* list : all) s.lists.push_back(*list);
  for (int p = 0; p < 2; ++p) {
    const auto at = std::find(all.begin(), all.end(), apPlayerTPageInfo[p]);
    s.player_list[p] = at == all.end() ? -1 : int(at - all.begin());
  }
  std::memcpy(s.xref8, as8TPageXref, sizeof as8TPageXref);
  std::memcpy(s.xref4, as4TPageXref, sizeof as4TPageXref);
  s.next_page = nextTPage;
  s.page15 = bUsePage15;
  s.decomp_index = lNextDecompIndex;
  s.view_obj = ViewDispObj;
  return s;
}

void LoadCache(const CacheState& s) {
  const std::vector<RegionList*> all = all_lists();
  if (s.lists.size() != all.size()) return;
  for (size_t i = 0; i < all.size(); ++i) *all[i] = s.lists[i];
  link_lists();
  for (int p = 0; p < 2; ++p)
    apPlayerTPageInfo[p] = s.player_list[p] < 0 ? nullptr : all[size_t(s.player_list[p])];
  std::memcpy(as8TPageXref, s.xref8, sizeof as8TPageXref);
  std::memcpy(as4TPageXref, s.xref4, sizeof as4TPageXref);
  nextTPage = s.next_page;
  bUsePage15 = s.page15;
  lNextDecompIndex = s.decomp_index;
  ViewDispObj = s.view_obj;
}

void ResetCacheState() {
  Lists& l = lists();
  for (auto& side : l.fighter)
    for (auto& list : side) list = default_fighter_regions();
  l.select[0] = l.select[1] = l.versus[0] = l.versus[1] = l.options = default_fighter_regions();
  l.text = single_region();
  link_lists();
  for (auto& b : as8TPageXref) std::fill(std::begin(b), std::end(b), 0);
  for (auto& b : as4TPageXref) std::fill(std::begin(b), std::end(b), 0);
  lNextDecompIndex = 0;
  ViewDispObj = 0;
  ResetDisplaySystem();
}

}  // namespace vz::render
