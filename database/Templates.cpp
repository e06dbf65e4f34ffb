// Writing the dataset and results templates.
#include "Templates.h"

#include "Session.h"
#include "SafeFile.h"

// Builds two starter files for the user to fill in and the messages that report on them. The
// New...File functions hand the matching Write...Template to WriteFileSafely as a callback, and
// its result picks the created or not-created text for the box. That same result is returned, so a
// caller learns of a failure besides the box.
const char* const kNewDatasetCaption = "New dataset file";
const char* const kNewResultsCaption = "New results file";

bool WriteDatasetTemplate(FILE* file, int instances) {
  // Clamped before the header is written, so that "Number" and the instance lines agree: -3 gives
  // "Number;0" and no lines.
  if (instances < 0) instances = 0;
  std::fprintf(file, "Title;unknown\nDescription;unknown\nNumber;%d\nFormat;rcp\nID;Ref1;Ref2;Ref3;\n", instances);
  for (int i = 1; i <= instances; i++) {
    // Stops at the first failed line instead of trying the rest of a long list.
    if (std::fprintf(file, "%d;filename%d.rcp;0;0\n", i, i) < 0) return false;
  }
  std::fputs("# Record sets:\n", file);
  // The stream's error flag stays set, so this also catches a failure of the header writes, whose
  // results are not looked at.
  return std::ferror(file) == 0;
}

bool WriteResultsTemplate(FILE* file, const TCSVTable& dataset, const TVector<int>& recordRows) {
  std::fputs(
      "# Author(s);unknown\n# Reference;unknown\n# Date;unknown\n# Hardware / software;unknown\n"
      "# Stop criteria;unknown\n# Submission date;unknown\nID;Type;Value;Time;Solution\n",
      file);
  // The items are row indices into dataset, not instance IDs; an empty list leaves just the
  // header.
  for (int i = 0; i < recordRows.count; i++) {
    std::fputs(CSVField(dataset, recordRows.items[i], 0), file);
    if (std::fputs(";heuristic;0;0;0\n", file) < 0) return false;
  }
  return std::ferror(file) == 0;
}

std::string DatasetCreatedText(const std::string& path) {
  return "The dataset file " + path +
         " is created, you need to open the file with Excel or with a plain text editor, to correct the data, and "
         "then open and reset the dataset in Orvanel, to calculate the rest of the columns.";
}

std::string ResultsCreatedText(const std::string& path) {
  return "The results file " + path +
         " is created, you need to open the file with Excel or with a plain text editor, to correct the data, and "
         "then open the results file in Orvanel, to update the dataset. The type of solutions can be 'optimal', "
         "'heuristic' or 'lower bound'. The solution should keep the separator ';', and should have one starting "
         "time for each activity. If multimode instance, the starting times should be preceded by activity modes "
         "of the non-dummy activities.";
}

std::string DatasetNotCreatedText(const std::string& path, const std::string& why) {
  // Without a reason the sentence closes right after "created", with no dangling colon.
  return "\nThe dataset file " + path + " cannot be created" + (why.empty() ? "" : ": " + why) + ".";
}

std::string ResultsNotCreatedText(const std::string& path, const std::string& why) {
  return "\nThe results file " + path + " cannot be created" + (why.empty() ? "" : ": " + why) + ".";
}

bool NewDatasetFile(TSession& session, const std::string& path, int instances) {
  bool written = WriteFileSafely(session, path, [instances](FILE* f) { return WriteDatasetTemplate(f, instances); });
  // saveFailure is read after the write and just when it failed, so a reason left from an earlier
  // save cannot show up on success.
  session.ShowBox(kNewDatasetCaption, written ? DatasetCreatedText(path) : DatasetNotCreatedText(path, session.saveFailure));
  return written;
}

bool NewResultsFile(TSession& session, const std::string& path, const TCSVTable& dataset,
                    const TVector<int>& recordRows) {
  bool written = WriteFileSafely(session, path, [&dataset, &recordRows](FILE* f) {
    return WriteResultsTemplate(f, dataset, recordRows);
  });
  session.ShowBox(kNewResultsCaption, written ? ResultsCreatedText(path) : ResultsNotCreatedText(path, session.saveFailure));
  return written;
}
