// LoadInstance: finding, reading and caching the instance files of a
// dataset row.
#include "InstanceFiles.h"

#include <cstdio>
#include <cstring>

#include "DatasetFile.h"
#include "FileStamp.h"
#include "Session.h"
#include "rcpsp/CRCPSP.h"
#include "rcpsp/InstanceFormats.h"

const char* const kMorphologyPromptTail = "Select a path to morphology instances: ";
const char* const kResourcePromptTail = "Select a path to resource instances: ";

namespace {
const int kFormatRowsLooked = 10;      // the Format row stands among these
const int kResourceActivityRows = 30;  // activity rows of a resource block

// The prefix a chosen folder gives.
std::string FolderPrefix(const std::string& folder) { return folder.back() == '/' ? folder : folder + "/"; }

std::string JoinPath(const std::string& prefix, const char* name) {
  return name[0] == '/' ? std::string(name) : prefix + name;
}

// Refuses a path that is too long, with the message; true when refused.
bool RefuseLongPath(TSession& session, const std::string& path) {
  if (static_cast<int>(path.size()) <= kMaxPathLength) return false;
  session.ShowMessageAndGoOn("LoadInstance", LongPathText(path));
  return true;
}

// Where to look next for a file that did not open under prefix: the
// session's fallback folder once per dataset, then the person.  True with
// the new prefix; the busy dialog comes back after a prompt when it was
// open.
bool NextFolder(TSession& session, const char* id, const std::string& path, const char* tail,
                const std::string& fallback, bool& fallbackTried, std::string& prefix) {
  if (!fallbackTried && !fallback.empty()) {
    fallbackTried = true;
    prefix = FolderPrefix(fallback);
    return true;
  }
  bool busy = session.BusyDialogOpen();
  std::string message = Format("Instance %s, file %s does not open.\n", id, path.c_str()) + tail;
  std::string folder;
  bool chosen = session.AskFolder(message, prefix, folder) && !folder.empty();
  if (busy) session.OpenBusyDialog();
  if (chosen) prefix = FolderPrefix(folder);
  return chosen;
}

const char* Token(const TCSVTable& table, int row, int k) { return CSVField(table, row, k); }
bool FirstTokenIs(const TCSVTable& table, int row, const char* word) {
  return CSVFieldCount(table, row) > 0 && std::strcmp(Token(table, row, 0), word) == 0;
}

// Applies the resource block of key (see the header); false when the file
// has no usable block.
bool ApplyResourceBlock(const TCSVTable& table, const char* key, CRCPSP& engine) {
  int rows = table.count;
  int file = 0;
  while (file < rows && !(CSVFieldCount(table, file) == 3 && FirstTokenIs(table, file, "File") &&
                          std::strcmp(Token(table, file, 2), key) == 0))
    file++;
  if (file >= rows) return false;
  int number = file;
  while (number < rows && !FirstTokenIs(table, number, "Number")) number++;
  if (number >= rows) return false;
  int count = ReadDecimal(Token(table, number, CSVFieldCount(table, number) - 1));
  if (count < 0 || count > CRCPSP::kMaxResources) return false;
  int header = number + 1;
  while (header + 1 < rows && !(FirstTokenIs(table, header, "Resource") && CSVFieldCount(table, header + 1) == count))
    header++;
  if (header + 1 >= rows) return false;

  const int capacities = header + 1;
  engine.SetResources(count);
  for (int r = 0; r < count && r < CSVFieldCount(table, capacities); r++)
    engine.SetAvailability(r + 1, ReadDecimal(Token(table, capacities, r)));
  const int n = engine.Activities();
  for (int j = 1; j <= kResourceActivityRows && j <= n; j++) {
    int row = capacities + 1 + j;  // one row after the capacities is skipped
    for (int r = 0; r < count && r < CSVFieldCount(table, row); r++)
      engine.SetRequest(j, r + 1, ReadDecimal(Token(table, row, r)));
  }
  // Every request row keeps R entries, as the engine's other operations
  // expect: resources a row did not mention request 0.
  if (count > 0)
    for (int j = 1; j <= n; j++) engine.SetRequest(j, count, engine.Request(j, count));
  return true;
}

// Reads the dataset into the session's cache, with the stamp of the file
// read (taken first: a change while reading shows at the next call).
void ReadCachedDataset(TSession& session, const std::string& datasetFile) {
  TInstanceFileState& s = session.instanceFiles;
  ClearCSVTable(s.dataset);
  s.datasetStamp = TFileStamp();
  if (RefuseLongPath(session, datasetFile)) return;
  s.datasetStamp = StampOf(datasetFile);
  LoadCSVPath(session, s.dataset, datasetFile, ";");
}

// Step 4: the resource file of the row; false when it is not available.
bool LoadResources(TSession& session, const char* id, const char* name, const char* key, CRCPSP& engine) {
  TInstanceFileState& s = session.instanceFiles;
  for (;;) {
    std::string path = JoinPath(s.resourcePrefix, name);
    if (s.resourceMissing && path == s.resourceName) return false;  // cancelled before
    // The cached table serves while its file is the one it was read from.
    if (s.resources.count > 0 && path == s.resourceName && StampOf(path) == s.resourceStamp) break;
    if (RefuseLongPath(session, path)) return false;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file != nullptr) {
      ClearCSVTable(s.resources);
      s.resourceStamp = StampOfDescriptor(fileno(file));
      LoadCSVFile(session, s.resources, file, " \t");
      std::fclose(file);
      s.resourceName = path;
      s.resourceMissing = false;
      break;
    }
    if (!NextFolder(session, id, path, kResourcePromptTail, session.fallbackResourceFolder, s.resourceFallbackTried,
                    s.resourcePrefix)) {
      // The table of another file must not stand in for this one.
      ClearCSVTable(s.resources);
      s.resourceName = path;
      s.resourceMissing = true;
      return false;
    }
  }
  if (s.resources.count > 0) ApplyResourceBlock(s.resources, key, engine);
  engine.Prepare();
  return true;
}
}  // namespace

std::string LongPathText(const std::string& path) {
  return "\nThe path " + path + " is longer than 4095 characters: the file is not opened.";
}

std::vector<std::string> InstanceFilePlaces(const TSession& session, const std::string& datasetFile,
                                            const TCSVTable& table, int row) {
  std::vector<std::string> places;
  if (row < 0 || row >= table.count || !IsInstanceRow(table, row)) return places;
  const TInstanceFileState& s = session.instanceFiles;
  const bool seen = datasetFile == s.datasetName;
  auto add = [&](const std::string& prefix, const std::string& fallback, const char* name) {
    places.push_back(JoinPath(seen ? prefix : std::string("./"), name));
    if (!fallback.empty()) places.push_back(JoinPath(FolderPrefix(fallback), name));
  };
  add(s.morphologyPrefix, session.fallbackInstanceFolder, CSVField(table, row, kColRef1));
  if (std::strcmp(CSVField(table, row, kColRef2), "0") != 0)
    add(s.resourcePrefix, session.fallbackResourceFolder, CSVField(table, row, kColRef2));
  return places;
}

int InstanceFormatCode(const char* text, int current) { return FormatRowCode(text, current); }

int DatasetInstanceFormat(const TCSVTable& dataset, int current) {
  for (int r = 0; r < dataset.count && r < kFormatRowsLooked; r++) {
    if (CSVFieldCount(dataset, r) > 12) break;
    if (CSVFieldCount(dataset, r) >= 2 && std::strcmp(CSVField(dataset, r, 0), "Format") == 0)
      current = InstanceFormatCode(CSVField(dataset, r, 1), current);
  }
  return current;
}

int LoadInstance(TSession& session, const std::string& datasetFile, CRCPSP& engine, int row,
                 std::string* instanceFile, std::string* instancePath, TCSVTable* dataset, bool* loaded) {
  TInstanceFileState& s = session.instanceFiles;
  if (loaded != nullptr) *loaded = false;
  TCSVTable& table = dataset != nullptr ? *dataset : s.dataset;

  // Step 1: a dataset not seen before (or an empty table) starts afresh.
  if (table.count == 0 || datasetFile != s.datasetName) {
    ClearCSVTable(s.dataset);
    s.datasetName = datasetFile;
    s.morphologyPrefix = s.resourcePrefix = "./";
    s.resourceMissing = false;
    s.instanceFallbackTried = s.resourceFallbackTried = false;
    if (dataset == nullptr) ReadCachedDataset(session, datasetFile);
    s.format = DatasetInstanceFormat(table, s.format);
  } else if (dataset == nullptr && StampOf(datasetFile) != s.datasetStamp) {
    // The same dataset, saved again since it was read (by another process,
    // or by an operation of this one): read again; the folders found for
    // it stay.
    ReadCachedDataset(session, datasetFile);
    s.format = DatasetInstanceFormat(table, s.format);
  }

  // Step 2: the row.
  if (row < 0) return 0;
  if (row >= table.count) {
    if (row == table.count) return 0;
    ClearCSVTable(s.dataset);
    s.ForgetResources();
    return -1;
  }
  const TInstanceRecord record(table, row);
  if (!record.IsInstance()) return 0;
  const char* id = record.Column(kColID).Text();
  const char* name = record.File().Text();

  // Step 3: the morphology file, asking for its folder while it does not
  // open.
  bool read = false;
  for (;;) {
    std::string path = JoinPath(s.morphologyPrefix, name);
    if (instanceFile != nullptr) *instanceFile = name;
    if (instancePath != nullptr) *instancePath = path;
    if (RefuseLongPath(session, path)) break;
    engine.SetSourceName(path);  // names the file in the reason of a failed load
    FILE* file = std::fopen(path.c_str(), "r");
    if (file != nullptr) {
      engine.SetParameter(0, s.format);
      read = engine.Load(file);
      std::fclose(file);
      break;
    }
    if (!NextFolder(session, id, path, kMorphologyPromptTail, session.fallbackInstanceFolder, s.instanceFallbackTried,
                    s.morphologyPrefix))
      break;
  }
  if (!read) engine.Reset();  // no trace of the instance loaded before

  // Step 4: the resource file, looked for even when the morphology file
  // was not read, so that its folder is known for the rows after.
  bool resources = true;
  if (!record.ResourceFile().Is("0"))
    resources = LoadResources(session, id, record.ResourceFile().Text(), record.ResourceBlock().Text(), engine);

  bool whole = read && resources;
  if (!whole && engine.Activities() > 0) engine.Reset();
  if (loaded != nullptr) *loaded = whole;
  return ReadDecimal(id);
}
