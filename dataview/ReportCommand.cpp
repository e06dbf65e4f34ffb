// The dataset command Report: asks for a folder, publishes the open
// dataset there as a web page (DatasetReport.h: the page, and the
// schedule pages when the dataset has a best-known-solutions file) and
// shows it in the system's browser (Browser.h).
//
// The dataset is read again from its file, under its shared lock, so that
// the page shows the dataset as saved.  A folder that holds an input is
// refused and asked for again; an existing report is replaced only when
// the person says so.  What the report leaves out is shown in a box; the
// outcome is logged.
#include "MyFrame.h"

#include <wx/log.h>

#include "Browser.h"
#include "DatasetLock.h"
#include "DatasetReport.h"
#include "EightBit.h"
#include "OrvanelVersion.h"
#include "Prompts.h"
#include "Session.h"
#include "Upload.h"
#include "WxHost.h"

namespace {
const char* const kReportCaption = "Command Report.";

bool Exists(const std::string& path) { return wxFileExists(NameOfPath(path)) || wxDirExists(NameOfPath(path)); }
}  // namespace

void MyFrame::OnReport(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, kReportCaption, "It is required to open a dataset first before report it.", "reportIcon");
    session.CloseBusyDialog();
    return;
  }
  const std::string path = DatasetName();
  TReportRequest request;
  request.dataset = path;
  request.generator = std::string("orvanel ") + ORVANEL_VERSION_TEXT;
  request.schedules = Exists(BestKnownSolutionsName(path));

  TCSVTable dataset;
  TReportOutcome outcome;
  wxString start = NameOfPath(DialogFolder());
  bool written = false;
  while (!written) {
    wxString folder;
    if (!Prompts().AskFolder(this, "Select the folder of the report", start, folder, "reportIcon")) break;
    request.folder = PathOf(folder);
    request.force = false;
    if (Exists(request.folder + "/index.html")) {
      if (!Prompts().AskYesNo(this, kReportCaption,
                              FromEightBit("The folder " + request.folder +
                                           " holds a report (index.html). Replace it?")))
        break;
      request.force = true;
    }
    session.OpenBusyDialog();
    TFileCheck check;
    {
      TDatasetLock lock(session, path, TLockMode::kShared, "DatasetReport");
      if (!lock.Granted()) break;
      TRowSplit split;
      check = ReadDatasetPath(session, path, dataset, split);
    }
    if (check != kFileAccepted) {
      // A refusal was shown by the reader; a file gone is said here.
      if (check == kFileUnreadable)
        Prompts().Message(this, kReportCaption, FromEightBit("The dataset " + path + " cannot be read."),
                          "reportIcon");
      LogAsFunction("DatasetReport", FromEightBit("No report: the dataset " + path + " was not read."));
      break;
    }
    outcome = WriteDatasetReport(session, dataset, request);
    session.CloseBusyDialog();
    if (outcome.verdict == TReportOutcome::kInputInOutput) {
      // Another folder is asked for.
      Prompts().Message(this, kReportCaption,
                        FromEightBit("The report cannot be written there: " + outcome.message + "."), "reportIcon");
      start = folder;
      continue;
    }
    if (outcome.verdict != TReportOutcome::kWritten) {
      Prompts().Message(this, kReportCaption, FromEightBit("The report is not written: " + outcome.message + "."),
                        "reportIcon");
      LogAsFunction("DatasetReport", FromEightBit("Report NOT written: " + outcome.message));
      break;
    }
    written = true;
  }
  session.CloseBusyDialog();
  if (!written) return;

  std::string text = "Report written to " + outcome.page;
  if (request.schedules) text += Format(" with %d schedule pages", outcome.schedulePages);
  LogAsFunction("DatasetReport", FromEightBit(text + "."));
  if (!outcome.problems.empty()) {
    std::string left = "The report leaves out:";
    for (const std::string& problem : outcome.problems) left += "\n" + problem;
    Prompts().Message(this, kReportCaption, FromEightBit(left), "reportIcon");
    LogAsFunction("DatasetReport", FromEightBit(left));
  }
  if (!OpenInBrowser(FileUrl(NameOfPath(outcome.page))))
    Prompts().Message(this, kReportCaption,
                      FromEightBit("The report is written to " + outcome.page + "; no browser could be started to "
                                   "show it."),
                      "reportIcon");
}
