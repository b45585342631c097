#include "tools/datagen/move_check.h"

namespace vz::tools::datagen {

std::vector<std::string> check_move_content() { return check_move_rows(content::moves::kRows); }

}  // namespace vz::tools::datagen
