// The "p sat" and "p satk" texts: preprocessing, reading, loading a file,
// writing the satk form.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sat/TVANTIK.h"

namespace {

// Turns constraint text into the solver's constraints and writes them back in the satk form. Load
// reads the stream into one zero-terminated buffer and hands it to ReadChecked or Parse, as
// checkedReading says. Parse blanks comments in place and is lenient about tokens; ReadChecked
// goes line by line and refuses bad text with a line number. Both build one list at a time, whose
// first entry is the k of a cardinality constraint or -1 for a pseudo-boolean one, and pass it to
// AddConstraint. Reset and InitVariables come before the constraints, EndLoad after them, on
// failure too.
inline bool IsSeparator(char ch) { return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == ',' || ch == '\f' || ch == '\v'; }

// Next token from *cursor: its start and length; false at the end.
bool NextToken(const char*& cursor, const char*& start, int& length) {
  const char* p = cursor;
  while (*p != 0 && IsSeparator(*p)) p++;
  if (*p == 0) {
    // Leaves the cursor on the terminator, so a further call returns false again.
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
  // A lone sign has no digits and reads as 0.
  if (i >= length) return 0;
  long long value = 0;
  for (; i < length; i++) {
    // One foreign character voids the whole token: "12x" reads as 0, not 12.
    if (start[i] < '0' || start[i] > '9') return 0;
    value = value * 10 + (start[i] - '0');
    // The cap is applied after each digit, so the product stays near 10^12 and cannot overflow
    // however long the token is.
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

std::string NameOr(const std::string& name) { return name.empty() ? "input" : name; }

void WriteConstraint(FILE* file, const TVector<TLong>& c) {
  for (int i = 0; i < c.count; i++) {
    std::fprintf(file, "%d ", static_cast<int>(c.items[i]));
    // Breaks the line after each 100 entries; both readers accept a line feed between entries, so
    // the constraint still ends only at its 0.
    if ((i + 1) % 100 == 0) std::fputc('\n', file);
  }
  std::fputs("0\n", file);
}

}  // namespace

// Rewrites the text in place; the result is never longer, so the buffer suffices. "c x\np
// cnf\t3,2\n" becomes " p cnf 3 2 ", with the single blanks that let Parse find "p cnf" by a plain
// search. A caller that passes preprocessed as true must supply text in that form.
void TVANTIK::Preprocess(char* text) {
  if (text == nullptr) return;
  // Comment lines: the line feed before the line and the line itself.
  for (char* p = text; *p != 0;) {
    // A c counts only at the start of the text or right after a line feed, so the one in "cnf" is
    // kept.
    if (*p == 'c' && (p == text || p[-1] == '\n')) {
      // The line feed that ends the comment is left for the second pass, so a comment on the next
      // line is still recognized.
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

// Looks for the header anywhere in the text, then reads tokens until the text ends or a
// contradiction arises. Without a header the problem is empty and the call still succeeds; false
// means too many variables, no memory for them, or a failure while the constraints were added. A
// constraint is added only when its closing 0 is read.
bool TVANTIK::Parse(char* text, bool preprocessed) {
  Reset();
  if (text != nullptr && !preprocessed) Preprocess(text);
  const char* header = nullptr;
  int keyword = 0;
  bool satk = false;
  if (text != nullptr) {
    // "p sat" is a prefix of "p satk", so the longer keyword must be tried first; otherwise the k
    // values of a satk text would be read as literals.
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
  // Compared while still 64 bits wide, before the cast to TLong below could change the value.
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
        // The clause "3 -5 0" is stored as 1, 3, -5, where 1 is k. In satk the first number read
        // is itself the k or the -1 mark, so nothing is put before it.
        if (building.count == 0 && !satk) building.Add(1);  // a clause: at least one literal
        building.Add(value);
        continue;
      }
      // 0 closes the constraint; a 0 with nothing before it closes nothing.
      if (building.count > 0) {
        if (!ValidConstraint(building)) {
          // A rejected list has two outcomes: with loadFailed set the whole load stops, otherwise
          // the list is only counted and reading goes on.
          if (loadFailed) break;
          malformedCount++;
        } else {
          if (originalConstraints != nullptr) *originalConstraints->AddEmpty() = building;
          AddConstraint(building);
        }
        // Done for a rejected list too; its entries would otherwise lead the next constraint.
        building.SetCount(0);
      }
      if (traceLevel > 1 && constraints.Count() % 1000 == 0) std::printf("#");
    }
  }
  if (loadFailed) {
    // Copied out first and put back after Reset, so the reason outlives the return to an empty
    // problem.
    std::string why = loadErrorText;
    Reset();
    InitVariables(0);
    loadErrorText = why;
    loadFailed = true;
    EndLoad();
    return false;
  }
  EndLoad();
  return true;
}

// Reads from the stream's current position to its end and does not close the file. Failures found
// here first leave an empty problem through Reset, InitVariables and EndLoad, and only then set
// loadFailed and its text.
bool TVANTIK::Load(FILE* file) {
  StartTimer();
  if (file == nullptr) {
    Reset();
    InitVariables(0);
    EndLoad();
    loadFailed = true;
    loadErrorText = NameOr(sourceName) + ": no file to read";
    return false;
  }
  long position = std::ftell(file);
  long length = -1;
  // A stream that cannot tell its position gives a negative one, and length stays -1. Otherwise
  // the position is restored after measuring, since reading starts there.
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
    loadErrorText = NameOr(sourceName) + ": the file is too large (" + std::to_string(length) + " bytes)";
    return false;
  }
  // Read in blocks of 1024 bytes; when the file cannot tell its length
  // (a pipe) the buffer grows as it fills.
  bool known = length > 0;
  // One byte beyond the data is kept for the terminating 0.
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
      // The first 4097 bytes hold four blocks and the terminator. With 4096 bytes used, another
      // block needs 5121, so the capacity doubles to 8194.
      size_t larger = capacity * 2;
      char* grown = larger < static_cast<size_t>(INT32_MAX) ? static_cast<char*>(std::realloc(text, larger)) : nullptr;
      // A failed realloc leaves the old block valid and text still points to it, so it can be
      // freed after the loop.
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
    loadErrorText = NameOr(sourceName) + ": not enough memory to read the file";
    return false;
  }
  text[used] = 0;
  if (traceLevel > 2 && known) std::printf("%d bytes loaded.\n", static_cast<int>(used));
  // Parse relies on the terminating 0 and rewrites the buffer; ReadChecked goes by the length and
  // leaves the buffer as it is.
  bool parsed = checkedReading ? ReadChecked(text, used, 1) : Parse(text, false);
  std::free(text);
  MeasureTime();
  if (traceLevel > 0) std::printf("Loading time (miliseconds): %d\n", static_cast<int>(elapsed));
  return parsed;
}

// Writes the root literals as one constraint, then what remains of the stored ones. When both root
// copies are present, assigned and values are overwritten with them and stay so after the call.
// Returns false for a null file or a stream error.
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
  // k equals the number of literals, so all of them must hold: with variable 2 true and 5 false
  // the line is "2 2 -5 0". With none assigned it is "0 0", which closes nothing when read back.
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
      // The line written is "1 0": k is 1 with no literal to meet it.
      if (c->items[1] < 0) {
        WriteConstraint(file, single);
        continue;
      }
      for (int j = 0; j < m; j++) {
        // A term of weight 0 adds nothing to the sum, so its variable stays free. For -1 0 4 7 3 0
        // 1 1, variable 4 weighs 3 and variable 7 weighs 0, and only "1 -4 0" is written.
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

namespace {
// Separators of the checked reading: blanks, tabs, commas, carriage
// returns (a line feed ends the line).
inline bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\f' || ch == '\v'; }

// A token shown inside a reason: quoted, at most 24 characters, bytes that
// are not printable shown as "?".
std::string Shown(const char* start, std::size_t length) {
  std::string shown = "\"";
  for (std::size_t k = 0; k < length && k < 24; k++) {
    unsigned char c = static_cast<unsigned char>(start[k]);
    shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  if (length > 24) shown += "...";
  return shown + "\"";
}

// The whole token as an integer (sign and digits only), saturated far
// beyond the 32-bit range; false when it is anything else.
bool WholeInteger(const char* start, std::size_t length, long long& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < length && (start[i] == '-' || start[i] == '+')) negative = start[i++] == '-';
  if (i >= length) return false;
  long long v = 0;
  for (; i < length; i++) {
    if (start[i] < '0' || start[i] > '9') return false;
    // Growth stops once the value reaches 99999999999, at no more than twelve digits, so the
    // multiplication cannot overflow and the range checks in ReadChecked still refuse the number.
    if (v < 99999999999LL) v = v * 10 + (start[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// The long long parameters widen int and TLong arguments before the variadic call, where %lld
// needs that width. Arguments the format does not use are ignored, and text beyond 255 characters
// is cut.
std::string Say(const char* format, long long a, long long b = 0, long long c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}
}  // namespace

// Drops whatever was read so far and leaves an empty problem, with the reason in the form
// name:line: text. The error fields are set last because Reset clears them. The result is false in
// each case, so a reader can return the call itself.
bool TVANTIK::RefuseText(int line, const std::string& reason) {
  Reset();
  InitVariables(0);
  EndLoad();
  loadFailed = true;
  loadErrorText = NameOr(sourceName) + ":" + std::to_string(line) + ": " + reason;
  return false;
}

// Goes through the text by lines without changing it. A constraint may still span lines, since
// building outlives the line. The problem line must come before the first number, and each refusal
// goes through RefuseText, while a clause count that differs from the announced one only adds a
// warning.
bool TVANTIK::ReadChecked(const char* text, std::size_t length, int firstLine) {
  Reset();
  if (text == nullptr) length = 0;
  bool header = false, satk = false;
  long long V = 0, announced = 0;
  int problemLine = 0, line = firstLine - 1, buildLine = 0;
  long long closed = 0;  // constraints closed, empty clauses included
  TVector<TLong> building;
  // Ends the constraint being built (at the end of a line's 0 or of the
  // text); false with the reason.
  auto close = [&](std::string& reason) -> bool {
    if (building.count == 0) {
      if (satk) return true;  // a lone 0 states nothing in satk
      building.Add(1);        // the empty clause: at least one of no literal
    }
    const TLong k = building.items[0];
    if (satk && k < 0) {
      if (k != -1) {
        reason = Say("a constraint begins with k (at least 1) or the pseudo-boolean mark -1, found %lld", k);
        return false;
      }
      // In -1 5 1 2 3 4 1 1 there are 8 entries, so m is 2: the bound is 5, the variables 1 and 2,
      // their weights 3 and 4, and both are in group 1. The test below makes sure the three
      // sections are equally long before m is used.
      const int m = (building.count - 2) / 3;
      if (building.count < 2 || (building.count - 2) % 3 != 0) {
        reason = Say("a pseudo-boolean constraint is -1, its bound and three entries per term (variables, weights, "
                     "groups); this one has %lld entries",
                     building.count);
        return false;
      }
      for (int j = 0; j < m; j++) {
        const TLong u = building.items[2 + j], w = building.items[2 + m + j], g = building.items[2 + 2 * m + j];
        if (u < 1 || u > V) {
          reason = Say("term %lld of the pseudo-boolean constraint names variable %lld, outside 1..%lld", j + 1, u, V);
          return false;
        }
        if (w < 0 || g < 0) {
          reason = Say("term %lld of the pseudo-boolean constraint has weight %lld and group %lld; neither may be "
                       "negative",
                       j + 1, w, g);
          return false;
        }
      }
    } else if (satk) {
      for (int i = 1; i < building.count; i++) {
        const TLong l = building.items[i];
        if ((l < 0 ? -static_cast<long long>(l) : l) > V) {
          reason = Say("literal %lld names variable %lld, beyond the %lld variables the problem line declares", l,
                       l < 0 ? -static_cast<long long>(l) : l, V);
          return false;
        }
      }
    }
    closed++;
    // After a contradiction the constraints are still checked and counted but no longer stored, so
    // errors further on are reported and the clause count stays right.
    if (!contradiction) {
      if (originalConstraints != nullptr) *originalConstraints->AddEmpty() = building;
      AddConstraint(building);
      if (traceLevel > 1 && constraints.Count() % 1000 == 0) std::printf("#");
    }
    building.SetCount(0);
    return true;
  };

  std::size_t at = 0;
  std::string reason;
  while (at < length) {
    const char* p = text + at;
    const char* end = static_cast<const char*>(std::memchr(p, '\n', length - at));
    if (end == nullptr) end = text + length;
    // For a last line without a line feed this gives length + 1, which ends the loop as well.
    at = static_cast<std::size_t>(end - text) + 1;
    line++;
    while (p < end && IsBlank(*p)) p++;
    // A line whose first character after blanks is c is skipped whole, even between the lines of
    // one constraint.
    if (p == end || *p == 'c') continue;
    if (*p == '%') break;  // SATLIB's end mark: what follows is not read
    if (*p == 'p' && (p + 1 == end || IsBlank(p[1]))) {
      if (header) return RefuseText(line, "a second problem line (the first is line " + std::to_string(problemLine) + ")");
      // p FORMAT VARIABLES CONSTRAINTS, nothing more.
      const char* word[4] = {nullptr, nullptr, nullptr, nullptr};
      std::size_t size[4] = {0, 0, 0, 0};
      int words = 0;
      for (const char* q = p + 1; q < end;) {
        while (q < end && IsBlank(*q)) q++;
        if (q == end) break;
        const char* start = q;
        while (q < end && !IsBlank(*q)) q++;
        if (words == 3)
          return RefuseText(line, "unexpected " + Shown(start, q - start) + " at the end of the problem line");
        word[words] = start;
        size[words++] = static_cast<std::size_t>(q - start);
      }
      const std::string format = words > 0 ? std::string(word[0], size[0]) : "";
      if (format == "satk")
        satk = true;
      else if (format != "sat" && !(acceptCnf && format == "cnf"))
        return RefuseText(line, std::string("expected the format ") + (acceptCnf ? "\"cnf\", " : "") +
                                    "\"sat\" or \"satk\" after \"p\", found " +
                                    (words > 0 ? Shown(word[0], size[0]) : std::string("nothing")));
      long long counts[2] = {0, 0};
      const char* names[2] = {"the number of variables", "the number of clauses"};
      for (int k = 0; k < 2; k++) {
        // word[0] is the format, so count k needs k + 2 words: "p cnf 3" has two, enough for the
        // variables but not for the clauses.
        if (words < k + 2) return RefuseText(line, std::string("expected ") + names[k] + " at the end of the problem line");
        if (!WholeInteger(word[k + 1], size[k + 1], counts[k]))
          return RefuseText(line, std::string("expected ") + names[k] + ", found " + Shown(word[k + 1], size[k + 1]));
        if (counts[k] < 0) return RefuseText(line, std::string(names[k]) + " cannot be negative");
      }
      // Both counts are tested as 64-bit values, before V is narrowed to TLong for InitVariables.
      if (counts[0] > kMaxVariables)
        return RefuseText(line, Say("too many variables (%lld; at most %lld)", counts[0], kMaxVariables));
      if (counts[1] > INT32_MAX) return RefuseText(line, "the number of clauses is beyond the 32-bit range");
      V = counts[0];
      announced = counts[1];
      if (!InitVariables(static_cast<TLong>(V))) {
        const std::string why = LoadError();  // RefuseText resets it
        return RefuseText(line, why);
      }
      header = true;
      headerFound = true;
      problemLine = line;
      continue;
    }
    for (const char* q = p; q < end;) {
      while (q < end && IsBlank(*q)) q++;
      if (q == end) break;
      const char* start = q;
      while (q < end && !IsBlank(*q)) q++;
      const std::size_t size = static_cast<std::size_t>(q - start);
      if (!header)
        return RefuseText(line, std::string("expected the problem line (\"p ") + (acceptCnf ? "cnf" : "sat") +
                                    " VARIABLES CLAUSES\") before the constraints, found " + Shown(start, size));
      long long value = 0;
      if (!WholeInteger(start, size, value)) return RefuseText(line, "expected an integer, found " + Shown(start, size));
      if (value > INT32_MAX || value <= INT32_MIN)
        return RefuseText(line, Shown(start, size) + " is beyond the 32-bit range");
      if (value == 0) {
        if (!close(reason)) return RefuseText(buildLine, reason);
        continue;
      }
      if (building.count == 0) {
        // A constraint that close refuses is reported at the line where it began, not at the one
        // that holds its 0.
        buildLine = line;
        if (!satk) building.Add(1);  // a clause: at least one of its literals
      }
      // In satk a number may be k, a bound or a weight, all of which may exceed V, so there the
      // check waits until close knows the constraint's shape.
      if (!satk && (value < 0 ? -value : value) > V)
        return RefuseText(line, Say("literal %lld names variable %lld, beyond the %lld variables the problem line "
                                    "declares",
                                    value, value < 0 ? -value : value, V));
      building.Add(static_cast<TLong>(value));
    }
  }
  if (!header)
    return RefuseText(line > firstLine ? line : firstLine,
                      std::string("no problem line (\"p ") + (acceptCnf ? "cnf" : "sat") + " VARIABLES CLAUSES\")");
  // A last constraint without its 0 still counts.
  if (building.count > 0 && !close(reason)) return RefuseText(buildLine, reason);
  // The satk count is informative only (the writer counts the root
  // units and removed positions): only a clause count is held to it.
  if (!satk && closed != announced)
    loadWarnings.push_back(NameOr(sourceName) + ":" + std::to_string(problemLine) +
                           Say(": warning: the problem line announces %lld clauses, the file has %lld", announced,
                               closed));
  EndLoad();
  return true;
}
