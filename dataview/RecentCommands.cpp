// The Recent files submenus: a chosen file is opened as the Open command
// opens it; one that no longer opens is said so and taken off the list.
#include "MyFrame.h"

#include "EightBit.h"
#include "Files.h"
#include "Prompts.h"

void MyFrame::OnRecentFile(wxCommandEvent& event) {
  TRecentKind kind = kRecentDatasets;
  const std::string path = recentFiles->FileOf(event.GetId(), kind);
  if (path.empty()) return;
  FILE* probe = OpenForReading(path);
  if (probe == nullptr) {
    recentFiles->Remove(kind, path);
    Prompts().Message(this, kind == kRecentDatasets ? "Open dataset file" : "Open results file",
                      FromEightBit("The file " + path + " does not open any more: it is taken off the recent files."));
    return;
  }
  std::fclose(probe);
  if (kind == kRecentDatasets)
    OpenDatasetFile(path);
  else
    OpenResultsFile(path);
  session.CloseBusyDialog();
}
