# Writes the build identity: a digest of every source that makes the game and its data set,
# each file's path (from the top folder) and contents, in path order. Two builds of the same
# sources (any compiler, any folder) get the same identity; a network game refuses another.
# Usage: cmake -DTOP=<top folder> -DLIST=<file of paths> -DOUT=<source to write> -P build_identity.cmake
file(READ ${LIST} files)
set(all "")
foreach(f ${files})
  file(SHA256 ${TOP}/${f} h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 16 id)
file(WRITE ${OUT}.new "// Written by build_identity.cmake.\n#include <cstdint>\n\nnamespace vz::network {\nextern const std::uint64_t kSourceDigest;\nconst std::uint64_t kSourceDigest = 0x${id}ULL;\n}  // namespace vz::network\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
