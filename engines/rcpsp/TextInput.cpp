// Reading helpers of the instance readers.
#include "rcpsp/TextInput.h"

#include <cmath>
#include <cstdlib>

// The digits are gathered in 64 bits, and the sign is applied and the result narrowed at the end,
// so no intermediate value overflows. Conversion stops at the first character that is no digit,
// without reporting it; callers that must reject such text need IntegerToken.
int ParseInt(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    // The cap is one above the largest int because the magnitude of the smallest int must stay
    // representable until the sign is applied. "99999999999" reaches 9999999999 at its tenth
    // digit, is cut to 2147483648, and the next step gives at most 21474836489 before it is cut
    // again.
    if (v > 2147483648LL) v = 2147483648LL;  // saturated; keeps growing bounded
  }
  if (negative) return v >= 2147483648LL ? -2147483647 - 1 : static_cast<int>(-v);
  return v > 2147483647LL ? 2147483647 : static_cast<int>(v);
}

int ParseDecimal(const char* text) {
  // Plain integers, by far the most common case, skip the slow conversion.
  const char* p = text;
  if (*p == '+' || *p == '-') p++;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') p++;
  if (p != digits && *p == '\0') return ParseInt(text);
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // An unconvertible text leaves end at text. An overflowing one such as "1e999" becomes infinite
  // and therefore gives 0, whereas the finite "1e20" goes on to the limits below and gives
  // 2147483647.
  if (end == text || !std::isfinite(v)) return 0;
  // Both limits are tested before the cast, since converting a double outside the int range is
  // undefined.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);  // truncates toward zero
}

bool TTokenStream::Next() {
  int c;
  for (;;) {
    c = std::getc(file);
    // Text, truncation flag and tokenLine still describe the previous token here, which is how an
    // error at the end of the file gets a line to name.
    if (c == EOF) return false;
    if (c == '\n') {
      lineStart = true;
      line++;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      // A blank ends the line start as well, so an indented "#" is read as an ordinary token even
      // with hashComments.
      lineStart = false;
      continue;
    }
    if (hashComments && lineStart && c == '#') {
      SkipLine();
      continue;
    }
    break;
  }
  lineStart = false;
  // The line is saved before the token is read, because the line feed that ends the token advances
  // line further down.
  tokenLine = line;
  int length = 0;
  truncated = false;
  while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
    if (length < static_cast<int>(sizeof text) - 1)
      text[length++] = c == '\0' ? kNulStandIn : static_cast<char>(c);
    else
      truncated = true;
    // Reading goes on past the 63 characters kept, so the tail of a long token is consumed here
    // and cannot come back as a token of its own.
    c = std::getc(file);
  }
  text[length] = '\0';
  // The delimiter has been consumed with the token. If it was a line feed, the stream already
  // stands at the start of the next line, where a "#" must be recognised again.
  if (c == '\n') {
    lineStart = true;
    line++;
  }
  return true;
}

bool TTokenStream::NextInt(int& value) {
  if (!Next()) return false;
  value = ParseInt(text);
  return true;
}

bool TTokenStream::NextDecimal(int& value) {
  if (!Next()) return false;
  value = ParseDecimal(text);
  return true;
}

void TTokenStream::SkipLine() {
  int c;
  do c = std::getc(file);
  while (c != EOF && c != '\n');
  // At the end of the file no line feed was read, so the count stays.
  if (c == '\n') line++;
  lineStart = true;
}

// Wraps the variable arguments for Number, which does the reading and checking; the list has to be
// started and ended in this same function.
bool TTokenStream::Integer(int& value, long long min, long long max, TReadError& error, const char* what, ...) {
  va_list arguments;
  va_start(arguments, what);
  bool ok = Number(value, min, max, false, error, what, arguments);
  va_end(arguments);
  return ok;
}

bool TTokenStream::Decimal(int& value, long long min, long long max, TReadError& error, const char* what, ...) {
  va_list arguments;
  va_start(arguments, what);
  bool ok = Number(value, min, max, true, error, what, arguments);
  va_end(arguments);
  return ok;
}

namespace {
std::string Formatted(const char* format, va_list arguments) {
  char buffer[256];
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  return buffer;
}
}  // namespace

bool TTokenStream::Number(int& value, long long min, long long max, bool decimal, TReadError& error,
                          const char* what, va_list arguments) {
  // The argument list can be walked just once, so each failing path formats it a single time and
  // then returns.
  if (!Next()) return error.Say(tokenLine, "the file ends where %s was expected", Formatted(what, arguments).c_str());
  long long v = 0;
  // A truncated token is refused before conversion, as its first 63 characters could look like a
  // valid but different number.
  bool number = !truncated && (decimal ? DecimalToken(text, v) : IntegerToken(text, v));
  if (!number) {
    const std::string expected = Formatted(what, arguments);
    return error.Say(tokenLine, "expected %s, found %s", expected.c_str(), Quoted(text).c_str());
  }
  // The range is checked on the 64-bit value; narrowing first could wrap a huge number into
  // min..max. The caller's value stays untouched on failure.
  if (v < min || v > max)
    return error.Say(tokenLine, "%s", RangeReason(Formatted(what, arguments), v, min, max).c_str());
  value = static_cast<int>(v);
  return true;
}

// The order of the tests picks the wording: the 32-bit range comes first, then the sign, then an
// open upper end. With 1..14, 15 is reported as outside the range; with 1 and an upper limit of
// 2147483647, 0 is told that it must be at least 1.
std::string RangeReason(const std::string& what, long long value, long long min, long long max) {
  char buffer[320];
  if (value > 2147483647LL || value < -2147483648LL)
    std::snprintf(buffer, sizeof buffer, "%s is beyond the 32-bit range", what.c_str());
  else if (value < 0 && min == 0)
    std::snprintf(buffer, sizeof buffer, "%s is %lld: it cannot be negative", what.c_str(), value);
  else if (max >= 2147483647LL)
    std::snprintf(buffer, sizeof buffer, "%s is %lld: it must be at least %lld", what.c_str(), value, min);
  else
    std::snprintf(buffer, sizeof buffer, "%s is %lld, outside %lld..%lld", what.c_str(), value, min, max);
  return buffer;
}

bool TReadError::Say(int at, const char* format, ...) {
  if (Failed()) return false;
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  line = at > 0 ? at : 1;
  text = buffer;
  return false;
}

std::string Quoted(const char* token) {
  std::string quoted = "\"";
  int k = 0;
  for (; token[k] != '\0' && k < 24; k++) {
    unsigned char c = static_cast<unsigned char>(token[k]);
    quoted += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  // The loop ends at the terminator or after 24 characters; a character still standing at k means
  // the token was cut.
  if (token[k] != '\0') quoted += "...";
  return quoted + "\"";
}

namespace {
// Digits from p on into value (saturated at 4e18); the number of digits.
int Digits(const char*& p, long long& value) {
  // Once value has reached 4e17, further digits are counted but no longer added. The result stays
  // below 4e18, so neither it nor its negation overflows, yet it is far outside the 32-bit range.
  int count = 0;
  for (; *p >= '0' && *p <= '9'; p++, count++)
    if (value < 400000000000000000LL) value = value * 10 + (*p - '0');
  return count;
}
}  // namespace

bool IntegerToken(const char* text, long long& value) {
  const char* p = text;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  // The digit count refuses "" and a lone sign, the terminator test refuses "12x"; value is not
  // written in either case.
  if (Digits(p, v) == 0 || *p != '\0') return false;
  value = negative ? -v : v;
  return true;
}

bool DecimalToken(const char* text, long long& value) {
  if (IntegerToken(text, value)) return true;
  // Only what a decimal fraction is made of: no hexadecimal, no words.
  const char* p = text;
  if (*p == '+' || *p == '-') p++;
  long long whole = 0;
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." fails.
  int digits = Digits(p, whole);
  if (*p == '.') {
    p++;
    long long fraction = 0;
    digits += Digits(p, fraction);
  }
  if (digits == 0) return false;
  if (*p == 'e' || *p == 'E') {
    p++;
    if (*p == '+' || *p == '-') p++;
    long long exponent = 0;
    // The exponent is scanned for its form alone, which refuses "1e"; strtod computes the value
    // afterwards.
    if (Digits(p, exponent) == 0) return false;
  }
  if (*p != '\0') return false;
  double v = std::strtod(text, nullptr);
  // An overflow such as "1e400" is a number too large, not a malformed one. It gets a value that a
  // range check will still reject.
  if (!std::isfinite(v) || v >= 4e18 || v <= -4e18) {
    value = v < 0 ? -4000000000000000000LL : 4000000000000000000LL;
    return true;
  }
  value = static_cast<long long>(v);  // truncates toward zero
  return true;
}

bool ReadLine(FILE* file, std::string& line) {
  line.clear();
  int c;
  // Tells an empty line from the end of the file. A last line without a line feed is still
  // delivered, and a final line feed yields no extra empty line.
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (c == '\n') return true;
    line += c == '\0' ? kNulStandIn : static_cast<char>(c);
  }
  return any;
}

void ReadRest(FILE* file, std::string& text) {
  char buffer[16384];
  std::size_t n;
  // What text held before the call is left alone; the NUL replacement starts at the appended part.
  const std::size_t from = text.size();
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  for (std::size_t k = from; k < text.size(); k++)
    if (text[k] == '\0') text[k] = kNulStandIn;
}

long long RemainingBytes(FILE* file) {
  long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file);
  // The position is restored before the size is judged, and a failed ftell gives -1, which is
  // below here and so ends in -1 too.
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
  return static_cast<long long>(end) - here;
}

void SplitTokens(std::string& line, TVector<const char*>& tokens) {
  // The tokens point into line's own storage, so they hold until line is changed or destroyed. For
  // an empty line begin is the terminator and no token results.
  char* begin = &line[0];
  SplitTokens(begin, begin + line.size(), tokens);
}

// Separators are overwritten with NUL, which terminates the token before them: "3 12" becomes "3"
// and "12" without copying. NUL counts as a separator itself, but a line feed does not.
void SplitTokens(char* p, char* end, TVector<const char*>& tokens) {
  tokens.SetCount(0);
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\0')) *p++ = '\0';
    if (p >= end) break;
    tokens.Add(p);
    while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\0') p++;
  }
  if (p == end) *end = '\0';
}

bool ScanInt(const char*& p, long long& value) {
  // Scanning runs on a copy, so p moves on success alone. It is then left at the first character
  // after the digits, ready for the next call.
  const char* q = p;
  while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n' || *q == '\v' || *q == '\f') q++;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  if (*q < '0' || *q > '9') return false;
  long long v = 0;
  for (; *q >= '0' && *q <= '9'; q++) {
    v = v * 10 + (*q - '0');
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  value = v;
  p = q;
  return true;
}

bool THorizon::Add(int a, int activities, int duration, int line, TReadError& error) {
  if (a < 1 || a > activities || duration <= longest[a]) return true;
  // Adding just the increase keeps one duration per activity in the sum: if the longest so far is
  // 3, a mode of 7 adds 4, and a later mode of 5 returns above without any change.
  sum += duration - longest[a];
  longest[a] = duration;
  if (sum <= 2147483647LL) return true;
  return error.Say(line, "the durations add up to %lld, beyond the 32-bit range of a schedule's times", sum);
}
