// Font files: the library's own bitmap and vector font format and Windows 2.x raster fonts.
#pragma once

#include <cstddef>

#include "dov/types.h"

// Signature of the library's own font files, compared with its terminating NUL.
inline constexpr char DOV_FONT_SIGNATURE[] = "ZovuVezod Font File:";
// Byte offset of the font record (from fontType on) in an own-format file.
inline constexpr size_t DOV_FONT_FILE_HEADER = 256;

// No font the library draws is larger: a glyph lies at an offset below 64 KiB and holds at most
// 32 bytes a row for 32767 rows, with the tables in front (1.2 MiB at most). A larger file is
// refused as corrupt before anything of it is read.
inline constexpr long DOV_MOST_FONT_FILE_BYTES = 2 * 1024 * 1024;

// Loads a font from the "FONTS\" search path: the own format first, the Windows 2.x format
// second. Returns a new font, or null with -14 (not found), -13 (corrupt), -26 (not a Windows
// 2.x font) or -5 (no memory).
font_t* DOV_loadFont(const char* name);
// True when either format opens and passes its checks.
bool DOV_availableFont(const char* name);
// Frees a loaded font; null is ignored.
void DOV_unloadFont(font_t* font);

// Bytes of glyph data a font of `allocation` bytes holds behind its tables, or 0 when the
// allocation is too small for them.
size_t DOV_fontDataSize_(const font_t* font, size_t allocation);
// Checks a font record of `allocation` bytes: its type, its cell size and that every glyph
// lies inside the data. The loaders refuse a font that fails.
bool DOV_checkFont_(const font_t* font, size_t allocation);
