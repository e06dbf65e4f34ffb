// GenerateInstanceSet and CreateSubset: instance files and subset datasets
// derived from a dataset.
#include "Generation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <utility>

#include "DatasetFile.h"
#include "DatasetLock.h"
#include "Session.h"
#include "InstanceFiles.h"
#include "SafeFile.h"
#include "StagedFiles.h"
#include "rcpsp/CRCPSP.h"

const char* const kGenerationCancelledText =
    "\nGeneration cancelled: no instance file is written, every file is as it was.";

namespace {
// Numbers of an instance list are clamped to this range, as the dataset's
// decimal texts are.
const long long kLargest = 2147483647LL;

// The simplification of the dataset reset: zero durations, then redundant
// resources (single-mode once; multi-mode with useless modes until a round
// removes nothing).
void Simplify(CRCPSP& engine) {
  engine.RemoveZeroDurations();
  if (engine.multiMode == 0) {
    engine.RemoveRedundantResources();
    return;
  }
  while (engine.RemoveRedundantResources() + engine.RemoveModes() > 0) {
  }
}

// A message in the middle of the run, the busy dialog opened again.
void Report(TSession& session, const std::string& text) { session.ShowMessageAndGoOn("GenerateInstanceSet", text); }

std::string NotWrittenText(const TSession& session, const std::string& name) {
  const std::string& why = session.saveFailure;
  return "\nFile " + name + " could not be open for writing" + (why.empty() ? "" : ": " + why) + ".";
}

typedef std::set<std::pair<dev_t, ino_t>> TFileIds;

bool IdOf(const std::string& path, std::pair<dev_t, ino_t>& id) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

// Every file the dataset's rows name as instance or resource file, found
// as LoadInstance finds them with the folders known now (as named, under
// the current prefixes, under the fallback folders).
TFileIds InputFilesOf(TSession& session, const TCSVTable& table) {
  const TInstanceFileState& state = session.instanceFiles;
  TFileIds ids;
  for (int row = 0; row < table.count; row++) {
    if (!IsInstanceRow(table, row)) continue;
    const std::string instance = CSVField(table, row, kColRef1);
    const std::string resource = CSVField(table, row, kColRef2);
    std::vector<std::string> names = {instance, state.morphologyPrefix + instance};
    if (!session.fallbackInstanceFolder.empty()) names.push_back(session.fallbackInstanceFolder + "/" + instance);
    if (resource != "0" && !resource.empty()) {
      names.push_back(resource);
      names.push_back(state.resourcePrefix + resource);
      if (!session.fallbackResourceFolder.empty()) names.push_back(session.fallbackResourceFolder + "/" + resource);
    }
    std::pair<dev_t, ino_t> id;
    for (const std::string& name : names)
      if (IdOf(name, id)) ids.insert(id);
  }
  return ids;
}

// An output that would replace an input of the run (the dataset, any
// instance or resource file of its rows) is refused with a message; so is
// an existing file unless the caller asked to replace existing files.
bool RefuseOutput(TSession& session, const std::string& name, const std::string& dataset, const std::string& instance,
                  const TFileIds& inputs, bool replaceExisting) {
  std::pair<dev_t, ino_t> id;
  const bool exists = IdOf(name, id);
  if (IsSameFile(name, dataset) || IsSameFile(name, instance) || (exists && inputs.count(id) > 0)) {
    Report(session, Format("\nFile %s is an input of the generation (the dataset or an instance file of it): it is "
                           "not written.",
                           name.c_str()));
    return true;
  }
  if (exists && !replaceExisting) {
    Report(session, Format("\nFile %s exists: it is not replaced.", name.c_str()));
    return true;
  }
  return false;
}

// A byte-for-byte copy, staged; a failure is reported, naming the file.
bool CopyFile(TSession& session, TStagedFiles& staged, const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) {
    Report(session, Format("\nFile %s does not open: it is not copied to %s.", from.c_str(), to.c_str()));
    return false;
  }
  bool copied = staged.Write(to, [in](FILE* out) {
    char buffer[1 << 15];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
      if (std::fwrite(buffer, 1, n, out) != n) return false;
    return std::ferror(in) == 0;
  });
  std::fclose(in);
  if (!copied) Report(session, NotWrittenText(session, to));
  return copied;
}

// One number of an instance list at p: blanks, an optional sign and
// digits; false (p unchanged) when there are no digits.  Values beyond the
// 32-bit range read as kLargest + 1 (too large for an ID).
bool ReadNumber(const char*& p, long long& value) {
  const char* q = p;
  while (*q == ' ' || *q == '\t') q++;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*q))) {
    if (v <= kLargest) v = v * 10 + (*q - '0');
    q++;
  }
  if (v > kLargest) v = kLargest + 1;
  value = negative ? -v : v;
  p = q;
  return true;
}

void SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') p++;
}

// Reads one item (n, a-b or a-b:s, blanks allowed around the numbers);
// an empty reason when it is valid.
std::string ReadItem(const std::string& item, long long& first, long long& last, long long& step) {
  const char* p = item.c_str();
  step = 1;
  SkipBlanks(p);
  if (*p == '\0') return "an empty item";
  if (*p == '-') return "instance numbers start at 1";
  if (!ReadNumber(p, first)) return "not a number, a range a-b or a-b:s";
  last = first;
  SkipBlanks(p);
  if (*p == '-') {
    p++;
    SkipBlanks(p);
    if (*p == '\0') return "the range has no end";
    if (!ReadNumber(p, last)) return "the end of the range is not a number";
    SkipBlanks(p);
    if (*p == ':') {
      p++;
      SkipBlanks(p);
      if (*p == '\0') return "the step is missing";
      if (!ReadNumber(p, step)) return "the step is not a number";
      SkipBlanks(p);
    }
  }
  if (*p != '\0') return "not a number, a range a-b or a-b:s";
  if (first < 1 || last < 1) return "instance numbers start at 1";
  if (first > kLargest || last > kLargest) return "a number beyond 2147483647";
  if (last < first) return "the range ends before it starts";
  if (step < 1) return "the step must be 1 or more";
  return std::string();
}
}  // namespace

TGenerationOutcome GenerateInstanceSet(TSession& session, const std::string& datasetFile, const std::string& prefix,
                                       int firstRow, int step, TCSVTable* dataset, bool replaceExisting) {
  TGenerationOutcome outcome;
  if (step < 1) step = 1;
  // Read-only on the dataset: a shared lock for the run keeps writers from
  // changing it between the rows.
  TDatasetLock lock(session, datasetFile, TLockMode::kShared, "GenerateInstanceSet");
  if (!lock.Granted()) {
    outcome.datasetBusy = true;
    return outcome;
  }
  CRCPSP engine;
  std::string path;
  bool loaded = false;
  int row = firstRow;
  int id = LoadInstance(session, datasetFile, engine, row, nullptr, &path, dataset, &loaded);
  while (id == 0) {
    row += step;
    id = LoadInstance(session, datasetFile, engine, row, nullptr, &path, dataset, &loaded);
  }
  // The instance and resource files of every row, for the outputs that
  // must not replace them; found again when a folder prompt moved a prefix.
  const TCSVTable& table = dataset != nullptr ? *dataset : session.instanceFiles.dataset;
  TFileIds inputs;
  std::string inputsFound = "\n";  // the prefixes they were found with
  // Every file is put in place at the end: a cancelled run leaves every
  // file as it was.
  TStagedFiles staged(session);
  while (id > 0 && !session.CancelRequested()) {
    const bool sat = engine.satEngine.Variables() >= 1;
    const bool multi = engine.multiMode != 0;
    const std::string name = Format(sat ? "%s%d.rcs" : multi ? "%s%d.mm" : "%s%d.rcp", prefix.c_str(), id);
    const std::string prefixes = session.instanceFiles.morphologyPrefix + "\n" + session.instanceFiles.resourcePrefix;
    if (prefixes != inputsFound) {
      inputs = InputFilesOf(session, table);
      inputsFound = prefixes;
    }
    if (!loaded) {
      outcome.notLoaded++;
    } else if (RefuseOutput(session, name, datasetFile, path, inputs, replaceExisting)) {
      outcome.failed++;
    } else if (sat) {
      // The combined layout has no writer: the file itself is copied.
      if (CopyFile(session, staged, path, name)) {
        outcome.written++;
        outcome.files.push_back(name);
      } else {
        outcome.failed++;
      }
    } else {
      if (session.simplifyNetwork) Simplify(engine);
      engine.SetParameter(1, multi ? 0 : 1);
      if (staged.Write(name, [&engine](FILE* file) { return engine.Save(file); })) {
        outcome.written++;
        outcome.files.push_back(name);
        session.ReportProgress("File saved", row);
      } else {
        outcome.failed++;
        Report(session, NotWrittenText(session, name));
      }
    }
    row += step;
    id = LoadInstance(session, datasetFile, engine, row, nullptr, &path, dataset, &loaded);
  }
  if (session.CancelRequested()) {
    staged.Discard();
    outcome.cancelled = true;
    outcome.written = 0;
    outcome.files.clear();
    session.ShowMessage("GenerateInstanceSet", kGenerationCancelledText);
    return outcome;
  }
  for (const std::string& name : staged.Commit()) {
    outcome.written--;
    outcome.failed++;
    outcome.files.erase(std::find(outcome.files.begin(), outcome.files.end(), name));
    Report(session, NotWrittenText(session, name));
  }
  return outcome;
}

TInstanceSelection::TInstanceSelection(const std::string& text) {
  if (text == "open") {
    mode = kOpen;
    return;
  }
  if (text == "closed") {
    mode = kClosed;
    return;
  }
  if (text.find_first_not_of(" \t") == std::string::npos) {
    problem = "the selection is empty: give instance numbers (such as 1-4;10-20:2;7), open or closed";
    return;
  }
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(';', begin);
    const std::string item = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    TItem entry{0, 0, 1};
    const std::string why = ReadItem(item, entry.first, entry.last, entry.step);
    if (!why.empty()) {
      problem = "item \"" + item + "\": " + why;
      items.clear();
      return;
    }
    items.push_back(entry);
    if (end == std::string::npos) break;
    begin = end + 1;
  }
}

bool CheckInstanceSelection(const std::string& text, std::string& problem) {
  TInstanceSelection selection(text);
  problem = selection.Problem();
  return selection.Valid();
}

bool TInstanceSelection::Lists(int id) const {
  for (const TItem& item : items) {
    if (item.step <= 0 || id < item.first || id > item.last) continue;
    if ((id - item.first) % item.step == 0) return true;
  }
  return false;
}

std::vector<int> TInstanceSelection::Numbers(int limit) const {
  std::vector<int> numbers;
  if (mode != kList) return numbers;
  for (int id = 1; id <= limit; id++)
    if (Lists(id)) numbers.push_back(id);
  return numbers;
}

TSubsetOutcome CreateSubset(TSession& session, const std::string& datasetFile, const std::string& subsetFile,
                            const std::string& list) {
  TSubsetOutcome outcome;
  TCSVTable table, subset;
  {
    TDatasetLock source(session, datasetFile, TLockMode::kShared, nullptr);
    if (!source.Granted()) {
      outcome.message = source.Refusal();
      return outcome;
    }
    outcome.datasetRead = LoadCSVPath(session, table, datasetFile, ";");
  }
  const TInstanceSelection selection(list);
  if (!selection.Valid()) {
    outcome.selectionValid = false;
    outcome.message = "\nThe selection " + list + " is not valid: " + selection.Problem() + ". No subset is written.";
    return outcome;
  }
  if (IsSameFile(subsetFile, datasetFile)) {
    outcome.message = Format("\nFile %s is the dataset %s itself: the subset is not written.", subsetFile.c_str(),
                             datasetFile.c_str());
    return outcome;
  }
  std::vector<int> numberRows;  // "Number" header rows before the record sets
  std::vector<int> unknown, contradictions;  // IDs in neither open nor closed
  bool recordSets = false;
  for (int r = 0; r < table.count; r++) {
    const TInstanceRecord record(table, r);
    const int id = record.ID();
    bool keep = true, counted = false;
    if (record.IsInstance()) {
      const TBoundState state = BoundStateOf(record);
      switch (selection.Mode()) {
        case TInstanceSelection::kOpen: keep = state == kBoundsOpen; break;
        case TInstanceSelection::kClosed: keep = state == kBoundsClosed; break;
        case TInstanceSelection::kList: keep = selection.Lists(id); break;
      }
      if (selection.Mode() != TInstanceSelection::kList && state == kBoundsUnknown) unknown.push_back(id);
      if (selection.Mode() != TInstanceSelection::kList && state == kBoundsContradict) contradictions.push_back(id);
      counted = keep;
    } else if (CSVFieldCount(table, r) == 2 && std::strcmp(CSVField(table, r, 0), "ID") == 0) {
      recordSets = true;  // "ID;<reference>" opens the first record set
    } else if (!recordSets && CSVFieldCount(table, r) < 4 && std::strcmp(CSVField(table, r, 0), "Number") == 0) {
      numberRows.push_back(subset.count);
    }
    if (!keep) continue;
    if (counted) outcome.kept++;
    CopyCSVRow(subset, subset.count, table.items[r]);
  }
  // The subset's Number rows hold its own count.
  for (int row : numberRows) SetCSVField(subset, row, 1, std::to_string(outcome.kept).c_str());
  {
    // The subset may replace a dataset that another process is changing.
    TDatasetLock target(session, subsetFile, TLockMode::kExclusive, nullptr);
    if (!target.Granted()) {
      outcome.message = target.Refusal();
      return outcome;
    }
    outcome.written =
        WriteFileSafely(session, subsetFile, [&](FILE* file) { return SaveCSVFile(session, subset, file); });
  }
  if (outcome.written) {
    outcome.message = Format(
        "\nSet file %s created with %d instances from %s set. \nOpen the file and update the necessary data. Keep the "
        "ID of instances, to allow\nto use the same result file for updating both, the set and the subset.",
        subsetFile.c_str(), outcome.kept, datasetFile.c_str());
    // Rows in neither keyword's subset are named, not dropped in silence.
    if (!unknown.empty())
      outcome.message += Format("\n%d instances without both bounds known (LB and UB above 0) are in neither the open "
                                "nor the closed subset: %s.",
                                static_cast<int>(unknown.size()), InstanceIdList(unknown).c_str());
    if (!contradictions.empty())
      outcome.message += Format("\n%d instances have LB above UB, a contradiction, and are in neither the open nor "
                                "the closed subset: %s.",
                                static_cast<int>(contradictions.size()), InstanceIdList(contradictions).c_str());
  } else {
    outcome.message = Format("\nFile %s cannot be open.", subsetFile.c_str());
  }
  return outcome;
}
