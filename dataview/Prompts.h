// The dialogs the command handlers show, behind one replaceable layer.
//
// Every question the desktop tool asks a person (file, folder and text
// prompts) and every message box goes through the installed MyPrompts, so
// that tests can answer them from a script.  MyWxPrompts shows the real,
// modal wx dialogs; it is installed when no other one is.
//
// Contract:
//  - The Ask... functions answer false when the person cancels, and then
//    leave the answer untouched.
//  - Texts are shown as they are: none is used as a format string.
//  - A null parent means a box without parent window.
//  - iconName names one of the tool's icons (Icons.h) shown by the dialog;
//    empty: none.
#ifndef ORVANEL_PROMPTS_H
#define ORVANEL_PROMPTS_H

#include <wx/arrstr.h>
#include <wx/string.h>

class wxAboutDialogInfo;
class wxWindow;

class MyPrompts {
 public:
  virtual ~MyPrompts();
  // A modal message box with an OK button, centred (the real one: a text
  // too long for a box on the screen is shown in MyLongTextDialog).
  virtual void Message(wxWindow* parent, const wxString& caption, const wxString& text,
                       const wxString& iconName) = 0;
  void Message(wxWindow* parent, const wxString& caption, const wxString& text) {
    Message(parent, caption, text, wxString());
  }
  // A modal text-entry dialog with OK and Cancel.
  virtual bool AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                       const wxString& defaultText, const wxString& iconName, wxString& answer) = 0;
  // A save dialog that asks before overwriting an existing file, starting
  // in folder; filter is the preselected entry of wildcard.
  virtual bool AskSaveFile(wxWindow* parent, const wxString& message, const wxString& wildcard, int filter,
                           const wxString& folder, wxString& path, const wxString& iconName = wxString()) = 0;
  // An open dialog for an existing file, starting in folder.
  virtual bool AskOpenFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                           const wxString& folder, wxString& path) = 0;
  // A folder prompt starting in start.
  virtual bool AskFolder(wxWindow* parent, const wxString& message, const wxString& start, wxString& folder,
                         const wxString& iconName = wxString()) = 0;
  // A modal question with Yes and No; true for Yes.
  virtual bool AskYesNo(wxWindow* parent, const wxString& caption, const wxString& text) = 0;
  // A modal list of choices with OK and Cancel; chosen: the index picked.
  virtual bool AskChoice(wxWindow* parent, const wxString& message, const wxString& caption,
                         const wxArrayString& choices, int& chosen) = 0;
  // The standard about box, without parent.
  virtual void About(const wxAboutDialogInfo& info) = 0;
};

// The real dialogs.
class MyWxPrompts : public MyPrompts {
 public:
  using MyPrompts::Message;
  void Message(wxWindow* parent, const wxString& caption, const wxString& text, const wxString& iconName) override;
  bool AskText(wxWindow* parent, const wxString& message, const wxString& caption, const wxString& defaultText,
               const wxString& iconName, wxString& answer) override;
  bool AskSaveFile(wxWindow* parent, const wxString& message, const wxString& wildcard, int filter,
                   const wxString& folder, wxString& path, const wxString& iconName = wxString()) override;
  bool AskOpenFile(wxWindow* parent, const wxString& message, const wxString& wildcard, const wxString& folder,
                   wxString& path) override;
  bool AskFolder(wxWindow* parent, const wxString& message, const wxString& start, wxString& folder,
                 const wxString& iconName = wxString()) override;
  bool AskYesNo(wxWindow* parent, const wxString& caption, const wxString& text) override;
  bool AskChoice(wxWindow* parent, const wxString& message, const wxString& caption, const wxArrayString& choices,
                 int& chosen) override;
  void About(const wxAboutDialogInfo& info) override;
};

// Installs prompts (null: the real dialogs) and returns the one replaced
// (null when that was the real dialogs).
MyPrompts* SetPrompts(MyPrompts* prompts);
MyPrompts& Prompts();

#endif
