/*
 * Gathers the faults in the move tables as text lines; an empty vector means none were found. Rows
 * are checked first, since shared lists and row sequences are then looked up by fighter and switch
 * in the lists those rows form. Later faults accumulate, so one run reports them together.
 */
#include "tools/datagen/move_check.h"

namespace vz::tools::datagen {

namespace mc = content::moves;

std::vector<std::string> check_bare_sequences() {
  std::vector<std::string> problems;
  for (const mc::BareSequence& b : mc::kBareSequences) {
    mc::Laid laid;
    // The window range is tested only once laying succeeds, so an entry adds at most one line.
    if (std::string p = mc::lay_sequence(b.window, b.seq, laid); !p.empty())
      problems.push_back("bare sequence '" + std::string(b.name) + "': " + p);
    else if (b.window < 16 || b.window > 64)
      problems.push_back("bare sequence '" + std::string(b.name) +
                         "': window: " + std::to_string(b.window) + " is outside 16..64");
  }
  return problems;
}

std::vector<std::string> check_move_content() {
  std::vector<std::string> problems = check_move_rows(mc::kRows);
  if (!problems.empty()) return problems;
  std::vector<mc::List> lists;
  // The result can be dropped: check_move_rows already made this call on the same rows without a
  // problem.
  mc::lists_of(mc::kRows, lists);
  auto find = [&](int fighter, std::string_view sw) -> const mc::List* {
    for (const mc::List& l : lists)
      if (l.fighter == fighter && l.sw == sw) return &l;
    return nullptr;
  };
  for (const mc::SharedList& s : mc::kSharedLists) {
    if (!find(s.owner, s.owner_sw))
      problems.push_back("fighter " + std::to_string(s.fighter) + " " + s.sw +
                         ": shares a list that does not exist");
    if (find(s.fighter, s.sw))
      problems.push_back("fighter " + std::to_string(s.fighter) + " " + s.sw +
                         ": shares a list but has one of its own");
  }
  for (const mc::RowSequence& r : mc::kRowSequences) {
    const mc::List* l = find(r.fighter, r.sw);
    // Rows count from 0 without the "end" line: fighter 0's HP list has two, so row 2 is refused
    // before kRows is indexed.
    if (!l || r.row < 0 || size_t(r.row) >= l->rows ||
        mc::kRows[l->first + size_t(r.row)].window == 0)
      problems.push_back("bare sequence '" + std::string(r.name) +
                         "': no row with a sequence there");
  }
  for (std::string& p : check_bare_sequences()) problems.push_back(p);
  return problems;
}

}  // namespace vz::tools::datagen
