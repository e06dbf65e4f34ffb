// The table of instance layouts.
#include "rcpsp/InstanceFormats.h"

#include <cctype>
#include <cstring>

#include "rcpsp/CRCPSP.h"

// Each row ties a format code to its names, its reader and the texts that select it, and the
// functions below find a row by code, by name, by file extension or by a dataset's Format row.
// They scan the rows in order; the lookups return the first match, while FormatRowCode keeps the
// last. The rows must stay in code order, because the messages take the last row's code as the
// highest one.
const TInstanceFormat kInstanceFormats[] = {
    {0, "psplib", "PSPLIB", &CRCPSP::ReadPsplib, ".sm .mm", "mm sm", "", true},
    {1, "patterson", "Patterson", &CRCPSP::ReadPatterson, ".rcp", "", "rcp", true},
    {2, "binpacking", "bin packing", &CRCPSP::ReadBinPacking, ".bpp", "", "", false},
    {3, "jobshop", "job shop", &CRCPSP::ReadJobShop, ".jss", "", "", false},
    {4, "dimacs", "DIMACS", &CRCPSP::ReadDimacs, ".col", "", "", false},
    {5, "openshop", "open shop", &CRCPSP::ReadOpenShop, "", "", "", false},
    {6, "boctor", "Boctor", &CRCPSP::ReadBoctor, ".prb", "", "prb", false},
    {7, "combined", "combined", &CRCPSP::ReadCombined, ".rcs", "", "rcs", true},
};
const int kInstanceFormatCount = static_cast<int>(sizeof kInstanceFormats / sizeof kInstanceFormats[0]);

namespace {
std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, hence the cast for characters above
  // 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether word is one of the blank-separated words of list.
bool AmongWords(const std::string& word, const char* list) {
  const std::string padded = std::string(" ") + list + " ";
  // The blanks on both sides force whole words: ".m" does not match in ".sm .mm". A word
  // containing a blank is refused, or "mm sm" would match as one.
  return !word.empty() && word.find(' ') == std::string::npos && padded.find(" " + word + " ") != std::string::npos;
}
}  // namespace

const TInstanceFormat* InstanceFormatOfCode(long long code) {
  for (const TInstanceFormat& f : kInstanceFormats)
    if (f.code == code) return &f;
  return nullptr;
}

const TInstanceFormat* InstanceFormatNamed(const std::string& text) {
  const std::string lower = Lower(text);
  // The code is compared as text, so "7" matches but "07" does not.
  for (const TInstanceFormat& f : kInstanceFormats)
    if (lower == f.name || lower == std::to_string(f.code)) return &f;
  return nullptr;
}

const TInstanceFormat* InstanceFormatOfFile(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "set.sm/file" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  const std::string extension = Lower(path.substr(dot));
  for (const TInstanceFormat& f : kInstanceFormats)
    if (AmongWords(extension, f.extensions)) return &f;
  return nullptr;
}

std::string InstanceFormatNames(bool withCodes) {
  std::string names;
  for (int k = 0; k < kInstanceFormatCount; k++) {
    // Without codes the last name follows " or "; with codes it follows a comma, because the code
    // range comes after it.
    if (k > 0) names += withCodes || k + 1 < kInstanceFormatCount ? ", " : " or ";
    names += kInstanceFormats[k].name;
  }
  if (withCodes) names += " or 0 to " + std::to_string(kInstanceFormats[kInstanceFormatCount - 1].code);
  return names;
}

std::string InstanceFormatExtensions() {
  std::string list;
  // The layouts of datasets first, then the others.
  for (bool dataset : {true, false})
    for (const TInstanceFormat& f : kInstanceFormats) {
      const bool ofDatasets = f.formatRowWords[0] != '\0' || f.formatRowPart[0] != '\0';
      // A layout without extensions, such as openshop, is left out.
      if (f.extensions[0] == '\0' || ofDatasets != dataset) continue;
      if (!list.empty()) list += ", ";
      list += std::string(f.extensions) + " " + f.name;
    }
  return list;
}

int FormatRowCode(const char* text, int current) {
  for (const TInstanceFormat& f : kInstanceFormats) {
    if (AmongWords(text, f.formatRowWords)) current = f.code;
    // strstr finds an empty text in any string, so an empty formatRowPart has to be skipped. Both
    // tests respect case.
    if (f.formatRowPart[0] != '\0' && std::strstr(text, f.formatRowPart) != nullptr) current = f.code;
  }
  return current;
}
