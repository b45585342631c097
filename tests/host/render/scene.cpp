/*
 * Builds the world that renderer tests draw in and turns the resulting surface into a hash or a
 * picture. Opening a scene resets the machine memory and graphics library, creates the context,
 * gives the game cells their words and then loads the generated art. The object, plane, set and
 * floor helpers write into game memory and so need an open scene. A test links objects into a
 * plane, names planes in a set, which becomes current, and runs a frame; the pixels are then read
 * from the context.
 */
#include "tests/host/render/scene.h"

#include "dov/drivers/packed/packed.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/machine/image.h"
#include "host/render/vram.h"

namespace vz::render::test {

// Each pixel goes in low byte first, by shifts, so the result doesn't depend on the host's byte
// order. Changing that order changes every stored golden value.
uint64_t surface_hash(const u16* px) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < 320 * 240; ++i) {
    h = (h ^ (px[i] & 0xFF)) * 1099511628211ull;
    h = (h ^ (px[i] >> 8)) * 1099511628211ull;
  }
  return h;
}

std::string write_bmp(const u16* px, int bpp, const std::string& name) {
  // Kept for a look after the run: a folder per process, so that runs at once keep apart.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vz_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / (name + ".bmp")).string();
  // The pixel data starts at 54, after a 14-byte file header and a 40-byte info header. A row is
  // 320 * 3 = 960 bytes, already a multiple of 4, so BMP needs no row padding.
  std::vector<uint8_t> b(54 + 320 * 240 * 3, 0);
  auto le32 = [&](size_t at, uint32_t v) { vz::data::store_le32(&b[at], v); };
  b[0] = 'B', b[1] = 'M';
  le32(2, uint32_t(b.size())), le32(10, 54), le32(14, 40), le32(18, 320), le32(22, 240);
  b[26] = 1, b[28] = 24, le32(34, 320 * 240 * 3);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // BMP stores its rows bottom up, so file row 0 takes surface row 239.
      u16 c = px[(239 - y) * 320 + x];
      // At 15 bits red sits one bit lower and green has 5 bits instead of 6; both end up on an
      // 8-bit scale. For example, 0xF800 at 16 bits gives red 31, written as 248.
      int r = bpp == 16 ? c >> 11 : c >> 10 & 31,
          g = bpp == 16 ? (c >> 5 & 63) << 2 : (c >> 5 & 31) << 3;
      uint8_t* o = &b[54 + (y * 320 + x) * 3];
      o[0] = uint8_t((c & 31) << 3), o[1] = uint8_t(g), o[2] = uint8_t(r << 3);
    }
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
  return path;
}

// The banks are encoded once, on the first call, and shared by every scene after it, so reopening
// costs no new encoding.
const SceneArt& scene_art() {
  static const SceneArt art = [] {
    using tools::testart::figure;
    std::vector<tools::codec::Image> imgs = {figure(100, 150), figure(40, 30, 7, 5),
                                             figure(64, 64, 20, 8)};
    SceneArt a;
    a.rle = tools::codec::build_bank(tools::codec::Codec::rle, imgs);
    a.huff = tools::codec::build_bank(tools::codec::Codec::huffman, imgs);
    a.bq = tools::codec::build_bank(tools::codec::Codec::bq, imgs);
    std::vector<tools::codec::Image> text = {figure(32, 16, 1, 15)};
    a.text = tools::codec::build_bank(tools::codec::Codec::bq, text);
    return a;
  }();
  return art;
}

bool Scene::open(int depth) {
  bpp = depth;
  // Game memory is wound back before anything is reserved, so addresses from an earlier open must
  // not be used after this.
  mem.release(image_end());
  image_reset();
  DOV_resetState();
  DOV_registerAllMemDrivers();
  if (!DOV_initCommon_("")) return false;
  dc = DOV_createMemoryDC(320, 240, bpp, &__DOV_pixelFormats[bpp == 15 ? DOV_pf555 : DOV_pf565]);
  if (!dc) return false;
  DOV_makeCurrentDC(dc);
  MyClearSysMemDC(px(), 0);
  ActualBPP = i16(bpp);
  ResetRenderer();
  // The cells, each a word of its own.
  u32 base = mem.reserve("render test cells", 4 * 32, 4);
  GameCells& c = cells();
  u32* fields[] = {&c.dlists,          &c.f_auto_erase, &c.irqskye,  &c.worldtlx,  &c.worldtly,
                   &c.worldtly_t,      &c.scrolly,      &c.f_only_t, &c.f_shadows, &c.ground_y,
                   &c.p1_shadadj,      &c.p2_shadadj,   &c.p1_obj,   &c.p2_obj,    &c.f_game_paused,
                   &c.BGND_BRIGHTNESS, &c.f_inversus};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = base + 4 * u32(i);
  // The 17 cells take words 0 to 16 of the 32 reserved; this last word stays apart from them, and
  // new cells must stay below index 31.
  zero_ = base + 4 * 31;
  cSysRed.set(128), cSysGreen.set(128), cSysBlue.set(128);
  displayon.set(1);
  // The art.
  const SceneArt& art = scene_art();
  auto pals = std::vector<std::vector<uint16_t>>{tools::testart::palette(256, 1),
                                                 tools::testart::palette(16, 2)};
  load_bank(1, art.rle, pals);
  load_bank(2, art.huff, pals);
  load_bank(3, art.bq, pals);
  load_bank(30, art.text, pals);
  auto resident = tools::testart::resident_block(2, 1);
  u32 res = put_bytes(resident);
  if (DownloadVRAMResident(res, u32(resident.size()), kBackgroundBank, nullptr) !=
      ResidentResult::ok)
    return false;
  std::vector<std::vector<uint16_t>> bg(80, tools::testart::palette(16, 5));
  bg[0] = tools::testart::palette(256, 3);
  bg[79] = tools::testart::palette(256, 4);
  DownloadPalettes(kBackgroundBank, tools::testart::palette_block(bg), 0);
  // Text art draws from bank 0's first 4-bit page.
  as4TPageXref[0][0] = 15;
  speed_ = mem.reserve("floor speed", 4, 4);
  return true;
}

void Scene::close() { DOV_resetState(); }

u32 Scene::put_bytes(const std::vector<uint8_t>& bytes) {
  u32 a = mem.reserve("render test bytes", u32(bytes.size()), 4);
  std::memcpy(mem.at(a, u32(bytes.size())), bytes.data(), bytes.size());
  return a;
}

void Scene::load_bank(int number, const tools::codec::Bank& bank,
                      const std::vector<std::vector<uint16_t>>& palettes) {
  apIDBase.set(u32(number), put_bytes(bank.bytes));
  DownloadPalettes(number, tools::testart::palette_block(palettes), 0);
}

// Positions are 16.16 fixed point: x = 10 is stored as 655360. The shape counter carries on across
// reopens.
u32 Scene::new_obj(u32 osag, int w, int h, int x, int y) {
  u32 a = mem.reserve("render test object", kObjSize, 4);
  DispObj& o = obj(a);
  o.osag = osag, o.osizex = i16(w), o.osizey = i16(h);
  o.oxval = x << 16, o.oyval = y << 16;
  o.oscale = kUnscaled;
  o.oid = 1;
  o.oshape = ++shapes_;   // a distinct frame of group 0 per object
  o.oflags2 = kNoScroll;  // screen units unless a test asks for the world's
  return a;
}

// Linking overwrites each object's first word, so an object can be in one plane at a time. An
// empty list leaves a head holding 0.
u32 Scene::plane(const std::vector<u32>& objs) {
  u32 head = mem.reserve("render test plane", 4, 4);
  u32 prev = head;
  for (u32 o : objs) {
    wr32(prev, o);
    prev = o;  // olink is the record's first word
  }
  wr32(prev, 0);
  return head;
}

// Rows are 8 bytes, and one extra row with a zero first word ends the set.
u32 Scene::set(const std::vector<std::pair<u32, u32>> rows) {
  u32 a = mem.reserve("render test set", 8 * u32(rows.size() + 1), 4);
  for (size_t i = 0; i < rows.size(); ++i)
    wr32(a + 8 * u32(i), rows[i].first), wr32(a + 8 * u32(i) + 4, rows[i].second);
  wr32(a + 8 * u32(rows.size()), 0);
  wr32(cells().dlists, a);
  return a;
}

void Scene::frame() { DrawFrame(dc); }

void Scene::floor_at(int u, i32 speed, int height) {
  f_skew.set(1);
  sFloorHeight = i16(height);
  auto tex = tools::testart::floor_texture(u32(height));
  // The low four bits of the page number pick a column of 64 units and bit 4 the lower half: page
  // 17 is at x 64, y 256.
  int T = as8TPageXref[kBackgroundBank][0];
  ConLoadImage({i16((T & 15) * 64), i16((T & 16) * 16), 160, i16(3 * height)},
               reinterpret_cast<const u16*>(tex.data()));
  wr32(speed_, u32(speed));
  // This takes the address of the speed cell, not the speed, so the value has to live in game
  // memory.
  skew_scroll.set(speed_);
  skew_dx.set(0);
  // The product is formed in 64 bits because the multiplication by 5 could overflow 32 before the
  // division. With u = 8 and speed 0 the result is -655360.
  skew_oc.set(i32(i64(-u) * 65536 * 5 / 4 + speed));
}

}  // namespace vz::render::test
