// vz_contact_sheet OUT.ppm: every fighter's stance and strike and his small pictures, in his own
// normal palette, ten fighters a row; under them the select screen's stances and a few versus
// pictures; for looking at the fighters side by side.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "source/data/manifest.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/character_content.h"
#include "tools/datagen/figure_art.h"
#include "tools/datagen/figure_draw.h"
#include "tools/datagen/look_content.h"

namespace {

namespace dg = vz::tools::datagen;
namespace mf = vz::data::manifest;

struct Sheet {
  int w, h;
  std::vector<uint8_t> rgb;
  void put(const vz::tools::codec::Image& im, int x0, int y0, const std::vector<uint16_t>& pal) {
    for (uint32_t y = 0; y < im.height; ++y)
      for (uint32_t x = 0; x < im.width; ++x) {
        const uint8_t t = im.texels[y * im.width + x];
        if (!t) continue;
        const uint16_t c = pal[t];
        uint8_t* p = &rgb[(size_t(y0 + int(y)) * size_t(w) + size_t(x0 + int(x))) * 3];
        p[0] = uint8_t((c & 31) << 3), p[1] = uint8_t(((c >> 5) & 31) << 3), p[2] = uint8_t(((c >> 10) & 31) << 3);
      }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.ppm\n", argv[0]);
    return 2;
  }
  try {
    const mf::DecodedArt& art = mf::kFighterArt;
    const int fw = art.groups[0].width, fh = art.groups[0].height, sw = art.groups[1].width;
    const int cols = 10, cell_w = fw * 2 + sw + 8, cell_h = fh + 6;
    const int rows = (vz::content::characters::kCharacters + cols - 1) / cols;
    const mf::DecodedArt& vs = mf::kVersusArt;
    Sheet sheet{cols * cell_w, rows * cell_h + vs.groups[0].height + 8, {}};
    sheet.rgb.assign(size_t(sheet.w) * size_t(sheet.h) * 3, 96);
    for (int ch = 0; ch < vz::content::characters::kCharacters; ++ch) {
      const int bank = mf::kIdTable[size_t(ch)];
      const int pal = vz::content::characters::kTable[size_t(ch)].palette_1;
      const std::vector<uint16_t> colours =
          dg::figure_palette(*vz::content::looks::look_of(bank), pal, pal == dg::own_palette(bank), art.colours);
      const int x = (ch % cols) * cell_w + 2, y = (ch / cols) * cell_h + 3;
      sheet.put(dg::figure_frame(bank, dg::Pose::stance, uint32_t(fw), uint32_t(fh), art.colours), x, y, colours);
      sheet.put(dg::figure_frame(bank, dg::Pose::strike, uint32_t(fw), uint32_t(fh), art.colours), x + fw, y, colours);
      for (int k = 0; k < 2; ++k)
        sheet.put(dg::small_frame(bank, k, uint32_t(sw), art.groups[1].height, art.colours), x + 2 * fw + 4,
                  y + k * (art.groups[1].height + 4), colours);
    }
    // The select screen's stances, then the versus pictures of a fighter and two bosses.
    const int y0 = rows * cell_h + 4;
    for (int f = 0; f < 6; ++f)
      sheet.put(dg::bank_frame(vz::data::kFileStances, mf::kStanceArt, 0, f), 4 + f * (mf::kStanceArt.groups[0].width + 4),
                y0, dg::figure_palette(*vz::content::looks::look_of(f + 1), dg::own_palette(f + 1), true, mf::kStanceArt.colours));
    int x = 4 + 6 * (mf::kStanceArt.groups[0].width + 4) + 16;
    for (int slot : {1, 9, 22}) {
      const int id = vz::data::kFileVersusPicture + slot - 1;
      const int bank = mf::decoded_bank(id);
      sheet.put(dg::bank_frame(id, vs, 0, 0), x, y0,
                dg::figure_palette(*vz::content::looks::look_of(bank), 0, true, vs.colours));
      x += vs.groups[0].width + 8;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    std::fprintf(out, "P6\n%d %d\n255\n", sheet.w, sheet.h);
    const bool ok = std::fwrite(sheet.rgb.data(), 1, sheet.rgb.size(), out) == sheet.rgb.size();
    if (std::fclose(out) != 0 || !ok) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vz_contact_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
