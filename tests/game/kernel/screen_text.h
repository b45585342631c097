// What the second object list shows, one line per row of text or box, for frame-loop and pause
// tests: texts as "TEXT@cx,y id N pal P bright B" (cx the middle of the row: a centred text
// shows the x it was centred on), filled boxes as "box WxH colour C@x,y id N".
//
// Letters are read back by their frame references; install_text_art() puts the generator's font
// frame headers where those references point, as the host's misc art loader does.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/kernel_content.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/machine/code.h"
#include "host/machine/host.h"
#include "tools/datagen/text_art.h"

namespace vz::test {

// The image word of filled boxes (`solid_object_img`).
constexpr u32 kSolidImage = 0xA5A5A5A5;

// The fonts' frame headers in game memory where the misc art puts them, as slot 0 of the
// resident frame headers (what the host's LoadVRAMData of the misc art does).
inline void install_text_art() {
  std::vector<uint8_t> headers = tools::datagen::glyph_headers();
  const u32 size = content::kGlyphHeadersAt + static_cast<u32>(headers.size());
  u32 at = mem.reserve("font headers", size, 4);
  for (u32 i = 0; i < headers.size(); ++i) wr8(at + content::kGlyphHeadersAt + i, headers[i]);
  apVRAMIDBase.set(0, at);
}

// Runs print routine `at` on `text` at (x, y) with object id `id` as a process calls it: from
// the scratch record, returning to `back`. Other registers are the caller's. Answers whether it
// came back with a plain return; the string's address is left in `string`.
inline bool run_print(u32 at, u32 back, const std::string& text, i32 x, i32 y, u16 id,
                      u32& string) {
  string = mem.reserve("text", static_cast<u32>(text.size()) + 1, 1);
  wr_string(string, text.c_str());
  rA13 = scratch_process();
  rA12 = rA13 + kProcSize;
  rA8 = string;
  rA9 = static_cast<u32>(static_cast<u16>(y)) << 16 | static_cast<u16>(x);
  rA4 = id;
  push(back);
  return run_code(at).is_plain_return();
}

struct Letter {
  u32 font;
  u8 code;
};

// The letter a glyph's frame reference (a letter object's `oshape`) names, by the content
// manifest.
inline const Letter* letter_of(u32 frame) {
  static const std::map<u32, Letter> letters = [] {
    std::map<u32, Letter> m;
    for (u32 f = 0; f < content::kFontCount; ++f)
      for (u32 c = content::kFirstCode; c <= content::kFonts[f].last_code; ++c)
        if (u32 ref = content::glyph_frame_ref(f, c)) m[ref] = {f, static_cast<u8>(c)};
    return m;
  }();
  auto it = letters.find(frame);
  return it == letters.end() ? nullptr : &it->second;
}

inline i32 letter_advance(const DispObj& d, const Letter& l) {
  return d.osizex - (l.font == 1 && l.code == 'W' ? static_cast<i32>(content::kNarrowW) : 0);
}

inline std::string describe_box(const DispObj& d) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "box %dx%d colour %X@%d,%d id %X", d.osizex, d.osizey,
                static_cast<u16>(d.oconst), obj_x(d), obj_y(d), static_cast<u16>(d.oid));
  return buf;
}

// Letters of one id, row, palette and brightness make one text (the list keeps equal depths
// newest first, so a row is read back in x order). `first` is the list's first object.
inline std::vector<std::string> list_texts(u32 first) {
  std::vector<std::string> out;
  std::vector<std::pair<size_t, std::vector<u32>>> rows;  // (line of `out`, letters)
  for (u32 o = first; o; o = obj(o).olink) {
    const DispObj& d = obj(o);
    if (!letter_of(d.oshape)) {
      out.push_back(d.osag == kSolidImage ? describe_box(d) : "image " + std::to_string(d.osag));
      continue;
    }
    auto same = [&](const std::pair<size_t, std::vector<u32>>& r) {
      const DispObj& f = obj(r.second.front());
      return f.oid == d.oid && obj_y(f) == obj_y(d) && f.opal == d.opal && f.obright == d.obright;
    };
    auto it = std::find_if(rows.begin(), rows.end(), same);
    if (it == rows.end()) {
      out.emplace_back();
      rows.push_back({out.size() - 1, {o}});
    } else {
      it->second.push_back(o);
    }
  }
  for (auto& [line, letters] : rows) {
    std::sort(letters.begin(), letters.end(),
              [](u32 a, u32 b) { return obj_x(obj(a)) < obj_x(obj(b)); });
    const DispObj& first = obj(letters.front());
    std::string text;
    i32 end = obj_x(first);
    for (u32 o : letters) {
      const DispObj& d = obj(o);
      const Letter* l = letter_of(d.oshape);
      i32 space = content::kFonts[l->font].space_advance;
      for (i32 gap = obj_x(d) - end; gap >= space; gap -= space) text += ' ';
      text += static_cast<char>(l->code);
      end = obj_x(d) + letter_advance(d, *l);
    }
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s@%d,%d id %X pal %X bright %X", text.c_str(),
                  obj_x(first) + (end - obj_x(first)) / 2, obj_y(first),
                  static_cast<u16>(first.oid), static_cast<u16>(first.opal),
                  static_cast<u16>(first.obright));
    out[line] = buf;
  }
  return out;
}

// The texts of the second object list.
inline std::vector<std::string> list2() { return list_texts(objlst2.get()); }

}  // namespace vz::test
