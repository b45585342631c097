// The z-buffer of a context: set-up, clears and the count of the
// contexts that use one buffer, so that the owner going first leaves its borrowers a live
// buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dov/dov.h"
#include "dov/emulate/shaded.h"

namespace {

// The buffer's users are counted in a header in front of it.
struct alignas(16) ZHeader {
  int32_t users;
};

ZHeader* headerOf(const void* zbuffer) {
  return reinterpret_cast<ZHeader*>(static_cast<uint8_t*>(const_cast<void*>(zbuffer)) -
                                    sizeof(ZHeader));
}

int cellBytes(int zbits) { return zbits == 16 ? 2 : 4; }

// Entry of (x, y) in the z lines.
template <class T>
T* cell(const DOVDC& dc, int x, int y) {
  return static_cast<T*>(dc.zbuffer) +
         (static_cast<ptrdiff_t>(y - dc.size.top) * dc.zwidth + (x - dc.size.left));
}

template <class T>
void clearWith(int left, int top, int right, int bottom, T value) {
  const DOVDC& dc = __DOV_dc;
  if (!dc.zbuffer) return;
  // Only the context's own lines are touched, whatever the caller passes.
  left = std::max(left, dc.size.left);
  top = std::max(top, dc.size.top);
  right = std::min(right, dc.size.right);
  bottom = std::min(bottom, dc.size.bottom);
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) std::fill_n(cell<T>(dc, left, y), right - left, value);
}

}  // namespace

int __EMU__zBegin(DOVDC* dc, int zbits) {
  __DOV_result = grOK;
  const bool current = dc == __DOV_dcPtr;
  DOVDC& live = current ? __DOV_dc : *dc;
  if (live.mi.bitsPerPixel < 8 || (live.flags & 3) == 0) return 0;
  if (live.zbuffer) return 1;
  // No driver draws with 24-bit z: such a buffer is refused rather than drawing nothing.
  if (zbits != 16 && zbits != 32) {
    __DOV_result = grInvalidMode;
    return 0;
  }
  if (current) *dc = __DOV_dc;
  const int width = dc->size.right - dc->size.left;
  const int height = dc->size.bottom - dc->size.top;
  // The column table after the lines is indexed by absolute column.
  const int64_t entries = static_cast<int64_t>(height) * width + dc->size.right;
  const int64_t bytes = entries * cellBytes(zbits) + static_cast<int64_t>(sizeof(ZHeader));
  if (width <= 0 || height <= 0 || bytes > INT32_MAX) {
    __DOV_result = grZbufferTooBig;
    return 0;
  }
  auto* block = static_cast<uint8_t*>(DOV_calloc(1, static_cast<size_t>(bytes)));
  if (!block) {
    __DOV_result = grNoMem;
    return 0;
  }
  reinterpret_cast<ZHeader*>(block)->users = 1;
  dc->zbuffer = block + sizeof(ZHeader);
  dc->zbits = zbits;
  dc->zwidth = width;
  dc->zShare = static_cast<uint8_t*>(dc->zbuffer) +
               static_cast<ptrdiff_t>(height) * width * cellBytes(zbits);
  dc->z = zbits == 16 ? dc->z16 : dc->z32;
  dc->flags |= DOV_HAVE_ZBUFFER;
  dc->flags &= ~DOV_ZBUFFER_BORROWED;
  DOV_updateCurrentDC_(dc);
  return 1;
}

void __EMU__zClear16(int left, int top, int right, int bottom, int32_t z) {
  clearWith<uint16_t>(left, top, right, bottom,
                      static_cast<uint16_t>(static_cast<uint32_t>(z) >> 15));
}

void __EMU__zClear32(int left, int top, int right, int bottom, int32_t z) {
  clearWith<uint32_t>(left, top, right, bottom, static_cast<uint32_t>(z));
}

void DOV_zRetain_(void* zbuffer) {
  if (zbuffer) ++headerOf(zbuffer)->users;
}

void DOV_zRelease_(DOVDC* dc) {
  if (dc->zbuffer) {
    ZHeader* h = headerOf(dc->zbuffer);
    if (--h->users <= 0) DOV_free(h);
  }
  dc->zbuffer = nullptr;
  dc->zShare = nullptr;
  dc->flags &= ~(DOV_HAVE_ZBUFFER | DOV_ZBUFFER_BORROWED);
}

int DOV_zUsers_(const void* zbuffer) { return zbuffer ? headerOf(zbuffer)->users : 0; }
