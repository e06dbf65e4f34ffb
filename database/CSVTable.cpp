// Reading and writing CSV tables.
#include "CSVTable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>

#include "Host.h"

namespace {
const std::size_t kReadBlock = 1 << 20;
const std::size_t kLargestBlock = 16 << 20;

// The first control character of a line that a text table never holds
// (tab, vertical tab, form feed, carriage return and the DOS end-of-file
// mark 0x1A are text); npos when there is none.
std::size_t FirstBinaryByte(const char* line, std::size_t n) {
  for (std::size_t i = 0; i < n; i++) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 && c != '\t' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A) return i;
  }
  return std::string::npos;
}

// Turns ";" inside the line's first double-quoted span into ",".
void ProtectFirstQuotedSpan(char* line, std::size_t n) {
  char* open = static_cast<char*>(std::memchr(line, '"', n));
  if (open == nullptr) return;
  char* close = static_cast<char*>(std::memchr(open + 1, '"', static_cast<std::size_t>(line + n - open - 1)));
  if (close == nullptr) return;
  for (char* p = open + 1; p < close; p++)
    if (*p == ';') *p = ',';
}

// Whether line is free text rather than a row of data: it begins with "#"
// (a results file's header rows, kept as they are in a dataset's record
// sets) or holds fewer than the four fields of an instance or result row
// (a dataset's Title or Description).  Counted as the row will be split.
bool IsFreeText(const std::string& text, const bool* isSeparator) {
  std::string line = text.substr(0, text.find('\r'));
  const std::size_t first = line.find_first_not_of(" \t");
  if (first != std::string::npos && line[first] == '#') return true;
  ProtectFirstQuotedSpan(&line[0], line.size());
  int fields = 0;
  bool inField = false;
  for (const char c : line) {
    const bool separator = isSeparator[static_cast<unsigned char>(c)];
    if (!separator && !inField) fields++;
    inField = !separator;
  }
  return fields < 4;
}

// Reads a file in large blocks and hands out its lines; a line that
// crosses a block is gathered in carry.
class TLineReader {
 public:
  explicit TLineReader(FILE* file) : file(file), block(new char[kReadBlock]) {}
  ~TLineReader() { delete[] block; }
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  // The next line without its line feed: line, n (pointing into the
  // reader's storage until the next call); false at the end of the file
  // or at a read error (Error() then tells which).  tooLong: the line has
  // more than limit characters (line then holds its first limit + 1).
  bool Next(const char*& line, std::size_t& n, std::size_t limit, bool& tooLong) {
    carry.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
      if (at == filled) {
        filled = std::fread(block, 1, kReadBlock, file);
        at = 0;
        if (filled == 0) {
          if (std::ferror(file)) error = errno != 0 ? errno : EIO;
          line = carry.data();
          n = carry.size();
          return any;
        }
      }
      any = true;
      const char* start = block + at;
      const char* end = static_cast<const char*>(std::memchr(start, '\n', filled - at));
      const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start) : filled - at;
      at += length + (end != nullptr ? 1 : 0);
      if (end != nullptr && carry.empty() && !tooLong) {
        // The whole line lies in the block: no copy.
        line = start;
        n = length;
        tooLong = n > limit;
        if (tooLong) n = limit + 1;
        return true;
      }
      if (!tooLong) {
        const std::size_t room = limit + 1 - carry.size();
        carry.append(start, length < room ? length : room);
        tooLong = carry.size() > limit;
      }
      if (end != nullptr) {
        line = carry.data();
        n = carry.size();
        return true;
      }
    }
  }

  // The errno of a read error, 0 when none happened.
  int Error() const { return error; }

 private:
  FILE* file;
  char* block;
  std::size_t at = 0, filled = 0;
  std::string carry;
  int error = 0;
};

bool FitsOffset(std::ptrdiff_t d) { return d >= INT32_MIN && d <= INT32_MAX; }

const std::size_t kHugePage = 2 << 20;

// A block of n bytes; blocks of 2 MB and more ask the system for large
// pages, since a table of a large file otherwise spends most of its
// reading in faulting in small ones.
char* NewBlock(std::size_t n) {
  if (n < kHugePage) return static_cast<char*>(std::malloc(n));
  void* block = nullptr;
  if (posix_memalign(&block, kHugePage, n) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(block, n - n % kHugePage, MADV_HUGEPAGE);
#endif
  return static_cast<char*>(block);
}
}  // namespace

// --- texts ------------------------------------------------------------------

void* TCSVTexts::Allocate(std::size_t n) {
  const std::size_t align = alignof(std::int32_t);
  std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(at) % align) % align;
  if (at == nullptr || pad + n > left) {
    if (n > kLargestBlock / 4) {
      // A text of its own size, kept apart so the open block goes on.
      char* own = static_cast<char*>(std::malloc(n));
      if (own == nullptr) return nullptr;
      blocks.push_back(own);
      sizes.push_back(n);
      return own;
    }
    // A text longer than the next block gets a block of its own length.
    const std::size_t size = n > nextBlock ? n : nextBlock;
    char* fresh = NewBlock(size);
    if (fresh == nullptr) return nullptr;
    blocks.push_back(fresh);
    sizes.push_back(size);
    at = fresh;
    left = size;
    pad = 0;
    if (nextBlock < kLargestBlock) nextBlock *= 2;
  }
  char* place = at + pad;
  at = place + n;
  left -= pad + n;
  return place;
}

char* TCSVTexts::Store(const char* text, std::size_t n) {
  char* copy = static_cast<char*>(Allocate(n + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

void TCSVTexts::Clear() {
  for (char* block : blocks) std::free(block);
  blocks.clear();
  sizes.clear();
  at = nullptr;
  left = 0;
  nextBlock = 1 << 16;
}

void TCSVTexts::Rewind() {
  // The first block is kept, the largest of them all when they are
  // several: a table filled again with as much text fills it alone.
  if (blocks.empty()) return;
  std::size_t keep = 0;
  for (std::size_t b = 1; b < blocks.size(); b++)
    if (sizes[b] > sizes[keep]) keep = b;
  for (std::size_t b = 0; b < blocks.size(); b++)
    if (b != keep) std::free(blocks[b]);
  blocks = {blocks[keep]};
  sizes = {sizes[keep]};
  at = blocks[0];
  left = sizes[0];
}

void TCSVTexts::Swap(TCSVTexts& other) {
  blocks.swap(other.blocks);
  sizes.swap(other.sizes);
  std::swap(at, other.at);
  std::swap(left, other.left);
  std::swap(nextBlock, other.nextBlock);
}

// --- table ------------------------------------------------------------------

void TCSVTable::Clear() {
  Recycle();
  texts.Clear();
}

void TCSVTable::Recycle() {
  for (int r = 0; r < count; r++) items[r] = TCSVRow();
  count = 0;
  texts.Rewind();
  source = TFileStamp();
  semicolons = false;
}

void TCSVTable::Swap(TCSVTable& other) {
  std::swap(items, other.items);
  std::swap(capacity, other.capacity);
  std::swap(count, other.count);
  texts.Swap(other.texts);
  std::swap(source, other.source);
  std::swap(semicolons, other.semicolons);
}

void TCSVTable::DropRows(int first) {
  if (first < 0) first = 0;
  if (first < count) source = TFileStamp();
  for (int r = first; r < count; r++) items[r] = TCSVRow();
  if (first < count) count = first;
}

void TCSVTable::EmptyRow(int r) {
  source = TFileStamp();
  if (r >= 0) (*this)[r] = TCSVRow();
}

// Puts text as field k of row (k <= row.count): in place when it fits
// where the old text was, else stored anew.
void TCSVTable::Place(TCSVRow& row, int k, const char* text, std::size_t n) {
  source = TFileStamp();
  if (std::memchr(text, ';', n) != nullptr) semicolons = true;
  if (k < row.count) {
    char* old = row.base + row.Offset(k);
    if (std::strlen(old) >= n) {
      std::memmove(old, text, n);
      old[n] = '\0';
      return;
    }
  }
  if (k >= row.capacity && !Reserve(row, row.capacity < 4 ? 8 : 2 * row.capacity, row.narrow || row.count == 0))
    return;
  char* copy = texts.Store(text, n);
  if (copy == nullptr) return;
  if (row.count == 0) row.base = copy;
  const std::ptrdiff_t d = copy - row.base;
  if (!FitsOffset(d)) {
    Relocate(row, k, copy, n);
    return;
  }
  if (row.narrow && (d < 0 || d > UINT16_MAX) && !Reserve(row, row.capacity, false)) return;
  row.SetOffset(k, static_cast<std::int32_t>(d));
  if (k == row.count) row.count++;
}

bool TCSVTable::Reserve(TCSVRow& row, int capacity, bool narrow) {
  const std::size_t width = narrow ? sizeof(std::uint16_t) : sizeof(std::int32_t);
  void* offsets = texts.Allocate(width * static_cast<std::size_t>(capacity));
  if (offsets == nullptr) return false;
  TCSVRow grown = row;
  grown.offsets = offsets;
  grown.capacity = capacity;
  grown.narrow = narrow ? 1 : 0;
  for (int j = 0; j < row.count; j++) grown.SetOffset(j, row.Offset(j));
  row = grown;
  return true;
}

// Field k's new text lies too far from the row's other texts for an
// offset: the row's texts are stored again, together.
void TCSVTable::Relocate(TCSVRow& row, int k, const char* text, std::size_t n) {
  const int fields = k == row.count ? row.count + 1 : row.count;
  if (row.narrow && !Reserve(row, row.capacity, false)) return;
  std::size_t total = 0;
  for (int j = 0; j < fields; j++) total += (j == k ? n : std::strlen(row.base + row.Offset(j))) + 1;
  char* place = static_cast<char*>(texts.Allocate(total));
  if (place == nullptr) return;
  std::size_t used = 0;
  for (int j = 0; j < fields; j++) {
    const char* from = j == k ? text : row.base + row.Offset(j);
    const std::size_t length = j == k ? n : std::strlen(from);
    std::memcpy(place + used, from, length);
    place[used + length] = '\0';
    row.SetOffset(j, static_cast<std::int32_t>(used));
    used += length + 1;
  }
  row.base = place;
  row.count = fields;
}

void TCSVTable::CopyRow(int r, const TCSVRow& from, bool lookForSemicolons) {
  if (r < 0) return;
  source = TFileStamp();
  TCSVRow& row = (*this)[r];  // exists even when from has no fields
  if (row.count > 0 || from.count == 0) {
    for (int k = 0; k < from.count; k++) AddField(r, from[k]);
    return;
  }
  // The texts of the row in one piece, as a line read from a file.
  std::size_t total = 0;
  for (int k = 0; k < from.count; k++) total += std::strlen(from[k]) + 1;
  if (total > INT32_MAX) return;
  char* place = static_cast<char*>(texts.Allocate(total));
  if (place == nullptr || !Reserve(row, from.count, total <= UINT16_MAX)) return;
  std::size_t used = 0;
  for (int k = 0; k < from.count; k++) {
    const char* text = from[k];
    const std::size_t n = std::strlen(text) + 1;
    if (lookForSemicolons && !semicolons && std::memchr(text, ';', n) != nullptr) semicolons = true;
    std::memcpy(place + used, text, n);
    row.SetOffset(k, static_cast<std::int32_t>(used));
    used += n;
  }
  row.base = place;
  row.count = from.count;
}

void TCSVTable::AddField(int r, const char* text) {
  if (r < 0) return;
  TCSVRow& row = (*this)[r];
  Place(row, row.count, text, std::strlen(text));
}

void TCSVTable::SetField(int r, int k, const char* text) {
  if (r < 0 || k < 0) return;
  TCSVRow& row = (*this)[r];
  // Fields between the old end and k did not exist: give them texts so
  // that no field of a row is ever empty.
  while (row.count < k) Place(row, row.count, "-1", 2);
  Place(row, k, text, std::strlen(text));
}

char* TCSVTable::FieldText(int r, int k) {
  source = TFileStamp();
  if (r < 0 || r >= count || k < 0 || k >= items[r].count) return nullptr;
  return items[r].base + items[r].Offset(k);
}

namespace {
// The starts of the fields of line[0..n) split at the single separator
// sep, the separators made the ends of fields, and whether the line holds
// a byte that kinds marks 2.  Sixteen bytes at a time: a large dataset's
// reading is mostly this loop.
bool SplitAtSeparator(char* line, std::size_t n, char sep, const unsigned char* kinds,
                      std::vector<std::int32_t>& starts) {
  bool control = false;
  std::size_t i = 0;
  unsigned before = 0;  // 1: the byte before i belongs to a field
#ifdef __SSE2__
  const __m128i separator = _mm_set1_epi8(sep), below = _mm_set1_epi8(0x1F);
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
    const __m128i isSeparator = _mm_cmpeq_epi8(bytes, separator);
    const unsigned separators = static_cast<unsigned>(_mm_movemask_epi8(isSeparator));
    // Bytes below 0x20, then those of them that a text table never holds.
    unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes)));
    for (; low != 0 && !control; low &= low - 1)
      control = kinds[static_cast<unsigned char>(line[i + static_cast<unsigned>(__builtin_ctz(low))])] == 2;
    if (separators != 0)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), _mm_andnot_si128(isSeparator, bytes));
    const unsigned inField = ~separators & 0xFFFFu;
    for (unsigned first = inField & ~((inField << 1) | before); first != 0; first &= first - 1)
      starts.push_back(static_cast<std::int32_t>(i + static_cast<unsigned>(__builtin_ctz(first))));
    before = inField >> 15;
  }
#endif
  for (; i < n; i++) {
    if (line[i] == sep) {
      line[i] = '\0';
      before = 0;
      continue;
    }
    if (kinds[static_cast<unsigned char>(line[i])] == 2) control = true;
    if (before == 0) starts.push_back(static_cast<std::int32_t>(i));
    before = 1;
  }
  return control;
}
}  // namespace

bool TCSVTable::AddLine(int r, const char* text, std::size_t n, const unsigned char* kinds, char separator) {
  if (r < 0) return false;
  // The line is kept as it was read, its separators turned into the ends
  // of fields.
  char* line = texts.Store(text, n);
  if (line == nullptr) return false;
  if (kinds[static_cast<unsigned char>(';')] != 1 && std::memchr(line, ';', n) != nullptr) semicolons = true;
  ProtectFirstQuotedSpan(line, n);
  fieldStarts.clear();
  bool control = false;
  if (separator != '\0') {
    control = SplitAtSeparator(line, n, separator, kinds, fieldStarts);
  } else {
    std::size_t i = 0;
    unsigned char seen = 0;
    for (;;) {
      while (i < n && kinds[static_cast<unsigned char>(line[i])] == 1) line[i++] = '\0';
      if (i >= n) break;
      fieldStarts.push_back(static_cast<std::int32_t>(i));
      for (unsigned char kind; i < n && (kind = kinds[static_cast<unsigned char>(line[i])]) != 1; i++) seen |= kind;
    }
    control = seen != 0;
  }
  const int fields = static_cast<int>(fieldStarts.size());
  if (fields == 0) return control;
  TCSVRow& row = (*this)[r];
  if (row.count > 0) {
    for (int k = 0; k < fields; k++) AddField(r, line + fieldStarts[static_cast<std::size_t>(k)]);
    return control;
  }
  if (!Reserve(row, fields, n <= UINT16_MAX)) return control;
  for (int k = 0; k < fields; k++) row.SetOffset(k, fieldStarts[static_cast<std::size_t>(k)]);
  row.base = line;
  row.count = fields;
  return control;
}

// --- files ------------------------------------------------------------------

namespace {
// The lines of a file split into rows by LoadCSVFile's rules, one at a
// time: shared by the whole-file reading and the reading in slices.
class TCSVLineSplitter {
 public:
  TCSVLineSplitter(FILE* file, const char* separators) : reader(file) {
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(separators); *s; s++) isSeparator[*s] = true;
    for (int c = 0; c < 256; c++) {
      const char ch = static_cast<char>(c);
      if (isSeparator[c]) kinds[c] = 1;
      else if (FirstBinaryByte(&ch, 1) == 0) kinds[c] = 2;
    }
    // A single separator (a dataset's ";") is split at by the quick path.
    single = separators[0] != '\0' && separators[1] == '\0' ? separators[0] : '\0';
  }

  // Reads the next line into row lineIndex - firstRow of table: kRead,
  // kEnd at the end of the file, kRefused (refusal set; the table is left
  // as it is) for a line too long, binary data or a read error.
  enum TLine { kRead, kEnd, kRefused };
  TLine ReadLine(TProgress& progress, TCSVTable& table, int firstRow) {
    const char* source = nullptr;
    std::size_t n = 0;
    const TLine line = Fetch(source, n);
    return line == kRead ? Split(progress, table, firstRow, source, n) : line;
  }

  // The next line as it stands in the file (without its line feed), not
  // yet counted: kRead, kEnd or kRefused (a read error, a line too long).
  TLine Fetch(const char*& source, std::size_t& n) {
    bool tooLong = false;
    if (!reader.Next(source, n, static_cast<std::size_t>(kMaxLineLength), tooLong)) {
      if (reader.Error() == 0) return kEnd;
      refusal = reader.Error() == EISDIR ? Format("line %d: a folder, not a file", lineIndex + 1)
                                         : Format("line %d: the file cannot be read (%s)", lineIndex + 1,
                                                  std::strerror(reader.Error()));
      return kRefused;
    }
    length = n;
    if (tooLong) {
      refusal = Format("line %d: longer than %ld characters (64 MB)", lineIndex + 1, kMaxLineLength);
      return kRefused;
    }
    return kRead;
  }

  // The line Fetch gave, split into row lineIndex - firstRow of table and
  // counted: kRead, or kRefused for binary data.
  TLine Split(TProgress& progress, TCSVTable& table, int firstRow, const char* source, std::size_t n) {
    // A UTF-8 byte-order mark (as spreadsheets write) is no data.
    if (lineIndex == 0 && n >= 3 && std::memcmp(source, "\xEF\xBB\xBF", 3) == 0) {
      source += 3;
      n -= 3;
    }
    std::size_t cut = n;
    if (const void* cr = std::memchr(source, '\r', n)) cut = static_cast<std::size_t>(static_cast<const char*>(cr) - source);
    // The line's fields, then its control bytes (looked for as the line is
    // split; after a carriage return apart).
    const bool control = table.AddLine(lineIndex - firstRow, source, cut, kinds, single) ||
                         (cut < n && FirstBinaryByte(source + cut, n - cut) != std::string::npos);
    std::size_t binary = control ? FirstBinaryByte(source, n) : std::string::npos;
    // A control byte in free text (a stray one in a header written by hand)
    // is text; in a row of data, or a NUL anywhere, the file is no table.
    if (binary != std::string::npos) {
      const std::string text(source, n);
      if (IsFreeText(text, isSeparator)) binary = text.find('\0');
      if (binary != std::string::npos) {
        refusal = Format("line %d: byte 0x%02X at column %d: binary data, not a text table", lineIndex + 1,
                         static_cast<unsigned char>(text[binary]), static_cast<int>(binary) + 1);
        return kRefused;
      }
    }
    Count(progress);
    return kRead;
  }

  // The line Fetch gave, counted without being split.
  void Count(TProgress& progress) {
    progress.ReportProgress("Loading file", lineIndex);
    lineIndex++;
  }

  // The one separator when there is only one, else 0.
  char Single() const { return single; }

  int lineIndex = 0;        // lines read
  std::size_t length = 0;   // of the last line read, its line feed left out
  std::string refusal;

 private:
  TLineReader reader;
  bool isSeparator[256] = {};
  // 1: a separator; 2: a control byte a text table never holds.
  unsigned char kinds[256] = {};
  char single = '\0';
};
}  // namespace

bool LoadCSVFile(TProgress& progress, TCSVTable& table, FILE* file, const char* separators,
                 std::string* refusal) {
  if (refusal != nullptr) refusal->clear();
  TCSVLineSplitter lines(file, separators);
  // The rows of a large file are made room for at once, from the length
  // of its first lines, instead of by doubling as the rows come.
  struct stat status {};
  const bool sized = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
  const TFileStamp stamp = table.count == 0 ? StampOfDescriptor(fileno(file)) : TFileStamp();
  const int kSample = 1000;
  long long sampled = 0;
  for (;;) {
    const TCSVLineSplitter::TLine line = lines.ReadLine(progress, table, 0);
    if (line == TCSVLineSplitter::kEnd) break;
    if (line == TCSVLineSplitter::kRefused) {
      if (refusal != nullptr) *refusal = lines.refusal;
      ClearCSVTable(table);
      return false;
    }
    const int lineIndex = lines.lineIndex - 1;
    if (sized && lineIndex < kSample) {
      sampled += static_cast<long long>(lines.length) + 1;
      if (lineIndex == kSample - 1) {
        const long long expected = static_cast<long long>(status.st_size) / (sampled / kSample + 1) * 21 / 20;
        if (expected > table.capacity && expected < INT32_MAX / 2) table.SetCapacity(static_cast<int>(expected));
      }
    }
  }
  table.SetSource(stamp);
  return true;
}

struct TCSVSlices::TState : TCSVLineSplitter {
  using TCSVLineSplitter::TCSVLineSplitter;
};

TCSVSlices::TCSVSlices(FILE* file, const char* separators) : state(new TState(file, separators)) {}

TCSVSlices::~TCSVSlices() = default;

bool TCSVSlices::Next(TProgress& progress, TCSVTable& slice, int lines) {
  slice.Recycle();
  if (!state->refusal.empty()) return false;
  first = state->lineIndex;
  for (int k = 0; k < lines; k++) {
    const TCSVLineSplitter::TLine line = state->ReadLine(progress, slice, first);
    if (line == TCSVLineSplitter::kRefused) {
      slice.Recycle();
      return false;
    }
    if (line == TCSVLineSplitter::kEnd) break;
  }
  return state->lineIndex > first;
}

const std::string& TCSVSlices::Refusal() const { return state->refusal; }

void AppendCSVLine(TCSVTable& table, int r, std::string& out) {
  const int fields = table.items[r].count;
  for (int k = 0; k < fields; k++) {
    const char* text = table.items[r][k];
    if (table.semicolons && std::strchr(text, ';') != nullptr) {
      char* field = table.FieldText(r, k);
      for (char* p = field; *p; p++)
        if (*p == ';') *p = ',';
    }
    if (k > 0) out += ';';
    out += text;
  }
  out += '\n';
}

bool SaveCSVFile(TProgress& progress, TCSVTable& table, FILE* file) {
  const TFileStamp source = table.Source();
  std::string line;  // one write per row
  for (int r = 0; r < table.count; r++) {
    line.clear();
    AppendCSVLine(table, r, line);
    std::fwrite(line.data(), 1, line.size(), file);
    progress.ReportProgress("Saving file", r);
  }
  // A table whose texts were only written still holds what its file held.
  if (table.Source().exists != source.exists) table.SetSource(source);
  table.semicolons = false;
  return std::ferror(file) == 0;
}

namespace {
// Whether a line of a file split at ";" reads as fields that SaveCSVFile
// writes back as the same bytes: no control byte (a carriage return
// included), no double quote, no empty field (a separator at either end or
// after another).  The first line's byte-order mark is looked at apart.
bool WrittenBackAsItIs(const char* s, std::size_t n) {
  if (n == 0) return true;
  if (s[0] == ';' || s[n - 1] == ';') return false;
  std::size_t i = 0;
  unsigned previous = 0;  // 1: the byte before i is a separator
#ifdef __SSE2__
  const __m128i separator = _mm_set1_epi8(';'), quote = _mm_set1_epi8('"'), below = _mm_set1_epi8(0x1F);
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const unsigned odd = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes))));
    const unsigned separators = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separator)));
    if (odd != 0 || (separators & ((separators << 1) | previous)) != 0) return false;
    previous = separators >> 15;
  }
#endif
  for (; i < n; i++) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c < 0x20) return false;
    const unsigned here = c == ';' ? 1 : 0;
    if (here & previous) return false;
    previous = here;
  }
  return true;
}
}  // namespace

bool CopyCSVFile(TProgress& progress, FILE* in, const char* separators, FILE* out,
                 const std::function<bool(int line, std::string& text)>& replace, std::string* refusal) {
  if (refusal != nullptr) refusal->clear();
  TCSVLineSplitter lines(in, separators);
  TNoProgress quiet;  // the copy reports its own, less often than per line
  const int kProgressLines = 1024;
  // Lines as they stand only where the reading splits at ";" alone.
  const bool asTheyStand = lines.Single() == ';';
  const std::size_t kWrite = 1 << 20;
  std::string text, replaced;
  text.reserve(kWrite + (1 << 16));
  TCSVTable row;
  int emptyRows = 0;  // rows without fields not written yet: none at the end
  bool written = true;
  auto flush = [&] {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size()) written = false;
    text.clear();
  };
  auto rowWithFields = [&] {
    text.append(static_cast<std::size_t>(emptyRows), '\n');
    emptyRows = 0;
  };
  for (;;) {
    const char* source = nullptr;
    std::size_t n = 0;
    TCSVLineSplitter::TLine line = lines.Fetch(source, n);
    if (line == TCSVLineSplitter::kEnd) break;
    if (line == TCSVLineSplitter::kRead) {
      replaced.clear();
      const int index = lines.lineIndex;
      if (replace(index, replaced)) {
        rowWithFields();
        text += replaced;
        lines.Count(quiet);
      } else if (asTheyStand && WrittenBackAsItIs(source, n) &&
                 !(index == 0 && n >= 3 && std::memcmp(source, "\xEF\xBB\xBF", 3) == 0)) {
        if (n == 0) {
          emptyRows++;
        } else {
          rowWithFields();
          text.append(source, n);
          text += '\n';
        }
        lines.Count(quiet);
      } else {
        row.Recycle();
        line = lines.Split(quiet, row, index, source, n);
        if (line == TCSVLineSplitter::kRead) {
          if (row.count == 0) {
            emptyRows++;
          } else {
            rowWithFields();
            AppendCSVLine(row, 0, text);
          }
        }
      }
    }
    if (line == TCSVLineSplitter::kRefused) {
      if (refusal != nullptr) *refusal = lines.refusal;
      return false;
    }
    if (lines.lineIndex % kProgressLines == 0) progress.ReportProgress("Saving file", lines.lineIndex);
    if (text.size() >= kWrite) flush();
  }
  flush();
  return written && std::ferror(out) == 0;
}

void ClearCSVTable(TCSVTable& table) { table.Clear(); }

void SetCSVField(TCSVTable& table, int row, int column, const char* text) { table.SetField(row, column, text); }

void AddCSVField(TCSVTable& table, int row, const char* text) { table.AddField(row, text); }

void CopyCSVRow(TCSVTable& table, int row, const TCSVRow& from) { table.CopyRow(row, from); }

void CopyCSVTable(const TCSVTable& from, TCSVTable& to) {
  if (&from == &to) return;
  to.Clear();
  to.SetCapacity(from.count + 16);
  // The source's flag says whether any field holds ";": no need to look.
  for (int r = 0; r < from.count; r++) to.CopyRow(r, from.items[r], false);
  to.SetSource(from.Source());
  to.semicolons = from.semicolons;
}

bool LoadCSVPath(TProgress& progress, TCSVTable& table, const std::string& path, const char* separators,
                 std::string* refusal) {
  if (refusal != nullptr) refusal->clear();
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  ClearCSVTable(table);
  std::string why;
  const bool read = LoadCSVFile(progress, table, file, separators, &why);
  std::fclose(file);
  if (!read && refusal != nullptr) *refusal = NamedRefusal(path, why);
  return read;
}

std::string NamedRefusal(const std::string& name, const std::string& refusal) {
  if (name.empty() || refusal.compare(0, 5, "line ") != 0) return refusal;
  return name + ":" + refusal.substr(5);
}
