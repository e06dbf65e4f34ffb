// A message too long for a box: the same caption and text in a resizable
// dialog with a fixed-width font and Copy; the long texts of the
// operations also go to the log in full.
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

#include "GuiTest.h"
#include "LongTextDialog.h"
#include "Session.h"

TEST_F(GuiTest, ALongMessageIsShownInAResizableDialogWithCopy) {
  EXPECT_TRUE(FitsInMessageBox("Dataset file is not in the correct format.", frame));
  std::string listing;
  for (int i = 1; i <= 200; i++) listing += "\ninstance " + std::to_string(i) + " (line " + std::to_string(i + 5) + "): x";
  const wxString text = wxString::FromUTF8(listing);
  EXPECT_FALSE(FitsInMessageBox(text, frame));

  MyLongTextDialog dialog(frame, "Message", text);
  EXPECT_EQ(dialog.GetTitle(), "Message");
  EXPECT_EQ(dialog.textView->GetValue(), text) << "the text as it is";
  EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
  EXPECT_TRUE(dialog.textView->GetFont().IsFixedWidth());
  EXPECT_LE(dialog.GetSize().y, wxGetDisplaySize().y);
  wxButton* copy = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_COPY));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetLabel(), "Copy");
  wxCommandEvent press(wxEVT_BUTTON, wxID_COPY);
  press.SetEventObject(copy);
  copy->ProcessWindowEvent(press);
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  EXPECT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetText(), text);
}

TEST_F(GuiTest, TheLongTextsOfTheOperationsAreInTheLogInFull) {
  std::string listing = "\nAudit of set.csv:";
  for (int i = 1; i <= 100; i++) listing += "\ninstance " + std::to_string(i) + ": a finding";
  frame->session.ShowMessage("AuditDataset", listing);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].text.utf8_string(), listing);
  EXPECT_NE(LogText().find(listing.substr(1)), std::string::npos);
}
