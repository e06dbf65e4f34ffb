// AuditDataset: the contradictions of a dataset.
#include "Audit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <strings.h>

#include "DatasetFile.h"
#include "DerivedColumns.h"
#include "InstanceFiles.h"
#include "Session.h"
#include "rcpsp/CRCPSP.h"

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
    "derived column differs from a fresh computation"};

namespace {
const char* const kFunction = "AuditDataset";

struct TBound {
  int value, ref;
  const char* name;
};
const TBound kBounds[] = {{kColLBValue, kColLBRef, "lower bound"},
                          {kColUBValue, kColUBRef, "upper bound"},
                          {kColOPTValue, kColOPTRef, "optimum"}};

const char* FormatName(int code) {
  switch (code) {
    case 0: return "PSPLIB";
    case 1: return "Patterson";
    case 2: return "bin packing";
    case 3: return "job shop";
    case 4: return "DIMACS";
    case 5: return "open shop";
    case 6: return "Boctor";
    case 7: return "combined";
    default: return "unknown";
  }
}

// A whole text as an integer; false otherwise.
bool WholeInteger(const char* text, long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *end == '\0';
}

// A dataset real ("0,250", "1.5", "-1"); false when it is no number.
bool DatasetReal(const char* text, double& value) {
  std::string copy(text);
  for (char& c : copy)
    if (c == ',') c = '.';
  if (copy.empty()) return false;
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return *end == '\0';
}

bool ComputedWord(const char* ref) {
  return std::strcmp(ref, "CPM") == 0 || std::strcmp(ref, "Capacity LB") == 0 || std::strcmp(ref, "Sum PT") == 0;
}

bool FileOpens(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

class TAuditor {
 public:
  TAuditor(TSession& session, const std::string& datasetFile, TCSVTable& table, const TAuditOptions& options,
           TAuditReport& report)
      : session(session), datasetFile(datasetFile), table(table), options(options), report(report) {}

  void Run() {
    FindRecordSets();
    const int rows = table.count;
    int shown = 0;
    for (int r = 0; r < rows; r++) {
      if (rows > 99 && static_cast<long long>(r) * 1000 / rows > shown) {
        shown++;
        session.UpdateProgress(shown, Format("Auditing line %d of %d", r, rows));
      }
      if (session.CancelRequested()) {
        report.cancelled = true;
        return;
      }
      if (IsInstanceRow(table, r)) Instance(r);
    }
    Duplicates();
    UnusedRecordSets();
  }

 private:
  void Add(TAuditKind kind, int id, int row, const std::string& what, bool recordSet = false) {
    TAuditFinding finding;
    finding.kind = kind;
    finding.id = id;
    finding.line = row + 1;
    finding.text = Format(recordSet ? "record set %d (line %d): " : "instance %d (line %d): ", id, row + 1) + what;
    report.findings.push_back(finding);
    report.count[kind]++;
  }

  int Value(int row, int column) const { return ReadDecimal(CSVField(table, row, column)); }
  const char* Text(int row, int column) const { return CSVField(table, row, column); }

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
  std::string Figure(int row, const TBound& bound) const {
    return Format("%s %d (reference ", bound.name, Value(row, bound.value)) + Text(row, bound.ref) + ")";
  }

  void Instance(int r) {
    report.instances++;
    const int id = Value(r, kColID);
    rowsOfID[id].push_back(r);
    const int lower = Value(r, kColLBValue), upper = Value(r, kColUBValue), optimum = Value(r, kColOPTValue);
    const TBound& lb = kBounds[0];
    const TBound& ub = kBounds[1];
    const TBound& opt = kBounds[2];

    if (lower > 0 && upper > 0 && lower > upper) Add(kLowerAboveUpper, id, r, Figure(r, lb) + " above " + Figure(r, ub));
    if (optimum > 0 && lower > 0 && optimum < lower)
      Add(kOptimumOutsideBounds, id, r, Figure(r, opt) + " below " + Figure(r, lb));
    if (optimum > 0 && upper > 0 && optimum > upper)
      Add(kOptimumOutsideBounds, id, r, Figure(r, opt) + " above " + Figure(r, ub));

    for (const TBound& bound : kBounds) {
      if (Value(r, bound.value) <= 0) continue;
      const char* ref = Text(r, bound.ref);
      long number = 0;
      if (ComputedWord(ref)) continue;
      if (WholeInteger(ref, number) && number > 0) {
        referenced.insert(static_cast<int>(number));
        if (recordSets.count(static_cast<int>(number)) > 0) continue;
        Add(kUnknownReference, id, r, Figure(r, bound) + ": the dataset has no record set " + ref);
      } else {
        Add(kUnknownReference, id, r, Figure(r, bound) + ": \"" + ref + "\" is no record set number");
      }
    }

    // The trivial bound: fresh from the instance file, else the CPM column.
    TDerivedColumns fresh;
    bool loaded = false;
    if (options.loadInstances) loaded = Load(r, id, fresh);
    if (loaded) Derived(r, id, fresh);
    int criticalPath = loaded ? fresh.criticalPath : CSVFieldCount(table, r) > kColCPM ? Value(r, kColCPM) : -1;
    if (criticalPath <= 0) return;  // not known (or a satisfiability instance)
    const int capacity = loaded ? fresh.capacityBound : 0;
    const int trivial = criticalPath > capacity ? criticalPath : capacity;
    const std::string trivialText = capacity > criticalPath ? Format("the capacity bound %d", capacity)
                                                            : Format("the critical path %d", criticalPath);
    if (upper > 0 && upper < trivial) Add(kImpossibleBound, id, r, Figure(r, ub) + " below " + trivialText);
    if (optimum > 0 && optimum < trivial) Add(kImpossibleBound, id, r, Figure(r, opt) + " below " + trivialText);
    if (lower > 0 && lower < trivial)
      Add(kWeakerThanTrivial, id, r, Figure(r, lb) + " below " + trivialText + ", weaker than the trivial bound");
  }

  // Loads the row's instance; false (with a finding) when it does not.
  bool Load(int r, int id, TDerivedColumns& fresh) {
    bool whole = false;
    std::string path;
    LoadInstance(session, datasetFile, engine, r, nullptr, &path, &table, &whole);
    if (!whole) {
      const char* resources = Text(r, kColRef2);
      const std::string resourcePath =
          resources[0] == '/' ? std::string(resources) : session.instanceFiles.resourcePrefix + resources;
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

  void Derived(int r, int id, const TDerivedColumns& fresh) {
    for (int k = kColCPM; k < kDatasetColumns && k < CSVFieldCount(table, r); k++) {
      const char* text = Text(r, k);
      double stored = 0, computed = 0;
      const bool number = DatasetReal(text, stored);
      if (number && stored < 0) continue;  // not computed yet
      DatasetReal(fresh.texts[k].c_str(), computed);
      const bool same = number && (TDerivedColumns::Real(k) ? std::fabs(stored - computed) <= 0.001 + 1e-9
                                                             : stored == computed);
      if (!same)
        Add(kDerivedColumn, id, r,
            std::string("column ") + kDatasetColumnNames[k] + " holds " + text + ", a fresh computation gives " +
                fresh.texts[k]);
    }
    // Bounds credited to a computed figure must be that figure.
    for (int b = 0; b < 2; b++) {
      const TBound& bound = kBounds[b];
      const char* ref = Text(r, bound.ref);
      int expected = -1;
      if (std::strcmp(ref, "CPM") == 0) expected = fresh.criticalPath;
      if (std::strcmp(ref, "Capacity LB") == 0) expected = fresh.capacityBound;
      if (std::strcmp(ref, "Sum PT") == 0) expected = std::atoi(fresh.texts[kColSumPT].c_str());
      if (expected >= 0 && Value(r, bound.value) != expected)
        Add(kDerivedColumn, id, r,
            Format("%s %d is credited to ", bound.name, Value(r, bound.value)) + ref +
                Format(", a fresh computation gives %d", expected));
    }
  }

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

  void UnusedRecordSets() {
    for (const auto& entry : recordSets)
      if (referenced.count(entry.first) == 0)
        Add(kUnusedRecordSet, entry.first, entry.second[0], "no bound of the dataset refers to it", true);
  }

  TSession& session;
  const std::string& datasetFile;
  TCSVTable& table;
  const TAuditOptions& options;
  TAuditReport& report;
  CRCPSP engine;
  std::map<int, std::vector<int>> recordSets;  // number -> rows of its "ID" row
  std::map<int, std::vector<int>> rowsOfID;
  std::set<int> referenced;
};
}  // namespace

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
  std::string name = datasetFile.substr(datasetFile.rfind('/') + 1);
  if (report.cancelled) {
    session.ShowMessage(kFunction, Format("\nAudit of %s cancelled after %d instances: nothing found is listed, "
                                          "nothing changed.",
                                          name.c_str(), report.instances));
    return;
  }
  session.ShowMessage(kFunction, report.Text(name, kShownFindings));
  if (static_cast<int>(report.findings.size()) > kShownFindings) session.LogMessage(kFunction, report.Text(name));
}
