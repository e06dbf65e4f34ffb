// The real dialogs of the prompt layer, and its installation.
#include "Prompts.h"

#include <wx/aboutdlg.h>
#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "Icons.h"
#include "LongTextDialog.h"

// Shows the wx dialogs behind the prompt interface and keeps track of which implementation is
// installed. Callers reach the current one through Prompts(), which points at the built-in
// wxPrompts until SetPrompts puts another in its place. Each dialog lives on the stack and runs
// modally, so a call returns only after the person has answered.
MyPrompts::~MyPrompts() = default;

namespace {
MyWxPrompts wxPrompts;
MyPrompts* prompts = &wxPrompts;
}  // namespace

// The built-in dialogs are reported as null and null installs them, so handing the result back to
// SetPrompts restores what was there before. The pointer itself is never null, which Prompts()
// needs to dereference it. The caller must keep an installed object alive until it is replaced.
MyPrompts* SetPrompts(MyPrompts* next) {
  MyPrompts* previous = prompts == &wxPrompts ? nullptr : prompts;
  prompts = next != nullptr ? next : &wxPrompts;
  return previous;
}

MyPrompts& Prompts() { return *prompts; }

void MyWxPrompts::Message(wxWindow* parent, const wxString& caption, const wxString& text, const wxString& iconName) {
  // A text longer than a box can show on the screen: the resizable dialog.
  if (!FitsInMessageBox(text, parent)) {
    MyLongTextDialog dialog(parent, caption, text);
    if (!iconName.empty()) dialog.SetIcon(OrvanelIcon(iconName, 32));
    dialog.ShowModal();
    return;
  }
  wxMessageDialog dialog(parent, text, caption, wxOK | wxCENTRE);
  if (!iconName.empty()) dialog.SetIcon(OrvanelIcon(iconName, 32));
  dialog.ShowModal();
}

bool MyWxPrompts::AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                          const wxString& defaultText, const wxString& iconName, wxString& answer) {
  wxTextEntryDialog dialog(parent, message, caption, defaultText, wxOK | wxCANCEL | wxCENTRE);
  if (!iconName.empty()) dialog.SetIcon(OrvanelIcon(iconName, 32));
  if (dialog.ShowModal() != wxID_OK) return false;
  // Written only after OK, so a cancelled dialog leaves the caller's text as it was; the file and
  // folder prompts keep to the same order.
  answer = dialog.GetValue();
  return true;
}

bool MyWxPrompts::AskSaveFile(wxWindow* parent, const wxString& message, const wxString& wildcard, int filter,
                              const wxString& folder, wxString& path, const wxString& iconName) {
  wxFileDialog dialog(parent, message, folder, wxEmptyString, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                      wxDefaultPosition, wxDefaultSize, "filedlg");
  if (!iconName.empty()) dialog.SetIcon(OrvanelIcon(iconName, 32));
  // The index counts the entries of wildcard from 0 and has to be set before the dialog is shown.
  dialog.SetFilterIndex(filter);
  if (dialog.ShowModal() != wxID_OK) return false;
  path = dialog.GetPath();
  return true;
}

bool MyWxPrompts::AskOpenFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                              const wxString& folder, wxString& path) {
  wxFileDialog dialog(parent, message, folder, wxEmptyString, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                      wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.Centre();
  if (dialog.ShowModal() != wxID_OK) return false;
  path = dialog.GetPath();
  return true;
}

bool MyWxPrompts::AskFolder(wxWindow* parent, const wxString& message, const wxString& start, wxString& folder,
                            const wxString& iconName) {
  wxDirDialog dialog(parent, message, start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (!iconName.empty()) dialog.SetIcon(OrvanelIcon(iconName, 32));
  if (dialog.ShowModal() != wxID_OK) return false;
  folder = dialog.GetPath();
  return true;
}

bool MyWxPrompts::AskYesNo(wxWindow* parent, const wxString& caption, const wxString& text) {
  // No is the default button, so pressing Enter at once does not agree to the question.
  wxMessageDialog dialog(parent, text, caption, wxYES_NO | wxNO_DEFAULT | wxCENTRE);
  return dialog.ShowModal() == wxID_YES;
}

bool MyWxPrompts::AskChoice(wxWindow* parent, const wxString& message, const wxString& caption,
                            const wxArrayString& choices, int& chosen) {
  wxSingleChoiceDialog dialog(parent, message, caption, choices);
  if (dialog.ShowModal() != wxID_OK) return false;
  chosen = dialog.GetSelection();
  return chosen >= 0;
}

void MyWxPrompts::About(const wxAboutDialogInfo& info) { wxAboutBox(info, nullptr); }
