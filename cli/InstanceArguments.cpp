// The instance file a command names: its format and its load.
#include "InstanceArguments.h"

#include <cctype>
#include <cstdio>

#include "Commands.h"
#include "rcpsp/CRCPSP.h"

namespace {
struct TFormatName {
  const char* name;
  int code;
};
// Names stay in lower case because InstanceFormatCode lowers the user's text before comparing. The
// code is what LoadInstanceFile hands to the engine as parameter 0.
const TFormatName kFormats[] = {{"psplib", 0},    {"patterson", 1}, {"binpacking", 2}, {"jobshop", 3},
                                {"dimacs", 4},    {"openshop", 5},  {"boctor", 6},     {"combined", 7}};
struct TExtension {
  const char* extension;
  int code;
};
// Keys are lower case and include the dot, as ChooseInstanceFormat cuts them. Code 5 (openshop)
// has no extension here, so it must be given by name or number.
const TExtension kExtensions[] = {{".sm", 0},  {".mm", 0},  {".rcp", 1}, {".prb", 6},
                                  {".rcs", 7}, {".bpp", 2}, {".jss", 3}, {".col", 4}};

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The load format named by text (a name above or its number 0 .. 7); -1
// when it names none.
int InstanceFormatCode(const std::string& text) {
  const std::string lower = Lower(text);
  // Numbers are compared as text, so "7" gives 7 but "07" matches nothing.
  for (const TFormatName& f : kFormats)
    if (lower == f.name || lower == std::to_string(f.code)) return f.code;
  return -1;
}
}  // namespace

const char* InstanceFormatName(int code) {
  for (const TFormatName& f : kFormats)
    if (f.code == code) return f.name;
  return "unknown";
}

int ChooseInstanceFormat(const std::string& file, const std::string& given, const char* option) {
  // A given format decides alone: an unknown one returns -1 and never falls back to the extension.
  if (!given.empty()) {
    int code = InstanceFormatCode(given);
    if (code < 0)
      std::fprintf(stderr,
                   "unknown format %s: use psplib, patterson, binpacking, jobshop, dimacs, openshop, boctor, combined "
                   "or 0 to 7\n",
                   given.c_str());
    return code;
  }
  std::size_t dot = file.find_last_of('.');
  std::size_t slash = file.find_last_of('/');
  // The dot must follow the last slash, or it belongs to a folder. In "data.v2/instance" the dot
  // is at 4 and the slash at 7, so there is no extension; "a/x.SM" yields ".sm" and code 0.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const std::string extension = Lower(file.substr(dot));
    for (const TExtension& e : kExtensions)
      if (extension == e.extension) return e.code;
  }
  std::fprintf(stderr,
               "cannot tell the format of %s from its extension (.sm .mm psplib, .rcp patterson, .prb boctor, .rcs "
               "combined, .bpp binpacking, .jss jobshop, .col dimacs): give %s psplib, patterson, binpacking, "
               "jobshop, dimacs, openshop, boctor or combined\n",
               file.c_str(), option);
  return -1;
}

int LoadInstanceFile(CRCPSP& engine, const std::string& file, int format) {
  FILE* in = std::fopen(file.c_str(), "r");
  if (in == nullptr) {
    std::fprintf(stderr, "cannot open %s\n", file.c_str());
    return kExitUsage;
  }
  // Format and source name are set before Load so that they are in place while the file is read.
  engine.SetParameter(0, format);
  engine.SetSourceName(file);
  bool loaded = engine.Load(in);
  // Closed before the result is tested, so the refused and the loaded path both release the file.
  std::fclose(in);
  if (!loaded) {
    std::fprintf(stderr, "cannot read %s as %s\n%s\n", file.c_str(), InstanceFormatName(format),
                 engine.LoadError().c_str());
    return kExitFailed;
  }
  return kExitDone;
}

