// TDatasetExtract: the rows of a dataset an upload can touch, gathered a
// slice at a time, and the file written again around them.
#include "DatasetExtract.h"

#include "DatasetFile.h"

namespace {
// IDs below this are marked in a bitmap (8 MB at most): the test for each
// of a million rows is then one load.
const int kIdBitsLimit = 1 << 26;
// The instance format is read from the first rows of a dataset.
const int kLeadingRows = 10;
}  // namespace

void TDatasetExtract::Want(const TCSVTable& results) {
  ids.clear();
  idBits.clear();
  names.clear();
  fileNames.clear();
  for (int g = 0; g < results.count; g++) {
    if (results.items[g].count <= 3) continue;
    const char* field = results.items[g][0];
    int id = 0;
    switch (ReadInteger(field, id)) {
      case kNumberRead:
        if (id <= 0) break;
        ids.insert(id);
        if (id < kIdBitsLimit) {
          const std::size_t word = static_cast<std::size_t>(id) / 64;
          if (idBits.size() <= word) idBits.resize(word + 1, 0);
          idBits[word] |= std::uint64_t{1} << (id % 64);
        }
        break;
      case kNotANumber:
        names.insert(field);
        fileNames.insert(FileNameOf(field));
        break;
      case kBeyond32Bits:
        break;
    }
  }
}

bool TDatasetExtract::MadeFor(const TCSVTable& results) const {
  TDatasetExtract other;
  other.Want(results);
  return other.ids == ids && other.names == names;
}

void TDatasetExtract::Begin(const TFileStamp& fileStamp) {
  stamp = fileStamp;
  rows.Clear();
  fileRows.clear();
  idLines.clear();
  increasing = true;
  beyond.clear();
  leftOut.clear();
  largestReference = 0;
  hasInstance = false;
  nextRow = 0;
}

bool TDatasetExtract::Wanted(const TCSVTable& slice, int r, int id) const {
  const std::size_t word = static_cast<std::size_t>(id) / 64;
  if (id < kIdBitsLimit ? word < idBits.size() && (idBits[word] >> (id % 64) & 1) != 0 : ids.count(id) > 0)
    return true;
  if (fileNames.empty()) return false;
  // A result that names a file finds the single-file row of that Ref1, or
  // of that file name in another folder.
  const TInstanceRecord record(slice, r);
  return record.SingleFile() && fileNames.count(FileNameOf(record.File().Text())) > 0;
}

void TDatasetExtract::Add(const TCSVTable& slice, int firstRow) {
  // Empty lines at the end of the slice before were no rows of it; a row
  // after them makes them rows of the file.
  if (slice.count > 0) {
    for (; nextRow < firstRow; nextRow++) {
      rows.EmptyRow(rows.count);
      fileRows.push_back(nextRow);
    }
    nextRow = firstRow + slice.count;
  }
  for (int r = 0; r < slice.count; r++) {
    const int row = firstRow + r;
    bool keep = true;
    if (IsInstanceRow(slice, r)) {
      const TInstanceRecord record(slice, r);
      const int id = record.ID();
      hasInstance = true;
      if (!idLines.empty() && id <= idLines.back().first) increasing = false;
      idLines.emplace_back(id, row + 1);
      for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
        const int reference = record.Bound(kind).ReferenceNumber();
        if (reference > largestReference) largestReference = reference;
      }
      keep = row < kLeadingRows || Wanted(slice, r, id);
    }
    if (!keep) continue;
    const int at = rows.count;
    rows.EmptyRow(at);
    CopyCSVRow(rows, at, slice.items[r]);
    fileRows.push_back(row);
  }
  for (TRowProblem& problem : ValuesBeyond32Bits(slice, firstRow)) beyond.push_back(std::move(problem));
  for (TRowProblem& problem : LeftOutRows(slice, firstRow)) leftOut.push_back(std::move(problem));
}

bool TDatasetExtract::Read(TProgress& progress, const std::string& path, std::string& refusal) {
  refusal.clear();
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  Begin(StampOfDescriptor(fileno(file)));
  TCSVSlices slices(file, ";");
  TCSVTable slice;
  while (slices.Next(progress, slice, kScanSliceRows)) Add(slice, slices.FirstLine());
  std::fclose(file);
  if (slices.Refusal().empty()) return true;
  refusal = NamedRefusal(path, slices.Refusal());
  Begin(TFileStamp());
  return false;
}

bool TDatasetExtract::Serves(const std::string& path, const TCSVTable& results) const {
  return stamp.exists && StampOf(path) == stamp && MadeFor(results);
}

std::vector<TDuplicateID> TDatasetExtract::Duplicates() const {
  return increasing ? std::vector<TDuplicateID>() : DuplicateIDs(idLines);
}

bool TDatasetExtract::Write(TProgress& progress, const std::string& path, TCSVTable& work, FILE* out,
                            std::string& why) const {
  const char* const kChanged = "the dataset file changed while the upload ran";
  FILE* in = std::fopen(path.c_str(), "r");
  if (in == nullptr) {
    why = "the dataset file cannot be read again";
    return false;
  }
  if (StampOfDescriptor(fileno(in)) != stamp) {
    std::fclose(in);
    why = kChanged;
    return false;
  }
  std::size_t next = 0;
  std::string refusal;
  const bool copied = CopyCSVFile(
      progress, in, ";", out,
      [&](int line, std::string& text) {
        if (next >= fileRows.size() || fileRows[next] != line) return false;
        AppendCSVLine(work, static_cast<int>(next++), text);
        return true;
      },
      &refusal);
  const bool same = StampOfDescriptor(fileno(in)) == stamp;
  std::fclose(in);
  if (!copied && !refusal.empty()) {
    why = NamedRefusal(path, refusal);
    return false;
  }
  if (!same || next != fileRows.size()) {
    why = kChanged;
    return false;
  }
  if (!copied) {
    why = "the new dataset file cannot be written";
    return false;
  }
  // The rows the upload appended (its record set).
  std::string text;
  for (int r = Kept(); r < work.count; r++) AppendCSVLine(work, r, text);
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::ferror(out) == 0;
}
