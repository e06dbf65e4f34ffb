// The system's browser, replaceable.
#include "Browser.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/utils.h>

namespace {
// Null means that no launcher is installed, and OpenInBrowser then falls back to
// wxLaunchDefaultBrowser.
TBrowserLauncher installed = nullptr;
}  // namespace

TBrowserLauncher SetBrowserLauncher(TBrowserLauncher launcher) {
  TBrowserLauncher previous = installed;
  installed = launcher;
  return previous;
}

bool OpenInBrowser(const wxString& url) {
  return installed != nullptr ? installed(url) : wxLaunchDefaultBrowser(url);
}

wxString FileUrl(const wxString& path) {
  wxFileName name(path);
  // Made absolute first, because a file: URL has no working directory to resolve a relative path
  // against.
  name.MakeAbsolute();
  return wxFileSystem::FileNameToURL(name);
}
