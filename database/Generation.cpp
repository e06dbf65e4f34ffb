// GenerateInstanceSet and CreateSubset: instance files and subset datasets
// derived from a dataset.
#include "Generation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "DatasetFile.h"
#include "DatasetLock.h"
#include "Session.h"
#include "InstanceFiles.h"
#include "SafeFile.h"
#include "rcpsp/CRCPSP.h"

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

std::string NotWrittenText(const std::string& name) {
  return Format("\nFile %s could not be open for writing.", name.c_str());
}

// An output that would replace an input of the run (the dataset, the
// instance's own file) is refused with a message.
bool RefuseInput(TSession& session, const std::string& name, const std::string& dataset, const std::string& instance) {
  if (!IsSameFile(name, dataset) && !IsSameFile(name, instance)) return false;
  Report(session, Format("\nFile %s is an input of the generation (the dataset or the instance file itself): it is "
                         "not written.",
                         name.c_str()));
  return true;
}

// A byte-for-byte copy; a failure is reported, naming the file.
bool CopyFile(TSession& session, const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) {
    Report(session, Format("\nFile %s does not open: it is not copied to %s.", from.c_str(), to.c_str()));
    return false;
  }
  bool copied = WriteFileSafely(session, to, [in](FILE* out) {
    char buffer[1 << 15];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
      if (std::fwrite(buffer, 1, n, out) != n) return false;
    return std::ferror(in) == 0;
  });
  std::fclose(in);
  if (!copied) Report(session, NotWrittenText(to));
  return copied;
}

// One number of an instance list at text: blanks, an optional sign and
// digits; false (text unchanged) when there are no digits.
bool ReadNumber(const char*& text, long long& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (v <= kLargest) v = v * 10 + (*p - '0');
    p++;
  }
  if (v > kLargest) v = kLargest;
  value = negative ? -v : v;
  text = p;
  return true;
}
}  // namespace

TGenerationOutcome GenerateInstanceSet(TSession& session, const std::string& datasetFile, const std::string& prefix,
                                       int firstRow, int step, TCSVTable* dataset) {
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
  while (id > 0) {
    const bool sat = engine.satEngine.Variables() >= 1;
    const bool multi = engine.multiMode != 0;
    const std::string name = Format(sat ? "%s%d.rcs" : multi ? "%s%d.mm" : "%s%d.rcp", prefix.c_str(), id);
    if (!loaded) {
      outcome.notLoaded++;
    } else if (RefuseInput(session, name, datasetFile, path)) {
      outcome.failed++;
    } else if (sat) {
      // The combined layout has no writer: the file itself is copied.
      if (CopyFile(session, path, name)) {
        outcome.written++;
        outcome.files.push_back(name);
      } else {
        outcome.failed++;
      }
    } else {
      if (session.simplifyNetwork) Simplify(engine);
      engine.SetParameter(1, multi ? 0 : 1);
      if (WriteFileSafely(session, name, [&engine](FILE* file) { return engine.Save(file); })) {
        outcome.written++;
        outcome.files.push_back(name);
        session.ReportProgress("File saved", row);
      } else {
        outcome.failed++;
        Report(session, NotWrittenText(name));
      }
    }
    row += step;
    id = LoadInstance(session, datasetFile, engine, row, nullptr, &path, dataset, &loaded);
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
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = text.find(';', begin);
    const std::string item = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // n, a-b or a-b:s; what does not read as a number is 0.
    const char* p = item.c_str();
    TItem entry{0, 0, 1};
    if (ReadNumber(p, entry.first)) {
      entry.last = entry.first;
      long long last = 0, every = 0;
      const char* q = p;
      if (*q == '-' && ReadNumber(++q, last)) {
        entry.last = last;
        const char* s = q;
        if (*s == ':' && ReadNumber(++s, every)) entry.step = every;
      }
    }
    items.push_back(entry);
    if (end == std::string::npos) break;
    begin = end + 1;
  }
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
  if (IsSameFile(subsetFile, datasetFile)) {
    outcome.message = Format("\nFile %s is the dataset %s itself: the subset is not written.", subsetFile.c_str(),
                             datasetFile.c_str());
    ClearCSVTable(table);
    return outcome;
  }
  for (int r = 0; r < table.count; r++) {
    const int id = ReadDecimal(CSVField(table, r, kColID));
    bool keep = true, counted = false;
    if (CSVFieldCount(table, r) >= kInstanceRowFields && id >= 1) {
      const int lb = ReadDecimal(CSVField(table, r, kColLBValue));
      const int ub = ReadDecimal(CSVField(table, r, kColUBValue));
      switch (selection.Mode()) {
        case TInstanceSelection::kOpen: keep = lb != ub; break;
        case TInstanceSelection::kClosed: keep = lb >= ub; break;
        case TInstanceSelection::kList: keep = selection.Lists(id); break;
      }
      counted = keep;
    }
    if (!keep) continue;
    if (counted) outcome.kept++;
    // The kept row moves over with its texts.
    TCSVRow& to = subset[subset.count];
    TCSVRow& from = table.items[r];
    TransferElement(to, from);
  }
  {
    // The subset may replace a dataset that another process is changing.
    TDatasetLock target(session, subsetFile, TLockMode::kExclusive, nullptr);
    if (!target.Granted()) {
      outcome.message = target.Refusal();
      ClearCSVTable(subset);
      ClearCSVTable(table);
      return outcome;
    }
    outcome.written =
        WriteFileSafely(session, subsetFile, [&](FILE* file) { return SaveCSVFile(session, subset, file); });
  }
  if (outcome.written)
    outcome.message = Format(
        "\nSet file %s created with %d instances from %s set. \nOpen the file and update the necessary data. Keep the "
        "ID of instances, to allow\nto use the same result file for updating both, the set and the subset.",
        subsetFile.c_str(), outcome.kept, datasetFile.c_str());
  else
    outcome.message = Format("\nFile %s cannot be open.", subsetFile.c_str());
  ClearCSVTable(subset);
  ClearCSVTable(table);
  return outcome;
}
