/*
 * Keeps a registry in memory as four trees of nodes, each node holding its subkeys and values in
 * maps. An HKEY is the address of a RegistryKey, which pairs a node with an access mask; each API
 * call first passes it through valid() and then works on the node behind it. Opening and creating
 * share open_key, which walks the path and takes a handle from a pool that only grows. The trees
 * and the pool are plain globals with no locking.
 */
#include "platform/registry/registry.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

struct RegistryKey {
  struct Node* node = nullptr;
  REGSAM access = 0;
  // Cleared on close while the object stays allocated, so valid() can still compare its address
  // and refuse it.
  bool open = false;
  bool predefined = false;
};

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Node {
  // Handles hold raw Node pointers; owning children through unique_ptr keeps a node's address
  // fixed as siblings are added.
  std::map<std::string, std::unique_ptr<Node>> children;  // by lower-case name
  std::map<std::string, Value> values;                    // by lower-case name
};

namespace {

constexpr DWORD kMaxValueSize = 1u << 20;

Node roots[4];
// Indexes must match the HKEY constants defined below. These entries live outside handles(), so
// open_handles() doesn't count them.
RegistryKey predefined[4] = {{&roots[0], KEY_ALL_ACCESS, true, true},
                             {&roots[1], KEY_ALL_ACCESS, true, true},
                             {&roots[2], KEY_ALL_ACCESS, true, true},
                             {&roots[3], KEY_ALL_ACCESS, true, true}};

std::vector<std::unique_ptr<RegistryKey>>& handles() {
  static std::vector<std::unique_ptr<RegistryKey>> h;
  return h;
}

std::string lower(const char* s) {
  // A null name becomes the empty string, so null and "" address the same value.
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Compares addresses without dereferencing the argument, so null or an unknown pointer just yields
// nullptr.
RegistryKey* valid(HKEY key) {
  for (auto& p : predefined)
    if (&p == key) return &p;
  for (auto& h : handles())
    if (h.get() == key) return h->open ? h.get() : nullptr;
  return nullptr;
}

// Splits "A\\B\\C"; empty components (doubled or trailing separators) are skipped, a leading
// separator is refused.
bool split(const char* path, std::vector<std::string>* out) {
  // Null, like "", gives no components, so open_key opens another handle on the starting key
  // itself.
  if (!path) return true;
  if (path[0] == '\\') return false;
  std::string cur;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\') {
      // For example "Soft\\Abc\" yields "soft" and "abc": the empty run between the doubled
      // separators pushes nothing.
      if (!cur.empty()) out->push_back(lower(cur.c_str()));
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) out->push_back(lower(cur.c_str()));
  return true;
}

HKEY new_handle(Node* node, REGSAM access) {
  // A closed entry is reused before a new one is allocated, so the pool grows only to the peak
  // number open at once.
  for (auto& h : handles()) {
    if (!h->open) {
      h->node = node;
      h->access = access;
      h->open = true;
      return h.get();
    }
  }
  auto h = std::make_unique<RegistryKey>();
  h->node = node;
  h->access = access;
  h->open = true;
  handles().push_back(std::move(h));
  return handles().back().get();
}

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &predefined[0];
const HKEY HKEY_CURRENT_USER = &predefined[1];
const HKEY HKEY_LOCAL_MACHINE = &predefined[2];
const HKEY HKEY_USERS = &predefined[3];

namespace {

// Follows `subKey` below `key`, making missing keys when `create` is set, and opens a handle.
LONG open_key(HKEY key, LPCSTR subKey, REGSAM access, bool create, HKEY* result, bool* created) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  RegistryKey* k = valid(key);
  if (!k) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!split(subKey, &parts)) return ERROR_INVALID_PARAMETER;
  Node* n = k->node;
  for (const std::string& p : parts) {
    auto it = n->children.find(p);
    if (it == n->children.end()) {
      if (!create) return ERROR_FILE_NOT_FOUND;
      // Needed only when a component is missing, and judged on the starting handle. The first
      // missing component decides, so a refusal leaves nothing half created.
      if (!(k->access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      it = n->children.emplace(p, std::make_unique<Node>()).first;
      *created = true;
    }
    n = it->second.get();
  }
  *result = new_handle(n, access);
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, HKEY* result) {
  bool created = false;
  return open_key(key, subKey, access, false, result, &created);
}

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*,
                    HKEY* result, DWORD* disposition) {
  bool created = false;
  LONG r = open_key(key, subKey, access, true, result, &created);
  // On failure the caller's disposition is left untouched.
  if (r == ERROR_SUCCESS && disposition)
    *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return r;
}

LONG RegQueryValueEx(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  RegistryKey* k = valid(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!(k->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  auto it = k->node->values.find(lower(name));
  if (it == k->node->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& v = it->second;
  // Set before the size check, so a caller that gets ERROR_MORE_DATA still learns the type.
  if (type) *type = v.type;
  // The cast can't truncate, because RegSetValueEx caps the data at kMaxValueSize.
  DWORD need = static_cast<DWORD>(v.data.size());
  if (!data) {
    if (size) *size = need;
    return ERROR_SUCCESS;
  }
  // With 4 bytes stored and *size 2, nothing is copied, *size becomes 4 and the caller can retry.
  if (*size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (need) std::memcpy(data, v.data.data(), need);
  *size = need;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  RegistryKey* k = valid(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!(k->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  // Null data is accepted with size 0, which stores an empty value; exactly 1,048,576 bytes still
  // fits.
  if ((size && !data) || size > kMaxValueSize) return ERROR_INVALID_PARAMETER;
  Value v;
  v.type = type;
  if (size) v.data.assign(data, data + size);
  // Adds the value or replaces both type and bytes of an existing one.
  k->node->values[lower(name)] = std::move(v);
  return ERROR_SUCCESS;
}

LONG RegDeleteValue(HKEY key, LPCSTR name) {
  RegistryKey* k = valid(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!(k->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  return k->node->values.erase(lower(name)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY key) {
  RegistryKey* k = valid(key);
  if (!k) return ERROR_INVALID_HANDLE;
  // Closing a predefined key succeeds without effect; closing another handle twice in a row gives
  // ERROR_INVALID_HANDLE the second time.
  if (!k->predefined) k->open = false;
  return ERROR_SUCCESS;
}

}  // namespace win32

namespace vz::platform::registry {

void reset() {
  // Destroys every subkey, leaving handles with dangling node pointers until the loop below closes
  // them. The roots keep their addresses, so the predefined keys go on working.
  for (auto& r : ::win32::roots) r = win32::Node{};
  // Handles stay allocated but closed, so a stale one is refused, not followed.
  for (auto& h : ::win32::handles()) h->open = false;
}

int open_handles() {
  int n = 0;
  for (auto& h : ::win32::handles()) n += h->open ? 1 : 0;
  return n;
}

}  // namespace vz::platform::registry
