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
//  - A NUL byte is no end of text: the token stream, ReadLine and ReadRest
//    hand it on as kNulStandIn, which is part of no number and shows as
//    "?" in a reason, so that nothing after it is lost unseen.
//  - The checked conversions (IntegerToken, DecimalToken and the stream's
//    Integer) take a whole token or nothing: "12x", "x", "" and a token
//    cut at 63 characters are no number.  TReadError keeps the first
//    reason a reader gives, with its line; the engine puts the file name
//    in front ("FILE:LINE: reason").
#ifndef ORVANEL_RCPSP_TEXTINPUT_H
#define ORVANEL_RCPSP_TEXTINPUT_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "containers/TVector.h"

// What a NUL byte of a file becomes (DEL: neither blank nor digit).
const char kNulStandIn = '\x7f';

int ParseInt(const char* text);
int ParseDecimal(const char* text);

// The whole token as an integer (optional sign, digits only); the value
// saturates far beyond the 32-bit range, so that range checks still see
// it.  False when the token is anything else.
bool IntegerToken(const char* text, long long& value);
// The whole token as a decimal fraction ("2.9", "-0.5", "3", "1e2"),
// truncated toward zero and saturated like IntegerToken.  False when the
// token is anything else (hexadecimal, "inf" and "nan" included).
bool DecimalToken(const char* text, long long& value);

// Why a read failed: the line it names (1-based) and the reason.  Only
// the first reason counts: later calls leave it as it is.
struct TReadError {
  int line = 0;
  std::string text;
  bool Failed() const { return line > 0; }
  // Records "reason" (a printf format of the reader's own, its arguments
  // data) at line; answers false, so that readers can write
  // "return error.Say(...)".
  bool Say(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
};

// The horizon of an instance while its durations are read: the sum over
// the real activities of their longest duration (of any mode), which every
// time of a schedule must fit in.  A sum beyond the 32-bit range refuses
// the file at the line of the duration that takes it there.
class THorizon {
 public:
  // Counts a duration of activity a (1..activities; others are ignored).
  bool Add(int a, int activities, int duration, int line, TReadError& error);

 private:
  TVector<int> longest;
  long long sum = 0;
};

// A token shown inside a reason: quoted, at most 24 characters, bytes that
// are not printable shown as "?".
std::string Quoted(const char* token);

class TTokenStream {
 public:
  // firstLine: the line number of the file's current position.  Until a
  // token is read, Line() names the line before it (the last one read),
  // which exists even when the file ends right there.
  explicit TTokenStream(FILE* file, bool hashComments = false, int firstLine = 1)
      : file(file), hashComments(hashComments), line(firstLine), tokenLine(firstLine > 1 ? firstLine - 1 : 1) {}
  // Reads the next token; false at the end of the file.
  bool Next();
  const char* Text() const { return text; }
  // The next token as an integer (or a truncated decimal); false at the end.
  bool NextInt(int& value);
  bool NextDecimal(int& value);
  // Skips the rest of the current line.
  void SkipLine();
  // Line of the last token read (1-based; 1 before any token), which
  // stays the line named when the file has ended.
  int Line() const { return tokenLine; }
  // Whether the last token was longer than the 63 characters kept.
  bool Truncated() const { return truncated; }
  // The next token as an integer in min..max (with decimals, a decimal
  // fraction truncated toward zero).  False with the reason in error when
  // the file has ended ("the file ends where WHAT was expected"), the
  // token is no number ("expected WHAT, found "x"") or the value is out of
  // range ("WHAT is -3: it cannot be negative", "... outside 1..14",
  // "... beyond the 32-bit range").  what is a printf format of the
  // reader's own.
  bool Integer(int& value, long long min, long long max, TReadError& error, const char* what, ...)
      __attribute__((format(printf, 6, 7)));
  bool Decimal(int& value, long long min, long long max, TReadError& error, const char* what, ...)
      __attribute__((format(printf, 6, 7)));
  // Whether anything but blanks is left; the first such token is then the
  // current one (Text()).
  bool More() { return Next(); }

 private:
  bool Number(int& value, long long min, long long max, bool decimal, TReadError& error, const char* what,
              va_list arguments);
  FILE* file;
  bool hashComments;
  bool lineStart = true;
  bool truncated = false;
  int line = 1;       // line of the next character
  int tokenLine = 1;  // line of the last token
  char text[64] = {0};
};

// The reason for a value out of range, as the stream's Integer gives it:
// "WHAT is V: it cannot be negative" (min 0), "WHAT is V, outside
// MIN..MAX", "WHAT is V, beyond the 32-bit range"; what is already
// formatted.
std::string RangeReason(const std::string& what, long long value, long long min, long long max);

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
