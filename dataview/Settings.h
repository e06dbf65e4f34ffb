// The desktop's settings between runs: the window's place and size, the
// log pane's height and the recent files, in one wxFileConfig file.
//
// The file is "$XDG_CONFIG_HOME/orvanel/orvanel.ini" ("~/.config/orvanel/
// orvanel.ini" when XDG_CONFIG_HOME is not set): a test or a second
// profile points XDG_CONFIG_HOME at a folder of its own and never touches
// the person's settings.  The location is read each time settings are
// opened.  Nothing is written until something is saved; a file that
// cannot be written loses the settings, never data.
#ifndef ORVANEL_SETTINGS_H
#define ORVANEL_SETTINGS_H

#include <memory>

#include <wx/fileconf.h>
#include <wx/string.h>

wxString SettingsFile();
// The settings as the file holds them now.  Save writes the changes (the
// folder is made first); changes not saved are written when the object
// goes, where the folder exists.  Values are kept as they are: no
// environment variables are expanded in them.
class MySettings {
 public:
  MySettings();
  wxFileConfig& Config() { return *config; }
  void Save();

 private:
  std::unique_ptr<wxFileConfig> config;
};

#endif
