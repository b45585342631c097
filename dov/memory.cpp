// Library allocator, memory fills, lists, block pools and file lookup.
#include "dov/memory.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "dov/block.h"
#include "dov/dov.h"
#include "platform/fs/path.h"
#include "platform/fs/read.h"

// ---------------------------------------------------------------------------------------------
// Allocator.

void DOV_initMalloc_() {
  DOV_state.mallocFn = std::malloc;
  DOV_state.freeFn = std::free;
}

// Blocks carry no record of which allocator made them, and DOV_free hands a block to whatever
// freeFn is set at that moment. Swap the pair only while no block from the previous pair is still
// in use.
void DOV_useLocalMalloc(DOV_malloc_t mallocFn, DOV_free_t freeFn) {
  DOV_state.mallocFn = mallocFn;
  DOV_state.freeFn = freeFn;
}

void* DOV_malloc(size_t size) { return DOV_state.mallocFn(size); }

void DOV_free(void* p) {
  if (p) DOV_state.freeFn(p);
}

void* DOV_calloc(size_t n, size_t size) {
  // Refuses a product that would wrap round size_t, which would give a block smaller than asked
  // for. The test on size keeps the division from dividing by zero.
  if (size != 0 && n > SIZE_MAX / size) return nullptr;
  void* p = DOV_malloc(n * size);
  if (p) std::memset(p, 0, n * size);
  return p;
}

void DOV_memset(void* p, int value, size_t count) { __DOV_memset(p, value, count); }
void DOV_memsetw(void* p, uint16_t value, size_t count) { __DOV_memsetw(p, value, count); }
void DOV_memsetl(void* p, uint32_t value, size_t count) { __DOV_memsetl(p, value, count); }

void DOV_availableMemory(uint32_t* physical, uint32_t* total) {
  uint32_t p = 0, t = 0;
  if (!DOV_state.seams.pmAvailableMemory(&p, &t)) {
    // No protected-mode memory manager: report what the process could address.
    p = t = 0xFFFFFFFFu;
  }
  if (physical) *physical = p;
  if (total) *total = t;
}

// ---------------------------------------------------------------------------------------------
// Lists.

namespace {
// A record pointer is the address just behind its LST_link, so stepping back one link finds it.
// This holds only for pointers from LST_newNode_ or LST_head_; a block from plain DOV_malloc has
// no link in front.
LST_link* linkOf(void* record) { return static_cast<LST_link*>(record) - 1; }
void* recordOf(LST_link* link) { return link + 1; }
}  // namespace

void* LST_newNode_(size_t size) {
  auto* link = static_cast<LST_link*>(DOV_calloc(1, sizeof(LST_link) + size));
  if (!link) {
    __DOV_result = grNoMem;
    return nullptr;
  }
  return recordOf(link);
}

void LST_freeNode_(void* node) {
  if (node) DOV_free(linkOf(node));
}

// Both sentinels live inside the list's own block and are linked by address, so a list must not be
// copied or moved. With a node always on either side, insertion and removal need no special case
// for an empty list.
LST_list* LST_create_() {
  auto* l = static_cast<LST_list*>(DOV_calloc(1, sizeof(LST_list)));
  if (!l) {
    __DOV_result = grNoMem;
    return nullptr;
  }
  l->count = 0;
  l->head = &l->headNode;
  l->z = &l->zNode;
  l->headNode.next = l->z;
  // The self-link is how LST_next_ recognises the end, as it is given a node but no list.
  l->zNode.next = l->z;
  return l;
}

void LST_destroy_(LST_list* list, void (*freeNode)(void* node)) {
  if (!list) return;
  LST_link* n = list->head->next;
  while (n != list->z) {
    // Read before the callback, which may free the node. With a null freeNode the nodes stay
    // allocated and remain the caller's to free.
    LST_link* next = n->next;
    if (freeNode) freeNode(recordOf(n));
    n = next;
  }
  DOV_free(list);
}

// The result stands for the place before the first node and has no record behind it. Use it only
// as the prev argument of LST_addAfter_ or LST_removeNext_, and never read or write through it.
void* LST_head_(LST_list* list) { return recordOf(list->head); }

// Adding each node after LST_head_ builds the list in reverse: A, then B, gives B, A. To keep the
// order, pass the node added last as prev.
void LST_addAfter_(LST_list* list, void* prev, void* node) {
  LST_link* p = linkOf(prev);
  LST_link* n = linkOf(node);
  n->next = p->next;
  p->next = n;
  ++list->count;
}

void* LST_removeNext_(LST_list* list, void* prev) {
  LST_link* p = linkOf(prev);
  LST_link* n = p->next;
  if (n == list->z) return nullptr;
  p->next = n->next;
  // The removed node belongs to the caller again, who frees or reinserts it. Its link is now null,
  // which LST_next_ would follow, so a walk must fetch the next node before removing this one.
  n->next = nullptr;
  --list->count;
  return recordOf(n);
}

void* LST_first_(LST_list* list) {
  LST_link* n = list->head->next;
  return n == list->z ? nullptr : recordOf(n);
}

void* LST_next_(void* node) {
  LST_link* n = linkOf(node)->next;
  // The tail sentinel links to itself.
  return n->next == n ? nullptr : recordOf(n);
}

// Returns the node before the one sought, which is what LST_removeNext_ needs in a singly linked
// list. For the first node that is the LST_head_ value; null means the node is not in the list.
// The search is linear.
void* LST_findNode_(LST_list* list, void* node) {
  if (!list) return nullptr;
  LST_link* target = linkOf(node);
  LST_link* prev = list->head;
  for (LST_link* n = prev->next; n != list->z; prev = n, n = n->next)
    if (n == target) return recordOf(prev);
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Block pools. A block is a link to the previous block followed by the items; free items are
// chained through their first word.

namespace {

struct PoolBlock {
  // The alignment pads the header to a multiple of 16 bytes, so the items behind it start at such
  // an offset from the block.
  alignas(16) PoolBlock* prev;
};

bool growPool(DOV_pool_t& pool) {
  size_t bytes = sizeof(PoolBlock) + static_cast<size_t>(pool.perBlock) * pool.itemSize;
  auto* block = static_cast<PoolBlock*>(DOV_malloc(bytes));
  if (!block) return false;
  block->prev = static_cast<PoolBlock*>(pool.newest);
  pool.newest = block;
  ++pool.blocks;
  auto* items = reinterpret_cast<uint8_t*>(block + 1);
  for (int i = 0; i < pool.perBlock; ++i) {
    // The last item links to the old free chain, so growing loses no free item. With perBlock 500,
    // items 0 to 498 point to their neighbour and item 499 to the former freeHead. The link is
    // stored in the item itself, so itemSize must be at least the size of a pointer.
    void* next = i + 1 < pool.perBlock ? items + (i + 1) * pool.itemSize : pool.freeHead;
    std::memcpy(items + i * pool.itemSize, &next, sizeof next);
  }
  pool.freeHead = items;
  return true;
}

// The descriptor is overwritten without looking at it, so the pool must be new or already released
// by freePool; otherwise its blocks could no longer be reached.
void createPool(DOV_pool_t& pool, int perBlock, int itemSize) {
  pool = DOV_pool_t{nullptr, 0, perBlock, itemSize, nullptr};
  if (!growPool(pool)) DOV_fatalError("Not enough memory to create memory pool!");
}

// Releases whole blocks, so items still handed out become invalid too. The cleared descriptor
// makes ensured() build the pool again on the next request.
void freePool(DOV_pool_t& pool) {
  auto* b = static_cast<PoolBlock*>(pool.newest);
  while (b) {
    PoolBlock* prev = b->prev;
    DOV_free(b);
    b = prev;
  }
  pool = DOV_pool_t{};
}

void* takeItem(DOV_pool_t& pool) {
  if (!pool.freeHead) {
    // A pool that was never created is created on first use.
    if (pool.itemSize == 0) return nullptr;
    if (!growPool(pool)) DOV_fatalError("Not enough memory to resize memory pool!");
  }
  void* item = pool.freeHead;
  // Unlinks the item by reading the link in its first word. The item is not cleared: that word
  // still holds the old link, and the rest is whatever the last user left.
  std::memcpy(&pool.freeHead, item, sizeof(void*));
  return item;
}

// The last item given back is the first handed out again. Its first word is overwritten, so read
// any next pointer before the call. Giving an item back twice in a row would link it to itself,
// and takeItem would then return it endlessly.
void giveItem(DOV_pool_t& pool, void* item) {
  std::memcpy(item, &pool.freeHead, sizeof(void*));
  pool.freeHead = item;
}

constexpr int kSegmentsPerBlock = 500;
constexpr int kSpansPerBlock = 500;
constexpr int kRegionsPerBlock = 100;

DOV_pool_t& ensured(DOV_pool_t& pool, int perBlock, int itemSize) {
  if (pool.itemSize == 0) createPool(pool, perBlock, itemSize);
  return pool;
}

DOV_pool_t& segPool() {
  return ensured(DOV_state.segList, kSegmentsPerBlock, static_cast<int>(sizeof(segment_t)));
}
DOV_pool_t& spanPool() {
  return ensured(DOV_state.spanList, kSpansPerBlock, static_cast<int>(sizeof(span_t)));
}
DOV_pool_t& regionPool() {
  return ensured(DOV_state.regionList, kRegionsPerBlock, static_cast<int>(sizeof(region_t)));
}

}  // namespace

void DOV_createSegmentList_() {
  createPool(DOV_state.segList, kSegmentsPerBlock, static_cast<int>(sizeof(segment_t)));
}
void DOV_createSpanList_() {
  createPool(DOV_state.spanList, kSpansPerBlock, static_cast<int>(sizeof(span_t)));
}
void DOV_createRegionList_() {
  createPool(DOV_state.regionList, kRegionsPerBlock, static_cast<int>(sizeof(region_t)));
}
void DOV_freeSegmentList_() { freePool(DOV_state.segList); }
void DOV_freeSpanList_() { freePool(DOV_state.spanList); }
void DOV_freeRegionList_() { freePool(DOV_state.regionList); }

// Segments and spans come back with stale contents, so the caller must set every field, including
// next.
segment_t* DOV_newSegment_() { return static_cast<segment_t*>(takeItem(segPool())); }
span_t* DOV_newSpan_() { return static_cast<span_t*>(takeItem(spanPool())); }

region_t* DOV_newRegion() {
  auto* r = static_cast<region_t*>(takeItem(regionPool()));
  *r = region_t{};
  return r;
}

void DOV_freeSegment_(segment_t* seg) { giveItem(segPool(), seg); }

segment_t* DOV_copySegmentOfs_(const segment_t* list, int dx) {
  segment_t* head = nullptr;
  // tail points at the link to fill next, first head and then each new node's next. This keeps the
  // order, and an empty list gives null.
  segment_t** tail = &head;
  for (const segment_t* s = list; s; s = s->next) {
    segment_t* n = DOV_newSegment_();
    // The sum is narrowed to 16 bits, so the caller must keep shifted positions between -32768 and
    // 32767; 32000 + 1000 would be stored as -32536.
    n->x = static_cast<int16_t>(s->x + dx);
    n->next = nullptr;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

segment_t* DOV_copySegment_(const segment_t* list) { return DOV_copySegmentOfs_(list, 0); }

// Copies a single span with its own segments and leaves next null; DOV_copySpansOfs_ does the
// linking.
span_t* DOV_copySpanOfs_(const span_t* span, int dx, int dy) {
  span_t* n = DOV_newSpan_();
  n->y = static_cast<int16_t>(span->y + dy);
  n->seg = DOV_copySegmentOfs_(span->seg, dx);
  n->next = nullptr;
  return n;
}

span_t* DOV_copySpan_(const span_t* span) { return DOV_copySpanOfs_(span, 0, 0); }

span_t* DOV_copySpansOfs_(const span_t* list, int dx, int dy) {
  span_t* head = nullptr;
  span_t** tail = &head;
  for (const span_t* s = list; s; s = s->next) {
    span_t* n = DOV_copySpanOfs_(s, dx, dy);
    *tail = n;
    tail = &n->next;
  }
  return head;
}

span_t* DOV_copySpans_(const span_t* list) { return DOV_copySpansOfs_(list, 0, 0); }

void DOV_freeSpan_(span_t* span) {
  segment_t* s = span->seg;
  while (s) {
    segment_t* next = s->next;
    giveItem(segPool(), s);
    s = next;
  }
  giveItem(spanPool(), span);
}

// The copy shares no spans or segments with the source, so either region can be changed or freed
// on its own.
region_t* DOV_copyRegion(const region_t* region) {
  region_t* r = DOV_newRegion();
  r->rect = region->rect;
  r->spans = DOV_copySpans_(region->spans);
  return r;
}

void DOV_freeRegion_(region_t* region) {
  span_t* s = region->spans;
  while (s) {
    span_t* next = s->next;
    DOV_freeSpan_(s);
    s = next;
  }
  giveItem(regionPool(), region);
}

// ---------------------------------------------------------------------------------------------
// Files.

FILE* DOV_fopenMapped_(const char* filename, const char* mode) {
  if (!filename || !*filename || !mode) return nullptr;
  // The plus sign makes "r+" count as writing, since it can change the file.
  bool writing = std::strpbrk(mode, "wa+") != nullptr;
  // A drive letter names the emulated machine's drive, when the display profile has one.
  // Data is read only from regular files: a FIFO or a device in a file's place is refused, not
  // waited on.
  auto open = [writing, mode](const std::string& real) {
    return writing ? std::fopen(real.c_str(), mode) : vz::fs::open_regular(real);
  };
  if (filename[1] == ':') {
    auto real = vz::fs::resolve_drive_path(filename, writing);
    return real ? open(*real) : nullptr;
  }
  std::string path(filename);
  std::string root = ".";
  size_t start = 0;
  if (path[0] == '/' || path[0] == '\\') {
    root = "/";
    while (start < path.size() && (path[start] == '/' || path[start] == '\\')) ++start;
  }
  // Leading ".." components climb from the root; the rest is matched component by component.
  while (path.compare(start, 2, "..") == 0 &&
         (start + 2 == path.size() || path[start + 2] == '/' || path[start + 2] == '\\')) {
    // Each ".." moves into the root, so "..\..\FONTS\A.FNT" gives root "./../.." and rest
    // "FONTS\A.FNT". A name such as "..X" does not match, because a separator or the end must
    // follow the dots.
    root += root == "/" ? ".." : "/..";
    start += 2;
    while (start < path.size() && (path[start] == '/' || path[start] == '\\')) ++start;
  }
  std::string rest = path.substr(start);
  if (rest.empty()) return nullptr;
  auto real = writing ? vz::fs::resolve_for_writing(root, rest) : vz::fs::resolve(root, rest);
  if (!real) return nullptr;
  return open(*real);
}

void DOV_setFileIO(const fileio_t* fileio) {
  if (fileio) {
    // The table is copied, so the caller's need not outlive the call. Streams already open should
    // be closed first, as later calls on them go through the new functions.
    DOV_state.fileio = *fileio;
  } else {
    DOV_state.fileio = {DOV_fopenMapped_, std::fclose, std::fseek,
                        std::ftell,       std::fread,  std::fwrite};
  }
}

long DOV_fileSize_(FILE* f) {
  const fileio_t& io = DOV_state.fileio;
  long pos = io.ftell(f);
  io.fseek(f, 0, SEEK_END);
  long size = io.ftell(f);
  // The caller's read position is put back, so the size can be asked for in the middle of reading.
  io.fseek(f, pos, SEEK_SET);
  return size;
}

namespace {

// Joins base (with a backslash unless it ends in one) + dir + filename into out; false when the
// result would not fit.
bool joinPath(char* out, const char* base, const char* dir, const char* filename) {
  // No separator is added after dir, so it must bring its own: "C:\DOV", "FONTS\" and "A.FNT" give
  // "C:\DOV\FONTS\A.FNT". An empty base adds no backslash either.
  std::string p = base;
  if (!p.empty() && p.back() != '\\' && p.back() != '/') p += '\\';
  p += dir ? dir : "";
  p += filename;
  if (p.size() >= DOV_MAX_PATH) return false;
  std::memcpy(out, p.c_str(), p.size() + 1);
  return true;
}

bool tryOpen(const char* path, const char* mode) {
  FILE* f = DOV_state.fileio.fopen(path, mode);
  if (!f) return false;
  DOV_state.fileio.fclose(f);
  return true;
}

bool copyPath(char* out, const char* filename) {
  size_t n = std::strlen(filename);
  // A length equal to DOV_MAX_PATH is refused as well, since the terminating NUL needs a byte.
  if (n >= DOV_MAX_PATH) return false;
  std::memcpy(out, filename, n + 1);
  return true;
}

}  // namespace

// Tries the name as given, then below __DOV_path, then below the DOV_ROOT environment variable;
// the first that opens wins. validPath must hold DOV_MAX_PATH bytes.
bool DOV_findFile_(char* validPath, const char* dir, const char* filename, const char* mode) {
  validPath[0] = '\0';
  if (!filename) return false;
  if (copyPath(validPath, filename) && tryOpen(validPath, mode)) return true;
  if (__DOV_path[0] && joinPath(validPath, __DOV_path, dir, filename) && tryOpen(validPath, mode)) {
    return true;
  }
  if (const char* root = std::getenv("DOV_ROOT")) {
    if (joinPath(validPath, root, dir, filename) && tryOpen(validPath, mode)) return true;
  }
  // The attempts above may have left a joined path in the buffer. Copying the plain name again
  // means that a failed search ends with the name as given, if it fits.
  return copyPath(validPath, filename) && tryOpen(validPath, mode);
}

FILE* DOV_openFile_(const char* dir, const char* filename, const char* mode) {
  char path[DOV_MAX_PATH];
  if (!DOV_findFile_(path, dir, filename, mode)) return nullptr;
  return DOV_state.fileio.fopen(path, mode);
}
