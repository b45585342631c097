// The least a program showing a 320x240 16-bit picture 60 times a second in an SDL2 window can
// do: each frame converts the whole picture (5:6:5) into a 32-bit streaming
// texture, stretches it over the window and presents it. The running program's cost is measured
// beside it (bench/window_cost.sh), on the renderer the program takes where OpenGL runs on the
// processor: SDL's software one (SDL_RENDER_DRIVER chooses another).
//   sdl_loop [--scale=N] [--seconds=S]    a window N times the picture (default 1), for S
//                                         seconds (default: until closed)
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;

int option(int argc, char** argv, const char* name, int otherwise) {
  const std::size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, n) == 0) return std::atoi(argv[i] + n);
  return otherwise;
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = option(argc, argv, "--scale=", 1);
  const int seconds = option(argc, argv, "--seconds=", 0);
  if (scale < 1 || scale > 8 || seconds < 0) {
    std::fprintf(stderr, "usage: sdl_loop [--scale=1..8] [--seconds=S]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("sdl_loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth * scale, kHeight * scale, 0);
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1,
                                  SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? 0 : SDL_RENDERER_SOFTWARE)
             : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "sdl_loop: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<std::uint16_t> picture(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      picture[std::size_t(y * kWidth + x)] = std::uint16_t(x * 0x0841u ^ y * 0x20u);
  const Uint32 start = SDL_GetTicks();
  for (Uint32 frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    if (seconds && SDL_GetTicks() - start >= Uint32(seconds) * 1000) return 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_RGB565, picture.data(), kWidth * 2,
                        SDL_PIXELFORMAT_RGB888, pixels, pitch);
      SDL_UnlockTexture(texture);
    }
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // Sixty frames a second, each on its own time from the start (no drift).
    const Uint32 next = start + (frame + 1) * 1000 / 60, now = SDL_GetTicks();
    if (next > now) SDL_Delay(next - now);
  }
}
