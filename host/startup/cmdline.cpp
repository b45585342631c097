/*
 * Turns the command line into global flags. take_command_line has the line cut into words in
 * place; each option word is looked up by prefix in one table, and its row's handler sets the
 * flag. A nonzero return from a handler ends the parse there. Flags set by earlier words stay set
 * after a refusal, and a new parse clears none of them; reset_command_line_flags does. wargv
 * points into the caller's buffer, which must outlive its use.
 */
#include "host/startup/cmdline.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "host/machine/host.h"
#include "platform/win32/user.h"

namespace vz::shell {

u32 bVerbose, VerboseLevel, bUserVideo, UserVMode, bShowModes, bNoSFX, bNoCDDA, bDebug, bNoConLib,
    btreasure, bInstyKill, bQDVHelp, bShowSound, bVideoOptions, bHelpAsked, bNetworkAsked,
    b1ButtAsked;
// Written when a parse stops; a good parse leaves the earlier value, so read it only after a
// nonzero result.
int error_index;
std::vector<int> fname;
std::vector<char*> wargv;
int wargc;

namespace {

// The text after the option's name: "" or "=..." ; the number follows the "=".
const char* number_text(const char* rest) { return rest[0] == '=' ? rest + 1 : rest; }

// "/verbose" gives level 1 and "/verbose=3" gives 3; "/verbose=x" keeps the level it had, since
// the reader stores nothing on failure.
int cmo_verbose(const char* rest) {
  bVerbose = 1;
  if (rest[0] == '=') {
    str_2_int(rest + 1, &VerboseLevel);  // a bad number is ignored
  } else {
    VerboseLevel = 1;
  }
  return 0;
}
// The number is required: "/video" alone hands the reader an empty text, and its 2 goes back as
// kBadNumber.
int cmo_video(const char* rest) {
  bUserVideo = 1;
  return str_2_int(number_text(rest), &UserVMode);
}
int cmo_showmodes(const char*) { return bShowModes = 1, 0; }
int cmo_nosfx(const char*) { return bNoSFX = 1, 0; }
int cmo_nocdda(const char*) { return bNoCDDA = 1, 0; }
int cmo_debug(const char*) { return bDebug = 1, 0; }
int cmo_network(const char*) { return bNetworkAsked = 1, 0; }
int cmo_noconlib(const char*) { return bNoConLib = 1, 0; }
int cmo_1butt(const char*) { return b1ButtAsked = 1, 0; }
int cmo_treasure(const char*) { return btreasure = 1, 0; }
int cmo_insty(const char*) { return bInstyKill = 1, 0; }
int cmo_qdvhelp(const char*) { return bQDVHelp = 1, 0; }
int cmo_showsound(const char*) { return bShowSound = 1, 0; }
int cmo_voptions(const char*) { return bVideoOptions = 1, 0; }
// The 1 stops the parse although nothing is wrong. It equals kNoName, so bHelpAsked must be tested
// before the result is taken for an error.
int cmo_help(const char*) { return bHelpAsked = 1, 1; }

struct Option {
  const char* name;
  u32 flag;
  int (*handler)(const char* rest);
};

// No name here is the beginning of another, so a name typed in full matches one row. With a
// "video2" added, "/video" would become ambiguous.
const Option cmnd_opt[kOptionRows] = {
    {"verbose", 1, cmo_verbose},     {"video", 1, cmo_video},       {"showmodes", 1, cmo_showmodes},
    {"nosfx", 1, cmo_nosfx},         {"nocdda", 1, cmo_nocdda},     {"debug", 1, cmo_debug},
    {"network", 1, cmo_network},     {"noCONLIB", 1, cmo_noconlib}, {"f_1butt", 1, cmo_1butt},
    {"treasure", 1, cmo_treasure},   {"instykill", 1, cmo_insty},   {"qdvhelp", 1, cmo_qdvhelp},
    {"showsound", 1, cmo_showsound}, {"voptions", 1, cmo_voptions}, {"?", 1, cmo_help},
};

const char kUsage[] =
    "usage: vzquenw <-options ...>\noptions:\n\n/verbose         Print Warnings and Messages.\n"
    "/nosfx           Force Sound FX off.\n/nocdda          Force CD Audio off.\n"
    "/showsound       Show Sound Driver Settings.\n/voptions        Select Video Mode Options.\n";
const char kSpecial[] =
    "SPECIAL OPTIONS:\n/f_1butt         Turn on 1 button Grimtides.\n"
    "/treasure        Go directly to Vetra Orrug's Treasure Chest.\n"
    "/instykill       F3 & F4 Instantly Kill Player 1 & 2.\n";

bool g_taken = false;
std::string g_refused;  // the usage's line naming the argument refused, and why

// Why the parse refused an argument, as the usage's last line says it.
std::string refusal(int error, const char* arg) {
  const std::string given = arg ? arg : "";
  switch (error) {
    case kNoName: return given + ": an option needs a name after its - or /.";
    case kBadNumber: return given + ": needs =N, a number from -32768 to 32767.";
    case kNoMatch: return given + ": no option has that name.";
    case kAmbiguous: return given + ": more than one option begins so.";
    default: return given + ": refused.";
  }
}

}  // namespace

int validate_num_string(const char* text, bool allow_point, int base) {
  if (!text || (base != 2 && base != 8 && base != 10 && base != 16)) return 2;
  const char* p = text;
  // Only base 10 takes a sign, and a sign is no digit: "-" alone ends with none counted and is
  // refused.
  if (base == 10 && (*p == '-' || *p == '+')) ++p;
  int digits = 0;
  bool point = false;
  for (; *p; ++p) {
    char c = *p;
    if (c == '.' && base == 10 && allow_point && !point) {
      point = true;
      continue;
    }
    bool ok = base == 16 || (base == 2 && (c == '0' || c == '1')) ||
              (base == 8 && c >= '0' && c <= '7') || (base == 10 && c >= '0' && c <= '9');
    if (!ok) return 2;
    ++digits;
  }
  return digits > 0 ? 0 : 2;
}

int str_2_int(const char* text, u32* destination) {
  if (validate_num_string(text, false, 10) != 0) return 2;
  const char* p = text;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long value = 0;
  for (; *p; ++p) {
    value = value * 10 + (*p - '0');
    // 32768 itself passes here because the sign is applied later: "-32768" is valid, while "32768"
    // fails the range test below.
    if (value > 32768) return 2;  // stop before the number can grow without bound
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return 2;
  *destination = static_cast<u32>(static_cast<i32>(value));
  return 0;
}

int parse_command_line(int argc, char** argv, int table_size) {
  // The size is in bytes: 345 / 23 = 15 rows. The limits keep the search inside cmnd_opt whatever
  // size is passed.
  int rows = table_size / kOptionRowSize;
  if (rows > kOptionRows) rows = kOptionRows;
  if (rows < 0) rows = 0;
  fname.clear();
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' && arg[0] != '/') {
      fname.push_back(i);
      continue;
    }
    const char* name = arg + 1;
    std::size_t len = std::strlen(name);
    // Only the part before "=" is compared: "/video=3" has len 5 and its handler gets "=3". "/=3"
    // leaves no name.
    if (const char* eq = std::strchr(name, '=')) len = static_cast<std::size_t>(eq - name);
    if (len == 0) return error_index = i, kNoName;
    int match = -1, matches = 0;
    for (int r = 0; r < rows; ++r) {
      // Hits are counted to tell a unique prefix from a shared one: "/v" hits verbose, video and
      // voptions and is refused, "/ve" hits verbose alone.
      if (len <= std::strlen(cmnd_opt[r].name) && ::strncasecmp(name, cmnd_opt[r].name, len) == 0) {
        match = r;
        ++matches;
      }
    }
    if (matches == 0) return error_index = i, kNoMatch;
    if (matches > 1) return error_index = i, kAmbiguous;
    if (int err = cmnd_opt[match].handler(name + len)) return error_index = i, err;
  }
  return kParseOk;
}

int parse_command_line_win(char* line, int table_size) {
  wargv.assign(1, nullptr);  // argument 0 is reserved
  char* p = line;
  while (p && *p) {
    wargv.push_back(p);
    while (*p && *p != ' ') ++p;
    if (*p) *p++ = 0;  // one blank ends the argument; a second one starts an empty argument
  }
  // The count includes the reserved entry 0; a null or empty line gives 1, and the parse then
  // finds nothing to do.
  wargc = static_cast<int>(wargv.size());
  return parse_command_line(wargc, wargv.data(), table_size);
}

std::string usage_text() {
  std::string text = kUsage;
  // "/qdvhelp /?" adds these lines; "/? /qdvhelp" does not, as the parse ends at the "/?".
  if (bQDVHelp) text += kSpecial;
  if (!g_refused.empty()) text += "\n" + g_refused + "\n";
  return text;
}

int take_command_line(char* line) {
  // Set before the parse, so a refused line counts as taken too.
  g_taken = true;
  g_refused.clear();
  const int result = parse_command_line_win(line, kOptionTableSize);
  if (result == kParseOk) return -1;
  // A stop at "/?" names no argument. g_refused must be filled before print_win_help, which reads
  // it through usage_text.
  if (!bHelpAsked && error_index > 0 && error_index < wargc)
    g_refused = refusal(result, wargv[static_cast<std::size_t>(error_index)]);
  print_win_help();
  // Scripts and launchers must see that a bad switch stopped the program.
  return bHelpAsked ? 0 : kBadCommandLineExit;
}

bool command_line_taken() { return g_taken; }

void print_win_help() {
  std::fputs("\nVZ Quenary WINDOWS\n", stdout);
  std::string text = usage_text();
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  win32::MessageBox(nullptr, text.c_str(), "VZ Quenary",
                    win32::MB_ICONEXCLAMATION | win32::MB_SETFOREGROUND);
}

void reset_command_line_flags() {
  bVerbose = VerboseLevel = bUserVideo = UserVMode = bShowModes = bNoSFX = bNoCDDA = bDebug =
      bNoConLib = 0;
  btreasure = bInstyKill = bQDVHelp = bShowSound = bVideoOptions = bHelpAsked = 0;
  bNetworkAsked = b1ButtAsked = 0;
  g_taken = false;
  g_refused.clear();
  error_index = 0;
  fname.clear();
  wargv.clear();
  wargc = 0;
}

}  // namespace vz::shell
