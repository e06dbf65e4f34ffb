// AuditDataset: the contradictions of a dataset.
#include "Audit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <strings.h>

#include "DatasetChecks.h"
#include "DatasetFile.h"
#include "DerivedColumns.h"
#include "InstanceFiles.h"
#include "HistoryFile.h"
#include "RecordSets.h"
#include "Session.h"
#include "Upload.h"
#include "rcpsp/CRCPSP.h"
#include "rcpsp/InstanceFormats.h"

// Checks a dataset table against itself, its instance files, its best-known-solutions file and its
// history, and turns each contradiction into a finding. AuditDataset runs one TAuditor over the
// table; the auditor first indexes the record sets, then goes through the instance rows, and last
// makes the checks that need the whole table. Findings and the counts per kind gather in one
// TAuditReport, which ShowAudit shows and, when the list is long, also logs. The names below are
// indexed by TAuditKind, so their order must follow that enum.
const char* const kAuditKindNames[kAuditKinds] = {
    "lower bound above upper bound",
    "optimum outside the bounds",
    "bound below the trivial lower bound (impossible)",
    "lower bound weaker than the trivial bound",
    "reference to no record set",
    "record set that no bound refers to",
    "duplicate ID",
    "instance file missing",
    "instance file does not load",
    "derived column differs from a fresh computation",
    "row that is no instance row",
    "number that is no whole number",
    "upper bound without its row in the best-known solutions",
    "record set without its block in the history",
    "bound that is not the best of the history",
    "history file that does not read"};

namespace {
const char* const kFunction = "AuditDataset";

struct TBoundName {
  TBoundKind kind;
  const char* name;
};
// The order matters: Instance takes entries 0, 1 and 2 as lower bound, upper bound and optimum,
// Derived loops over the first two only, and BestKnownSchedules names entry 1.
const TBoundName kBounds[] = {{kLowerBound, "lower bound"}, {kUpperBound, "upper bound"}, {kOptimum, "optimum"}};

const char* FormatName(int code) {
  const TInstanceFormat* format = InstanceFormatOfCode(code);
  return format != nullptr ? format->displayName : "unknown";
}

// A whole text as an integer; false otherwise.
bool WholeInteger(const char* text, long& value) {
  // Empty text must be refused here, because strtol would stop at its end and report 0 as a whole
  // number. "12" passes and "12a" fails at the "a"; strtol itself lets leading blanks and a sign
  // through, so callers that need a positive number test for it.
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *end == '\0';
}

bool FileOpens(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// One audit of one table. The maps filled by the early steps are read by the later ones, so an
// auditor is meant for a single Run; a second one would count every row again.
class TAuditor {
 public:
  TAuditor(TSession& session, const std::string& datasetFile, TCSVTable& table, const TAuditOptions& options,
           TAuditReport& report)
      : session(session), datasetFile(datasetFile), table(table), options(options), report(report) {}

  // FindRecordSets must come first, since Instance looks references up in recordSets. Duplicates
  // and UnusedRecordSets need rowsOfID and referenced, which are complete only after the last
  // instance row.
  void Run() {
    FindRecordSets();
    const int rows = table.count;
    int shown = 0;
    for (int r = 0; r < rows; r++) {
      // Progress is in thousandths and starts at 100 rows; shown rises by at most one per row.
      // With 2000 rows, row 2 gives 2 * 1000 / 2000 = 1 and the first update. The product is taken
      // in long long so that it cannot overflow in a very long table.
      if (rows > 99 && static_cast<long long>(r) * 1000 / rows > shown) {
        shown++;
        session.UpdateProgress(shown, Format("Auditing line %d of %d", r, rows));
      }
      // Cancelling skips the whole-table checks too: with referenced half filled, they would call
      // record sets unused that later rows refer to.
      if (session.CancelRequested()) {
        report.cancelled = true;
        return;
      }
      const TInstanceRecord record(table, r);
      if (record.IsInstance()) Instance(record);
    }
    Duplicates();
    UnusedRecordSets();
    RowsAndNumbers();
    BestKnownSchedules();
    AgainstHistory();
  }

 private:
  // Rows count from 0 and reported lines from 1. With recordSet true, id is a record set number
  // instead of an instance ID, and only the wording changes.
  void Add(TAuditKind kind, int id, int row, const std::string& what, bool recordSet = false) {
    TAuditFinding finding;
    finding.kind = kind;
    finding.id = id;
    finding.line = row + 1;
    finding.text = Format(recordSet ? "record set %d (line %d): " : "instance %d (line %d): ", id, row + 1) + what;
    report.findings.push_back(finding);
    report.count[kind]++;
  }

  const char* Text(int row, int column) const { return CSVField(table, row, column); }

  // A record set is recognised by a row of exactly two fields, "ID" in any case and a positive
  // whole number. A number used twice keeps both rows, for Duplicates to report, and counts twice
  // in report.recordSets.
  void FindRecordSets() {
    for (int r = 0; r < table.count; r++) {
      long number = 0;
      if (CSVFieldCount(table, r) == 2 && strcasecmp(Text(r, 0), "ID") == 0 && WholeInteger(Text(r, 1), number) &&
          number > 0) {
        recordSets[static_cast<int>(number)].push_back(r);
        report.recordSets++;
      }
    }
  }

  // "lower bound 50 (reference 2)"
  static std::string Figure(const TInstanceRecord& record, const TBoundName& bound) {
    const TBoundFields fields = record.Bound(bound.kind);
    return Format("%s %d (reference ", bound.name, fields.Value()) + fields.reference.Text() + ")";
  }

  // Checks one row on its own and collects what later steps need: its row under its ID and the
  // record set numbers its bounds name. A figure of 0 or less counts as not known and takes no
  // part in the comparisons.
  void Instance(const TInstanceRecord& record) {
    report.instances++;
    const int r = record.Row();
    const int id = record.ID();
    rowsOfID[id].push_back(r);
    const int lower = record.Bound(kLowerBound).Value(), upper = record.Bound(kUpperBound).Value(),
              optimum = record.Bound(kOptimum).Value();
    const TBoundName& lb = kBounds[0];
    const TBoundName& ub = kBounds[1];
    const TBoundName& opt = kBounds[2];

    if (lower > 0 && upper > 0 && lower > upper)
      Add(kLowerAboveUpper, id, r, Figure(record, lb) + " above " + Figure(record, ub));
    if (optimum > 0 && lower > 0 && optimum < lower)
      Add(kOptimumOutsideBounds, id, r, Figure(record, opt) + " below " + Figure(record, lb));
    if (optimum > 0 && upper > 0 && optimum > upper)
      Add(kOptimumOutsideBounds, id, r, Figure(record, opt) + " above " + Figure(record, ub));

    for (const TBoundName& bound : kBounds) {
      const TBoundFields fields = record.Bound(bound.kind);
      // A computed bound is credited to a method, not to a record set, so it has no number to look
      // up; Derived compares its value when the instance is loaded.
      if (fields.Value() <= 0 || fields.Computed()) continue;
      const char* ref = fields.reference.Text();
      long number = 0;
      if (WholeInteger(ref, number) && number > 0) {
        // Noted before the lookup, so the set holds every number a known bound names, whether or
        // not its record set exists.
        referenced.insert(static_cast<int>(number));
        if (recordSets.count(static_cast<int>(number)) > 0) continue;
        Add(kUnknownReference, id, r, Figure(record, bound) + ": the dataset has no record set " + ref);
      } else {
        Add(kUnknownReference, id, r, Figure(record, bound) + ": \"" + ref + "\" is no record set number");
      }
    }

    // The trivial bound: fresh from the instance file, else the CPM column.
    TDerivedColumns fresh;
    bool loaded = false;
    if (options.loadInstances) loaded = Load(record, fresh);
    if (loaded) Derived(record, fresh);
    const TRecordField cpm = record.CriticalPath();
    // Without a loaded instance the stored critical path stands in, and -1 when the row has no
    // such column. A loaded instance takes precedence, so a wrong stored column cannot distort the
    // checks below.
    int criticalPath = loaded ? fresh.criticalPath : cpm.Present() ? cpm.Integer() : -1;
    if (criticalPath <= 0) return;  // not known (or a satisfiability instance)
    const int capacity = loaded ? fresh.capacityBound : 0;
    // The larger of the two bounds counts. With critical path 40 and capacity bound 45 the trivial
    // bound is 45, so an upper bound of 43 is impossible. When the instance was not loaded,
    // capacity is 0 and the critical path decides alone.
    const int trivial = criticalPath > capacity ? criticalPath : capacity;
    const std::string trivialText = capacity > criticalPath ? Format("the capacity bound %d", capacity)
                                                            : Format("the critical path %d", criticalPath);
    if (upper > 0 && upper < trivial) Add(kImpossibleBound, id, r, Figure(record, ub) + " below " + trivialText);
    if (optimum > 0 && optimum < trivial)
      Add(kImpossibleBound, id, r, Figure(record, opt) + " below " + trivialText);
    // Unlike the two cases above this is no impossibility: a low lower bound is still valid, only
    // useless, and so has a kind of its own.
    if (lower > 0 && lower < trivial)
      Add(kWeakerThanTrivial, id, r,
          Figure(record, lb) + " below " + trivialText + ", weaker than the trivial bound");
  }

  // Loads the row's instance; false (with a finding) when it does not.
  bool Load(const TInstanceRecord& record, TDerivedColumns& fresh) {
    const int r = record.Row(), id = record.ID();
    bool whole = false;
    std::string path;
    // Leaves the instance in engine, where ComputeDerivedColumns reads it below, and the path
    // tried in path, for the findings.
    LoadInstance(session, datasetFile, engine, r, nullptr, &path, &table, &whole);
    if (!whole) {
      const char* resources = record.ResourceFile().Text();
      const std::string resourcePath =
          resources[0] == '/' ? std::string(resources) : session.instanceFiles.resourcePrefix + resources;
      // The causes are tried from the outside in: instance file, resource file, then content. A
      // file that does not open is thus named as missing and not as wrongly formatted. A resource
      // field of "0" means there is no such file to try.
      if (!FileOpens(path)) {
        Add(kInstanceMissing, id, r, "the instance file " + path + " does not open");
      } else if (std::strcmp(resources, "0") != 0 && !FileOpens(resourcePath)) {
        Add(kInstanceMissing, id, r, "the resource file " + resourcePath + " does not open");
      } else {
        // The reader's reason names the file and the line.
        const std::string format = FormatName(session.instanceFiles.format);
        Add(kInstanceNotLoading, id, r,
            engine.LoadError().empty()
                ? "the instance file " + path + " does not load as a " + format + " instance, the dataset's format"
                : "the instance file does not load as a " + format + " instance, the dataset's format: " +
                      engine.LoadError());
      }
      return false;
    }
    report.loaded++;
    fresh = ComputeDerivedColumns(engine, session.simplifyNetwork);
    return true;
  }

  // Compares the stored columns from kColCPM on with the fresh ones. A row with fewer fields is
  // compared only as far as it goes.
  void Derived(const TInstanceRecord& record, const TDerivedColumns& fresh) {
    const int r = record.Row(), id = record.ID();
    for (int k = kColCPM; k < kDatasetColumns && k < record.Fields(); k++) {
      const char* text = record.Column(k).Text();
      double stored = 0, computed = 0;
      const bool number = record.Column(k).Real(stored);
      // Only a negative number is passed over; text that is no number falls through and is
      // reported, since same then stays false.
      if (number && stored < 0) continue;  // not computed yet
      TRecordField(fresh.texts[k].c_str()).Real(computed);
      // Real columns may differ by 0.001, and the 1e-9 keeps a difference of exactly that size
      // from failing through floating-point rounding. Stored 0.123 against 0.124 passes, 0.123
      // against 0.125 does not. Whole-number columns must be equal.
      const bool same = number && (TDerivedColumns::Real(k) ? std::fabs(stored - computed) <= 0.001 + 1e-9
                                                             : stored == computed);
      if (!same)
        Add(kDerivedColumn, id, r,
            std::string("column ") + kDatasetColumnNames[k] + " holds " + text + ", a fresh computation gives " +
                fresh.texts[k]);
    }
    // Bounds credited to a computed figure must be that figure.
    for (int b = 0; b < 2; b++) {
      const TBoundName& name = kBounds[b];
      const TBoundFields bound = record.Bound(name.kind);
      // Stays -1 when the bound is credited to anything else, such as a record set, and the bound
      // is then not compared.
      int expected = -1;
      if (bound.reference.Is("CPM")) expected = fresh.criticalPath;
      if (bound.reference.Is("Capacity LB")) expected = fresh.capacityBound;
      if (bound.reference.Is("Sum PT")) expected = std::atoi(fresh.texts[kColSumPT].c_str());
      if (expected >= 0 && bound.Value() != expected)
        Add(kDerivedColumn, id, r,
            Format("%s %d is credited to ", name.name, bound.Value()) + bound.reference.Text() +
                Format(", a fresh computation gives %d", expected));
    }
  }

  // Gives one finding per repeated ID or number, placed at its second row, with all lines listed.
  // Rows 2, 6 and 11 read "3, 7 and 12".
  void Duplicates() {
    for (const auto& entry : rowsOfID) {
      if (entry.second.size() < 2) continue;
      std::string lines;
      for (std::size_t i = 0; i < entry.second.size(); i++)
        lines += (i == 0 ? "" : i + 1 == entry.second.size() ? " and " : ", ") + std::to_string(entry.second[i] + 1);
      Add(kDuplicateID, entry.first, entry.second[1], Format("%d instance rows carry this ID, on lines ",
                                                             static_cast<int>(entry.second.size())) +
                                                          lines);
    }
    for (const auto& entry : recordSets) {
      if (entry.second.size() < 2) continue;
      std::string lines;
      for (std::size_t i = 0; i < entry.second.size(); i++)
        lines += (i == 0 ? "" : i + 1 == entry.second.size() ? " and " : ", ") + std::to_string(entry.second[i] + 1);
      Add(kDuplicateID, entry.first, entry.second[1],
          Format("%d record sets carry this number, on lines ", static_cast<int>(entry.second.size())) + lines, true);
    }
  }

  // Unlike Add, takes the line number as the table check gives it, without adding 1. A problem
  // with no positive ID is named by its line alone.
  void AddRow(TAuditKind kind, const TRowProblem& problem) {
    TAuditFinding finding;
    finding.kind = kind;
    finding.id = problem.id;
    finding.line = problem.line;
    finding.text = (problem.id > 0 ? Format("instance %d (line %d): ", problem.id, problem.line)
                                   : Format("line %d: ", problem.line)) +
                   problem.text;
    report.findings.push_back(finding);
    report.count[kind]++;
  }

  void RowsAndNumbers() {
    for (const TRowProblem& row : LeftOutRows(table)) AddRow(kRowLeftOut, row);
    for (const TRowProblem& value : ValuesBeyond32Bits(table)) AddRow(kNotWholeNumber, value);
    for (const TRowProblem& value : NotWholeNumbers(table)) AddRow(kNotWholeNumber, value);
  }

  // Looks for the schedule behind each upper bound credited to a record set. When the solutions
  // file has no name or does not load, the check is left out without a finding.
  void BestKnownSchedules() {
    const std::string name = BestKnownSolutionsName(datasetFile);
    TCSVTable bks;
    if (name.empty() || !LoadCSVPath(session, bks, name, ";")) return;
    std::map<int, std::set<int>> valuesOf;  // ID -> values of its rows
    for (int r = 0; r < bks.count; r++)
      if (CSVFieldCount(bks, r) >= 3) valuesOf[ReadDecimal(CSVField(bks, r, 0))].insert(ReadDecimal(CSVField(bks, r, 2)));
    for (int r = 0; r < table.count; r++) {
      const TInstanceRecord record(table, r);
      if (!record.IsInstance()) continue;
      const TBoundFields upper = record.Bound(kUpperBound);
      // An upper bound without a record set number is not expected to have a row in the solutions
      // file.
      if (!upper.Known() || upper.ReferenceNumber() <= 0) continue;
      const auto found = valuesOf.find(record.ID());
      if (found != valuesOf.end() && found->second.count(upper.Value()) > 0) continue;
      // When the instance has rows but none with this value, the largest value is quoted: with
      // rows for 48 and 52 and an upper bound of 50, the text says 52.
      Add(kScheduleMissing, record.ID(), r,
          Figure(record, kBounds[1]) + ": " + name +
              (found == valuesOf.end() ? " holds no row of the instance"
                                       : Format(" holds %d for it, not its schedule", *found->second.rbegin())));
    }
  }

  // Compares each bound with the best the history holds among record sets not withdrawn. A dataset
  // without a history file passes; one whose history is refused gets a single finding with the
  // reader's reason, and no bound is compared.
  void AgainstHistory() {
    const std::string name = HistoryFileName(datasetFile);
    TResultHistory history;
    std::string why;
    const THistoryRead read = ReadHistory(name, history, why);
    if (read == kHistoryAbsent) return;
    if (read == kHistoryRefused) {
      TAuditFinding finding;
      finding.kind = kHistoryUnreadable;
      finding.text = why;
      report.findings.push_back(finding);
      report.count[kHistoryUnreadable]++;
      return;
    }
    // Only standing numbers are passed to Best, so results of a withdrawn record set cannot count
    // as the expected bound.
    std::set<int> standing, withdrawn;
    for (const TRecordSet& set : ReadRecordSets(table)) {
      if (RecordSetWithdrawn(set)) {
        withdrawn.insert(set.number);
        continue;
      }
      standing.insert(set.number);
      if (history.Block(set.number) == nullptr)
        Add(kHistoryMissing, set.number, set.row, name + " has no block of it", true);
    }
    for (int r = 0; r < table.count; r++) {
      const TInstanceRecord record(table, r);
      if (!record.IsInstance()) continue;
      for (const TBoundName& kind : kBounds) {
        const TBoundFields bound = record.Bound(kind.kind);
        const int ref = bound.ReferenceNumber();
        if (ref > 0 && withdrawn.count(ref) > 0) {
          Add(kHistoryMismatch, record.ID(), r, Figure(record, kind) + ": the record set is withdrawn");
          continue;
        }
        if (ref > 0 && history.Block(ref) == nullptr) continue;  // named as missing above
        int bestRef = 0;
        const THistoryRow* best = history.Best(standing, record.ID(), kind.kind, bestRef);
        std::string expected;
        if (ref > 0) {
          // Value, reference and time must all agree: the same value credited to another record
          // set is still a mismatch.
          if (best == nullptr)
            expected = "the history holds no such bound";
          else if (best->value != bound.Value() || bestRef != ref || best->time != bound.Time())
            expected = Format("the history's best is %d (reference %d, time %d)", best->value, bestRef, best->time);
        } else if (best != nullptr) {
          // A bound with no record set number is wrong only if the history improves on it. For a
          // lower bound of 40, a history value of 42 is a finding and 40 is not. An unknown upper
          // bound or optimum is beaten by any value the history has.
          const bool beats = kind.kind == kLowerBound   ? best->value > bound.Value()
                             : kind.kind == kUpperBound ? !bound.Known() || best->value < bound.Value()
                                                        : !bound.Known();
          if (beats) expected = Format("the history holds %d (reference %d)", best->value, bestRef);
        }
        if (!expected.empty()) Add(kHistoryMismatch, record.ID(), r, Figure(record, kind) + ": " + expected);
      }
    }
  }

  // A withdrawn record set is expected to have no bounds left, so it is not reported. Relies on
  // referenced, which Instance fills.
  void UnusedRecordSets() {
    std::set<int> withdrawn;
    for (const TRecordSet& set : ReadRecordSets(table))
      if (RecordSetWithdrawn(set)) withdrawn.insert(set.number);
    for (const auto& entry : recordSets)
      if (referenced.count(entry.first) == 0 && withdrawn.count(entry.first) == 0)
        Add(kUnusedRecordSet, entry.first, entry.second[0], "no bound of the dataset refers to it", true);
  }

  // The references belong to the caller and must outlive the auditor; findings go straight into
  // the caller's report.
  TSession& session;
  const std::string& datasetFile;
  TCSVTable& table;
  const TAuditOptions& options;
  TAuditReport& report;
  // Shared by all rows, so it holds only the instance loaded last; Derived therefore works from
  // the columns copied out of it.
  CRCPSP engine;
  std::map<int, std::vector<int>> recordSets;  // number -> rows of its "ID" row
  std::map<int, std::vector<int>> rowsOfID;
  std::set<int> referenced;
};
}  // namespace

// A negative limit lists every finding. With 25 findings and a limit of 20, the text ends with
// "... and 5 more". The totals per kind cover all findings whatever the limit.
std::string TAuditReport::Text(const std::string& name, int limit) const {
  std::string text = Format("\nAudit of %s: %d instances (%d loaded from their files), %d record sets: ",
                            name.c_str(), instances, loaded, recordSets);
  if (findings.empty()) return text + "no contradiction found.";
  text += Format("%d findings", static_cast<int>(findings.size()));
  for (int k = 0; k < kAuditKinds; k++)
    if (count[k] > 0) text += Format("\n %d ", count[k]) + kAuditKindNames[k];
  const int n = static_cast<int>(findings.size());
  const int shown = limit < 0 || limit > n ? n : limit;
  for (int i = 0; i < shown; i++) text += "\n" + findings[i].text;
  if (shown < n) text += Format("\n... and %d more (all of them in the log)", n - shown);
  return text;
}

TAuditReport AuditDataset(TSession& session, const std::string& datasetFile, TCSVTable& dataset,
                          const TAuditOptions& options) {
  TAuditReport report;
  TAuditor(session, datasetFile, dataset, options, report).Run();
  return report;
}

void ShowAudit(TSession& session, const std::string& datasetFile, const TAuditReport& report) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
  std::string name = datasetFile.substr(datasetFile.rfind('/') + 1);
  // A cancelled audit has skipped checks, so its findings are withheld instead of being shown as a
  // full result.
  if (report.cancelled) {
    session.ShowMessage(kFunction, Format("\nAudit of %s cancelled after %d instances: nothing found is listed, "
                                          "nothing changed.",
                                          name.c_str(), report.instances));
    return;
  }
  session.ShowMessage(kFunction, report.Text(name, kShownFindings));
  // Keeps the promise of the shortened message that all findings are in the log.
  if (static_cast<int>(report.findings.size()) > kShownFindings) session.LogMessage(kFunction, report.Text(name));
}
