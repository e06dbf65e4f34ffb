// The dataset command Solve... (see SolveCommand.h).
#include "SolveCommand.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/progdlg.h>

#include "DatasetSolve.h"
#include "EightBit.h"
#include "Files.h"
#include "Host.h"
#include "MyFrame.h"
#include "OrvanelVersion.h"
#include "Prompts.h"
#include "ResultsWriter.h"
#include "SafeFile.h"

// Runs a solve of the open dataset from the first question to the offer to upload. OnSolve gathers
// the seconds and the output path, hands SolveDataset two callbacks that share its local variables
// with the progress dialog, then turns the finished run into result lines, a log entry and a
// message box. The dialog comes from a maker held in one function static, so a replacement has to
// be installed before OnSolve reaches the run. The results file is written only after an
// uncancelled run that gave at least one result line.
const char* const kSolveCaption = "Command Solve.";
const char* const kSolveSecondsPrompt = "CPU seconds per instance:";

namespace {
const char* const kIcon = "generateIcon";
// Instances without a schedule named in the summary box (all in the log).
const int kNamedInBox = 5;

class MyWxSolveProgress : public MySolveProgress {
 public:
  explicit MyWxSolveProgress(wxWindow* parent)
      : dialog("Solving", "Solving the instances of the dataset", 1000, parent,
               wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME) {}
  bool Update(int value, const wxString& message) override { return dialog.Update(value, message); }

 private:
  wxProgressDialog dialog;
};

// The static inside the function is built at first use, so a maker can be installed during another
// file's static initialisation.
TSolveProgressMaker& Maker() {
  static TSolveProgressMaker maker;
  return maker;
}

// Rounds to whole seconds before splitting them: 59.6 becomes 60 and reads 1:00, not 0:60. Minutes
// are not turned into hours, so 3600 reads 60:00.
std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  return Format("%ld:%02ld", s / 60, s % 60);
}

// The default results file: "<dataset cut at .csv>-solve.csv".
std::string DefaultResultsName(const std::string& dataset) {
  // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  // The cut below is at the first ".csv": "/data/set.csv" gives "set-solve.csv".
  std::string name = dataset.substr(dataset.find_last_of('/') + 1);
  const std::size_t csv = name.find(".csv");
  return (csv == std::string::npos ? name : name.substr(0, csv)) + "-solve.csv";
}
}  // namespace

MySolveProgress::~MySolveProgress() = default;

std::unique_ptr<MySolveProgress> MakeSolveProgressDialog(wxWindow* parent) {
  return std::unique_ptr<MySolveProgress>(new MyWxSolveProgress(parent));
}

TSolveProgressMaker SetSolveProgressMaker(TSolveProgressMaker maker) {
  TSolveProgressMaker before = Maker();
  Maker() = std::move(maker);
  return before;
}

void MyFrame::OnSolve(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, kSolveCaption, "It is required to open a dataset first before solve its instances.", kIcon);
    session.CloseBusyDialog();
    return;
  }
  // The time per instance: a number of seconds above 0.
  double seconds = 0;
  wxString answer = "1";
  for (;;) {
    // answer is both the proposal and the result, so a refused text is offered again for
    // correction.
    if (!Prompts().AskText(this, kSolveSecondsPrompt, "Solve", answer, kIcon, answer)) return;
    const std::string text = PathOf(answer.Strip(wxString::both));
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // strtod must have used up the whole text: "1.5s" stops at the "s" and is refused. NaN fails
    // both comparisons and infinity fails the upper one.
    if (!text.empty() && end != nullptr && *end == '\0' && seconds > 0 && seconds <= 1e6) break;
    Prompts().Message(this, kSolveCaption,
                      "The time per instance " + answer + " is not a number of seconds above 0 (such as 1 or 0.5).",
                      kIcon);
  }
  wxString chosen = NameOfPath(DialogFolder() + "/" + DefaultResultsName(DatasetName()));
  if (!Prompts().AskSaveFile(this, "Save the solve's results file", "CSV files (*.csv)|*.csv", 0,
                             NameOfPath(DialogFolder()), chosen, kIcon))
    return;
  const std::string output = PathOf(chosen);
  if (IsSameFile(output, DatasetName())) {
    Prompts().Message(this, kSolveCaption, "The results file cannot be the dataset itself. Nothing is solved.", kIcon);
    return;
  }

  // The run, under the progress dialog; Cancel stops it with nothing
  // written.
  std::unique_ptr<MySolveProgress> progress = Maker() ? Maker()(this) : MakeSolveProgressDialog(this);
  // Both callbacks hold these variables by reference, so they must outlive SolveDataset. Once
  // cancelled is true it stays true and the dialog is not updated again.
  bool cancelled = false;
  int shown = 0;
  wxString message = "Solving the instances of the dataset";
  TSolveDatasetOptions options;
  options.seconds = seconds;
  options.jobs = 1;
  options.progress = [&](int done, int total, double left) {
    message = Format("Solving: %d of %d instances done", done, total);
    if (left >= 0 && done < total) message += wxString(", " + Clock(left) + " left");
    // 1000LL makes the product 64 bits wide, so a large done cannot overflow an int. 37 of 150
    // gives 246 after truncation; a total of 0 counts as complete.
    shown = total > 0 ? static_cast<int>(1000LL * done / total) : 1000;
    if (shown >= 1000) shown = 999;  // the dialog closes itself at its end
    if (!cancelled && !progress->Update(shown, message)) cancelled = true;
  };
  options.cancelled = [&]() {
    // Repeats the last value and text, which lets the dialog notice a press of Cancel when there
    // is no progress to report.
    if (!cancelled && !progress->Update(shown, message)) cancelled = true;
    return cancelled;
  };
  const std::string dataset = DatasetName();
  TDatasetSolve run = SolveDataset(session, dataset, datasetTable, options);
  // The application-modal dialog disables the other windows while it exists, so it goes before any
  // message box opens.
  progress.reset();
  session.CloseBusyDialog();
  // The local flag counts as well: Cancel may be noticed in a progress report after which the run
  // does not ask again.
  if (run.cancelled || cancelled) {
    const wxString text = "Solve cancelled: no results file was written and the dataset is unchanged.";
    wxLogMessage("%s", text);
    Prompts().Message(this, kSolveCaption, text, kIcon);
    return;
  }

  std::vector<std::vector<int>> fields;
  const std::vector<TResultLine> lines = SolutionLines(run.instances, fields);
  int optimal = 0, missing = 0;
  std::string left, logged;
  for (const TInstanceSolution& s : run.instances) {
    if (s.solved) {
      optimal += s.optimal ? 1 : 0;
      continue;
    }
    const std::string line = Format("\n - instance %d (%s): ", s.id, s.file.c_str()) + s.reason;
    logged += line;
    // The log gets every line, the box only the first five: with 8 missing, left names 5 and the
    // line after the loop adds "and 3 more".
    if (missing++ < kNamedInBox) left += line;
  }
  if (missing > kNamedInBox) left += Format("\n and %d more (all in the log)", missing - kNamedInBox);
  std::string summary = Format("%d of %d instances solved within %g CPU seconds each, %d proved optimal.",
                               static_cast<int>(lines.size()), static_cast<int>(run.instances.size()), seconds, optimal);
  if (missing > 0) wxLogMessage("%s", NameOfPath("Instances without a schedule:" + logged));
  if (lines.empty()) {
    Prompts().Message(this, kSolveCaption,
                      NameOfPath(summary + "\nNo results file written." + (missing > 0 ? "\nWithout a schedule:" + left : "")),
                      kIcon);
    return;
  }
  const std::string program = std::string("orvanel ") + ORVANEL_VERSION_TEXT;
  const TResultsHeader header = SolveHeader(program, ProcessorName(), seconds, options.jobs, 1, 1);
  if (!WriteResultsFile(session, output, header, lines, &fields)) {
    Prompts().Message(this, kSolveCaption, NameOfPath(summary + "\nThe results file " + output + " cannot be written."),
                      kIcon);
    return;
  }
  summary += "\nWritten " + output + ".";
  if (missing > 0) summary += "\nWithout a schedule:" + left;
  wxLogMessage("%s", NameOfPath(summary));
  if (Prompts().AskYesNo(this, kSolveCaption, NameOfPath(summary + "\n\nUpload the results file into the dataset now?")))
    OpenResultsFile(output);
}
