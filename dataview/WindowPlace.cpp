// Saving and restoring the main window's place.
#include "WindowPlace.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include "Settings.h"

// Carries the window's rectangle, maximised flag and log height through the settings. Saving skips
// values that do not describe the normal window; restoring reads all the keys first, then checks
// the rectangle, and maximises last.
void SaveWindowPlace(const wxTopLevelWindow& window, int logHeight) {
  // Minimised or maximised, the place to come back to is the normal one.
  if (window.IsIconized()) return;
  MySettings settings;
  wxFileConfig& config = settings.Config();
  config.SetPath("/Window");
  const bool maximised = window.IsMaximized();
  config.Write("maximised", maximised);
  if (!maximised) {
    const wxRect r = window.GetRect();
    config.Write("x", r.x);
    config.Write("y", r.y);
    config.Write("width", r.width);
    config.Write("height", r.height);
  }
  if (logHeight > 0) config.Write("log", logHeight);
  config.SetPath("/");
  settings.Save();
}

bool RestoreWindowPlace(wxTopLevelWindow& window, int& logHeight) {
  MySettings settings;
  wxFileConfig& config = settings.Config();
  config.SetPath("/Window");
  long x = 0, y = 0, width = 0, height = 0, log = 0;
  bool maximised = false;
  // The reads are chained, so one absent key leaves placed false and the partly filled rectangle
  // is not used.
  bool placed = config.Read("x", &x) && config.Read("y", &y) && config.Read("width", &width) &&
                      config.Read("height", &height);
  config.Read("maximised", &maximised);
  config.Read("log", &log);
  config.SetPath("/");
  if (placed) {
    const wxRect rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
    const wxSize least = window.GetMinSize();
    bool onScreen = false;
    for (unsigned d = 0; d < wxDisplay::GetCount(); d++) {
      // Each display is judged alone: 70 pixels on one and 90 on the next do not add up to the 100
      // needed.
      const wxRect shown = wxDisplay(d).GetClientArea().Intersect(rect);
      if (shown.width >= 100 && shown.height >= 100) onScreen = true;
    }
    if (onScreen && rect.width >= least.x && rect.height >= least.y) {
      window.SetSize(rect);
    } else {
      placed = false;
    }
  }
  // Maximising has to follow SetSize, so that the rectangle just set is the one to return to.
  if (maximised) window.Maximize();
  logHeight = log > 0 ? static_cast<int>(log) : 0;
  return placed || maximised;
}
