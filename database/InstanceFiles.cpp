// LoadInstance: finding, reading and caching the instance files of a
// dataset row.
#include "InstanceFiles.h"

#include <cstdio>
#include <cstring>

#include "DatasetFile.h"
#include "Host.h"
#include "rcpsp/CRCPSP.h"

const char* const kMorphologyPromptTail = "Select a path to morphology instances: ";
const char* const kResourcePromptTail = "Select a path to resource instances: ";

namespace {
const int kFormatRowsLooked = 10;      // the Format row stands among these
const int kResourceActivityRows = 30;  // activity rows of a resource block

struct TInstanceFiles {
  TCSVTable dataset;            // read here when the caller passes none
  std::string datasetName;
  std::string morphologyPrefix = "./";
  std::string resourcePrefix = "./";
  TCSVTable resources;          // the last resource file read
  std::string resourceName;
  bool resourceMissing = false;  // resourceName was asked for and cancelled
  int format = 1;

  ~TInstanceFiles() {
    ClearCSVTable(dataset);
    ClearCSVTable(resources);
  }
  void ForgetResources() {
    ClearCSVTable(resources);
    resourceName.clear();
    resourceMissing = false;
  }
};

TInstanceFiles& State() {
  static TInstanceFiles state;
  return state;
}

// The prefix a chosen folder gives.
std::string FolderPrefix(const std::string& folder) { return folder.back() == '/' ? folder : folder + "/"; }

std::string JoinPath(const std::string& prefix, const char* name) {
  return name[0] == '/' ? std::string(name) : prefix + name;
}

// Refuses a path that is too long, with the message; true when refused.
bool RefuseLongPath(const std::string& path) {
  if (static_cast<int>(path.size()) <= kMaxPathLength) return false;
  bool busy = BusyDialogOpen();
  ShowMessage("LoadInstance", LongPathText(path));
  if (busy) OpenBusyDialog();
  return true;
}

// The folder prompt; the busy dialog comes back when it was open.
bool PromptFolder(const char* id, const std::string& path, const char* tail, const std::string& start,
                  std::string& prefix) {
  bool busy = BusyDialogOpen();
  std::string message = Format("Instance %s, file %s does not open.\n", id, path.c_str()) + tail;
  std::string folder;
  bool chosen = AskFolder(message, start, folder) && !folder.empty();
  if (busy) OpenBusyDialog();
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

// Step 4: the resource file of the row; false when it is not available.
bool LoadResources(TInstanceFiles& s, const char* id, const char* name, const char* key, CRCPSP& engine) {
  for (;;) {
    std::string path = JoinPath(s.resourcePrefix, name);
    if (s.resourceMissing && path == s.resourceName) return false;  // cancelled before
    if (s.resources.count > 0 && path == s.resourceName) break;     // cached
    if (RefuseLongPath(path)) return false;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file != nullptr) {
      ClearCSVTable(s.resources);
      LoadCSVFile(s.resources, file, " \t");
      std::fclose(file);
      s.resourceName = path;
      s.resourceMissing = false;
      break;
    }
    if (!PromptFolder(id, path, kResourcePromptTail, s.resourcePrefix, s.resourcePrefix)) {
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

int InstanceFormatCode(const char* text, int current) {
  if (std::strcmp(text, "mm") == 0) current = 0;
  if (std::strcmp(text, "sm") == 0) current = 0;
  if (std::strstr(text, "rcp") != nullptr) current = 1;
  if (std::strstr(text, "prb") != nullptr) current = 6;
  if (std::strstr(text, "rcs") != nullptr) current = 7;
  return current;
}

int DatasetInstanceFormat(const TCSVTable& dataset, int current) {
  for (int r = 0; r < dataset.count && r < kFormatRowsLooked; r++) {
    if (CSVFieldCount(dataset, r) > 12) break;
    if (CSVFieldCount(dataset, r) >= 2 && std::strcmp(CSVField(dataset, r, 0), "Format") == 0)
      current = InstanceFormatCode(CSVField(dataset, r, 1), current);
  }
  return current;
}

int CurrentInstanceFormat() { return State().format; }
const std::string& MorphologyFolderPrefix() { return State().morphologyPrefix; }
const std::string& ResourceFolderPrefix() { return State().resourcePrefix; }

void ForgetInstanceFiles() {
  TInstanceFiles& s = State();
  ClearCSVTable(s.dataset);
  s.datasetName.clear();
  s.morphologyPrefix = s.resourcePrefix = "./";
  s.ForgetResources();
  s.format = 1;
}

int LoadInstance(const std::string& datasetFile, CRCPSP& engine, int row, std::string* instanceFile,
                 std::string* instancePath, TCSVTable* dataset, bool* loaded) {
  TInstanceFiles& s = State();
  if (loaded != nullptr) *loaded = false;
  TCSVTable& table = dataset != nullptr ? *dataset : s.dataset;

  // Step 1: a dataset not seen before (or an empty table) starts afresh.
  if (table.count == 0 || datasetFile != s.datasetName) {
    ClearCSVTable(s.dataset);
    s.datasetName = datasetFile;
    s.morphologyPrefix = s.resourcePrefix = "./";
    s.resourceMissing = false;
    if (dataset == nullptr && !RefuseLongPath(datasetFile)) LoadCSVPath(s.dataset, datasetFile, ";");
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
  if (!IsInstanceRow(table, row)) return 0;
  const char* id = CSVField(table, row, kColID);
  const char* name = CSVField(table, row, kColRef1);

  // Step 3: the morphology file, asking for its folder while it does not
  // open.
  bool read = false;
  for (;;) {
    std::string path = JoinPath(s.morphologyPrefix, name);
    if (instanceFile != nullptr) *instanceFile = name;
    if (instancePath != nullptr) *instancePath = path;
    if (RefuseLongPath(path)) break;
    engine.SetSourceName(path);  // names the file in the reason of a failed load
    FILE* file = std::fopen(path.c_str(), "r");
    if (file != nullptr) {
      engine.SetParameter(0, s.format);
      read = engine.Load(file);
      std::fclose(file);
      break;
    }
    if (!PromptFolder(id, path, kMorphologyPromptTail, s.morphologyPrefix, s.morphologyPrefix)) break;
  }
  if (!read) engine.Reset();  // no trace of the instance loaded before

  // Step 4: the resource file, looked for even when the morphology file
  // was not read, so that its folder is known for the rows after.
  bool resources = true;
  if (std::strcmp(CSVField(table, row, kColRef2), "0") != 0)
    resources = LoadResources(s, id, CSVField(table, row, kColRef2), CSVField(table, row, kColRef3), engine);

  bool whole = read && resources;
  if (!whole && engine.Activities() > 0) engine.Reset();
  if (loaded != nullptr) *loaded = whole;
  return ReadDecimal(id);
}
