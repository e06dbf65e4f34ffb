// The dialog of a long message.
#include "LongTextDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

namespace {
// About where a message box wraps its lines.
const int kBoxLineWidth = 560;

// The usable area, without task bars, of the display that holds the window. With no window, or one
// that lies on no display, the first display is taken.
wxRect ScreenOf(const wxWindow* window) {
  const int display = window != nullptr ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}
}  // namespace

bool FitsInMessageBox(const wxString& text, const wxWindow* window) {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const int lineHeight = std::max(1, dc.GetCharHeight());
  long lines = 0;
  wxStringTokenizer split(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (split.HasMoreTokens()) {
    // A line counts once plus once more for each full kBoxLineWidth: 1200 pixels give 1 + 1200 /
    // 560 = 3 lines. An empty line has width 0 and still counts as one, which is why the tokenizer
    // must return empty tokens.
    const int width = dc.GetTextExtent(split.GetNextToken()).x;
    lines += 1 + width / kBoxLineWidth;
  }
  return lines * lineHeight <= ScreenOf(window).height / 2;
}

MyLongTextDialog::MyLongTextDialog(wxWindow* parent, const wxString& caption, const wxString& text)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "longText") {
  textView = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL, wxDefaultValidator, "text");
  textView->SetFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE));
  wxButton* copy = new wxButton(this, wxID_COPY, "Copy");
  copy->SetToolTip("Copy the whole text to the clipboard");
  wxButton* ok = new wxButton(this, wxID_OK, "OK");
  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(copy, 0, wxALL, 5);
  buttons->AddStretchSpacer();
  buttons->Add(ok, 0, wxALL, 5);
  wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(textView, 1, wxEXPAND | wxALL, 8);
  sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizer(sizer);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyText(); }, wxID_COPY);
  // Escape and the window's close box answer as OK does, since there is nothing to cancel.
  SetAffirmativeId(wxID_OK);
  SetEscapeId(wxID_OK);
  ok->SetDefault();

  // As wide as the text's lines and tall as the screen allows.
  const wxRect screen = ScreenOf(parent);
  // Measured in the text view's own font; the dialog's proportional font would give the wrong
  // width for the columns.
  wxClientDC dc(textView);
  dc.SetFont(textView->GetFont());
  int width = 0, height = 0;
  dc.GetMultiLineTextExtent(text, &width, &height);
  // The room for borders and buttons is added, then the minimum applied, then the screen's limit,
  // which wins. On a screen 1920 wide, a text of 300 gives 480 and one of 3000 gives 1728.
  const int w = std::min(std::max(width + 80, 480), screen.width * 9 / 10);
  const int h = std::min(std::max(height + 140, 320), screen.height * 8 / 10);
  SetSize(w, h);
  SetMinSize(wxSize(320, 200));
  CentreOnScreen();
  textView->SetInsertionPoint(0);
}

bool MyLongTextDialog::CopyText() {
  if (!wxTheClipboard->Open()) return false;
  // The clipboard takes ownership of the data object, so it is not deleted here.
  const bool done = wxTheClipboard->SetData(new wxTextDataObject(textView->GetValue()));
  wxTheClipboard->Close();
  return done;
}
