// The wx host of the database: messages, log records, the busy dialog and
// folder prompts.
#include <wx/log.h>
#include <wx/progdlg.h>

#include "GuiTest.h"
#include "Host.h"
#include "WxHost.h"

namespace {
// Keeps every record with its level and function name.
class RecordingLog : public wxLog {
 public:
  struct Record {
    wxLogLevel level;
    std::string text, function;
  };
  std::vector<Record> records;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    records.push_back({level, msg.utf8_string(), info.func != nullptr ? info.func : ""});
  }
};

int ProgressDialogs() {
  int count = 0;
  for (wxWindow* window : wxTopLevelWindows)
    if (dynamic_cast<wxProgressDialog*>(window) != nullptr && !window->IsBeingDeleted()) count++;
  return count;
}
}  // namespace

TEST_F(GuiTest, MessagesAreShownAndLoggedAsData) {
  const std::string text = "\nResults saved in /data/100%d %s.csv";
  RecordingLog* recorder = new RecordingLog;
  wxLog* pane = wxLog::SetActiveTarget(recorder);
  frame->session.OpenBusyDialog();
  frame->session.ShowMessage("InitiateLBUB", text);
  wxLog::SetActiveTarget(pane);
  EXPECT_EQ(busyDialog, nullptr);  // closed before the box
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Message");
  EXPECT_EQ(prompts->messages[0].text, text);
  EXPECT_EQ(prompts->messages[0].parent, nullptr);
  ASSERT_EQ(recorder->records.size(), 1u);
  EXPECT_EQ(recorder->records[0].level, wxLOG_Message);
  EXPECT_EQ(recorder->records[0].text, text);
  EXPECT_EQ(recorder->records[0].function, "InitiateLBUB");
  delete recorder;
  // On the log pane as well.
  frame->session.LogMessage("UploadResults", "50% done");
  EXPECT_NE(LogText().find("50% done"), std::string::npos);
}

TEST_F(GuiTest, BusyDialogIsReplacedPulsedAndClosed) {
  frame->session.ReportProgress("Loading file", 1);  // no dialog: nothing happens
  EXPECT_EQ(busyDialog, nullptr);
  frame->session.OpenBusyDialog();
  ASSERT_NE(busyDialog, nullptr);
  EXPECT_EQ(busyDialog->GetTitle(), "Processing");
  EXPECT_EQ(busyDialog->GetMessage(), "Executing requested task");
  EXPECT_EQ(busyDialog->GetRange(), 1000);
  EXPECT_EQ(busyDialog->GetParent(), frame);
  EXPECT_TRUE(busyDialog->IsShown());
  EXPECT_EQ(ProgressDialogs(), 1);
  wxProgressDialog* first = busyDialog;
  frame->session.OpenBusyDialog();  // replaces the one shown
  EXPECT_EQ(ProgressDialogs(), 1);
  (void)first;
  frame->session.ReportProgress("Loading file", 3);
  EXPECT_EQ(busyDialog->GetMessage(), "Loading file, 3 steps done.");
  // The dialog shows a few changes a second at most: the next one shows
  // once its turn has come (reported again until it does).
  WaitForGui([&] {
    frame->session.ReportProgress("Saving 100% file", 4);  // the text is data
    return busyDialog->GetMessage() == "Saving 100% file, 4 steps done.";
  });
  EXPECT_EQ(busyDialog->GetMessage(), "Saving 100% file, 4 steps done.");
  WaitForGui([&] {
    frame->session.UpdateProgress(500, "Processing line 5 of 10");
    return busyDialog->GetValue() == 500;
  });
  EXPECT_EQ(busyDialog->GetValue(), 500);
  EXPECT_EQ(busyDialog->GetMessage(), "Processing line 5 of 10");
  frame->session.CloseBusyDialog();
  EXPECT_EQ(busyDialog, nullptr);
  EXPECT_EQ(ProgressDialogs(), 0);
  frame->session.CloseBusyDialog();  // twice is harmless
}

TEST_F(GuiTest, FolderPromptsGoThroughTheDirectoryDialog) {
  std::string folder;
  frame->session.OpenBusyDialog();
  prompts->Answer("folder", "/data/j30");
  EXPECT_TRUE(frame->session.AskFolder("Select the folder of j301_1.sm", "/data", folder));
  EXPECT_EQ(folder, "/data/j30");
  EXPECT_EQ(busyDialog, nullptr);  // closed before the prompt
  ASSERT_EQ(prompts->asked.size(), 1u);
  EXPECT_EQ(prompts->asked[0].kind, "folder");
  EXPECT_EQ(prompts->asked[0].parent, frame);
  EXPECT_EQ(prompts->asked[0].message, "Select the folder of j301_1.sm");
  EXPECT_EQ(prompts->asked[0].folder, "/data");
  prompts->Cancel("folder");
  EXPECT_FALSE(frame->session.AskFolder("again", "/data", folder));
  EXPECT_EQ(folder, "/data/j30");
}
