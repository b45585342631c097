// The validator of the kernel's content (kernel_content.h): every sound request names a sample
// the generated banks hold or a stream the data set has, and the text art is laid out where the
// font tables point. The generator refuses to write a data set that fails it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::tools::datagen {

// What is wrong, one line each; empty when the content is sound.
std::vector<std::string> check_kernel_content();
// The reason a request word is not playable with the generated data set, or "".
std::string check_sound_word(uint32_t word);
// The reason a word of fighter `id`'s own list is not playable with the banks loaded with that
// fighter in the normal or the reduced set, or "".
std::string check_fighter_sound(uint32_t id, bool reduced, uint32_t word);

}  // namespace vz::tools::datagen
