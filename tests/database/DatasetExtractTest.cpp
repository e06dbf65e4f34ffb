// An upload into a dataset nobody holds goes through the file a slice at a
// time, keeping only the rows the results name: on random datasets (header
// rows, left-out rows, shared IDs, numbers beyond 32 bits, files named in
// other folders, carriage returns, doubled separators, record sets, empty
// lines at the end) and random results (by ID and by file name, every type,
// bad values, contradictions, verified and failing schedules) it answers,
// shows, logs and writes exactly what the upload with the whole table does.
// An extract serves only the file and the results it was made for, and a
// file changed under it is never written over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CSVTable.h"
#include "DatasetFile.h"
#include "DatasetExtract.h"
#include "ExampleSchedules.h"
#include "FakeHost.h"
#include "FileStamp.h"
#include "InstanceTestSupport.h"
#include "Upload.h"

namespace {
namespace fs = std::filesystem;

const char* const kExampleFiles[] = {"instances/j301_1.sm", "instances/j305_3.sm", "instances/j3013_2.sm",
                                     "instances/j3025_1.sm"};
const int kExampleOptima[] = {43, 76, 62, 93};

std::string Pick(std::mt19937& random, std::initializer_list<const char*> texts) {
  return *(texts.begin() + random() % texts.size());
}

// A line as hand tools may leave it: now and then a doubled separator or a
// carriage return, which the reading takes as the plain line.
std::string Line(std::mt19937& random, std::string row) {
  if (random() % 12 == 0) {
    const std::size_t at = row.find(';');
    if (at != std::string::npos) row.insert(at, ";");
  }
  if (random() % 12 == 0) row += "\r";
  return row + "\n";
}

// The bounds of the dataset's rows by ID, for results near them.
typedef std::map<int, std::pair<int, int>> TBoundsByID;

std::string RandomDataset(std::mt19937& random, bool examples, TBoundsByID& bounds) {
  std::string text = random() % 10 == 0 ? "\xEF\xBB\xBF" : "";
  text += Line(random, "Title;random set");
  if (random() % 3 == 0) text += "Description;\"a;b\" c\n";
  text += Line(random, "Format;sm");
  if (random() % 4 == 0) text += "\n";
  text += Line(random, "ID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time;"
                       "CPM;Sum PT");
  const int n = 1 + static_cast<int>(random() % 12);
  std::vector<int> ids;
  for (int i = 1; i <= n; i++) ids.push_back(i);
  if (random() % 6 == 0) std::shuffle(ids.begin(), ids.end(), random);
  if (n > 2 && random() % 15 == 0) ids[2] = ids[1];
  for (int i = 0; i < n; i++) {
    const int id = ids[static_cast<std::size_t>(i)];
    if (random() % 10 == 0) text += Line(random, "x" + std::to_string(id) + ";f.sm;0;0;1;1;1;1;1;1;0;0;0;1;1");
    std::string file = "d" + std::to_string(random() % 3) + "/f" + std::to_string(random() % 8) + ".sm";
    int lb = 20 + static_cast<int>(random() % 30), ub = lb + static_cast<int>(random() % 10);
    if (examples && id <= 4) {
      file = kExampleFiles[id - 1];
      lb = kExampleOptima[id - 1];
      ub = kExampleMakespans[id - 1] + static_cast<int>(random() % 4);
    }
    bounds[id] = {lb, ub};
    const std::string resources = random() % 8 == 0 ? "r.txt;" + std::to_string(id) : "0;0";
    std::string row = std::to_string(id) + ";" + file + ";" + resources + ";" + std::to_string(lb) + ";" +
                      Pick(random, {"CPM", "1", "2", "4"}) + ";" + std::to_string(random() % 50) + ";" +
                      std::to_string(ub) + ";" + Pick(random, {"Sum PT", "1", "3"}) + ";" +
                      (random() % 30 == 0 ? "99999999999" : std::to_string(random() % 50)) + ";";
    row += lb == ub && random() % 2 == 0 ? std::to_string(lb) + ";2;7" : "0;0;0";
    row += ";" + std::to_string(lb - static_cast<int>(random() % 5)) + ";" + std::to_string(ub + 20);
    text += Line(random, row);
  }
  if (random() % 2 == 0) {
    text += "# Record sets:\n";
    text += Line(random, "ID;" + std::to_string(2 + random() % 5));
    text += "# Author(s);someone\n# Reference;a paper\n";
  }
  if (random() % 4 == 0) text += "\n\n";
  if (random() % 5 == 0 && text.back() == '\n') text.pop_back();
  return text;
}

std::string RandomResults(std::mt19937& random, bool examples, const TBoundsByID& bounds, int k) {
  std::string text = "# Author(s);r" + std::to_string(k) + "\n# Reference;p\n# Date;2025\n";
  text += random() % 2 == 0 ? "ID;Type;Value;Time;Solution\n" : "ID;Type;Value;Time\n";
  const int m = 1 + static_cast<int>(random() % 8);
  for (int j = 0; j < m; j++) {
    const int id = 1 + static_cast<int>(random() % 14);
    if (examples && id <= 4 && random() % 2 == 0) {
      text += ExampleUpper(id, static_cast<int>(random() % 7) - 1, static_cast<int>(random() % 9));
      continue;
    }
    if (random() % 15 == 0) {
      text += std::to_string(id) + ";lower bound;40\n";
      continue;
    }
    const std::string name =
        random() % 5 != 0 ? std::to_string(id)
                          : Pick(random, {"0", "-1", "abc.sm", "f3.sm", "d1/f3.sm", "e/f5.sm", "99999999999"});
    const std::string type = random() % 25 == 0 ? "bogus" : Pick(random, {"lower bound", "heuristic", "optimal"});
    // Mostly near the row's bounds; now and then one that contradicts them
    // or is no number.
    const auto row = bounds.find(id);
    const int lb = row != bounds.end() ? row->second.first : 30, ub = row != bounds.end() ? row->second.second : 40;
    int near = type == "heuristic" ? lb + static_cast<int>(random() % (ub - lb + 3))
                                   : lb - 2 + static_cast<int>(random() % (ub - lb + 3));
    if (random() % 12 == 0) near = type == "heuristic" ? lb - 3 : ub + 3;
    const std::string value =
        random() % 25 == 0 ? Pick(random, {"x", "7.5", "-3", "40.0000001"}) : std::to_string(near);
    const std::string time = random() % 12 == 0 ? Pick(random, {"t", "3.7", "-1"}) : std::to_string(random() % 90);
    text += name + ";" + type + ";" + value + ";" + time + "\n";
  }
  return text;
}

// Everything an upload leaves behind.
struct TRun {
  std::vector<bool> answers;
  std::vector<std::string> messages;
  std::vector<std::string> shown;  // boxes and log records
  std::vector<std::string> files;  // name and bytes of every file of the folder
  int verified = 0;                 // schedules verified
};

TRun Upload(const std::string& folder, const std::string& dataset, const std::vector<std::string>& results,
            bool verify, bool whole) {
  WorkingFolder here(folder);
  FakeSession fake;
  fake.session.recordTime = 1800000000;
  WriteText("set.csv", dataset);
  TRun run;
  for (std::size_t k = 0; k < results.size(); k++) {
    const std::string name = "res" + std::to_string(k) + ".csv";
    WriteText(name, results[k]);
    TUploadOutcome outcome;
    TCSVTable table;
    if (whole) LoadCSVPath(fake.session, table, "set.csv", ";");
    run.answers.push_back(UploadResults(fake.session, "set.csv", name, verify, kUploadAll, false, false,
                                        whole ? &table : nullptr, nullptr, &outcome));
    run.messages.push_back(outcome.message);
    run.verified += outcome.verified;
  }
  for (const FakeHost::Box& box : fake.host.boxes) run.shown.push_back(box.caption + ": " + box.text);
  for (const FakeHost::Record& record : fake.host.records) run.shown.push_back(record.function + ": " + record.text);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file())
      run.files.push_back(entry.path().filename().string() + "\n" + ReadText(entry.path().string()));
  std::sort(run.files.begin(), run.files.end());
  return run;
}

TEST(DatasetExtract, UploadsAsTheWholeTableOnRandomDatasets) {
  std::mt19937 random(17);
  int saved = 0, refused = 0, verified = 0;
  for (int round = 0; round < 300; round++) {
    const bool examples = round % 3 == 0;
    TBoundsByID bounds;
    const std::string dataset = RandomDataset(random, examples, bounds);
    const std::vector<std::string> results = {RandomResults(random, examples, bounds, 0),
                                              RandomResults(random, examples, bounds, 1)};
    SCOPED_TRACE(dataset + "--- results ---\n" + results[0] + "---\n" + results[1]);
    ScratchFolder whole, streamed;
    if (examples)
      for (const std::string& folder : {whole.path, streamed.path})
        fs::copy(std::string(ORVANEL_SOURCE_DIR) + "/examples/instances", folder + "/instances");
    const TRun expected = Upload(whole.path, dataset, results, examples, true);
    const TRun got = Upload(streamed.path, dataset, results, examples, false);
    EXPECT_EQ(got.answers, expected.answers);
    EXPECT_EQ(got.messages, expected.messages);
    EXPECT_EQ(got.shown, expected.shown);
    EXPECT_EQ(got.files, expected.files);
    EXPECT_EQ(got.verified, expected.verified);
    verified += expected.verified;
    for (const std::string& message : expected.messages) {
      if (message.find("Results saved in") != std::string::npos) saved++;
      if (message.find("Invalid data found") != std::string::npos) refused++;
    }
  }
  // The random cases reach the saves, the refusals and the verification.
  EXPECT_GT(saved, 100) << refused;
  EXPECT_GT(refused, 100) << saved;
  EXPECT_GT(verified, 0);
}

// What an extract holds, as text.
std::string Contents(const TDatasetExtract& extract) {
  std::string text = "kept";
  for (int i = 0; i < extract.Kept(); i++) {
    text += " " + std::to_string(extract.FileRow(i)) + ":";
    for (int k = 0; k < CSVFieldCount(extract.rows, i); k++) text += std::string(CSVField(extract.rows, i, k)) + "|";
  }
  text += "\nlargest " + std::to_string(extract.LargestReference()) + " instances " +
          std::to_string(extract.HasInstance()) + "\nduplicates " + DuplicateIDsText(extract.Duplicates()) +
          "\nleft out " + LeftOutRowsText(extract.LeftOut());
  for (const TRowProblem& problem : extract.Beyond32Bits())
    text += "\nbeyond " + std::to_string(problem.line) + " " + problem.text;
  return text;
}

// The extract the command line gathers while it checks the dataset in
// slices of any size holds what one read here holds.
TEST(DatasetExtract, GatheredWhileCheckingAsReadWhole) {
  std::mt19937 random(23);
  ScratchFolder folder;
  WorkingFolder here(folder.path);
  int compared = 0;
  for (int round = 0; round < 400; round++) {
    TBoundsByID bounds;
    const std::string dataset = RandomDataset(random, false, bounds);
    TCSVTable results;
    TableFromText(results, RandomResults(random, false, bounds, 0));
    WriteText("set.csv", dataset);
    SCOPED_TRACE(dataset);
    FakeSession fake;
    TDatasetExtract read, gathered;
    read.Want(results);
    std::string refusal;
    ASSERT_TRUE(read.Read(fake.session, "set.csv", refusal)) << refusal;
    gathered.Want(results);
    gathered.Begin(StampOf("set.csv"));
    FILE* file = std::fopen("set.csv", "r");
    ASSERT_NE(file, nullptr);
    TRowSplit split;
    const int slice = 1 + static_cast<int>(random() % 6);
    const bool accepted = ScanDataset(
        fake.session, file, split, "set.csv",
        [&](const TCSVTable& rows, int first) { gathered.Add(rows, first); }, slice);
    std::fclose(file);
    if (!accepted) continue;  // refused before any upload
    compared++;
    EXPECT_EQ(Contents(gathered), Contents(read)) << "slices of " << slice;
    EXPECT_TRUE(gathered.Serves("set.csv", results));
  }
  EXPECT_GT(compared, 200);
}

// An extract serves the file it was made from, as it was, and the results
// it was made for; an upload given one that no longer serves reads the
// file again.
TEST(DatasetExtract, ServesOnlyItsFileAndResults) {
  ScratchFolder folder;
  WorkingFolder here(folder.path);
  FakeSession fake;
  const std::string set = "Title;t\nID;Ref1;Ref2;Ref3\n1;a.sm;0;0;30;1;0;40;1;0;0;0;0;30;50\n"
                          "2;b.sm;0;0;30;1;0;40;1;0;0;0;0;30;50\n";
  WriteText("set.csv", set);
  TCSVTable results, other;
  TableFromText(results, "# Author(s);x\nID;Type;Value;Time\n2;lower bound;35;1\n");
  TableFromText(other, "# Author(s);x\nID;Type;Value;Time\n1;lower bound;35;1\n");
  TDatasetExtract extract;
  extract.Want(results);
  std::string refusal;
  ASSERT_TRUE(extract.Read(fake.session, "set.csv", refusal));
  EXPECT_TRUE(extract.Serves("set.csv", results));
  EXPECT_FALSE(extract.Serves("set.csv", other));
  // Row 1 is among the first rows, always kept; row 2 is named.
  EXPECT_EQ(extract.Kept(), 4);

  // The same text saved again (another file renamed over it).
  WriteText("set.new", set);
  ASSERT_EQ(std::rename("set.new", "set.csv"), 0);
  EXPECT_FALSE(extract.Serves("set.csv", results));

  // Given the stale extract, the upload reads the file as it is now: row 1
  // is the one its results name.
  TUploadOutcome outcome;
  ASSERT_TRUE(UploadResults(fake.session, "set.csv", "unused.csv", false, kUploadAll, false, false, nullptr, &other,
                            &outcome, TCallerDataset::kKept, &extract));
  EXPECT_EQ(outcome.newLowerBounds, 1) << outcome.message;
  EXPECT_NE(ReadText("set.csv").find("1;a.sm;0;0;35;2;1;"), std::string::npos) << ReadText("set.csv");
}

// A file changed after its extract was made is not written over: the
// writing refuses and says why.
TEST(DatasetExtract, NeverWritesAroundAChangedFile) {
  ScratchFolder folder;
  WorkingFolder here(folder.path);
  FakeSession fake;
  WriteText("set.csv", "Title;t\nID;Ref1;Ref2;Ref3\n1;a.sm;0;0;30;1;0;40;1;0;0;0;0;30;50\n");
  TCSVTable results;
  TableFromText(results, "ID;Type;Value;Time\n1;lower bound;35;1\n");
  TDatasetExtract extract;
  extract.Want(results);
  std::string refusal, why;
  ASSERT_TRUE(extract.Read(fake.session, "set.csv", refusal));
  WriteText("set.csv", "Title;longer\nID;Ref1;Ref2;Ref3\n1;a.sm;0;0;30;1;0;40;1;0;0;0;0;30;50\n");
  FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(extract.Write(fake.session, "set.csv", extract.rows, out, why));
  std::fclose(out);
  EXPECT_EQ(why, "the dataset file changed while the upload ran");
}
}  // namespace
