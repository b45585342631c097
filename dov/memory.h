// Library memory, lists, region pools and file lookup.
#pragma once

#include <cstdio>

#include "dov/types.h"

// ---------------------------------------------------------------------------------------------
// Allocator.
using DOV_malloc_t = void* (*)(size_t size);
using DOV_free_t = void (*)(void* p);

void DOV_initMalloc_();
void DOV_useLocalMalloc(DOV_malloc_t mallocFn, DOV_free_t freeFn);
void* DOV_malloc(size_t size);
void* DOV_calloc(size_t n, size_t size);
void DOV_free(void* p);

void DOV_memset(void* p, int value, size_t count);
void DOV_memsetw(void* p, uint16_t value, size_t count);
void DOV_memsetl(void* p, uint32_t value, size_t count);
void DOV_availableMemory(uint32_t* physical, uint32_t* total);

// ---------------------------------------------------------------------------------------------
// Singly linked lists with head and tail sentinels. Nodes carry a hidden link before the
// caller's record; the functions take and return record pointers.
struct LST_link {
  alignas(16) LST_link* next;
};

struct LST_list {
  int32_t count;
  LST_link* head;
  LST_link* z;
  LST_link headNode;
  LST_link zNode;
};

void* LST_newNode_(size_t size);
void LST_freeNode_(void* node);
LST_list* LST_create_();
void LST_destroy_(LST_list* list, void (*freeNode)(void* node));
// The record address of the head sentinel: pass it as `prev` to add at the front.
void* LST_head_(LST_list* list);
void LST_addAfter_(LST_list* list, void* prev, void* node);
void* LST_removeNext_(LST_list* list, void* prev);
void* LST_first_(LST_list* list);
void* LST_next_(void* node);
// The record before `node` (LST_head_ when node is first), or null when it is not in the list.
void* LST_findNode_(LST_list* list, void* node);

// ---------------------------------------------------------------------------------------------
// Block pools of fixed-size items.
struct DOV_pool_t {
  void* newest;  // newest block
  int32_t blocks;
  int32_t perBlock;
  int32_t itemSize;
  void* freeHead;
};

void DOV_createSegmentList_();
void DOV_createSpanList_();
void DOV_createRegionList_();
void DOV_freeSegmentList_();
void DOV_freeSpanList_();
void DOV_freeRegionList_();
segment_t* DOV_newSegment_();
span_t* DOV_newSpan_();
region_t* DOV_newRegion();
segment_t* DOV_copySegment_(const segment_t* list);
segment_t* DOV_copySegmentOfs_(const segment_t* list, int dx);
span_t* DOV_copySpan_(const span_t* span);
span_t* DOV_copySpanOfs_(const span_t* span, int dx, int dy);
span_t* DOV_copySpans_(const span_t* list);
span_t* DOV_copySpansOfs_(const span_t* list, int dx, int dy);
void DOV_freeSpan_(span_t* span);
region_t* DOV_copyRegion(const region_t* region);
void DOV_freeSegment_(segment_t* seg);
void DOV_freeRegion_(region_t* region);

// ---------------------------------------------------------------------------------------------
// Files. Paths are the library's DOS-style paths; the standard open maps them onto the Linux
// file system (backslashes, case-insensitive names).
struct fileio_t {
  FILE* (*fopen)(const char* filename, const char* mode);
  int (*fclose)(FILE* f);
  int (*fseek)(FILE* f, long offset, int whence);
  long (*ftell)(FILE* f);
  size_t (*fread)(void* ptr, size_t size, size_t n, FILE* f);
  size_t (*fwrite)(const void* ptr, size_t size, size_t n, FILE* f);
};

inline constexpr size_t DOV_MAX_PATH = 260;

// The standard open: the path mapped onto the Linux file system, then std::fopen. "c:" paths
// name the emulated machine's drive (vz::fs::resolve_drive_path): nothing without one.
FILE* DOV_fopenMapped_(const char* filename, const char* mode);
void DOV_setFileIO(const fileio_t* fileio);
long DOV_fileSize_(FILE* f);
bool DOV_findFile_(char* validPath, const char* dir, const char* filename, const char* mode);
FILE* DOV_openFile_(const char* dir, const char* filename, const char* mode);
