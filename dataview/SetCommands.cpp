// The instance set generation and subset commands.  Their database
// operations are not built yet: the commands say so in the log.
#include "MyFrame.h"

#include <wx/log.h>


void MyFrame::OnGenerate(wxCommandEvent&) {
  wxLogMessage("%s", "The generation of instances is not available in this version.");
  session.CloseBusyDialog();
}

void MyFrame::OnSubset(wxCommandEvent&) {
  wxLogMessage("%s", "The generation of a subset is not available in this version.");
  session.CloseBusyDialog();
}
