// vzquenary: the program. Hands the command line to WinMain as one line of blank-separated
// arguments, the way the host expects it.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/win32/extras.h"
#include "platform/win32/user.h"
#include "source/app/standins.h"
#include "source/startup/run_mode.h"
#include "source/startup/winmain.h"

int main(int argc, char** argv) {
  vz::platform::win32::InstallTerminationRequests();
  if (int code = vz::shell::choose_run_mode(); code >= 0) return code;

  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');

  vz::app::StandIns stand_ins;
  vz::shell::set_subsystems(&stand_ins);
  int code = vz::shell::WinMain(win32::GetModuleHandle(nullptr), nullptr, buffer.data(), win32::SW_SHOWNORMAL);
  vz::shell::set_subsystems(nullptr);
  return code;
}
