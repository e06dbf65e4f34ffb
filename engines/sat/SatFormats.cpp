// The "p sat" and "p satk" texts: preprocessing, reading, loading a file,
// writing the satk form.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sat/TVANTIK.h"

namespace {

inline bool IsSeparator(char ch) { return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == ',' || ch == '\f' || ch == '\v'; }

// Next token from *cursor: its start and length; false at the end.
bool NextToken(const char*& cursor, const char*& start, int& length) {
  const char* p = cursor;
  while (*p != 0 && IsSeparator(*p)) p++;
  if (*p == 0) {
    cursor = p;
    return false;
  }
  start = p;
  while (*p != 0 && !IsSeparator(*p)) p++;
  length = static_cast<int>(p - start);
  cursor = p;
  return true;
}

// A token as a decimal integer (saturated far beyond the 32-bit range);
// anything that is not one reads as 0.
long long TokenValue(const char* start, int length) {
  int i = 0;
  bool negative = false;
  if (i < length && (start[i] == '-' || start[i] == '+')) {
    negative = start[i] == '-';
    i++;
  }
  if (i >= length) return 0;
  long long value = 0;
  for (; i < length; i++) {
    if (start[i] < '0' || start[i] > '9') return 0;
    value = value * 10 + (start[i] - '0');
    if (value > 99999999999LL) value = 99999999999LL;
  }
  return negative ? -value : value;
}

// A constraint entry: beyond the 32-bit range, or the one value without a
// negation, it is no usable number and reads as 0.
TLong ConstraintValue(const char* start, int length) {
  long long value = TokenValue(start, length);
  if (value > INT32_MAX || value <= INT32_MIN) return 0;
  return static_cast<TLong>(value);
}

void WriteConstraint(FILE* file, const TVector<TLong>& c) {
  for (int i = 0; i < c.count; i++) {
    std::fprintf(file, "%d ", static_cast<int>(c.items[i]));
    if ((i + 1) % 100 == 0) std::fputc('\n', file);
  }
  std::fputs("0\n", file);
}

}  // namespace

void TVANTIK::Preprocess(char* text) {
  if (text == nullptr) return;
  // Comment lines: the line feed before the line and the line itself.
  for (char* p = text; *p != 0;) {
    if (*p == 'c' && (p == text || p[-1] == '\n')) {
      if (p != text) p[-1] = ' ';
      while (*p != 0 && *p != '\n') *p++ = ' ';
    } else {
      p++;
    }
  }
  // Separators become blanks, runs of blanks one blank.
  char* out = text;
  bool lastBlank = false;
  for (const char* p = text; *p != 0; p++) {
    char ch = *p;
    if (ch == ',' || ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
    if (ch == ' ') {
      if (lastBlank) continue;
      lastBlank = true;
    } else {
      lastBlank = false;
    }
    *out++ = ch;
  }
  *out = 0;
}

bool TVANTIK::Parse(char* text, bool preprocessed) {
  Reset();
  if (text != nullptr && !preprocessed) Preprocess(text);
  const char* header = nullptr;
  int keyword = 0;
  bool satk = false;
  if (text != nullptr) {
    if ((header = std::strstr(text, "p satk")) != nullptr) {
      satk = true;
      keyword = 6;
    } else if ((header = std::strstr(text, "p sat")) != nullptr) {
      keyword = 5;
    } else if (acceptCnf && (header = std::strstr(text, "p cnf")) != nullptr) {
      keyword = 5;
    }
  }
  if (header == nullptr) {
    InitVariables(0);
    EndLoad();
    return true;
  }
  headerFound = true;
  const char* cursor = header + keyword;
  while (*cursor != 0 && !IsSeparator(*cursor)) cursor++;  // the rest of the keyword's word
  const char* start = nullptr;
  int length = 0;
  long long V = NextToken(cursor, start, length) ? TokenValue(start, length) : 0;
  if (V > kMaxVariables) {
    SetLoadError("too many variables", V);
    InitVariables(0);
    EndLoad();
    return false;
  }
  if (!InitVariables(static_cast<TLong>(V))) {
    Reset();
    InitVariables(0);
    SetLoadError("not enough memory for the variables", V);
    EndLoad();
    return false;
  }
  if (NextToken(cursor, start, length)) {  // the constraint count: must exist, value unused
    TVector<TLong> building;
    while (!contradiction && NextToken(cursor, start, length)) {
      TLong value = ConstraintValue(start, length);
      if (value != 0) {
        if (building.count == 0 && !satk) building.Add(1);  // a clause: at least one literal
        building.Add(value);
        continue;
      }
      // 0 closes the constraint; a 0 with nothing before it closes nothing.
      if (building.count > 0) {
        if (!ValidConstraint(building)) {
          if (loadFailed) break;
          malformedCount++;
        } else {
          if (originalConstraints != nullptr) *originalConstraints->AddEmpty() = building;
          AddConstraint(building);
        }
        building.SetCount(0);
      }
      if (traceLevel > 1 && constraints.Count() % 1000 == 0) std::printf("#");
    }
  }
  if (loadFailed) {
    char why[sizeof loadError];
    std::memcpy(why, loadError, sizeof why);
    Reset();
    InitVariables(0);
    std::memcpy(loadError, why, sizeof why);
    loadFailed = true;
    EndLoad();
    return false;
  }
  EndLoad();
  return true;
}

bool TVANTIK::Load(FILE* file) {
  StartTimer();
  if (file == nullptr) {
    Reset();
    InitVariables(0);
    EndLoad();
    loadFailed = true;
    std::snprintf(loadError, sizeof loadError, "no file");
    return false;
  }
  long position = std::ftell(file);
  long length = -1;
  if (position >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
    long end = std::ftell(file);
    if (end >= position) length = end - position;
    std::fseek(file, position, SEEK_SET);
  }
  if (length > INT32_MAX - 1) {
    Reset();
    InitVariables(0);
    EndLoad();
    loadFailed = true;
    std::snprintf(loadError, sizeof loadError, "file too large (%ld bytes)", length);
    return false;
  }
  // Read in blocks of 1024 bytes; when the file cannot tell its length
  // (a pipe) the buffer grows as it fills.
  bool known = length > 0;
  size_t capacity = known ? static_cast<size_t>(length) + 1 : 4096 + 1;
  char* text = static_cast<char*>(std::malloc(capacity));
  bool ok = text != nullptr;
  size_t used = 0;
  if (ok && traceLevel > 2 && known) std::printf("Loading file of %d bytes...", static_cast<int>(length));
  while (ok) {
    size_t want = 1024;
    if (known) {
      if (used >= static_cast<size_t>(length)) break;
      if (static_cast<size_t>(length) - used < want) want = static_cast<size_t>(length) - used;
    } else if (used + want + 1 > capacity) {
      size_t larger = capacity * 2;
      char* grown = larger < static_cast<size_t>(INT32_MAX) ? static_cast<char*>(std::realloc(text, larger)) : nullptr;
      if (grown == nullptr) {
        ok = false;
        break;
      }
      text = grown;
      capacity = larger;
    }
    size_t got = std::fread(text + used, 1, want, file);
    used += got;
    if (got < want) break;
  }
  if (!ok) {
    std::free(text);
    Reset();
    InitVariables(0);
    EndLoad();
    loadFailed = true;
    std::snprintf(loadError, sizeof loadError, "not enough memory to read the file");
    return false;
  }
  text[used] = 0;
  if (traceLevel > 2 && known) std::printf("%d bytes loaded.\n", static_cast<int>(used));
  bool parsed = Parse(text, false);
  std::free(text);
  MeasureTime();
  if (traceLevel > 0) std::printf("Loading time (miliseconds): %d\n", static_cast<int>(elapsed));
  return parsed;
}

bool TVANTIK::Save(FILE* file) {
  if (file == nullptr) return false;
  if (rootValues.Present() && rootAssigned.Present()) {
    assigned = rootAssigned;
    values = rootValues;
  }
  TLong V = Variables();
  TVector<TLong> unit;
  unit.Add(0);
  for (TLong v = 1; v <= V; v++)
    if (assigned.Get(v)) unit.Add(values.Get(v) ? v : -v);
  unit.items[0] = unit.count - 1;
  std::fputs("c satk format is like cnf format, but the first number in clauses\n", file);
  std::fputs("c is the k value (number of literals that need to be satisfied)\n", file);
  std::fprintf(file, "p satk %d %d\n", static_cast<int>(V), constraints.Count() + 1);
  WriteConstraint(file, unit);
  for (int i = 0; i < constraints.Count(); i++) {
    const TVector<TLong>* c = constraints.Get(i);
    if (c == nullptr || c->count == 0 || c->items[0] == 0) continue;
    if (c->items[0] == -1 && c->count >= 2 && c->items[1] <= 0) {
      // A bound the root lowered to 0 cannot be written (0 closes a
      // constraint): no term of positive weight may be taken, said as
      // units; a negative bound holds for nothing.
      int m = (c->count - 2) / 3;
      TVector<TLong> single;
      single.Add(1);
      if (c->items[1] < 0) {
        WriteConstraint(file, single);
        continue;
      }
      for (int j = 0; j < m; j++) {
        if (c->items[2 + m + j] <= 0) continue;
        single.SetCount(1);
        single.Add(-c->items[2 + j]);
        WriteConstraint(file, single);
      }
      continue;
    }
    WriteConstraint(file, *c);
  }
  return std::ferror(file) == 0;
}

bool TVANTIK::Import(FILE* file) {
  if (file == nullptr) return false;
  char line[1024];
  while (std::fgets(line, sizeof line, file) != nullptr) {
  }
  return true;
}
