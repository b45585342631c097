// Font loaders: the input is a font file in either format. A font that loads is measured and
// drawn in every direction and justification on a small 16-bit context, clipped at its edges.
#include "tests/fuzz/dov_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  vz::fuzz::startLibrary(bytes, size);
  DOV_availableFont("in.fnt");
  if (font_t* font = DOV_loadFont("in.fnt")) {
    DOVDC* dc = DOV_createMemoryDC(48, 32, 16, &__DOV_pixelFormats[DOV_pf565]);
    if (dc) {
      DOV_makeCurrentDC(dc);
      DOV_useFont(font);
      DOV_setColor(0xFFFF);
      const char text[] = "Ag\x01\x7F\xFF ~";
      metrics_t m;
      rect_t r;
      for (int dir = 0; dir < 4; ++dir) {
        for (int just = 0; just < 12; ++just) {
          DOV_setTextDirection(dir);
          DOV_setTextJustify(just % 3, just / 3);
          DOV_setTextSize(1 + just % 2, 1, 2 - just % 2, 1);
          DOV_drawStrXY(20, 14, text);
          DOV_textBounds(20, 14, text, &r);
          int x = 5, y = 5;
          DOV_underScoreLocation(&x, &y, text);
        }
      }
      DOV_getFontMetrics(&m);
      for (int c = 0; c < 256; c += 17) DOV_getCharMetrics(c, &m);
      DOV_setPenSize(2, 2);
      DOV_drawStrXY(-4, 30, text);
      DOV_makeCurrentDC(nullptr);
      DOV_destroyDC(dc);
    }
    DOV_unloadFont(font);
  }
  vz::fuzz::stopLibrary();
  return 0;
}
