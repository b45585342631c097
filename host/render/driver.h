// The sprite-driver frame pass: once per game frame it reads the pads, walks the game's current
// display-list set turning every display object into a primitive, adds the floor and the
// fighters' shadows, draws the list in the order produced (painter's order, the game keeps its
// lists sorted) into the 320x240 memory context, presents it and waits for the next tick.
#pragma once

#include "host/render/cache.h"
#include "host/render/display_object.h"

struct DOVDC;

namespace vz::render {

constexpr int kDisplaySlots = 1024;

struct Slot {
  enum Kind : u8 { kEmpty, kSprite, kBox } kind = kEmpty;
  GsSPRITE sprite{};
  GsBOXF box{};
};
extern Slot PCDisplayList[kDisplaySlots];
extern i16 SpriteCount;
extern int NextSlot;  // next free slot, counting down from 1023; below 0 the list is full
extern GsSPRITE MY_D_CACHE_ADDR;
extern GsBOXF MY_D_CACHE_BOX;

void MyGsSortSprite(const GsSPRITE& prim, int slot);
void MyGsSortBoxFill(GsBOXF& prim, int slot);
// Stores into the next free slot (dropped when the list is full).
void StoreSprite(const GsSPRITE& prim);
void DrawMyBoxFill(DOVDC* dc, const GsBOXF& prim);

// Floor and shadows.
extern i16 sFloorHeight, sFloor2Height;
void DisplayFloor(bool drawn);
// The shadows are host records, so drawing leaves game memory as the game left it.
extern DispObj ShadowObjs[2];
int SetupShadow(u32 obj, i16 adjust, DispObj& shadow);

// Steps of a drawn frame: build the list from the game's display objects and draw it into `dc`
// (which it makes current). No pads, presentation or wait.
void BuildDisplayList(DOVDC* dc);
// The list drawn into `dc`, the frame-rate line over it while it is shown, and the frame
// presented to the window or the full screen.
void DrawAll(DOVDC* dc);
// A drawn frame that is not presented (the arena hashes, tests) and a skipped one (only the
// game state the walk changes and the floor scroll move on).
void DrawFrame(DOVDC* dc);
void SkippedFrame();
// The once-a-frame pass the game calls: pads, the frame drawn and presented or skipped, the
// wait for the next tick and, in a network game, the merged pad word. `dc` may be null (no
// window yet): then nothing is drawn.
void SpriteDriver(DOVDC* dc);
// Slots the last drawn frame left out because later opaque sprites overwrite all they cover.
int HiddenSlots();
// What the last drawn frame did with the backdrop, the surface kept as it stood after leading
// planes that were drawn the same in the frames before: nothing, kept it, or started from it.
enum class BackdropUse { none, taken, used };
BackdropUse LastBackdropUse();
// The frame-rate line's text: formatted when the pacing has new counts, kept until the next.
const char* FpsText();
void InitDisplaySystem();

// The frame surface's pixels (the context's first row).
u16* surface_of(DOVDC* dc);

// Start-up state of the renderer: video memory, palettes, caches, list, floor.
void ResetRenderer();

// What the renderer keeps from one frame to the next (the display list is built afresh each
// frame): a saved frame keeps it with game memory, so that the frame restored draws the pictures
// the uninterrupted run drew.
struct RendererState {
  VramState vram;
  CacheState cache;
  i16 floor_height = 0, floor2_height = 0;
  DispObj shadows[2]{};
};
RendererState SaveRenderer();
void LoadRenderer(const RendererState& s);
// The program's start: after the game image is laid out and the memory context exists, before
// the game runs. Finds the game cells, takes the frame's format (15 or 16 bits) and resets.
void StartRenderer(int bpp);

}  // namespace vz::render
