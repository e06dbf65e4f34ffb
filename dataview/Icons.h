// The tool's icons, drawn in code so that every size is sharp.
//
// Names: "aaaaaaaa" (the window), "newDocIcon", "openDocIcon",
// "generateIcon", "subsetIcon", "resetIcon", "checkIcon", "datasetIcon",
// "resultsIcon", "reportIcon".  An unknown name gives an invalid bitmap or
// icon.
// Bitmaps are size x size pixels with a transparent background.
#ifndef ORVANEL_ICONS_H
#define ORVANEL_ICONS_H

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

class wxWindow;

bool IsOrvanelIcon(const wxString& name);
wxBitmap OrvanelBitmap(const wxString& name, int size);
wxIcon OrvanelIcon(const wxString& name, int size);
// The named icon at the sizes a window manager asks for.
wxIconBundle OrvanelIconBundle(const wxString& name);
// The platform's default icon size (32 when it names none).
int DefaultIconSize(const wxWindow* window);

#endif
