/*
 * Collects every game symbol as it is constructed, gives each an address once, and can then
 * restore the whole image to its starting contents. Layout must come before reset, since
 * initialisers write to the addresses it assigns. Lookups by name or address search the same
 * registry.
 */
#include "host/machine/image.h"

#include <string_view>
#include <unordered_map>

#include "host/machine/fatal.h"

namespace vz {
namespace {

std::vector<const GameSym*>& registry() {
  static std::vector<const GameSym*> syms;
  return syms;
}

u32 g_image_end = kMemBase;
bool g_laid_out = false;

}  // namespace

GameSym::GameSym(const char* name, u32 size, u32 align, Init init, const GameSym* follows)
    : name_(name),
      size_(size),
      align_(align ? align : 1),
      init_(std::move(init)),
      follows_(follows) {
  registry().push_back(this);
}

void image_layout() {
  if (g_laid_out) return;
  auto& syms = registry();
  std::vector<bool> placed(syms.size(), false);
  // Places `i` and, right behind it, every symbol that follows it.
  std::function<void(std::size_t)> place = [&](std::size_t i) {
    const GameSym* s = syms[i];
    u32 mark = mem.mark();
    // A follower asks for alignment 1 so that no padding is added; the check below stops the
    // program if it still did not land right behind its predecessor.
    s->addr_ = mem.reserve(s->name_, s->size_, s->follows_ ? 1 : s->align_);
    if (s->follows_ && s->addr_ != mark) fatal_stop(std::string("cannot place ") + s->name_);
    placed[i] = true;
    for (std::size_t j = 0; j < syms.size(); ++j)
      if (!placed[j] && syms[j]->follows_ == s) place(j);
  };
  for (std::size_t i = 0; i < syms.size(); ++i)
    if (!placed[i] && !syms[i]->follows_) place(i);
  // What is left follows a symbol that was never placed, for instance one that is not registered.
  for (std::size_t i = 0; i < syms.size(); ++i)
    if (!placed[i]) fatal_stop(std::string("symbol follows an unknown symbol: ") + syms[i]->name_);
  g_image_end = mem.mark();
  g_laid_out = true;
}

void image_reset() {
  mem.clear(kMemBase, g_image_end - kMemBase);
  for (const GameSym* s : registry()) s->initialise();
}

u32 image_end() { return g_image_end; }

// Names to symbols, the first registered under a name winning: the network game looks its random
// state up by name on every exchange. Made again whenever a symbol has registered since.
const GameSym* image_find(const std::string& name) {
  static std::unordered_map<std::string_view, const GameSym*> by_name;
  static std::size_t indexed = 0;
  const auto& syms = registry();
  // The registry only grows, so comparing sizes is enough to notice new symbols.
  if (indexed != syms.size()) {
    by_name.clear();
    for (const GameSym* s : syms) by_name.emplace(s->name(), s);
    indexed = syms.size();
  }
  const auto it = by_name.find(name);
  return it == by_name.end() ? nullptr : it->second;
}

const GameSym& image_require(const std::string& name) {
  const GameSym* s = image_find(name);
  if (!s) fatal_stop("the game has no variable \"" + name + "\" that the host looks up");
  return *s;
}

const GameSym* image_symbol_at(u32 addr) {
  for (const GameSym* s : registry())
    if (addr - s->addr() < s->size()) return s;
  return nullptr;
}

}  // namespace vz
