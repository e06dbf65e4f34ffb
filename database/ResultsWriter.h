// Writing a results file from figures the tool brings in itself (a
// published table, bounds it proved), in the layout every upload reads:
//
//   # Author(s);<authors>
//   # Reference;<reference>
//   # Date;<date>
//   # Hardware / software;<hardware>
//   # Stop criteria;<stop criteria>
//   # Submission date;<submission date>
//   ID;Type;Value;Time;Solution
//   <ID>;<type>;<value>;<time>[;<solution>...]   one line per result
//
// A result carries a schedule in its solution fields when the caller
// gives one (solutions, parallel to the lines, in the layout of
// Verification.h); results without one are uploaded with "no Solutions"
// when they hold upper bounds.  Time is the CPU time in milliseconds.
//
// Contract:
//  - Header texts are data: a ";" in them becomes "," and line breaks and
//    tabs become blanks, so that each stays one field of one line; an
//    empty text is written as "unknown" (no field may be empty).
//  - WriteResultsFile writes through WriteFileSafely (the session's file
//    system): the file at path is either the complete new file or left
//    byte for byte as it was.
//  - Shows nothing; never throws.
#ifndef ORVANEL_RESULTSWRITER_H
#define ORVANEL_RESULTSWRITER_H

#include <cstdio>
#include <string>
#include <vector>

class TSession;

struct TResultsHeader {
  std::string authors, reference, date, hardware, stopCriteria, submissionDate;
};

// Result types, as the upload reads them.
extern const char* const kTypeOptimal;     // "optimal"
extern const char* const kTypeHeuristic;   // "heuristic"
extern const char* const kTypeLowerBound;  // "lower bound"

struct TResultLine {
  int id = 0;               // the instance's ID in the dataset
  const char* type = "";    // one of the three types above
  int value = 0;
  long long timeMs = 0;
};

// The header field as written (";" to ",", line breaks to blanks, blanks
// at both ends dropped, "unknown" for an empty text).
std::string HeaderFieldText(const std::string& text);

bool WriteResults(FILE* file, const TResultsHeader& header, const std::vector<TResultLine>& lines,
                  const std::vector<std::vector<int>>* solutions = nullptr);
bool WriteResultsFile(TSession& session, const std::string& path, const TResultsHeader& header,
                      const std::vector<TResultLine>& lines, const std::vector<std::vector<int>>* solutions = nullptr);

// Today's date as YYYY-MM-DD (local time), for submission dates.
std::string TodayText();

#endif
