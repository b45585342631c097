// Our DirectDraw-style interface: a display object with display modes and an exclusive
// full-screen level, surfaces in memory (a primary surface with its back buffers and flipping,
// locks, colour fills and copies), palettes, and surfaces that are lost when the user switches
// away. The names are those the graphics library is written against; the declarations, values
// and behaviour are our own. The visible surface is presented in the window that holds the
// exclusive level: over the whole desktop with the SDL2 backend, captured by the headless one.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace ddraw {

using ::win32::BOOL;
using ::win32::BYTE;
using ::win32::DWORD;
using ::win32::HWND;
using ::win32::LONG;
using ::win32::RECT;
using ::win32::WORD;
using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using HANDLE = void*;

struct GUID {
  std::uint32_t data1;
  std::uint16_t data2, data3;
  std::uint8_t data4[8];
};

// ---------------------------------------------------------------------------------------------
// Results. DD_OK is success; every error is negative. The names are the interface's; their
// values are this stand-in's own.

inline constexpr HRESULT DD_OK = 0;

// Every error name in the order the interface documents them.
// clang-format off
#define DDRAW_ERROR_NAMES(X)                                                                       \
  X(ALREADYINITIALIZED) X(CANNOTATTACHSURFACE) X(CANNOTDETACHSURFACE) X(CURRENTLYNOTAVAIL)         \
  X(EXCEPTION) X(GENERIC) X(HEIGHTALIGN) X(INCOMPATIBLEPRIMARY) X(INVALIDCAPS)                     \
  X(INVALIDCLIPLIST) X(INVALIDMODE) X(INVALIDOBJECT) X(INVALIDPARAMS) X(INVALIDPIXELFORMAT)        \
  X(INVALIDRECT) X(LOCKEDSURFACES) X(NO3D) X(NOALPHAHW) X(NOCLIPLIST) X(NOCOLORCONVHW)             \
  X(NOCOOPERATIVELEVELSET) X(NOCOLORKEY) X(NOCOLORKEYHW) X(NODIRECTDRAWSUPPORT)                    \
  X(NOEXCLUSIVEMODE) X(NOFLIPHW) X(NOGDI) X(NOMIRRORHW) X(NOTFOUND) X(NOOVERLAYHW)                 \
  X(NORASTEROPHW) X(NOROTATIONHW) X(NOSTRETCHHW) X(NOT4BITCOLOR) X(NOT4BITCOLORINDEX)              \
  X(NOT8BITCOLOR) X(NOTEXTUREHW) X(NOVSYNCHW) X(NOZBUFFERHW) X(NOZOVERLAYHW) X(OUTOFCAPS)          \
  X(OUTOFMEMORY) X(OUTOFVIDEOMEMORY) X(OVERLAYCANTCLIP) X(OVERLAYCOLORKEYONLYONEACTIVE)            \
  X(PALETTEBUSY) X(COLORKEYNOTSET) X(SURFACEALREADYATTACHED) X(SURFACEALREADYDEPENDENT)            \
  X(SURFACEBUSY) X(CANTLOCKSURFACE) X(SURFACEISOBSCURED) X(SURFACELOST) X(SURFACENOTATTACHED)      \
  X(TOOBIGHEIGHT) X(TOOBIGSIZE) X(TOOBIGWIDTH) X(UNSUPPORTED) X(UNSUPPORTEDFORMAT)                 \
  X(UNSUPPORTEDMASK) X(VERTICALBLANKINPROGRESS) X(WASSTILLDRAWING) X(XALIGN)                       \
  X(INVALIDDIRECTDRAWGUID) X(DIRECTDRAWALREADYCREATED) X(NODIRECTDRAWHW)                           \
  X(PRIMARYSURFACEALREADYEXISTS) X(NOEMULATION) X(REGIONTOOSMALL) X(CLIPPERISUSINGHWND)            \
  X(NOCLIPPERATTACHED) X(NOHWND) X(HWNDSUBCLASSED) X(HWNDALREADYSET) X(NOPALETTEATTACHED)          \
  X(NOPALETTEHW) X(BLTFASTCANTCLIP) X(NOBLTHW) X(NODDROPSHW) X(OVERLAYNOTVISIBLE)                  \
  X(NOOVERLAYDEST) X(INVALIDPOSITION) X(NOTAOVERLAYSURFACE) X(EXCLUSIVEMODEALREADYSET)             \
  X(NOTFLIPPABLE) X(CANTDUPLICATE) X(NOTLOCKED) X(CANTCREATEDC) X(NODC) X(WRONGMODE)               \
  X(IMPLICITLYCREATED) X(NOTPALETTIZED) X(UNSUPPORTEDMODE) X(NOMIPMAPHW) X(INVALIDSURFACETYPE)     \
  X(DCALREADYCREATED) X(CANTPAGELOCK) X(CANTPAGEUNLOCK) X(NOTPAGELOCKED) X(NOTINITIALIZED)
// clang-format on

namespace detail {
enum ErrorIndex : int {
#define DDRAW_ERROR_INDEX_(n) n,
  DDRAW_ERROR_NAMES(DDRAW_ERROR_INDEX_)
#undef DDRAW_ERROR_INDEX_
      kErrorCount
};
constexpr HRESULT error_code(int index) {
  return static_cast<HRESULT>(0x88760000u | static_cast<std::uint32_t>(0x100 + index));
}
}  // namespace detail

#define DDRAW_ERROR_CONSTANT_(n) inline constexpr HRESULT DDERR_##n = detail::error_code(detail::n);
DDRAW_ERROR_NAMES(DDRAW_ERROR_CONSTANT_)
#undef DDRAW_ERROR_CONSTANT_

inline constexpr int DDRAW_ERROR_COUNT = detail::kErrorCount;

// Values returned by enumeration callbacks.
inline constexpr HRESULT DDENUMRET_CANCEL = 0;
inline constexpr HRESULT DDENUMRET_OK = 1;

// ---------------------------------------------------------------------------------------------
// Records.

struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;  // DDPF_*
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
};
inline constexpr DWORD DDPF_PALETTEINDEXED8 = 0x0001;
inline constexpr DWORD DDPF_RGB = 0x0002;

struct DDSCAPS {
  DWORD dwCaps;  // DDSCAPS_*
};
inline constexpr DWORD DDSCAPS_BACKBUFFER = 0x0001;
inline constexpr DWORD DDSCAPS_COMPLEX = 0x0002;
inline constexpr DWORD DDSCAPS_FLIP = 0x0004;
inline constexpr DWORD DDSCAPS_FRONTBUFFER = 0x0008;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x0010;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x0020;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x0040;
inline constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x0080;
inline constexpr DWORD DDSCAPS_MODEX = 0x0100;
inline constexpr DWORD DDSCAPS_PALETTE = 0x0200;

struct DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;  // DDSD_*: which fields are valid
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  DWORD dwBackBufferCount;
  DWORD dwRefreshRate;
  void* lpSurface;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};
inline constexpr DWORD DDSD_CAPS = 0x0001;
inline constexpr DWORD DDSD_HEIGHT = 0x0002;
inline constexpr DWORD DDSD_WIDTH = 0x0004;
inline constexpr DWORD DDSD_PITCH = 0x0008;
inline constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x0020;
inline constexpr DWORD DDSD_LPSURFACE = 0x0800;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
inline constexpr DWORD DDSD_REFRESHRATE = 0x40000;

struct DDCAPS {
  DWORD dwSize;
  DWORD dwCaps;  // DDCAPS_*
  DWORD dwCaps2;
  DWORD dwVidMemTotal;  // bytes of display memory
  DWORD dwVidMemFree;
};
inline constexpr DWORD DDCAPS_3D = 0x0001;
inline constexpr DWORD DDCAPS_BANKSWITCHED = 0x0002;
inline constexpr DWORD DDCAPS_BLT = 0x0004;
inline constexpr DWORD DDCAPS_BLTCOLORFILL = 0x0008;
inline constexpr DWORD DDCAPS_NOHARDWARE = 0x0010;
inline constexpr DWORD DDCAPS_PALETTE = 0x0020;

struct DDBLTFX {
  DWORD dwSize;
  DWORD dwROP;  // raster operation of DDBLT_ROP (the GDI ternary codes)
  DWORD dwFillColor;
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// Raster operations with a source (or fill colour) S and the destination D.
inline constexpr DWORD SRCCOPY = 0x00CC0020;    // S
inline constexpr DWORD SRCPAINT = 0x00EE0086;   // S | D
inline constexpr DWORD SRCAND = 0x008800C6;     // S & D
inline constexpr DWORD SRCINVERT = 0x00660046;  // S ^ D
inline constexpr DWORD SRCERASE = 0x00440328;   // S & ~D

// Cooperative levels.
inline constexpr DWORD DDSCL_FULLSCREEN = 0x0001;
inline constexpr DWORD DDSCL_ALLOWREBOOT = 0x0002;
inline constexpr DWORD DDSCL_NORMAL = 0x0008;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x0010;

// Lock, Blt, Flip, palette and vertical-blank flags.
inline constexpr DWORD DDLOCK_WAIT = 0x0001;
inline constexpr DWORD DDLOCK_READONLY = 0x0010;
inline constexpr DWORD DDLOCK_WRITEONLY = 0x0020;
inline constexpr DWORD DDBLT_COLORFILL = 0x0400;
inline constexpr DWORD DDBLT_ROP = 0x20000;
inline constexpr DWORD DDBLT_WAIT = 0x1000000;
inline constexpr DWORD DDFLIP_WAIT = 0x0001;
inline constexpr DWORD DDPCAPS_8BIT = 0x0004;
inline constexpr DWORD DDPCAPS_ALLOW256 = 0x0040;
inline constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x0001;

// ---------------------------------------------------------------------------------------------
// Objects. Each starts with one reference; Release frees it at zero. Surfaces made together
// with a primary surface (its back buffers) live as long as the primary.

class IDirectDrawPalette {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) = 0;
  virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count,
                             const PALETTEENTRY* entries) = 0;

 protected:
  virtual ~IDirectDrawPalette() = default;
};

class IDirectDrawSurface;
using LPDDENUMSURFACESCALLBACK = HRESULT (*)(IDirectDrawSurface* surface, DDSURFACEDESC* desc,
                                             void* context);
using LPDDENUMMODESCALLBACK = HRESULT (*)(DDSURFACEDESC* desc, void* context);

class IDirectDrawSurface {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Colour fill (DDBLT_COLORFILL, with DDBLT_ROP the fill colour is the source of the raster
  // operation) or a copy from `source`; null rectangles are the whole surface.
  virtual HRESULT Blt(RECT* dest, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                      DDBLTFX* fx) = 0;
  virtual HRESULT EnumAttachedSurfaces(void* context, LPDDENUMSURFACESCALLBACK callback) = 0;
  // Shows the next buffer of the chain (or `target`): the memory moves, the interfaces stay.
  virtual HRESULT Flip(IDirectDrawSurface* target, DWORD flags) = 0;
  virtual HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) = 0;
  virtual HRESULT GetCaps(DDSCAPS* caps) = 0;
  virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
  virtual HRESULT IsLost() = 0;
  // The surface's memory may be touched only between Lock and Unlock.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
  virtual HRESULT Restore() = 0;
  virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
  virtual HRESULT Unlock(void* pointer) = 0;

 protected:
  virtual ~IDirectDrawSurface() = default;
};

class IDirectDraw {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out,
                                void* outer) = 0;
  virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) = 0;
  virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, void* context,
                                   LPDDENUMMODESCALLBACK callback) = 0;
  virtual HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) = 0;
  virtual HRESULT GetDisplayMode(DDSURFACEDESC* desc) = 0;
  virtual HRESULT RestoreDisplayMode() = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
  virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;

 protected:
  virtual ~IDirectDraw() = default;
};

// Creates the display object (`guid` null: the display). DDERR_NODIRECTDRAWHW when the stand-in
// is configured as absent.
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer);
// Clippers are not offered: DDERR_UNSUPPORTED.
HRESULT DirectDrawCreateClipper(DWORD flags, void** out, void* outer);

using DirectDrawCreate_t = HRESULT (*)(GUID* guid, IDirectDraw** out, void* outer);

}  // namespace ddraw
