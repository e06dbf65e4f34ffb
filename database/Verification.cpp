// VerifyUpperBound: loads the instance of a dataset row, checks a submitted
// schedule against it (CheckSolution: the verdict, the listing and every
// violation in one pass) and writes the optional solution reports.
#include "Verification.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "DatasetFile.h"
#include "Session.h"
#include "InstanceFiles.h"
#include "SafeFile.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/SolutionCheck.h"

namespace {
const char* const kFunction = "VerifyUpperBound";
const std::string kDashes(66, '-');
const std::string kEquals(66, '=');

// A message in the middle of an operation: the busy dialog comes back.
void Show(TSession& session, const std::string& text) { session.ShowMessageAndGoOn(kFunction, text); }

const char* Field(const TCSVRow& row, int k) { return row[k]; }

// The two solution reports of one call.  Their texts grow during the
// checks and go to their files when the call ends, whatever the outcome.
struct TReports {
  explicit TReports(TSession& session) : session(session) {}
  TSession& session;
  bool psplib = false, quarx = false;
  std::string psplibName, quarxName;
  std::string psplibText, quarxText;
  std::string* quarxBlocks = nullptr;  // the caller's collection, or null

  void Psplib(const std::string& text) {
    if (psplib) psplibText += text;
  }
  void Quarx(const std::string& text) {
    if (quarx) quarxText += text;
  }
  void Close() {
    if (psplib && !WriteTextSafely(session, psplibName, psplibText))
      Show(session, SaveFailureText(session, "Error: cannot save PSPLIB report UB file ", psplibName));
    // The QUARX report grows over a whole upload: appended, not replaced.
    if (quarx) {
      if (quarxBlocks != nullptr)
        *quarxBlocks += quarxText;
      else if (!AppendTextSafely(session, quarxName, quarxText))
        Show(session, SaveFailureText(session, "Error: cannot save QUARX report file ", quarxName));
    }
    psplib = quarx = false;
  }
};

// What the check writes: its messages through the session, the solution
// lines into the reports.
class TSessionSink : public TCheckSink {
 public:
  TSessionSink(TSession& session, TReports& reports, bool multiMode, int activities)
      : session(session), reports(reports), multiMode(multiMode), activities(activities) {}
  void Message(const std::string& text) override { Show(session, text); }
  void SolutionLine(int activity, int mode, int start) override {
    // A multi-mode QUARX block holds the source in its head and ends with
    // its end activity, without a line end.
    const bool end = multiMode && activity == activities + 1;
    if (reports.quarx && !(multiMode && activity == 0))
      reports.Quarx(Format("%d %d %d", activity + 1, start, mode) + (end ? "" : "\n"));
    if (reports.psplib) reports.Psplib(Format("%d       %d       %d\n", activity + 1, mode, start));
  }
  void Placed() override {
    reports.Psplib(kEquals + "\n");
    reports.Close();
  }

 private:
  TSession& session;
  TReports& reports;
  const bool multiMode;
  const int activities;
};
}  // namespace

std::string DatasetStem(const std::string& datasetFile) {
  const std::size_t at = datasetFile.find(".csv");
  return at == std::string::npos ? datasetFile : datasetFile.substr(0, at);
}

std::string PsplibReportName(const std::string& datasetFile, const std::string& ref1) {
  std::string name = ref1;
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  return DatasetStem(datasetFile) + "_UB_" + name + ".txt";
}

std::string QuarxReportName(const std::string& datasetFile) { return DatasetStem(datasetFile) + "_QUARXreport.txt"; }

TPsplibReportFigures PsplibFigures(const std::string& ref1) {
  TPsplibReportFigures figures;
  figures.instanceSet = ref1.substr(0, 3);
  if (figures.instanceSet == "j12" && ref1.size() > 3 && ref1[3] == '0') figures.instanceSet = ref1.substr(0, 4);
  figures.parameter = ReadDecimal(ref1.c_str() + figures.instanceSet.size());
  const std::size_t underscore = ref1.find('_');
  figures.instance = underscore == std::string::npos ? 0 : ReadDecimal(ref1.c_str() + underscore + 1);
  return figures;
}

TVerifyResult VerifyLoadedSolution(TSession& session, CRCPSP& engine, const std::string& ref1, const TCSVRow& result,
                                   const TVerifyOptions& options) {
  TVerifyResult verification;
  verification.loaded = true;
  verification.instanceFile = ref1;
  TReports reports(session);
  reports.quarx = options.quarxReport;
  reports.quarxBlocks = options.quarxBlocks;
  reports.psplib = options.psplibReport;
  if (options.quarxReport) {
    reports.quarxName = QuarxReportName(options.datasetFile);
    reports.Quarx(Format("\nQUARX UB report for instance %s (%s)\n1 0 1\n", Field(result, 0), ref1.c_str()));
  }
  if (options.psplibReport) {
    reports.psplibName = PsplibReportName(options.datasetFile, ref1);
    TPsplibReportFigures figures = PsplibFigures(ref1);
    reports.Psplib(Format("Instance Set    :%s\nType            :%s\nParameter Number:%d\nInstance Number :%d\n"
                          "Makespan        :%d\n",
                          figures.instanceSet.c_str(), engine.multiMode != 0 ? "mm" : "sm", figures.parameter,
                          figures.instance, ReadDecimal(Field(result, result.count - 1))));
    reports.Psplib(kDashes + "\nSolution\nJob Mode Start Time\n" + kDashes + "\n");
  }

  std::vector<std::string> fields;
  for (int k = 0; k < result.count; k++) fields.push_back(Field(result, k));
  TSolutionCheckOptions check;
  check.verbose = options.verbose;
  check.instanceID = options.instanceID;
  TSessionSink sink(session, reports, engine.multiMode != 0, engine.Activities());
  TSolutionCheck checked = CheckSolution(engine, fields, check, &sink);
  reports.Close();  // after a failed check: the lines written so far
  verification.failed = checked.failed;
  verification.schedule = std::move(checked.schedule);
  if (!checked.placed) {
    verification.reason = checked.reason;
    return verification;
  }
  // The claimed value against the makespan, the last start time.
  const int makespan = ReadDecimal(Field(result, result.count - 1));
  const TResultValue claimed = ReadResultValue(Field(result, 2));
  const int value = claimed.whole;
  if (claimed.read != kNumberRead || claimed.fractional || claimed.negative) {
    verification.reason = Format("value \"%s\" is not a whole number", Field(result, 2));
  } else if (value != makespan) {
    verification.reason = Format("value %d is not the makespan %d of its schedule", value, makespan);
  } else {
    verification.verified = true;
    return verification;
  }
  verification.failed = true;
  return verification;
}

TVerifyResult VerifyUpperBound(TSession& session, CRCPSP& engine, const TVerifyOptions& options) {
  TVerifyResult verification;
  std::string ref1, path;
  bool loaded = false;
  const int id = LoadInstance(session, options.datasetFile, engine, options.datasetRow, &ref1, &path, options.dataset,
                              &loaded);
  // A row whose files did not load leaves an empty engine: nothing to check
  // the solution against.
  if (id <= 0 || !loaded) {
    std::string text = Format("Instance %d from set %s cannot be open.", options.instanceID, options.datasetFile.c_str());
    if (!engine.LoadError().empty()) text += "\n" + engine.LoadError();  // the reader's reason
    // An upload names it with the results it could not apply; only the
    // check of one instance shows it at once.
    if (options.verbose)
      Show(session, text);
    else
      session.LogMessage(kFunction, text);
    verification.reason = text;
    for (char& c : verification.reason)
      if (c == '\n') c = ' ';
    verification.instanceFile = ref1;
    return verification;
  }
  static const TCSVRow kNoRow;
  const TCSVTable* results = options.results;
  const TCSVRow& result = results != nullptr && options.resultsRow >= 0 && options.resultsRow < results->count
                              ? results->items[options.resultsRow]
                              : kNoRow;
  verification = VerifyLoadedSolution(session, engine, ref1, result, options);
  verification.instancePath = path;
  return verification;
}
