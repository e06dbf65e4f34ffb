// The instance file a command names: its format and its load.
#include "InstanceArguments.h"

#include <cstdio>

#include "Commands.h"
#include "rcpsp/CRCPSP.h"
#include "rcpsp/InstanceFormats.h"

const char* InstanceFormatName(int code) {
  const TInstanceFormat* format = InstanceFormatOfCode(code);
  return format != nullptr ? format->name : "unknown";
}

int ChooseInstanceFormat(const std::string& file, const std::string& given, const char* option) {
  if (!given.empty()) {
    const TInstanceFormat* format = InstanceFormatNamed(given);
    if (format == nullptr)
      std::fprintf(stderr, "unknown format %s: use %s\n", given.c_str(), InstanceFormatNames(true).c_str());
    return format != nullptr ? format->code : -1;
  }
  if (const TInstanceFormat* format = InstanceFormatOfFile(file)) return format->code;
  std::fprintf(stderr, "cannot tell the format of %s from its extension (%s): give %s %s\n", file.c_str(),
               InstanceFormatExtensions().c_str(), option, InstanceFormatNames(false).c_str());
  return -1;
}

int LoadInstanceFile(CRCPSP& engine, const std::string& file, int format) {
  FILE* in = std::fopen(file.c_str(), "r");
  if (in == nullptr) {
    std::fprintf(stderr, "cannot open %s\n", file.c_str());
    return kExitUsage;
  }
  engine.SetParameter(0, format);
  engine.SetSourceName(file);
  bool loaded = engine.Load(in);
  std::fclose(in);
  if (!loaded) {
    std::fprintf(stderr, "cannot read %s as %s\n%s\n", file.c_str(), InstanceFormatName(format),
                 engine.LoadError().c_str());
    return kExitFailed;
  }
  return kExitDone;
}
