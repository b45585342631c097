// The graphics library on the window system: what DOV_init and DOV_exit do there, the
// fatal-error box, the clock, activation of the application and the AutoPlay policy.
#pragma once

#include "dov/dov.h"

// Puts the window-system side in place: the library's start-up, shutdown, clock, fatal-error
// box, bitmap sections and the windowed driver then go through the platform layer. The program
// calls it once before DOV_init or DOV_initWindowed; it also returns the window-system state
// to its start (tests call it after DOV_resetState).
void DOVWIN_install();

// The application's window gained (`active`) or lost activation.
void DOV_appActivate(DOVDC* winDC, bool active);
void DOV_beep();

// The CD AutoPlay policy of the current user: switched off while the library owns the screen,
// then put back exactly as it was.
inline constexpr char _szAutoPlayKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
inline constexpr char _szAutoPlayValue[] = "NoDriveTypeAutoRun";
void DOV_disableAutoPlay_();
void DOV_restoreAutoPlay_();
