// VerifyUpperBound: rebuilds a submitted schedule against its instance and
// writes the optional solution reports.
#include "Verification.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "DatasetFile.h"
#include "Session.h"
#include "InstanceFiles.h"
#include "SafeFile.h"
#include "rcpsp/CRCPSP.h"
#include "schedule/CSchedule.h"

namespace {
const char* const kFunction = "VerifyUpperBound";
const char* const kErrorRule = "\n=====================================";
const std::string kDashes(66, '-');
const std::string kEquals(66, '=');
// Mode and request lists break their line after this many entries.
const int kPerLine = 40;

// A message in the middle of an operation: the busy dialog comes back.
void Show(TSession& session, const std::string& text) { session.ShowMessageAndGoOn(kFunction, text); }

const char* Field(const TCSVRow& row, int k) {
  const char* text = row.Get(k);
  return text != nullptr ? text : "";
}

bool HasSatisfiabilityPart(const CRCPSP& engine) {
  return engine.satEngine.Variables() == static_cast<TLong>(engine.Activities()) + 2;
}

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

// The checks and placements; text is the message text of the call.
class TVerification {
 public:
  TVerification(TSession& session, bool& failed, CRCPSP& engine, CSchedule& schedule, int id, const TCSVRow& row,
                bool verbose, TReports& reports)
      : session(session), failed(failed), engine(engine), schedule(schedule), id(id), row(row), verbose(verbose), reports(reports) {}

  bool Run() {
    const int n = engine.Activities();
    const int fields = row.count;
    const bool multi = engine.multiMode != 0;
    const bool sat = HasSatisfiabilityPart(engine);
    TVector<int> order;  // the activity of each start-time field

    if (multi && sat)
      return Fail(MultiModeSatisfiabilityText(id), false,
                  "a multi-mode instance with a satisfiability part has no solution layout");
    // A well-formed instance without any feasible schedule: its reason,
    // not the first activity that happens not to fit.  (With a
    // satisfiability part the realization decides which activities count.)
    if (!sat) {
      TVector<TInfeasibility> reasons;
      engine.Infeasibilities(reasons);
      if (reasons.count > 0) {
        std::string message = std::string(kErrorRule) + Format("\nInstance %d has no feasible schedule:", id);
        for (int k = 0; k < reasons.count; k++) message += "\n" + engine.InfeasibilityText(reasons.items[k], 1);
        return Fail(message, false, "the instance has no feasible schedule: " + engine.InfeasibilityText(reasons.items[0], 1));
      }
    }
    if (multi) {
      if (fields != 2 * n + 6)
        return Fail(Format("Schedule of instance %d does not have %d modes and %d start times (have in total %d), "
                           "one for each activity.",
                           id, n, n + 2, fields - 4),
                    false,
                    Format("the schedule does not have %d modes and %d start times (have in total %d)", n, n + 2,
                           fields - 4));
      if (!SelectModes(n)) return false;
    } else if (!sat) {
      if (fields != n + 6)
        return Fail(Format("Schedule of instance %d does not have %d start times (have %d), one for each activity.",
                           id, n + 2, fields - 4),
                    false, Format("the schedule does not have %d start times (have %d)", n + 2, fields - 4));
    } else if (fields <= 5) {
      return Fail(Format("Schedule of instance %d does not have the solution part.", id), false,
                  "the schedule does not have the solution part");
    }
    if (sat) {
      if (!Realize(n, fields, order)) return false;
    } else {
      for (int a = 0; a <= n + 1; a++) order.Add(a);
    }
    if (!Place(multi ? n + 4 : sat ? 5 : 4, fields, multi, sat, order)) return false;

    if (verbose) {
      engine.RecordBest(&schedule);
      engine.ListSchedule(text);
    }
    reports.Psplib(kEquals + "\n");
    reports.Close();
    if (text.size() > 1) Show(session, text);
    // The claimed value against the makespan, the last start time.
    int value = 0;
    const int makespan = ReadDecimal(Field(row, fields - 1));
    if (ReadInteger(Field(row, 2), value) != kNumberRead) {
      reason = Format("value \"%s\" is not an integer", Field(row, 2));
    } else if (value != makespan) {
      reason = Format("value %d is not the makespan %d of its schedule", value, makespan);
    } else {
      return true;
    }
    failed = true;
    return false;
  }

  // Why the check failed (no instance number, no final period).
  std::string reason;

 private:
  TSession& session;
  bool& failed;
  CRCPSP& engine;
  CSchedule& schedule;
  const int id;
  const TCSVRow& row;
  const bool verbose;
  TReports& reports;
  std::string text;

  // A failed check: the flag, the message (the given one, or the text
  // collected so far when inText), the reason, false.
  bool Fail(const std::string& message, bool inText, const std::string& why) {
    failed = true;
    reason = why;
    if (inText) {
      text += message;
      Show(session, text);
    } else {
      Show(session, message);
    }
    return false;
  }

  // Modes of activities 1..N and the non-renewable usage they give.
  bool SelectModes(int n) {
    if (verbose) text += "\nActivity modes: \n";
    reports.Psplib("1       1       0\n");
    for (int a = 1; a <= n; a++) {
      const int mode = ReadDecimal(Field(row, a + 3));
      const int start = ReadDecimal(Field(row, n + 4 + a));
      const int modes = engine.ModeCount(a);
      if (mode < 1 || mode > modes)
        return Fail(ModeOutOfRangeText(id, a, mode, modes), true,
                    Format("activity %d has no mode %d (its modes are 1 to %d)", a + 1, mode, modes));
      engine.SelectMode(a, mode);
      if (verbose) {
        text += Format("%d ", mode);
        if (a % kPerLine == 0) text += "\n";
      }
      if (reports.quarx) reports.Quarx(Format("%d %d %d\n", a + 1, start, mode));
      if (reports.psplib) reports.Psplib(Format("%d       %d       %d\n", a + 1, mode, start));
    }
    const int last = ReadDecimal(Field(row, row.count - 1));
    if (reports.quarx) reports.Quarx(Format("%d %d 1", n + 2, last));
    if (reports.psplib) reports.Psplib(Format("%d       1       %d\n", n + 2, last));

    for (int r = engine.RenewableResources() + 1; r <= engine.Resources(); r++) {
      long long usage = 0;
      for (int j = 1; j <= n; j++) usage += engine.Request(j, r);
      const int capacity = engine.Availability(r);
      if (verbose) {
        text += Format("\nResource %d (capacity %d): \n", r, capacity);
        AppendRequests(n, r, true);
        text += Format("\nTotal resource usage: %d\n", SaturateInt(usage));
      }
      if (usage > capacity) {
        failed = true;
        reason = Format("the modes use %lld units of non-renewable resource %d, which has %d", usage, r, capacity);
        text += kErrorRule;
        text += Format("\nInstance %d\nError in setting activity modes of resource %d.\n", id, r);
        text += Format("\nResource capacity %d: %d\nResource usages: ", r, capacity);
        AppendRequests(n, r, false);
        text += Format(" total %d.", SaturateInt(usage));
        text += "\nPartial solution:\n";
        engine.ListSchedule(text);
        Show(session, text);
        return false;
      }
    }
    return true;
  }

  void AppendRequests(int n, int r, bool breakLines) {
    for (int j = 1; j <= n; j++) {
      text += Format("%d ", engine.Request(j, r));
      if (breakLines && j % kPerLine == 0) text += "\n";
    }
  }

  // The realization string: assigned literal by literal, the activities
  // left out get duration 0, and order receives the realized ones.
  bool Realize(int n, int fields, TVector<int>& order) {
    const char* realization = Field(row, 4);
    const int length = static_cast<int>(std::strlen(realization));
    if (length != n + 2)
      return Fail(Format("\nSchedule of instance %d, in the SAT part does not have %d literals, have %d.", id, n + 2,
                         length),
                  true, Format("the realization string does not have %d literals (has %d)", n + 2, length));
    TVANTIK& sat = engine.satEngine;
    int count = 0;
    for (int i = 0; i <= n + 1; i++) {
      const bool realized = realization[i] != 'f';
      sat.Assign(realized ? i + 1 : -(i + 1), -1);
      if (realized) count++;
      if (sat.contradiction) {
        std::string message = kErrorRule;
        message += Format("\nInstance %d\nError in setting activity-mode %d (SAT string: %s).\n", id, i + 1,
                          realization);
        message += "\nSource of SAT part";
        return Fail(message, true,
                    Format("the realization string contradicts the satisfiability part at activity %d", i + 1));
      }
    }
    if (verbose) text += Format("\nRealized activity modes (%d): ", count);
    for (int i = 1; i <= n; i++) {
      if (!sat.values.Get(i + 1))
        engine.SetDuration(i, 0);
      else if (verbose)
        text += Format("%d ", i + 1);
    }
    engine.Prepare();
    if (fields != count + 5)
      return Fail(Format("\nSchedule of instance %d does not have the SAT part or does not have %d start times "
                         "(have %d), one for each activity mode realized.",
                         id, count, fields - 5),
                  true,
                  Format("the schedule does not have %d start times, one for each realized activity (have %d)", count,
                         fields - 5));
    for (int i = 0; i <= n + 1; i++)
      if (sat.values.Get(i + 1)) order.Add(i);
    return true;
  }

  // The checks of CheckAndPlace (time window, precedences, resources) and
  // the placement.  Only PlaceEarliest reads the schedule's own windows, so
  // only an instance with a satisfiability part places with window update
  // (and the lower-bound cascade each such placement runs); the others
  // place without it: the same checks, messages, starts and profile, at a
  // fraction of the cost.
  bool CheckAndPlace(int activity, int start, bool windows) {
    if (windows) return schedule.CheckAndPlace(activity, start, false, false) >= 0;
    if (schedule.CheckAndPlace(activity, start, true, false) < 0) return false;
    schedule.Place(activity, start, false, -1, -1);
    return true;
  }

  // CheckAndPlace for every start-time field; with a satisfiability part
  // the activities left out before each realized one go to their earliest
  // start first.
  bool Place(int first, int fields, bool multi, bool sat, const TVector<int>& order) {
    int earliestPending = 0;  // activities below it have a start or were tried
    for (int k = first, i = 0; k < fields && i < order.count; k++, i++) {
      const int activity = order.items[i];
      if (sat) {
        for (; earliestPending < activity; earliestPending++)
          if (schedule.StartTime(earliestPending) < 0) schedule.PlaceEarliest(earliestPending, true);
        earliestPending = activity + 1;
      }
      const int start = ReadDecimal(Field(row, k));
      if (!multi && reports.psplib) reports.Psplib(Format("%d       1       %d\n", activity + 1, start));
      if (!multi && reports.quarx) reports.Quarx(Format("%d %d 1\n", activity + 1, start));
      std::string check;
      schedule.checkMessages = &check;
      const bool placed = CheckAndPlace(activity, start, sat);
      schedule.checkMessages = nullptr;
      if (!placed) {
        failed = true;
        // The check's own message, without its line break and period.
        std::string why = check.substr(check.find_first_not_of('\n') == std::string::npos ? check.size()
                                                                                            : check.find_first_not_of('\n'));
        if (!why.empty() && why.back() == '.') why.pop_back();
        reason = Format("activity %d cannot start at %d", activity + 1, start) + (why.empty() ? "" : ": " + why);
        engine.RecordBest(&schedule);
        text += kErrorRule;
        text += Format("\nInstance %d\nError in setting activity %d to start in %d.\n", id, activity + 1, start);
        text += check;
        text += "\nPartial solution:\n";
        engine.ListSchedule(text);
        Show(session, text);
        return false;
      }
    }
    return true;
  }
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

std::string MultiModeSatisfiabilityText(int instanceID) {
  return Format("\nSchedule of instance %d cannot be verified: the instance is multi-mode and has a satisfiability "
                "part, for which a results file has no solution layout.",
                instanceID);
}

std::string ModeOutOfRangeText(int instanceID, int activity, int mode, int modes) {
  return std::string(kErrorRule) +
         Format("\nInstance %d\nError in setting activity modes: activity %d has no mode %d (its modes are 1 to %d).\n",
                instanceID, activity + 1, mode, modes);
}

bool VerifyLoadedSolution(TSession& session, bool& failed, const std::string& datasetFile, CRCPSP& engine,
                          const std::string& ref1, int instanceID, const TCSVRow& result, bool verbose,
                          bool psplibReport, bool quarxReport, std::string* quarxBlocks, std::string* reason) {
  std::unique_ptr<CSchedule> schedule(new (std::nothrow) CSchedule(&engine, false));
  if (!schedule) {
    Show(session, "Out of memory.");
    if (reason != nullptr) *reason = "out of memory";
    return false;
  }

  TReports reports(session);
  reports.quarx = quarxReport;
  reports.quarxBlocks = quarxBlocks;
  reports.psplib = psplibReport;
  if (quarxReport) {
    reports.quarxName = QuarxReportName(datasetFile);
    reports.Quarx(Format("\nQUARX UB report for instance %s (%s)\n1 0 1\n", Field(result, 0), ref1.c_str()));
  }
  if (psplibReport) {
    reports.psplibName = PsplibReportName(datasetFile, ref1);
    TPsplibReportFigures figures = PsplibFigures(ref1);
    reports.Psplib(Format("Instance Set    :%s\nType            :%s\nParameter Number:%d\nInstance Number :%d\n"
                          "Makespan        :%d\n",
                          figures.instanceSet.c_str(), engine.multiMode != 0 ? "mm" : "sm", figures.parameter,
                          figures.instance, ReadDecimal(Field(result, result.count - 1))));
    reports.Psplib(kDashes + "\nSolution\nJob Mode Start Time\n" + kDashes + "\n");
  }

  TVerification verification(session, failed, engine, *schedule, instanceID, result, verbose, reports);
  bool verified = verification.Run();
  reports.Close();  // after a failed check: the lines written so far
  if (!verified && reason != nullptr) *reason = verification.reason;
  return verified;
}

bool VerifyUpperBound(TSession& session, bool& failed, const std::string& datasetFile, CRCPSP& engine,
                      int datasetRow, int instanceID, int resultsRow, TCSVTable& dataset, const TCSVTable& results,
                      bool verbose, bool psplibReport, bool quarxReport, std::string* quarxBlocks,
                      std::string* reason) {
  std::string ref1;
  bool loaded = false;
  const int id = LoadInstance(session, datasetFile, engine, datasetRow, &ref1, nullptr, &dataset, &loaded);
  // A row whose files did not load leaves an empty engine: nothing to check
  // the solution against.
  if (id <= 0 || !loaded) {
    std::string text = Format("Instance %d from set %s cannot be open.", instanceID, datasetFile.c_str());
    if (!engine.LoadError().empty()) text += "\n" + engine.LoadError();  // the reader's reason
    // An upload names it with the results it could not apply; only the
    // check of one instance shows it at once.
    if (verbose)
      Show(session, text);
    else
      session.LogMessage(kFunction, text);
    if (reason != nullptr) {
      *reason = text;
      for (char& c : *reason)
        if (c == '\n') c = ' ';
    }
    return false;
  }
  static const TCSVRow kNoRow;
  const TCSVRow& result = resultsRow >= 0 && resultsRow < results.count ? results.items[resultsRow] : kNoRow;
  return VerifyLoadedSolution(session, failed, datasetFile, engine, ref1, instanceID, result, verbose, psplibReport,
                              quarxReport, quarxBlocks, reason);
}
