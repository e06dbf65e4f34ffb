// MyApp: the application object.  Creates the main window titled
// "Orvanel" at (40, 40), 800 x 600 (grown to 1024 x 700 where the screen
// has room, or where it was left in the last run: MyFrame), shows it, and
// opens the dataset named on the command line (orvanel-gui [DATASET]) as
// the Open command would.
#ifndef ORVANEL_MYAPP_H
#define ORVANEL_MYAPP_H

#include <wx/app.h>
#include <wx/string.h>

class wxCmdLineParser;

class MyApp : public wxApp {
 public:
  bool OnInit() override;
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;

 private:
  wxString startDataset;  // from the command line; empty when none
};

#endif
