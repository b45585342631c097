/*
 * Validates animation data in game memory before it is run: scripts, frame lists and block
 * modules. Each check answers an empty string for good data, or one message naming the address and
 * the first problem met. Scripts are first decoded into a map of items by address, and the later
 * passes follow jumps, slave steps and end words over that map, relying on what earlier passes
 * proved. Linking shares the decoder and is the one path that writes to memory: it turns routine
 * indices into code addresses, which the script check expects to find already in place.
 */
#include "game/kernel/script_check.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "game/kernel/anim.h"
#include "game/kernel/frames.h"
#include "host/machine/code.h"
#include "host/machine/memory.h"

namespace vz {

namespace {

std::string where(u32 addr, u32 pos, const char* what) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "script at 0x%08X, offset %u: %s", addr, pos - addr, what);
  return buf;
}

// True when len bytes at pos fit in lo..hi. The length is compared with hi - pos, not pos + len
// with hi, so a huge pos or len cannot wrap round; pos <= hi must be tested first.
bool inside(u32 pos, u32 len, u32 lo, u32 hi) { return pos >= lo && pos <= hi && len <= hi - pos; }

// One decoded item of a script.
struct Item {
  u32 word;
  // A word that is no command has no operands, so its size is 4.
  u32 size;  // bytes, the word and its operands
};

// The items of the script in order from `addr`, up to and including the last end word before
// `hi`; "" or an error.
std::string decode(u32 addr, u32 lo, u32 hi, std::map<u32, Item>& items) {
  // This test also proves lo <= hi, which the hi - lo below needs.
  if (!inside(addr, 4, lo, hi)) return where(addr, addr, "starts outside its data");
  if (!mem.valid(lo, hi - lo)) return where(addr, addr, "data lies outside memory");
  u32 pos = addr;
  // 0 stands for no end word met yet.
  u32 last_end = 0;
  while (inside(pos, 4, lo, hi)) {
    u32 w = rd32(pos);
    // ani_operand_bytes is asked for command words alone; frames and end words are a bare 4 bytes.
    u32 size = 4 + (w >= 1 && w <= kAniLastCommand ? ani_operand_bytes(w) : 0);
    if (!inside(pos, size, lo, hi)) return where(addr, pos, "operands run past the data");
    items[pos] = {w, size};
    // A script may hold several end words, one per part, so the walk goes on to the end of the
    // data and remembers the latest.
    if (w == 0) last_end = pos;
    pos += size;
  }
  if (!last_end) return where(addr, addr, "has no end word");
  // Whatever follows the last end word is not part of the script.
  for (auto it = items.upper_bound(last_end); it != items.end();) it = items.erase(it);
  return "";
}

bool is_command(u32 w) { return w >= 1 && w <= kAniLastCommand; }
// End words and frames stop a step, and so do the two commands listed here; after any other
// command the step runs on.
bool ends_step(u32 w) { return !is_command(w) || w == kAniNoSleep || w == kAniSlaniSleep; }

std::string check_frame(u32 addr, u32 pos, u32 ref) {
  u32 hdr = frame_header_addr(ref);
  if (is_header(hdr) && !mem.valid(hdr, kFrameHeaderSize))
    return where(addr, pos, "frame names a header outside memory");
  return "";
}

// Positions a step may go on to from item `pos` without showing a frame.
std::vector<u32> continues(u32 pos, const Item& it) {
  // For an item that continues, this is always in the map: the last item is an end word, and items
  // lie back to back.
  u32 next = pos + it.size;
  switch (it.word) {
    case kAniJump: return {rd32(pos + 4)};
    // Both ways are followed, the target in the second operand and the item after, since the
    // choice is made at run time.
    case kAniOcharJump: return {rd32(pos + 8), next};
    default: return ends_step(it.word) ? std::vector<u32>{} : std::vector<u32>{next};
  }
}

// No chain of continuing items from any item may come back on itself.
std::string check_steps_end(u32 addr, const std::map<u32, Item>& items) {
  std::map<u32, int> state;  // 1 on the path, 2 done
  for (const auto& [start, unused] : items) {
    (void)unused;
    if (state[start]) continue;
    std::vector<std::pair<u32, std::vector<u32>>> stack;
    state[start] = 1;
    stack.push_back({start, continues(start, items.at(start))});
    while (!stack.empty()) {
      // These refer into the stack, so neither may be used after the push_back below, which can
      // move its elements.
      auto& [pos, next] = stack.back();
      if (next.empty()) {
        state[pos] = 2;
        stack.pop_back();
        continue;
      }
      u32 to = next.back();
      next.pop_back();
      if (state[to] == 1) return where(addr, to, "a step can run for ever without a frame");
      if (state[to] == 0) {
        state[to] = 1;
        stack.push_back({to, continues(to, items.at(to))});
      }
    }
  }
  return "";
}

// The inline step of a slave after command 12 or 14 at `pos`: no slave commands inside it.
std::string check_slave_step(u32 addr, u32 pos, const std::map<u32, Item>& items) {
  // Items already visited are skipped, so a looping step ends the walk here; the loop itself is
  // reported by check_steps_end.
  std::set<u32> seen;
  std::vector<u32> todo{pos + 4};
  while (!todo.empty()) {
    u32 p = todo.back();
    todo.pop_back();
    if (!seen.insert(p).second) continue;
    auto found = items.find(p);
    if (found == items.end()) return where(addr, p, "jump target is not an item of the script");
    const Item& it = found->second;
    if (it.word == kAniSlani || it.word == kAniSlaniSleep || it.word == kAniCreateSlave)
      return where(addr, p, "slave command inside a slave's step");
    for (u32 n : continues(p, it)) todo.push_back(n);
  }
  return "";
}

// The end words the part searches meet walking from `addr` up to `last`.
std::set<u32> search_ends(u32 addr, u32 last) {
  std::set<u32> ends;
  for (u32 p = addr; p <= last;) {
    u32 w = rd32(p);
    if (w == kAniAdjustX) {
      p += 6;
      continue;
    }
    if (w == 0) ends.insert(p);
    p += 4;
  }
  return ends;
}

}  // namespace

std::string check_script(u32 addr, u32 lo, u32 hi, ScriptUse use) {
  std::map<u32, Item> items;
  if (std::string e = decode(addr, lo, hi, items); !e.empty()) return e;

  std::set<u32> ends;
  for (const auto& [pos, it] : items) {
    u32 w = it.word;
    if (w == 0) {
      ends.insert(pos);
      continue;
    }
    if (!is_command(w)) {
      if (std::string e = check_frame(addr, pos, w); !e.empty()) return e;
      continue;
    }
    switch (w) {
      case kAniJump:
      case kAniOcharJump: {
        u32 target = rd32(pos + (w == kAniJump ? 4 : 8));
        // The target must be the start of an item; an address inside another command's operands is
        // refused.
        if (!items.count(target))
          return where(addr, pos, "jump target is not an item of the script");
        break;
      }
      case kAniNoSleep:
      case kAniCreateSlave:
        if (std::string e = check_frame(addr, pos, rd32(pos + 4)); !e.empty()) return e;
        break;
      case kAniCall:
        if (!is_code_address(rd32(pos + 4)))
          return where(addr, pos, "routine operand is not a routine");
        break;
      case kAniSwpal: {
        auto next = items.find(pos + 4);
        if (next == items.end() || next->second.word == 0 || is_command(next->second.word))
          return where(addr, pos, "palette command not followed by a frame");
        break;
      }
      case kAniSlani:
      case kAniSlaniSleep:
        if (std::string e = check_slave_step(addr, pos, items); !e.empty()) return e;
        break;
      default: break;
    }
  }
  // Comes after the loop above, which proved every jump target to be an item.
  if (std::string e = check_steps_end(addr, items); !e.empty()) return e;

  // decode guarantees an end word, so ends is not empty. The sets differ when a zero operand looks
  // like an end or when the word steps miss a real one.
  if (use.part_search && search_ends(addr, *ends.rbegin()) != ends)
    return where(addr, addr, "part searches would not meet the same end words");
  if (use.reverse) {
    // Covers the words up to the first end word.
    for (u32 p = addr; rd32(p); p += 4)
      if (is_command(rd32(p)) || !items.count(p))
        return where(addr, p, "a script played backwards may hold frames only");
  }
  return "";
}

std::string check_frame_list(u32 addr, u32 lo, u32 hi) {
  if (!inside(addr, 4, lo, hi) || !mem.valid(lo, hi - lo))
    return where(addr, addr, "lies outside its data");
  std::set<u32> frames_at;                 // items that are frames
  std::vector<std::pair<u32, u32>> loops;  // (position of the loop word, target)
  std::set<u32> items;
  u32 pos = addr;
  for (;;) {
    if (!inside(pos, 4, lo, hi)) return where(addr, pos, "has no end word");
    u32 w = rd32(pos);
    items.insert(pos);
    if (w == 0) break;
    // A loop takes 8 bytes, the word and its target. The walk carries on behind it, so an end word
    // is needed even after a loop.
    if (w == kListLoop) {
      if (!inside(pos + 4, 4, lo, hi)) return where(addr, pos, "loop address runs past the data");
      loops.push_back({pos, rd32(pos + 4)});
      pos += 8;
      continue;
    }
    if (w & kListFrameBit) {
      if (std::string e = check_frame(addr, pos, w); !e.empty()) return e;
      frames_at.insert(pos);
    } else if ((w >> 16) != kListFlagsWord) {
      return where(addr, pos, "word is neither a frame, a flag word, a loop nor the end");
    }
    pos += 4;
  }
  for (auto [at, target] : loops) {
    if (!items.count(target) || target >= at)
      return where(addr, at, "loop does not go back to an item of the list");
    bool frame = false;
    // A loop at 0x110 back to 0x108 needs a frame at 0x108 or 0x10C, or it would repeat without
    // showing anything.
    for (u32 p = target; p < at && !frame; p += 4) frame = frames_at.count(p) > 0;
    if (!frame) return where(addr, at, "loop shows no frame");
  }
  return "";
}

std::string check_block_module(u32 module, u32 bank, u32 bank_size) {
  char buf[160];
  auto fail = [&](const char* what, u32 block) {
    std::snprintf(buf, sizeof buf, "block module at 0x%08X, block %u: %s", module, block, what);
    return std::string(buf);
  };
  constexpr u32 kMaxBlocks = 400, kMaxBlockWidth = 250, kBlockSize = 10, kBankHeader = 12;
  if (!mem.valid(module, 10)) return fail("module lies outside memory", 0);
  i16 count = rd16s(module + 4);
  u32 list = rd32(module + 6);
  if (count < 0 || static_cast<u32>(count) > kMaxBlocks) return fail("block count not 0 to 400", 0);
  if (!mem.valid(list, count * kBlockSize)) return fail("block list lies outside memory", 0);
  if (!mem.valid(bank, bank_size)) return fail("bank lies outside memory", 0);
  // The lowest i16, so the first block passes whatever its x; equal x values pass too.
  i32 last_x = -0x8000;
  for (u32 i = 0; i < static_cast<u32>(count); ++i) {
    u32 b = list + i * kBlockSize;
    i16 x = rd16s(b + 2);
    if (x < last_x) return fail("blocks not sorted by ascending x", i);
    last_x = x;
    u32 off = rd32(b + 6) & 0xFFFFFF;
    // Testing off first keeps the subtraction from wrapping. With a bank of 100 bytes, offset 88
    // leaves the 12 needed and 89 fails.
    if (off > bank_size || bank_size - off < kBankHeader) return fail("header outside the bank", i);
    if (rd8(bank + off + 4) > kMaxBlockWidth) return fail("block wider than 250 pixels", i);
  }
  return "";
}

u32 resolve_routine(const std::string& name) { return code_address_named(name); }

// Replaces the index operand of each kAniCall with the routine's address, in place. Run it once
// per script: a second run would read the addresses as indices. An error part way leaves the
// earlier operands already replaced.
std::string link_script_routines(u32 addr, u32 lo, u32 hi, const std::vector<std::string>& names) {
  std::map<u32, Item> items;
  if (std::string e = decode(addr, lo, hi, items); !e.empty()) return e;
  for (const auto& [pos, it] : items) {
    if (it.word != kAniCall) continue;
    u32 index = rd32(pos + 4);
    if (index >= names.size()) return where(addr, pos, "routine index out of range");
    u32 a = resolve_routine(names[index]);
    if (!a) return where(addr, pos, ("unknown routine '" + names[index] + "'").c_str());
    wr32(pos + 4, a);
  }
  return "";
}

}  // namespace vz
