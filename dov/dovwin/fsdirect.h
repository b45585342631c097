// Full screen through the support library, for the drivers that program the display hardware
// themselves: entering it when a mode is set, giving up the event procedure when text mode
// comes back, and leaving it. Either kind of full screen (this or DirectDraw's) leaves the other
// before it starts.
#pragma once

void DOVPC_startFullScreen(int xRes, int yRes);
void DOVPC_disableFullScreen();
// The support-library half of DOVPC_destroyFullScreenMode: the desktop gets the screen back
// and the full-screen window is unregistered.
void DOVPC_leaveFsDirect_();
// Puts the support library's side in place (from DOVWIN_installFullScreen): FSDIR32.DLL when
// VZ_PC_DISPLAY names a card profile, and the memory query of the protected-mode services.
void DOVPC_installServices();
