// Writing results files brought in by the tool itself.
#include "ResultsWriter.h"

#include <ctime>

#include "SafeFile.h"

// Builds the text of a results file: six "#" rows, the column row, then one line per result.
// WriteResultsFile hands WriteResults to WriteFileSafely as its writer, so a false answer abandons
// the save.
const char* const kTypeOptimal = "optimal";
const char* const kTypeHeuristic = "heuristic";
const char* const kTypeLowerBound = "lower bound";

std::string HeaderFieldText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ';')
      out += ',';
    else if (c == '\n' || c == '\r' || c == '\t')
      out += ' ';
    else
      out += c;
  }
  // Tabs and line breaks are blanks by now, so a text of only these also becomes "unknown"; "
  // A;B\n" has turned into " A,B " and leaves as "A,B".
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "unknown";
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool WriteResults(FILE* file, const TResultsHeader& header, const std::vector<TResultLine>& lines,
                  const std::vector<std::vector<int>>* solutions) {
  const std::pair<const char*, const std::string*> rows[] = {
      {"# Author(s)", &header.authors},     {"# Reference", &header.reference},
      {"# Date", &header.date},             {"# Hardware / software", &header.hardware},
      {"# Stop criteria", &header.stopCriteria}, {"# Submission date", &header.submissionDate}};
  for (const auto& row : rows) std::fprintf(file, "%s;%s\n", row.first, HeaderFieldText(*row.second).c_str());
  std::fputs("ID;Type;Value;Time;Solution\n", file);
  for (std::size_t k = 0; k < lines.size(); k++) {
    const TResultLine& line = lines[k];
    if (std::fprintf(file, "%d;%s;%d;%lld", line.id, line.type, line.value, line.timeMs) < 0) return false;
    // The list may be shorter than lines: a result past its end, or with an empty entry, gets no
    // solution fields.
    if (solutions != nullptr && k < solutions->size())
      for (int field : (*solutions)[k])
        if (std::fprintf(file, ";%d", field) < 0) return false;
    if (std::fputc('\n', file) == EOF) return false;
  }
  // The header rows are written without checking each call; the stream's error flag stays set, so
  // a failure there, or one met while flushing its buffer, still fails the write here.
  return std::ferror(file) == 0;
}

bool WriteResultsFile(TSession& session, const std::string& path, const TResultsHeader& header,
                      const std::vector<TResultLine>& lines, const std::vector<std::vector<int>>* solutions) {
  return WriteFileSafely(session, path, [&](FILE* file) { return WriteResults(file, header, lines, solutions); });
}

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}
