// The four options.  Menu check mark, check box and flag always agree,
// whichever of the two controls the person used; "PSPLIB" and "QUARX"
// exclude each other.
#include "MyFrame.h"

#include <wx/checkbox.h>
#include <wx/menu.h>


namespace {
void Toggle(bool& flag, wxMenu* menu, int id, wxCheckBox* check) {
  flag = !flag;
  menu->Check(id, flag);
  check->SetValue(flag);
}
}  // namespace

void MyFrame::OnPsplib(wxCommandEvent& event) {
  Toggle(psplibReport, resultsMenu, ID_PSPLIB, psplibCheck);
  if (psplibReport && quarxReport) OnQuarx(event);
}

void MyFrame::OnQuarx(wxCommandEvent& event) {
  Toggle(quarxReport, resultsMenu, ID_QUARX, quarxCheck);
  if (psplibReport && quarxReport) OnPsplib(event);
}

void MyFrame::OnNoSolutions(wxCommandEvent&) { Toggle(noSolutions, resultsMenu, ID_NO_SOLUTIONS, noSolutionsCheck); }

void MyFrame::OnNotSimplify(wxCommandEvent&) {
  Toggle(notSimplify, datasetMenu, ID_NOT_SIMPLIFY, notSimplifyCheck);
  session.simplifyNetwork = !notSimplify;
}
