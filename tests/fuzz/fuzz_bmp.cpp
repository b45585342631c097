// BMP reader: the input is a BMP file. It is sized, loaded into memory with and without its
// palette, written back from a context over the loaded rows, and drawn into 16- and 8-bit
// contexts partly off their edges.
#include "tests/fuzz/dov_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  vz::fuzz::startLibrary(bytes, size);
  int w, h, bpp;
  pixel_format_t pf;
  DOV_getBitmapSize("in.bmp", &w, &h, &bpp, &pf);
  DOV_availableBitmap("in.bmp");
  DOV_unloadBitmap(DOV_loadBitmap("in.bmp", 0));
  if (bitmap_t* b = DOV_loadBitmap("in.bmp", 1)) {
    // Rows are read through a context over the bitmap's own memory, where a driver exists.
    if (DOVDC* dc = DOV_createCustomDC(b->width, b->height, b->bitsPerPixel, b->pf, b->bytesPerLine,
                                       b->surface)) {
      DOV_saveBitmapFromDC(dc, "out.bmp", 0, 0, b->width, b->height);
      DOV_unloadBitmap(DOV_getBitmapFromDC(dc, -3, -3, 40, 40, 1));
      DOV_destroyDC(dc);
    }
    DOV_unloadBitmap(b);
  }
  for (int bits : {16, 8}) {
    DOVDC* dc = DOV_createMemoryDC(40, 30, bits, &__DOV_pixelFormats[DOV_pf565]);
    if (!dc) continue;
    DOV_loadBitmapIntoDC(dc, "in.bmp", -5, 7, 1);
    DOV_destroyDC(dc);
  }
  vz::fuzz::stopLibrary();
  return 0;
}
