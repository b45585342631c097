// Small fonts for the text tests, written with the data generator's font writers.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/font_file.h"

namespace dovtest {

using vz::tools::datagen::BitmapFont;
using vz::tools::datagen::BitmapGlyph;
using vz::tools::datagen::Stroke;
using vz::tools::datagen::VectorFont;
using vz::tools::datagen::VectorGlyph;

inline BitmapGlyph glyphOf(const std::vector<std::string>& rows, int advance) {
  return vz::tools::datagen::glyph_from_rows(rows, advance);
}

// A proportional font five rows high (ascent 3, descent -1): 'A' three wide, 'I' one wide, 'W'
// ten wide (two bytes a row), and character 0 a filled box.
inline BitmapFont propFont() {
  BitmapFont f;
  f.name = "Test Prop";
  f.proportional = true;
  f.max_width = 11;
  f.font_width = 4;
  f.font_height = 5;
  f.ascent = 3;
  f.descent = -1;
  f.leading = 1;
  f.glyphs[0] = glyphOf({"##", "##", "##", "##", ".."}, 3);
  f.glyphs['A'] = glyphOf({".#.", "#.#", "###", "#.#", "..."}, 4);
  f.glyphs['I'] = glyphOf({"#", "#", "#", "#", "."}, 2);
  f.glyphs['W'] =
      glyphOf({"#........#", "#........#", "#...##...#", ".##....##.", "..#....#.."}, 11);
  f.glyphs['j'] = glyphOf({"..#", "...", "..#", "..#", "##."}, 4);
  return f;
}

// A vector font: 'L' an L shape, 'T' a T, character 0 a diagonal stroke.
inline VectorFont vecFont() {
  VectorFont f;
  f.name = "Test Vector";
  f.max_width = 8;
  f.font_height = 10;
  f.ascent = 8;
  f.descent = -2;
  f.leading = 0;
  f.glyphs[0] = VectorGlyph{6, {{0, 0, true}, {4, 6, false}}};
  f.glyphs['L'] = VectorGlyph{6, {{0, 8, true}, {0, 0, false}, {4, 0, false}}};
  f.glyphs['T'] = VectorGlyph{8, {{0, 8, true}, {6, 8, false}, {3, 8, true}, {3, 0, false}}};
  f.glyphs['_'] = VectorGlyph{5, {{0, -2, true}, {4, -2, false}}};
  return f;
}

}  // namespace dovtest
