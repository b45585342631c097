// The game's static image: variables, tables, pools and strings placed in game memory at boot.
//
// Each module declares its symbols as namespace-scope objects; they register themselves during
// static initialisation, and image_layout() places them once, in registration order, starting
// at the bottom of game memory. A symbol can be told to follow another one directly (some game
// variables must sit next to each other). image_reset() zeroes the whole image and runs every
// symbol's initialiser again, so a table may hold the address of another table or of a routine
// (fix-ups), which only exist once everything is placed.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/machine/memory.h"

namespace vz {

class GameSym {
 public:
  using Init = std::function<void(u32 addr)>;
  GameSym(const char* name, u32 size, u32 align = 4, Init init = {},
          const GameSym* follows = nullptr);
  GameSym(const GameSym&) = delete;
  GameSym& operator=(const GameSym&) = delete;
  virtual ~GameSym() = default;

  u32 addr() const { return addr_; }
  u32 size() const { return size_; }
  const char* name() const { return name_; }

 protected:
  virtual void initialise() const {
    if (init_) init_(addr_);
  }

 private:
  friend void image_layout();
  friend void image_reset();
  const char* name_;
  u32 size_;
  u32 align_;
  Init init_;
  const GameSym* follows_;
  mutable u32 addr_ = 0;
};

// A NUL-terminated string constant in game memory.
class GameString : public GameSym {
 public:
  GameString(const char* name, const char* text)
      : GameSym(name, static_cast<u32>(std::strlen(text) + 1), 1), text_(text) {}

 protected:
  void initialise() const override { wr_string(addr(), text_); }

 private:
  const char* text_;
};

// A scalar game variable (u8/u16/u32 and signed forms), zero at reset unless given a value.
template <typename T>
class GameVar : public GameSym {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);

 public:
  explicit GameVar(const char* name, T initial = T{}, const GameSym* follows = nullptr)
      : GameSym(name, sizeof(T), sizeof(T), {}, follows), initial_(initial) {}

  T get() const {
    T v;
    std::memcpy(&v, mem.read_at(addr(), sizeof(T)), sizeof(T));
    return v;
  }
  void set(T v) const { std::memcpy(mem.at(addr(), sizeof(T)), &v, sizeof(T)); }

 protected:
  void initialise() const override { set(initial_); }

 private:
  T initial_;
};

// N elements of T, zero at reset (or filled by `init`); 4-byte aligned, so records laid out in a
// byte array keep their fields at their natural alignment.
template <typename T, u32 N>
class GameArray : public GameSym {
 public:
  explicit GameArray(const char* name, Init init = {}, const GameSym* follows = nullptr)
      : GameSym(name, sizeof(T) * N, 4, std::move(init), follows) {}

  static constexpr u32 count() { return N; }
  u32 addr_of(u32 i) const { return addr() + i * sizeof(T); }
  T get(u32 i) const {
    T v;
    std::memcpy(&v, mem.read_at(addr_of(i), sizeof(T)), sizeof(T));
    return v;
  }
  void set(u32 i, T v) const { std::memcpy(mem.at(addr_of(i), sizeof(T)), &v, sizeof(T)); }
};

// Places every registered symbol; called once after mem.boot().
void image_layout();
// Zeroes the image and runs every initialiser.
void image_reset();
// First address above the image.
u32 image_end();
// The symbol registered under `name`, or nullptr (diagnostics and tests).
const GameSym* image_find(const std::string& name);
// The symbol registered under `name`, which the host cannot do without: a name the program
// does not have stops it at once, naming it, rather than read as 0.
const GameSym& image_require(const std::string& name);
// The symbol whose bytes contain `addr`, or nullptr.
const GameSym* image_symbol_at(u32 addr);

}  // namespace vz
