// The Cancel button of the busy dialog: offered for reset, audit and
// generate, and what a press does (the operation stops, every file stays
// as it was, a message says so); Generate makes nothing before its last
// answer.
#include <sys/stat.h>

#include <filesystem>

#include <wx/button.h>
#include <wx/progdlg.h>

#include "DatasetReset.h"
#include "EightBit.h"
#include "FakeHost.h"
#include "GuiTest.h"
#include "TestPaths.h"
#include "WxHost.h"

namespace {
const char* const kInstances[] = {"j301_1.sm", "j305_3.sm", "j3013_2.sm"};

class CancelTest : public GuiTest {
 protected:
  TempFolder folder;
  // Three example instances beside a dataset naming them by absolute path.
  std::string Dataset() {
    std::string text = "Title;cancel\nFormat;sm\nID;Ref1;Ref2;Ref3\n";
    for (int i = 0; i < 3; i++) {
      const std::string instance = folder.File(kInstances[i]);
      WriteAll(instance, ReadAll(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances/" + kInstances[i]));
      text += std::to_string(i + 1) + ";" + instance + ";0;0;0;0;0;0;0;0;0;0;0\n";
    }
    text += "# Record sets:\n";
    WriteAll(folder.File("set.csv"), text);
    return folder.File("set.csv");
  }
};

// Presses the Cancel button of the busy dialog, as a person does.
void PressCancel() {
  ASSERT_NE(busyDialog, nullptr);
  wxWindow* button = busyDialog->FindWindow(wxID_CANCEL);
  ASSERT_NE(dynamic_cast<wxButton*>(button), nullptr) << "the busy dialog has no Cancel button";
  wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
  press.SetEventObject(button);
  button->ProcessWindowEvent(press);
}

// The real reset, with Cancel pressed as it starts.
bool CancelledReset(TSession& session, const std::string& path, bool reset, TCSVTable* table) {
  PressCancel();
  EXPECT_TRUE(session.CancelRequested());
  return !InitiateLBUB(session, path, reset, 0, 1, table).datasetBusy;
}
}  // namespace

TEST_F(CancelTest, TheBusyDialogHasACancelButtonOnlyWhereACancelIsOffered) {
  frame->session.OpenBusyDialog();
  ASSERT_NE(busyDialog, nullptr);
  EXPECT_EQ(busyDialog->FindWindow(wxID_CANCEL), nullptr) << "the design's dialog: no abort button";
  EXPECT_FALSE(frame->session.CancelRequested());
  frame->session.CloseBusyDialog();
  {
    TCancelScope scope(frame->session);
    frame->session.OpenBusyDialog();
    EXPECT_FALSE(frame->session.CancelRequested());
    PressCancel();
    EXPECT_TRUE(frame->wxHost.CancelRequested());
    EXPECT_TRUE(frame->session.CancelRequested());
    frame->session.CloseBusyDialog();
  }
  EXPECT_FALSE(frame->session.Cancelled());
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(CancelTest, ACancelledResetLeavesTheDatasetAsItWasAndSaysSo) {
  const std::string path = Dataset();
  OpenDataset(path);  // the recording runner: nothing completed
  const std::string before = ReadAll(path);
  prompts->messages.clear();
  SetDatasetResetRunner(CancelledReset);
  Menu(ID_RESET);
  EXPECT_EQ(ReadAll(path), before) << "byte for byte";
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].caption, "Message");
  EXPECT_EQ(prompts->messages[0].text, "\nReset cancelled: " + path + " is as it was, nothing changed.");
  EXPECT_NE(LogText().find("Reset cancelled: " + path + " is as it was, nothing changed."), std::string::npos);
  EXPECT_EQ(ShownRows(1), 3);
  EXPECT_EQ(Cell(1, 0, kColCPM), "") << "the views show the file as it is";
  EXPECT_EQ(busyDialog, nullptr);

  // The completion when a dataset is opened: its half-done table is not
  // shown, the file is.
  prompts->messages.clear();
  OpenDataset(path);
  EXPECT_EQ(ReadAll(path), before);
  ASSERT_GE(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].text, "\nCompletion cancelled: " + path + " is as it was, nothing changed.");
  EXPECT_EQ(frame->DatasetName(), path);
  EXPECT_EQ(Cell(1, 0, kColCPM), "");
  EXPECT_EQ(CSVFieldCount(frame->datasetTable, 3), 13) << "the table is the file's";
  EXPECT_EQ(busyDialog, nullptr);
}

TEST_F(CancelTest, ACancelledAuditSaysSo) {
  const std::string path = Dataset();
  OpenDataset(path);
  prompts->messages.clear();
  FakeHost host;
  host.cancelAtPoll = 1;
  THost* wx = frame->session.ReplaceHost(&host);
  Menu(ID_AUDIT);
  frame->session.ReplaceHost(wx);
  EXPECT_EQ(host.openedCancellable, 1) << "with a Cancel button";
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("\nAudit of set.csv cancelled after "), std::string::npos) << host.boxes[0].text;
}

TEST_F(CancelTest, GenerateMakesNothingBeforeItsLastAnswerNorWhenCancelled) {
  const std::string path = Dataset();
  OpenDataset(path);
  const std::string out = folder.File("out");
  ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  const std::string fresh = folder.File("new/instances");  // not there yet
  // Cancelled at the prefix: no folder made, no file written.
  for (const std::string& chosen : {out, fresh}) {
    prompts->Answer("folder", NameOfPath(chosen));
    prompts->Cancel("text");
    Menu(ID_GENERATE);
  }
  EXPECT_FALSE(PathExists(folder.File("new")));
  EXPECT_TRUE(std::filesystem::is_empty(out));
  EXPECT_TRUE(prompts->messages.empty());

  // Cancelled while it writes: no file in place, the message says so.
  WriteAll(out + "/notes.txt", "an older file\n");
  FakeHost host;
  host.cancelAtPoll = 2;
  THost* wx = frame->session.ReplaceHost(&host);
  prompts->Answer("folder", NameOfPath(out));
  prompts->Answer("text", "I");
  Menu(ID_GENERATE);
  frame->session.ReplaceHost(wx);
  EXPECT_EQ(host.openedCancellable, 1);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "\nGeneration cancelled: no instance file is written, every file is as it was.");
  EXPECT_TRUE(prompts->messages.empty()) << "no summary after a cancel";
  EXPECT_FALSE(PathExists(out + "/I1.rcp"));
  EXPECT_FALSE(PathExists(out + "/I2.rcp"));
  EXPECT_EQ(ReadAll(out + "/notes.txt"), "an older file\n");

  // A folder typed in that is not there yet is made once the prefix is
  // given, and the files go into it.
  prompts->Answer("folder", NameOfPath(fresh));
  prompts->Answer("text", "I");
  Menu(ID_GENERATE);
  ASSERT_EQ(prompts->messages.size(), 1u);
  EXPECT_EQ(prompts->messages[0].text, "3 instance files written in " + fresh + " (I1.rcp ... I3.rcp).");
  EXPECT_TRUE(PathExists(fresh + "/I3.rcp"));
  EXPECT_EQ(busyDialog, nullptr);
}
