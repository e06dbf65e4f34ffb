// Reading helpers of the instance readers.
#include "rcpsp/TextInput.h"

#include <cmath>
#include <cstdlib>

int ParseInt(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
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
  if (end == text || !std::isfinite(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);  // truncates toward zero
}

bool TTokenStream::Next() {
  int c;
  for (;;) {
    c = std::getc(file);
    if (c == EOF) return false;
    if (c == '\n') {
      lineStart = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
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
  int length = 0;
  while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
    if (length < static_cast<int>(sizeof text) - 1) text[length++] = static_cast<char>(c);
    c = std::getc(file);
  }
  text[length] = '\0';
  if (c == '\n') lineStart = true;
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
  lineStart = true;
}

bool ReadLine(FILE* file, std::string& line) {
  line.clear();
  char buffer[4096];
  bool any = false;
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
    any = true;
    std::size_t length = std::char_traits<char>::length(buffer);
    if (length > 0 && buffer[length - 1] == '\n') {
      line.append(buffer, length - 1);
      return true;
    }
    line.append(buffer, length);
  }
  return any;
}

void ReadRest(FILE* file, std::string& text) {
  char buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
}

long long RemainingBytes(FILE* file) {
  long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
  return static_cast<long long>(end) - here;
}

void SplitTokens(std::string& line, TVector<const char*>& tokens) {
  char* begin = &line[0];
  SplitTokens(begin, begin + line.size(), tokens);
}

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
