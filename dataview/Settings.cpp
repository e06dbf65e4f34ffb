// Where the desktop's settings live.
#include "Settings.h"

#include <wx/filename.h>
#include <wx/utils.h>

// Works out the settings path from the environment and opens a local-only wxFileConfig on it,
// flushed on request.
wxString SettingsFile() {
  wxString base;
  if (!wxGetEnv("XDG_CONFIG_HOME", &base) || base.empty()) base = wxGetHomeDir() + "/.config";
  return base + "/orvanel/orvanel.ini";
}

MySettings::MySettings()
    : config(new wxFileConfig("orvanel", wxEmptyString, SettingsFile(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE)) {
  config->SetExpandEnvVars(false);
}

void MySettings::Save() {
  const wxFileName file(SettingsFile());
  // wxFileConfig does not make missing folders, so this comes before Flush.
  if (!wxFileName::DirExists(file.GetPath())) wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
  config->Flush();
}
