// Writes the fuzzers' seed corpus: valid images of every codec, some sizes and contents, in the
// fuzz input layout, under <dir>/rle, <dir>/huffman and <dir>/bq.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tools/codec/bank.h"
#include "tools/codec/synth.h"

// Draws one image for each pairing of content kind and size, packs the whole list into a bank for
// each codec, then cuts every bank into inputs of one image each, joined with the bank's shared
// header. The images come from a single generator with a fixed seed, so adding or reordering
// contents or sizes changes the images drawn after that point.
int main(int argc, char** argv) {
  using namespace vz::tools::codec;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  Rng rng(42);
  std::vector<Image> images;
  const uint32_t sizes[][2] = {{4, 2}, {8, 8}, {13, 6}, {32, 20}, {60, 44}};
  for (Content c : kAllContents) {
    for (const auto& s : sizes) images.push_back(synth_image(c, s[0], s[1], rng));
  }
  const std::pair<Codec, const char*> codecs[] = {
      {Codec::rle, "rle"}, {Codec::huffman, "huffman"}, {Codec::bq, "bq"}};
  for (const auto& [codec, name] : codecs) {
    const Bank bank = build_bank(codec, images);
    std::filesystem::create_directories(root / name);
    const std::span<const uint8_t> bytes(bank.bytes);
    const auto header = bytes.subspan(bank.header_offset);
    for (size_t i = 0; i < images.size(); ++i) {
      // The slice runs from this image's offset up to the header, so it also takes in whatever the
      // bank stores between them.
      const auto data =
          bytes.subspan(bank.image_offsets[i], bank.header_offset - bank.image_offsets[i]);
      // Odd-numbered bq images set the vram flag; rle and huffman inputs leave it clear.
      const bool vram = codec == Codec::bq && i % 2 == 1;
      const auto input = vz::fuzz::join(images[i].width, images[i].height, vram, header, data);
      std::ofstream(root / name / ("seed" + std::to_string(i)), std::ios::binary)
          .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    }
  }
  return 0;
}
