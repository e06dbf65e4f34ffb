// Reads the combined file (load format 7): a satisfiability model between
// "<satk>" and "</satk>", whose comment lines carry constraint names,
// group boundaries and the multiply factor, followed after "<rcpsp>" by a
// Patterson project.  Lines are read whole, so long constraint lines reach
// the satisfiability engine unbroken.
#include <cstring>
#include <string>
#include <vector>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"

namespace {
// Reads lines until one contains tag; false at the end of the file.
bool SkipTo(FILE* file, const char* tag, std::string& line) {
  while (ReadLine(file, line))
    if (line.find(tag) != std::string::npos) return true;
  return false;
}

// The second piece of text split at any of " [#|" (empty pieces do not
// count), or null when there is none.
const char* SecondPiece(std::string& text) {
  const char* delimiters = " [#|";
  int piece = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    at = text.find_first_not_of(delimiters, at);
    if (at == std::string::npos) return nullptr;
    std::size_t end = text.find_first_of(delimiters, at);
    if (end == std::string::npos) end = text.size();
    if (++piece == 2) {
      if (end < text.size()) text[end] = '\0';
      return text.c_str() + at;
    }
    at = end;
  }
  return nullptr;
}
}  // namespace

bool CRCPSP::ReadCombined(FILE* file) {
  std::string line, model;
  if (!SkipTo(file, "<satk>", line)) return false;
  satEngine.SetParameter(0, 0);
  bool closed = false;
  while (ReadLine(file, line)) {
    if (line.find("</satk>") != std::string::npos) {
      closed = true;
      break;
    }
    if (line.empty() || line[0] != 'c') {
      model += line;
      model += '\n';
      continue;
    }
    // Every "[name]" on a comment line names a constraint.
    for (std::size_t at = line.find('['); at != std::string::npos; at = line.find('[', at)) {
      std::size_t end = line.find(']', at + 1);
      if (end == std::string::npos) break;
      AddConstraintName(line.c_str() + at + 1, static_cast<int>(end - at - 1));
      at = end + 1;
    }
    std::size_t factor = line.find("multiply factor");
    if (factor != std::string::npos) {
      int value = 1;
      if (factor > 0 && line[factor - 1] == '(' && factor + 16 <= line.size()) value = ParseInt(line.c_str() + factor + 16);
      // The factor divides times in the listings: it is at least 1.
      multiplyFactor = value >= 1 ? value : 1;
    } else if (line.size() > 3 && line[2] == '#' &&
               static_cast<long long>(ParseInt(line.c_str() + 3)) == static_cast<long long>(constraintGroups.count) + 1) {
      const char* second = SecondPiece(line);
      constraintGroups.Add(second != nullptr ? ParseInt(second) : 0);
    }
  }
  if (!closed || !SkipTo(file, "<rcpsp>", line)) return false;

  AddConstraintName("0|0", 3);
  if (constraintGroups.count > 0 && constraintGroups.Last() == 0) constraintGroups.Last() = constraintNames.count;
  for (int k : {3, 4, 5, 6, 7, 9}) satEngine.SetParameter(k, 0);
  // Below level 2 the embedded engine keeps whatever level it was given.
  if (TraceLevel() >= 2) satEngine.SetTraceLevel(TraceLevel() - 1);
  std::vector<char> text(model.begin(), model.end());
  text.push_back('\0');
  if (!satEngine.Parse(text.data(), false)) return false;

  SetParameter(0, -1);
  bool read = Load(file);
  SetParameter(0, 7);
  return read;
}
