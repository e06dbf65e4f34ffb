// Reads the combined file (load format 7): a satisfiability model between
// "<satk>" and "</satk>", whose comment lines carry constraint names,
// group boundaries and the multiply factor, followed after "<rcpsp>" by a
// Patterson project.  Lines are read whole, so long constraint lines reach
// the satisfiability engine unbroken.  Both parts are read as strictly as
// files of their own, and a reason names the combined file's line.
#include <cstring>
#include <string>
#include <vector>

#include "rcpsp/CRCPSP.h"
#include "rcpsp/TextInput.h"
#include "sat/TVANTIK.h"

namespace {
// Reads lines until one contains tag, counting them in number; false at
// the end of the file.
bool SkipTo(FILE* file, const char* tag, std::string& line, int& number) {
  while (ReadLine(file, line)) {
    number++;
    if (line.find(tag) != std::string::npos) return true;
  }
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
  TReadError error;
  int number = 0;
  if (!SkipTo(file, "<satk>", line, number)) {
    error.Say(number, "the file ends without a \"<satk>\" line");
    return Refuse(error);
  }
  const int modelLine = number + 1;
  satEngine.SetParameter(0, 0);
  bool closed = false, content = false;
  while (ReadLine(file, line)) {
    number++;
    if (line.find("</satk>") != std::string::npos) {
      closed = true;
      break;
    }
    // Comment lines go along too, so that the model's line numbers are
    // the file's; its reader passes over them.
    model += line;
    model += '\n';
    if (line.empty() || line[0] != 'c') {
      content = content || line.find_first_not_of(" \t\r") != std::string::npos;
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
  if (!closed) {
    error.Say(number, "the file ends without the \"</satk>\" line that closes the satisfiability part");
    return Refuse(error);
  }
  if (!SkipTo(file, "<rcpsp>", line, number)) {
    error.Say(number, "the file ends without a \"<rcpsp>\" line before the project");
    return Refuse(error);
  }

  AddConstraintName("0|0", 3);
  if (constraintGroups.count > 0 && constraintGroups.Last() == 0) constraintGroups.Last() = constraintNames.count;
  for (int k : {3, 4, 5, 6, 7, 9}) satEngine.SetParameter(k, 0);
  // Below level 2 the embedded engine keeps whatever level it was given.
  if (TraceLevel() >= 2) satEngine.SetTraceLevel(TraceLevel() - 1);
  satEngine.acceptCnf = false;
  satEngine.SetSourceName(NameForReasons());
  if (content) {
    // The model is read as strictly as any file: a text that is not one
    // is refused where it goes wrong.
    if (!satEngine.ReadChecked(model.data(), model.size(), modelLine)) {
      loadError = satEngine.LoadError();
      return false;
    }
  } else {
    // Comments only: an instance without a satisfiability model.
    std::vector<char> text(model.begin(), model.end());
    text.push_back('\0');
    satEngine.Parse(text.data(), false);
  }

  SetParameter(0, -1);
  startLine = number + 1;
  bool read = Load(file);
  startLine = 1;
  SetParameter(0, 7);
  return read;
}
