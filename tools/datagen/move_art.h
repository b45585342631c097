// The special moves' own pictures of a fighter bank, drawn from content/move_art_content.h.
#pragma once

#include <cstdint>

#include "content/move_art_content.h"
#include "tools/codec/image.h"

namespace vz::tools::datagen {

// Picture `p` as bank `bank` draws it, w x h texels on the bank's palette of `colours` entries;
// it faces right.
codec::Image move_picture(int bank, content::move_art::Pic p, uint32_t w, uint32_t h,
                          unsigned colours);

// Picture `k` of Zavivar's tongue stretched out to grab (content::move_art::kGrabReach), w x h
// texels; it faces right.
codec::Image tongue_grab_frame(int bank, int k, uint32_t w, uint32_t h, unsigned colours);

// Move frame `k` of bank `bank` (counted from the first move frame of its small group): its
// picture, or for a frame the bank lists none for, its first picture (or its plain projectile).
codec::Image move_frame(int bank, int k, uint32_t w, uint32_t h, unsigned colours);

}  // namespace vz::tools::datagen
