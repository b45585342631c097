// The mouse pointer. In a window the system draws it; in full screen the library draws it on
// the display context's visual page (or has the display hardware draw it where the driver
// offers that), saving the pixels under it in one divot per page. Cursors load from cursor
// files.
#pragma once

#include "dov/dov.h"

extern const cursor_t __DOV_def_cursor;

void MS_setDisplayDC_(DOVDC* dc);
void MS_show();
void MS_hide();
void MS_obscure();
void MS_setCursor(const cursor_t* cursor);
void MS_setCursorColor(color_t color);
void MS_moveTo(int x, int y);
void MS_getPos(int* x, int* y);
void __MS_moveCursor(int x, int y);
void MS_displayStartChanged_();
void MS_preChangeVisualPage_(int newPage);
void MS_postChangeVisualPage_(int oldPage);
void MS_saveCursor_();
void MS_restoreCursor_();
void MS_saveState_();
void MS_restoreState_();
void MS_sizeScreen_();

const cursor_t* DOV_getDefCursor_();
cursor_t* DOV_loadCursor(const char* name);
int DOV_availableCursor(const char* name);
void DOV_unloadCursor(cursor_t* cursor);

// Whether the pointer is shown (0) or hidden (the number of outstanding hides, negated).
int MS_visible_();
