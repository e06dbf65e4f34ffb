// Reading helpers of the instance readers: numbers in the standard decimal
// conversion, a token stream over a file, whole lines, and how much of a
// file is left.
//
// Contract:
//  - ParseInt skips leading white space, reads an optional sign and the
//    digits that follow ("12x" is 12, "x" is 0) and saturates to the
//    32-bit range.
//  - ParseDecimal reads a decimal fraction (as strtod) and truncates it
//    toward zero, saturated; text that is no number, or not finite, is 0.
//  - TTokenStream splits a file at blanks, tabs, carriage returns and line
//    feeds; a token never splits, whatever its length (only its first 63
//    characters are kept, which is more than any number has).  With
//    hashComments, a line whose first character is "#" is skipped whole.
//  - ReadLine reads one line of any length without its line end.
#ifndef ORVANEL_RCPSP_TEXTINPUT_H
#define ORVANEL_RCPSP_TEXTINPUT_H

#include <cstdio>
#include <string>

#include "containers/TVector.h"

int ParseInt(const char* text);
int ParseDecimal(const char* text);

class TTokenStream {
 public:
  explicit TTokenStream(FILE* file, bool hashComments = false) : file(file), hashComments(hashComments) {}
  // Reads the next token; false at the end of the file.
  bool Next();
  const char* Text() const { return text; }
  // The next token as an integer (or a truncated decimal); false at the end.
  bool NextInt(int& value);
  bool NextDecimal(int& value);
  // Skips the rest of the current line.
  void SkipLine();

 private:
  FILE* file;
  bool hashComments;
  bool lineStart = true;
  char text[64] = {0};
};

// Splits line in place at blanks, tabs and carriage returns; tokens
// receives pointers into it.
void SplitTokens(std::string& line, TVector<const char*>& tokens);
// The same for the characters begin .. end-1, *end being writable.
void SplitTokens(char* begin, char* end, TVector<const char*>& tokens);

// Scans one integer as "%ld" would (white space, sign, at least one
// digit) from p onward, saturated; false, with p unchanged, when there is
// none.
bool ScanInt(const char*& p, long long& value);

// One line without its line end (a carriage return before it is kept);
// false when the file has ended before any character.
bool ReadLine(FILE* file, std::string& line);

// Appends the rest of the file to text.
void ReadRest(FILE* file, std::string& text);

// Bytes from the current position to the end of the file; -1 when the
// file cannot tell.
long long RemainingBytes(FILE* file);

#endif
