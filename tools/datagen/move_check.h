// The check of the special-move rows (move_content.h): every list closed, every row's masks,
// type, window, sequence, condition and action sound. The generator refuses content that fails
// it, naming fighter, switch, row and field.
#pragma once

#include <string>
#include <vector>

#include "content/move_content.h"

namespace vz::tools::datagen {

// What is wrong with `rows`, one line (empty when sound).
template <size_t N>
std::vector<std::string> check_move_rows(const content::moves::Row (&rows)[N]) {
  std::vector<content::moves::List> lists;
  if (std::string problem = content::moves::lists_of(rows, lists); !problem.empty())
    return {problem};
  return {};
}

// The bare sequences: each a sound window and sequence.
std::vector<std::string> check_bare_sequences();

// The same for the rows, shared lists and bare sequences the game lays out.
std::vector<std::string> check_move_content();

}  // namespace vz::tools::datagen
