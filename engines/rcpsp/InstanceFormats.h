// The instance layouts the project engine reads, in one table: for each
// load format (the engine's parameter 0, LoadFormat) its command-line
// name, the name messages give it, its reader, the file extensions that
// choose it and the texts of a dataset's Format row that choose it.
// The loader dispatches on it; the dataset's Format row, the audit's
// messages, orvanel info and convert, and the fuzz targets look formats up
// in it.  A new layout is one more row here (and its reader).
#ifndef ORVANEL_INSTANCEFORMATS_H
#define ORVANEL_INSTANCEFORMATS_H

#include <cstdio>
#include <string>

class CRCPSP;

struct TInstanceFormat {
  int code;                     // LoadFormat, 0 .. 7
  const char* name;             // on the command line: "psplib"
  const char* displayName;      // in messages: "PSPLIB"
  bool (CRCPSP::*read)(FILE*);  // the reader
  const char* extensions;       // blank-separated, with the dot: ".sm .mm"; "" none
  // A dataset's Format row chooses the format when its text equals one of
  // the blank-separated words of formatRowWords ("mm sm"), or contains
  // formatRowPart ("rcp"); "" for none.
  const char* formatRowWords;
  const char* formatRowPart;
  bool numbersSourceOne;        // the file numbers the dummy source 1 (else 0)
};

// The eight formats, in the order of their codes.
extern const TInstanceFormat kInstanceFormats[];
extern const int kInstanceFormatCount;

// The format of a code; null for none (-1, the Patterson part of a
// combined file, is no row of its own).
const TInstanceFormat* InstanceFormatOfCode(long long code);
// The format a command-line text names: its name (any case) or its code;
// null for none.
const TInstanceFormat* InstanceFormatNamed(const std::string& text);
// The format a file's extension chooses (any case); null for none.
const TInstanceFormat* InstanceFormatOfFile(const std::string& path);

// The LoadFormat a dataset's Format row text gives, starting from
// current: the formats are tried in the order of their codes and a later
// match overrides an earlier one; no match keeps current.
int FormatRowCode(const char* text, int current);

// The names for messages: "psplib, patterson, ... boctor or combined"
// (withCodes: "psplib, ..., boctor, combined or 0 to 7").
std::string InstanceFormatNames(bool withCodes);
// The extensions for messages, the layouts of datasets first: ".sm .mm
// psplib, .rcp patterson, .prb boctor, .rcs combined, .bpp binpacking, ...".
std::string InstanceFormatExtensions();

#endif
