// Background and screen-art loaders: arenas by background number in their four layouts (their
// resident pages, palettes, perspective floor and sound bank), the kept second floor of a
// two-part scene, screens' resident art, the text and font art, and the front-end overlay
// calls. Calls the game makes take their arguments in the emulated registers, as noted.
#pragma once

#include "host/loaders/tables.h"

namespace vz::loaders {

void LoadBackground();           // rA2 = background number
void LoadBackgroundAsync();      // rA2 = background number; processed later
void LoadBackgroundNoProcess();  // rA2 = background number; processed later
void ProcessBackground(int n, int keep);

void LoadSingleBackground(int n, int keep);
void LoadFirstBackground(int n, int keep);
void LoadSecondBackground(int n, int keep);
void LoadFloorlessBackground(int n, int keep);

// The floor's three 320-texel bands into the first 8-bit page of the background bank. Bands
// are cut at the page's last row.
void DownloadFloor(u32 texture, int rows);
void DownloadFloor2();

void LoadVRAMData();  // rA2 = bank, rA3 = file id
void LoadText();
void LoadFluffCode();
void DumpFluffCode();

}  // namespace vz::loaders
