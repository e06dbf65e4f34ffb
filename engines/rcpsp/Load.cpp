// Load and Import: the reader chosen by parameter 0 (LoadFormat), then the
// preparation of the instance; a failed read leaves an empty instance.
#include "rcpsp/CRCPSP.h"

bool CRCPSP::Load(FILE* file) {
  TLong format = Parameter(0);
  if (format >= 0) Reset();
  bool read = false;
  if (file != nullptr) {
    switch (format) {
      case -1:
      case 1: read = ReadPatterson(file); break;
      case 0: read = ReadPsplib(file); break;
      case 2: read = ReadBinPacking(file); break;
      case 3: read = ReadJobShop(file); break;
      case 4: read = ReadDimacs(file); break;
      case 5: read = ReadOpenShop(file); break;
      case 6: read = ReadBoctor(file); break;
      case 7: read = ReadCombined(file); break;
      default: read = false; break;
    }
  }
  if (!read) {
    Reset();
    return false;
  }
  if (format >= 0) Prepare();
  return true;
}

bool CRCPSP::Import(FILE* file) { return Load(file); }

bool CRCPSP::Fits(long long n, long long r, long long bytes, long long bytesPerActivity) {
  if (n < 0 || n > kMaxActivities || r < 0 || r > kMaxResources) return false;
  if (n * (r > 0 ? r : 1) > kMaxRequestCells) return false;
  if (bytes >= 0 && bytesPerActivity > 0 && n > bytes / bytesPerActivity) return false;
  return true;
}
