// Faults injected into every save: the reset, the upload (dataset,
// best-known solutions, history, PSPLIB and research reports, QUARX
// report), the withdrawal (best-known solutions, dataset, history) and the
// instance generation run with the N-th create, write, flush, fsync, close
// or rename failing, for N = 1, 2, ... until the operation saves
// everything.  After every failure each file is byte for byte what it was
// before or what a run without failure writes, no temporary file is left,
// and a message names the file that could not be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "DatasetReset.h"
#include "FakeHost.h"
#include "FaultyFileSystem.h"
#include "Generation.h"
#include "InstanceTestSupport.h"
#include "Upload.h"
#include "Withdraw.h"

namespace {
namespace fs = std::filesystem;

// Comparing two snapshots compares the set of file names and every byte of their text; folders are
// not recorded, so an empty one makes no difference.
typedef std::map<std::string, std::string> TSnapshot;  // relative path -> text

TSnapshot Snapshot(const std::string& folder) {
  TSnapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadText(entry.path().string());
  return files;
}

// Rows that make a dataset longer than one piece of a save (64 KiB).
std::string Padding() {
  // The rows add up to 69,390 bytes, above the 65,536 of one piece, so a failure can also strike
  // after part of the file has been written.
  std::string rows;
  for (int i = 0; i < 1500; i++) rows += "Note;padding row " + std::to_string(i) + " of a long dataset header\n";
  return rows;
}

// The instances and results of the PSPLIB upload fixture.
void CopyPsplibUpload(const std::string& folder) {
  for (const char* name : {"j301_1.sm", "j12010_5.sm", "psplib.csv", "psplib-results.csv"})
    fs::copy(FixtureFolder() + "/upload/" + name, folder + "/" + name);
  // The copy does not create the folder it copies into, so sub has to exist first. It holds a
  // second j301_1.sm under the same name.
  fs::create_directory(folder + "/sub");
  fs::copy(FixtureFolder() + "/upload/sub/j301_1.sm", folder + "/sub/j301_1.sm");
}

// setUp runs again before every attempt while the snapshot it is compared with is taken once, so
// it has to write the same bytes each time. run gets a new session on each call.
struct TScenario {
  const char* name;
  std::function<void(const std::string& folder)> setUp;  // fills the empty folder
  std::function<void(TSession& session, const std::string& folder)> run;
};

// One host and one faulty file system serve all runs of a test. Sweep first makes a run without
// failure as the reference, then repeats the scenario with one armed failure at a time and
// compares the folder with the states before and after that reference.
class FaultInjection : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  FakeHost host;
  FaultyFileSystem files;

  // Empties the scratch folder but keeps the folder itself, and clears the host, so that Boxes
  // holds the messages of the current run alone.
  void Fresh(const TScenario& scenario) {
    for (const auto& entry : fs::directory_iterator(scratch.path)) fs::remove_all(entry);
    scenario.setUp(scratch.path);
    host.boxes.clear();
    host.records.clear();
  }
  std::string Boxes() const {
    std::string all;
    for (const FakeHost::Box& box : host.boxes) all += box.text + "|";
    return all;
  }

  // The sweep over every step and every N for one scenario.
  void Sweep(const TScenario& scenario) {
    SCOPED_TRACE(scenario.name);
    WorkingFolder here(scratch.path);
    Fresh(scenario);
    const TSnapshot before = Snapshot(scratch.path);
    // The sweep counts from 1, so 0 stands for a run in which nothing fails.
    files.Arm(FaultyFileSystem::kWrite, 0);
    {
      // The inner block ends the session before the snapshot, so whatever its destruction does to
      // the files is seen too.
      TSession session(&host, &files);
      scenario.run(session, scratch.path);
    }
    const TSnapshot reference = Snapshot(scratch.path);
    ASSERT_NE(before, reference) << "the scenario writes something";
    int failures = 0;
    for (int step = 0; step < FaultyFileSystem::kSteps; step++) {
      const FaultyFileSystem::TStep kind = FaultyFileSystem::TStep(step);
      // No end condition: the loop leaves by the break once N exceeds the steps of this kind. An
      // operation with three writes fails for N = 1, 2, 3 and runs through at N = 4.
      for (int n = 1;; n++) {
        SCOPED_TRACE(testing::Message() << FaultyFileSystem::Name(kind) << " " << n);
        ASSERT_LT(n, 500) << "the operation never ran without a failure";
        Fresh(scenario);
        files.Arm(kind, n);
        {
          TSession session(&host, &files);
          scenario.run(session, scratch.path);
        }
        const TSnapshot after = Snapshot(scratch.path);
        // Nothing failed, so the run must equal the reference. N above 1 shows that this kind of
        // step did occur and was made to fail.
        if (!files.failed) {
          EXPECT_EQ(after, reference);
          EXPECT_GT(n, 1) << "every save has each step at least once";
          break;
        }
        failures++;
        // Files are judged one by one, not as a set: after a failure some may be new and others
        // still old, but none may be a mixture or partly written.
        for (const auto& file : after) {
          EXPECT_EQ(file.first.find(".tmp"), std::string::npos) << "temporary file left: " << file.first;
          const auto old = before.find(file.first);
          const auto fresh = reference.find(file.first);
          const bool asBefore = old != before.end() && old->second == file.second;
          const bool asReference = fresh != reference.end() && fresh->second == file.second;
          EXPECT_TRUE(asBefore || asReference) << file.first << " is neither the old nor the new file";
        }
        // A file may be missing only if the run without failure removes it as well.
        for (const auto& file : before)
          EXPECT_TRUE(after.count(file.first) > 0 || reference.count(file.first) == 0) << file.first << " vanished";
        // An empty name would be found at position 0 of any text, and the check of the message
        // below would pass without proving anything.
        ASSERT_FALSE(files.failedFile.empty());
        EXPECT_NE(Boxes().find(files.failedFile), std::string::npos)
            << "no message names " << files.failedFile << ": " << Boxes();
      }
    }
    // Each kind adds at least one failure, so a total above kSteps means that some kind was also
    // made to fail at a later occurrence.
    EXPECT_GT(failures, FaultyFileSystem::kSteps);
  }
};
}  // namespace

TEST_F(FaultInjection, Reset) {
  // Ref1 points at the fixture's own instance files, so the scratch folder starts with set.csv
  // alone.
  const std::string instances = FixtureFolder() + "/instances/";
  Sweep({"reset",
         [&](const std::string& folder) {
           WriteText(folder + "/set.csv", "Title;faults\nFormat;rcp\n" + Padding() + "ID;Ref1;Ref2;Ref3\n1;" +
                                              instances + "chain3.rcp;0;0\n2;" + instances + "capacity.rcp;0;0\n" +
                                              "# Record sets:\nID;1\n# Author(s);someone\n");
         },
         [](TSession& session, const std::string& folder) { InitiateLBUB(session, folder + "/set.csv", true); }});
}

TEST_F(FaultInjection, UploadWithPsplibReports) {
  Sweep({"upload, PSPLIB",
         [](const std::string& folder) {
           CopyPsplibUpload(folder);
           // The padding goes in front of the first "ID;", among the header rows, so the instance
           // rows stay as they are. The text must contain "ID;": otherwise substr would be called
           // with npos and throw.
           std::string text = ReadText(folder + "/psplib.csv");
           WriteText(folder + "/J30set.csv", text.substr(0, text.find("ID;")) + Padding() + text.substr(text.find("ID;")));
         },
         [](TSession& session, const std::string& folder) {
           UploadResults(session, folder + "/J30set.csv", folder + "/psplib-results.csv", true, kUploadAll, true,
                         false);
         }});
}

TEST_F(FaultInjection, UploadWithQuarxReport) {
  Sweep({"upload, QUARX",
         [](const std::string& folder) {
           // With a report already in place, a failed append must leave the earlier text whole, or
           // the earlier text with the complete new report behind it.
           CopyPsplibUpload(folder);
           // A report of an earlier upload, which the run appends to.
           WriteText(folder + "/psplib_QUARXreport.txt", "\nQUARX UB report for instance 9 (earlier)\n1 0 1\n");
         },
         [](TSession& session, const std::string& folder) {
           UploadResults(session, folder + "/psplib.csv", folder + "/psplib-results.csv", true, kUploadAll, false,
                         true);
         }});
}

TEST_F(FaultInjection, UploadIntoADatasetWithHistory) {
  // The history file is replaced as the dataset is.
  Sweep({"upload, history",
         [](const std::string& folder) {
           CopyPsplibUpload(folder);
           // The history file exists before the run, so a failed save has an old version that must
           // survive.
           WriteText(folder + "/psplib.history.csv", "# Orvanel bound history;1\n");
         },
         [](TSession& session, const std::string& folder) {
           UploadResults(session, folder + "/psplib.csv", folder + "/psplib-results.csv", true, kUploadAll, false,
                         false);
         }});
}

TEST_F(FaultInjection, Withdrawal) {
  // Best-known solutions, dataset and history, in that order.
  Sweep({"withdrawal",
         [](const std::string& folder) {
           CopyPsplibUpload(folder);
           // This session is not given the faulty file system: the upload that prepares the folder
           // must neither fail nor use up steps of the armed count.
           TSession plain;
           UploadResults(plain, folder + "/psplib.csv", folder + "/psplib-results.csv", true, kUploadAll, false,
                         false);
         },
         [](TSession& session, const std::string& folder) {
           // The same time in every run, so that a recorded time cannot make a file differ from
           // the reference.
           session.recordTime = 1800000000;
           WithdrawReference(session, folder + "/psplib.csv", 1, "wrong", TWithdrawOptions());
         }});
}

TEST_F(FaultInjection, Generation) {
  Sweep({"generation",
         [](const std::string& folder) {
           for (const char* name : {"chain3.rcp", "capacity.rcp"})
             fs::copy(FixtureFolder() + "/instances/" + name, folder + "/" + name);
           fs::copy(FixtureFolder() + "/upload/choice.rcs", folder + "/choice.rcs");
           // The output folder is made here, as part of the state before the run.
           fs::create_directory(folder + "/out");
           WriteText(folder + "/set.csv", "Title;generation\nFormat;rcp\nID;Ref1;Ref2;Ref3\n"
                                          "1;chain3.rcp;0;0;0;0;0;0;0;0;0;0;0\n2;capacity.rcp;0;0;0;0;0;0;0;0;0;0;0\n");
           WriteText(folder + "/combined.csv", "Title;generation\nFormat;rcs\nID;Ref1;Ref2;Ref3\n"
                                               "3;choice.rcs;0;0;0;0;0;0;0;0;0;0;0\n");
         },
         [](TSession& session, const std::string& folder) {
           // Both calls share one armed count, so a larger N lets the first set through and
           // strikes in the second. IDs 1 and 2 against 3 keep the outputs apart under the common
           // prefix.
           GenerateInstanceSet(session, folder + "/set.csv", folder + "/out/I");
           GenerateInstanceSet(session, folder + "/combined.csv", folder + "/out/I");
         }});
}
