// The window-system device context of a full-screen display context: a "DOVDIB" context over
// the active page, so that Windows GDI calls draw into the full-screen surface. Display drivers
// install FULLSCREEN_getWinDC in their getWinDC slot, tell the context when the page or the
// colour table changes, and delete it when the display context goes.
#pragma once

#include "dov/dov.h"

// The context's "DOVDIB" device context, made on first use and kept in its hdc word; null when
// the surface cannot be described (nothing is then drawn).
void* FULLSCREEN_getWinDC(DOVDC* dc);
void FULLSCREEN_destroyHDC(DOVDC* dc);

// Fills the surface description (a win32::DOVDIBINFO) FULLSCREEN_getWinDC hands to the
// device; false when the context has no surface to describe.
bool FULLSCREEN_describe_(const DOVDC* dc, void* dovdibInfo);

// What the driver tells the device: the active page moved; the colour table changed (256
// entries). Nothing when the context has no device context.
void FULLSCREEN_setSurface_(DOVDC* dc, void* surface);
void FULLSCREEN_setColors_(DOVDC* dc, const palette_t* table);
