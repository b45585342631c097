// What the second object list shows, one line per object, for frame-loop and pause tests:
// texts as "TEXT@x,y id N pal P bright B", filled boxes as "box WxH colour C@x,y id N".
// Texts are made by the printer stand-in, one object per string (image reference = text).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/kernel/objects.h"

namespace vz::test {

// The image word of filled boxes (`solid_object_img`).
constexpr u32 kSolidImage = 0xA5A5A5A5;

inline std::string describe(u32 o) {
  const DispObj& d = obj(o);
  char buf[160];
  if (d.osag != kSolidImage) {
    std::snprintf(buf, sizeof buf, "%s@%d,%d id %X pal %X bright %X", rd_string(d.osag).c_str(),
                  obj_x(d), obj_y(d), static_cast<u16>(d.oid), static_cast<u16>(d.opal),
                  static_cast<u16>(d.obright));
  } else {
    std::snprintf(buf, sizeof buf, "box %dx%d colour %X@%d,%d id %X", d.osizex, d.osizey,
                  static_cast<u16>(d.oconst), obj_x(d), obj_y(d), static_cast<u16>(d.oid));
  }
  return buf;
}

inline std::vector<std::string> list2() {
  std::vector<std::string> out;
  for (u32 o = objlst2.get(); o; o = obj(o).olink) out.push_back(describe(o));
  return out;
}

}  // namespace vz::test
