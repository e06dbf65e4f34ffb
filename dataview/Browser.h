// Showing a page in the system's browser, behind one replaceable
// function: the desktop tests install a launcher that records the call
// instead of starting a browser.
#ifndef ORVANEL_BROWSER_H
#define ORVANEL_BROWSER_H

#include <wx/string.h>

// Opens url; true when a browser was started.
typedef bool (*TBrowserLauncher)(const wxString& url);

// Installs launcher (null: wxLaunchDefaultBrowser) and answers the one
// replaced (null when that was wxLaunchDefaultBrowser).
TBrowserLauncher SetBrowserLauncher(TBrowserLauncher launcher);
bool OpenInBrowser(const wxString& url);

// The file: URL of a local file (its absolute path, escaped).
wxString FileUrl(const wxString& path);

#endif
