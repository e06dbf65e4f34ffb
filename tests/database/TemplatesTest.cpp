// The dataset and results templates and their messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "DatasetFile.h"
#include "FakeHost.h"
#include "FaultyFileSystem.h"
#include "ResultsFile.h"
#include "SafeFile.h"
#include "Templates.h"

namespace {
// Reads in binary mode, so comparisons see the bytes as they were written. A file that cannot be
// opened gives an empty string, just as an empty file does.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/orvanel-templates-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern has to be a writable array and not a string
    // literal; path keeps a copy.
    path = mkdtemp(pattern);
  }
  // Runs also when an ASSERT leaves the test body early. The quotes keep the path one word for the
  // shell.
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

const char* const kThreeInstances =
    "Title;unknown\nDescription;unknown\nNumber;3\nFormat;rcp\nID;Ref1;Ref2;Ref3;\n"
    "1;filename1.rcp;0;0\n2;filename2.rcp;0;0\n3;filename3.rcp;0;0\n# Record sets:\n";
// Seven lines, of which six are header rows when read back: the "ID;..." line is kept apart as the
// column header.
const char* const kResultsHeader =
    "# Author(s);unknown\n# Reference;unknown\n# Date;unknown\n# Hardware / software;unknown\n"
    "# Stop criteria;unknown\n# Submission date;unknown\nID;Type;Value;Time;Solution\n";
}  // namespace

// A round trip: the dataset template is written, read back and split, and that same table and
// split then feed the results template, which is read back in turn. The steps depend on each
// other, hence the ASSERTs on the calls whose output is used later.
TEST(Templates, DatasetTemplateIsAcceptedAndSplit) {
  TempFolder folder;
  // A "%" in the name must reach the message as it stands.
  const std::string path = folder.path + "/new 100%s%d.csv";
  FakeHost host;
  TSession session{&host};
  // Opened by hand so that the check after the call shows that NewDatasetFile closes it.
  session.OpenBusyDialog();
  ASSERT_TRUE(NewDatasetFile(session, path, 3));
  EXPECT_EQ(ReadAll(path), kThreeInstances);
  EXPECT_FALSE(session.BusyDialogOpen());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "New dataset file");
  EXPECT_EQ(host.boxes[0].text,
            "The dataset file " + path +
                " is created, you need to open the file with Excel or with a plain text editor, to correct the data, "
                "and then open and reset the dataset in Orvanel, to calculate the rest of the columns.");
  EXPECT_TRUE(host.records.empty());

  TCSVTable table;
  TRowSplit split;
  ASSERT_EQ(ReadDatasetPath(session, path, table, split), kFileAccepted);
  std::vector<std::string> headers;
  // The split holds row numbers into the table, not copies of the rows. "# Record sets:" stands
  // after the records in the file but is still a header row, while the "ID" line is not among
  // them.
  for (int i = 0; i < split.headerRows.count; i++) headers.push_back(CSVField(table, split.headerRows.items[i], 0));
  EXPECT_EQ(headers, (std::vector<std::string>{"Title", "Description", "Number", "Format", "# Record sets:"}));
  ASSERT_EQ(split.recordRows.count, 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(CSVFieldCount(table, split.recordRows.items[i]), 4);
  EXPECT_STREQ(CSVField(table, split.recordRows.items[2], 1), "filename3.rcp");
  // The trailing ";" of the column header gives no field.
  EXPECT_EQ(CSVFieldCount(table, split.columnHeaderRows.items[0]), 4);

  // The results template of this dataset: 10 lines.
  const std::string results = folder.path + "/results.csv";
  // Takes the record rows of the dataset just read, so the file gets one line for each of its
  // three instances.
  ASSERT_TRUE(NewResultsFile(session, results, table, split.recordRows));
  EXPECT_EQ(ReadAll(results), std::string(kResultsHeader) +
                                  "1;heuristic;0;0;0\n2;heuristic;0;0;0\n3;heuristic;0;0;0\n");
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].caption, "New results file");
  EXPECT_EQ(host.boxes[1].text,
            "The results file " + results +
                " is created, you need to open the file with Excel or with a plain text editor, to correct the data, "
                "and then open the results file in Orvanel, to update the dataset. The type of solutions can be "
                "'optimal', 'heuristic' or 'lower bound'. The solution should keep the separator ';', and should have "
                "one starting time for each activity. If multimode instance, the starting times should be preceded by "
                "activity modes of the non-dummy activities.");
  EXPECT_NE(host.boxes[1].text.find("'optimal', 'heuristic' or 'lower bound'"), std::string::npos);

  TCSVTable resultsTable;
  TRowSplit resultsSplit;
  EXPECT_EQ(ReadResultsPath(session, results, resultsTable, resultsSplit), kFileAccepted);
  EXPECT_EQ(resultsSplit.headerRows.count, 6);
  EXPECT_EQ(resultsSplit.recordRows.count, 3);
}

TEST(Templates, InstanceCounts) {
  // Each pair is the count asked for and the count written: a negative count is treated as 0.
  const std::pair<int, int> counts[] = {{0, 0}, {-5, 0}, {1, 1}, {100, 100}};
  for (const auto& c : counts) {
    char* text = nullptr;
    size_t size = 0;
    // The stream owns the buffer until it is closed: text and size are only good to read after
    // fclose (or a flush), and the buffer must then be released with free.
    FILE* memory = open_memstream(&text, &size);
    ASSERT_TRUE(WriteDatasetTemplate(memory, c.first));
    std::fclose(memory);
    std::string written(text, size);
    std::free(text);
    int lines = 0;
    for (char ch : written) lines += ch == '\n';
    // Six lines do not depend on the count: Title, Description, Number, Format, the column header
    // and "# Record sets:". A count of 100 gives 106 lines.
    EXPECT_EQ(lines, 6 + c.second) << c.first;
    EXPECT_NE(written.find("Number;" + std::to_string(c.second) + "\n"), std::string::npos);
    if (c.second == 100) {
      // The last record is followed directly by the marker, with no blank line between them.
      EXPECT_NE(written.find("\n100;filename100.rcp;0;0\n# Record sets:\n"), std::string::npos);
    }
  }
}

// The results template lists the records view in its order, whatever the
// rows hold: short rows, full rows, IDs that are not numbers.
TEST(Templates, ResultsTemplateFollowsTheRecordsView) {
  TCSVTable dataset;
  // Unfilled places of a row are null pointers, which end the inner loop below; the "ID" row fills
  // all five, so there the k < 5 test ends it. The row count 6 in the outer loop has to follow
  // this table.
  const char* rows[][5] = {{"Title", "x"},          {"ID", "Ref1", "Ref2", "Ref3", "LB value"},
                           {"7", "a.sm", "0", "0"}, {"# Record sets:"},
                           {"a.sm", "b", "c", "d"}, {"2", "b.sm", "0", "0", "44"}};
  for (int r = 0; r < 6; r++)
    for (int k = 0; k < 5 && rows[r][k] != nullptr; k++) AddCSVField(dataset, r, rows[r][k]);
  TRowSplit split;
  ASSERT_TRUE(SplitDatasetRows(dataset, split));
  char* text = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&text, &size);
  ASSERT_TRUE(WriteResultsTemplate(memory, dataset, split.recordRows));
  std::fclose(memory);
  // Only the first field of each record is carried over. "a.sm" and "2" stand after "# Record
  // sets:" and are records all the same.
  EXPECT_EQ(std::string(text, size),
            std::string(kResultsHeader) + "7;heuristic;0;0;0\na.sm;heuristic;0;0;0\n2;heuristic;0;0;0\n");
  std::free(text);
}

TEST(Templates, FailedWritesLeaveTheOldFile) {
  TempFolder folder;
  const std::string path = folder.path + "/set.csv";
  {
    std::ofstream old(path);
    old << "Title;keep me\n";
  }
  FakeHost host;
  FaultyFileSystem files;
  TSession session{&host, &files};
  // Armed once for both calls below: each has to fail at its rename, the step that would put the
  // new content in place of the old file.
  files.Arm(FaultyFileSystem::kRename, 1, true);
  EXPECT_FALSE(NewDatasetFile(session, path, 5));
  TCSVTable empty;
  TVector<int> none;
  // An empty table and no records are enough here, since the failure comes from the rename and not
  // from the content.
  EXPECT_FALSE(NewResultsFile(session, path, empty, none));
  // Switched off again, so the missing folder further down fails with the system's own error and
  // not with the injected one.
  files.Arm(FaultyFileSystem::kRename, 0);
  EXPECT_EQ(ReadAll(path), "Title;keep me\n");
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].caption, "New dataset file");
  // Each names the system's reason for the failed step.
  EXPECT_EQ(host.boxes[0].text, "\nThe dataset file " + path + " cannot be created: Input/output error.");
  EXPECT_EQ(host.boxes[1].caption, "New results file");
  EXPECT_EQ(host.boxes[1].text, "\nThe results file " + path + " cannot be created: Input/output error.");

  // A folder that does not exist.
  EXPECT_FALSE(NewDatasetFile(session, folder.path + "/missing/set.csv", 5));
  EXPECT_EQ(host.boxes.back().text,
            "\nThe dataset file " + folder.path + "/missing/set.csv cannot be created: No such file or directory.");
}
