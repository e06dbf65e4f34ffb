// A message too long for a message box on the screen: the same caption
// and text in a resizable dialog, in a fixed-width font (the statistics
// and listings line up in columns), scrollable, with "Copy" (the whole
// text to the clipboard) and "OK".  The prompt layer (Prompts.h) shows it
// in place of the box whenever FitsInMessageBox says no.
#ifndef ORVANEL_LONGTEXTDIALOG_H
#define ORVANEL_LONGTEXTDIALOG_H

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

// Whether a message box with text fits the screen of window (null: the
// first screen): its lines, wrapped as a box wraps them, in at most half
// the screen's height.
bool FitsInMessageBox(const wxString& text, const wxWindow* window);

class MyLongTextDialog : public wxDialog {
 public:
  MyLongTextDialog(wxWindow* parent, const wxString& caption, const wxString& text);
  wxTextCtrl* textView = nullptr;
  // Puts the whole text on the clipboard; false when it is not available.
  bool CopyText();
};

#endif
