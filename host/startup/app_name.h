// The program's name as the user sees it: the window class, the window title and the title of
// every message box.
#pragma once

namespace vz::shell {

inline constexpr const char* kAppName = "VZ Quenary";

}  // namespace vz::shell
