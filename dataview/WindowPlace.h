// The main window's place, size and log pane height between runs, in the
// settings (Settings.h, group "Window").
//
// A saved place is used only when the window would be on a screen now
// (at least 100 x 100 pixels of it on one display) and the size is at
// least the window's minimum; otherwise the window keeps the place and
// size it was made with.  A maximised window comes back maximised, at the
// place and size it had before.
#ifndef ORVANEL_WINDOWPLACE_H
#define ORVANEL_WINDOWPLACE_H

class wxTopLevelWindow;

// logHeight: the log pane's height in pixels (0 or below: not saved).
void SaveWindowPlace(const wxTopLevelWindow& window, int logHeight);
// Restores what was saved: true when the window took a saved place;
// logHeight receives the saved log height (0: none).
bool RestoreWindowPlace(wxTopLevelWindow& window, int& logHeight);

#endif
