// What the test processes did, in order (test observation only); each fixture clears it.
#pragma once

#include <string>
#include <vector>

namespace vz::test {

inline std::vector<std::string> trace;
inline void note(const std::string& s) { trace.push_back(s); }

}  // namespace vz::test
