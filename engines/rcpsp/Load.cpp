// Load and Import: the reader chosen by parameter 0 (LoadFormat), then the
// preparation of the instance; a failed read leaves an empty instance and
// its reason.
#include "rcpsp/CRCPSP.h"
#include "rcpsp/InstanceFormats.h"
#include "rcpsp/TextInput.h"

bool CRCPSP::Load(FILE* file) {
  TLong format = Parameter(0);
  if (format >= 0) Reset();
  loadError.clear();
  bool read = false;
  if (file == nullptr) {
    Refuse("no file to read");
  } else if (format == -1) {
    read = ReadPatterson(file);  // the Patterson part of a combined file
  } else if (const TInstanceFormat* layout = InstanceFormatOfCode(format)) {
    read = (this->*layout->read)(file);
  } else {
    Refuse("unknown load format " + std::to_string(format) + " (0 to " +
           std::to_string(kInstanceFormats[kInstanceFormatCount - 1].code) + " are read)");
  }
  if (!read) {
    // Every reader says why it fails; this stands in should one not.
    if (loadError.empty()) Refuse("the file does not load in format " + std::to_string(format));
    Reset();
    return false;
  }
  loadError.clear();
  if (format >= 0) Prepare();
  return true;
}

bool CRCPSP::Import(FILE* file) { return Load(file); }

void CRCPSP::SetSourceName(const std::string& name) {
  sourceName = name;
  loadError.clear();
}

bool CRCPSP::Refuse(const TReadError& error) {
  if (loadError.empty())
    loadError = std::string(NameForReasons()) + ":" + std::to_string(error.Failed() ? error.line : 1) + ": " +
                (error.Failed() ? error.text : std::string("the file cannot be read"));
  return false;
}

bool CRCPSP::Refuse(const std::string& text) {
  if (loadError.empty()) loadError = std::string(NameForReasons()) + ": " + text;
  return false;
}

int CRCPSP::FileActivityNumber(int a) {
  const TLong format = Parameter(0);
  const TInstanceFormat* layout = InstanceFormatOfCode(format);
  return format == -1 || (layout != nullptr && layout->numbersSourceOne) ? a + 1 : a;
}

bool CRCPSP::Fits(long long n, long long r, long long bytes, long long bytesPerActivity, TReadError& error,
                  int line) {
  if (n < 0) return error.Say(line, "the file announces %lld activities", n);
  if (r < 0) return error.Say(line, "the file announces %lld resources", r);
  if (n > kMaxActivities)
    return error.Say(line, "the file announces %lld activities; at most %d are read", n, kMaxActivities);
  if (r > kMaxResources)
    return error.Say(line, "the file announces %lld resources; at most %d are read", r, kMaxResources);
  if (n * (r > 0 ? r : 1) > kMaxRequestCells)
    return error.Say(line, "%lld activities with %lld resources are more than the %lld requests read", n, r,
                     kMaxRequestCells);
  // Small counts cost nothing; a large one must come with the bytes to
  // back it.
  if (n > 64 && bytes >= 0 && bytesPerActivity > 0 && n > bytes / bytesPerActivity)
    return error.Say(line, "the file announces %lld activities but holds only %lld bytes after its header", n,
                     bytes);
  return true;
}
