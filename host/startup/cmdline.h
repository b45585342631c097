// The command line: options beginning with "/" or "-", matched without regard to case by any
// prefix unique in the option table, each recording a flag. A parse error or "/?" shows the
// usage box and the program ends before anything else starts.
#pragma once

#include <string>
#include <vector>

#include "host/machine/types.h"

namespace vz::shell {

// Flags the options record (0 at start). bStartNetGame and b1Butt are game cells
// (host/machine/host.h), since the game reads them.
extern u32 bVerbose, VerboseLevel, bUserVideo, UserVMode, bShowModes, bNoSFX, bNoCDDA, bDebug,
    bNoConLib, btreasure, bInstyKill, bQDVHelp, bShowSound, bVideoOptions;
// The parse stopped at "/?": the usage was asked for, which is not an error.
extern u32 bHelpAsked;
// "/network" and "/f_1butt": WinMain sets the game's bStartNetGame and b1Butt from them once the
// game's memory is there, so that the line can be read before anything starts.
extern u32 bNetworkAsked, b1ButtAsked;
// The program's exit code after a command line it could not read.
constexpr int kBadCommandLineExit = 2;

// The option table: 15 rows of 23 bytes (a name and its option's fields), as the parser walks it.
constexpr int kOptionRowSize = 23;
constexpr int kOptionRows = 15;
constexpr int kOptionTableSize = kOptionRows * kOptionRowSize;  // 345

enum ParseError : int {
  kParseOk = 0,
  kNoName = 1,     // the argument is only the switch character
  kBadNumber = 2,  // from the number reader
  kNoMatch = 3,
  kAmbiguous = 4,
};

// Index of the argument that failed, the arguments that were not options ("file names"), and the
// argument vector (index 0 reserved) of the last parse.
extern int error_index;
extern std::vector<int> fname;
extern std::vector<char*> wargv;
extern int wargc;

// Splits `line` in place at single blanks and parses it; the table size in bytes gives the rows.
int parse_command_line_win(char* line, int table_size);
// Parses argv[1] .. argv[argc - 1].
int parse_command_line(int argc, char** argv, int table_size);

// 0 and the value stored, or 2 without storing (empty, not a decimal integer, outside
// -32768 .. 32767).
int str_2_int(const char* text, u32* destination);
// 0 when `text` is a number in `base` (2, 8, 10 or 16), else 2.
int validate_num_string(const char* text, bool allow_point, int base);

// The usage text (with the special options when bQDVHelp is set, and the argument a refused line
// stopped at, with why) on standard output and in a box.
void print_win_help();
std::string usage_text();

// Reads the run's switches once, before any file is opened: parse_command_line_win over the whole
// table, and on a refusal or "/?" the usage, which names the refused argument. -1 to go on, else
// the exit code to end with (0 for "/?", kBadCommandLineExit). WinMain reads a line nobody took.
int take_command_line(char* line);
bool command_line_taken();

// Back to the state at program start (tests).
void reset_command_line_flags();

}  // namespace vz::shell
