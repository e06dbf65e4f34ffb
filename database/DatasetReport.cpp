// Publishing a dataset as a report page.
#include "DatasetReport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>

#include "BoundHistory.h"
#include "DatasetFile.h"
#include "HistoryBounds.h"
#include "HistoryFile.h"
#include "ReportContent.h"
#include "ReportHtml.h"
#include "ReportMarkdown.h"
#include "ResultsFile.h"
#include "SafeFile.h"
#include "SchedulePicture.h"
#include "Session.h"
#include "Upload.h"

namespace fs = std::filesystem;

// A given date is returned as it stands, without a check of its form. SOURCE_DATE_EPOCH is broken
// down in UTC, so one value gives the same day on every machine: 86400 gives "1970-01-02". The
// clock, by contrast, is read in local time, as the person running the report sees the day.
std::string ReportDate(const std::string& given) {
  if (!given.empty()) return given;
  std::time_t now = std::time(nullptr);
  struct tm day {};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    gmtime_r(&now, &day);
  } else {
    localtime_r(&now, &day);
  }
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

// Both paths are resolved first (links and ".." removed), then compared component by component
// rather than as text. With folder /out/rep and path /out/report/a.csv, "rep" differs from
// "report" and the answer is false, where a plain prefix test would say true.
bool PathInsideFolder(const std::string& path, const std::string& folder) {
  std::error_code error;
  const fs::path inside = fs::canonical(path, error);
  if (error) return false;
  const fs::path outer = fs::canonical(folder, error);
  if (error) return false;
  auto o = outer.begin();
  auto i = inside.begin();
  // Running out of folder components means inside or equal; running out of path components first
  // means the path lies above the folder.
  for (; o != outer.end(); ++o, ++i)
    if (i == inside.end() || *i != *o) return false;
  return true;
}

namespace {
// stat follows links, so a link whose target is gone counts as absent, and a folder counts as
// existing.
bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// "data/set.csv" gives "data", "set.csv" gives "." and "/set.csv" gives "/", so the result is
// never empty and a "/" and a name can be appended to it.
std::string FolderOfFile(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The files the report reads: the dataset, the instance and resource
// files it names (as given, or beside the dataset), the
// best-known-solutions file.
std::vector<std::string> Inputs(const TCSVTable& dataset, const TReportRequest& request, const std::string& bks) {
  std::vector<std::string> inputs = {request.dataset};
  // The solutions file is read only to draw schedules; without them it is no input and may lie in
  // the report folder.
  if (request.schedules && Exists(bks)) inputs.push_back(bks);
  const std::string beside = FolderOfFile(request.dataset) + "/";
  std::set<std::string> seen;
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    for (const TRecordField& field : {record.File(), record.ResourceFile()}) {
      const std::string name = field.Text();
      // "0" is what a row without a resource file holds. The set keeps a file named by many rows
      // from being looked up more than once.
      if (name.empty() || name == "0" || !seen.insert(name).second) continue;
      // Both places are listed when both exist, so the report can overwrite neither, whichever one
      // the instance is loaded from.
      if (Exists(name)) inputs.push_back(name);
      if (name[0] != '/' && Exists(beside + name)) inputs.push_back(beside + name);
    }
  }
  return inputs;
}

// An instance's bounds as the schedule page names them.
std::string BoundsText(const TCSVTable& dataset, int id) {
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance() || record.ID() != id) continue;
    std::string text;
    const char* names[3] = {"LB", "UB", "OPT"};
    // The kind also indexes names, so the order of the texts must match the values of TBoundKind.
    // Unknown bounds are skipped, which gives texts such as "LB 40 [A], UB 45 [B]".
    for (TBoundKind kind : {kLowerBound, kUpperBound, kOptimum}) {
      const TBoundFields bound = record.Bound(kind);
      if (!bound.Known()) continue;
      text += (text.empty() ? "" : ", ") + std::string(names[kind]) + " " + std::to_string(bound.Value()) + " [" +
              bound.reference.Text() + "]";
    }
    return text.empty() ? "none known" : text;
  }
  return "none known";
}

const char* const kSchedulesFolder = "schedules";

// The removal loop at the end of WriteSchedulePages takes this form apart again (nine characters
// before the number, five after it); change both together.
std::string SchedulePageName(int id) { return "instance-" + std::to_string(id) + ".html"; }

// Draws the best known solution of every instance that has one; answers
// the pages written (ID -> link from the main page).
std::map<int, std::string> WriteSchedulePages(TSession& session, TCSVTable& dataset, const TReportRequest& request,
                                              const TReportContent& content, const TReportPageOptions& pageOptions,
                                              const std::string& bks, TReportOutcome& outcome, std::string& note) {
  std::map<int, std::string> pages;
  TCSVTable results;
  TRowSplit split;
  if (!Exists(bks)) {
    note = "No best-known-solutions file " + bks + ": no schedule to draw.";
    outcome.problems.push_back(note);
    return pages;
  }
  if (ReadResultsPath(session, bks, results, split) != kFileAccepted) {
    note = "The best-known-solutions file " + bks + " cannot be read: no schedule drawn.";
    outcome.problems.push_back(note);
    return pages;
  }
  const std::string folder = request.folder + "/" + kSchedulesFolder;
  std::error_code error;
  // The error is not examined here: when the folder cannot be made, each page fails to write below
  // and is named in the problems.
  fs::create_directories(folder, error);
  std::set<int> drawn;
  int failed = 0;
  for (int g = 0; g < results.count; g++) {
    if (!CarriesSolution(results, g)) continue;
    const int id = ResultRowInstance(dataset, results, g);
    // Only instances whose picture was built are in drawn. If the first solution of instance 7
    // cannot be drawn, a later row of 7 still gets its turn.
    if (id > 0 && drawn.count(id) > 0) continue;  // the first solution of an instance is its best known
    TSchedulePicture picture;
    // The id is tested first, so no picture is built for a row without an instance;
    // picture.problem is then empty, and the message below supplies its own reason.
    if (id <= 0 || !BuildSchedulePicture(session, request.dataset, dataset, results, g, picture)) {
      failed++;
      outcome.problems.push_back(Format("%s:%d: no schedule page: ", bks.c_str(), g + 1) +
                                 (id <= 0 ? std::string("the row names no instance of the dataset") : picture.problem));
      continue;
    }
    drawn.insert(id);
    TSchedulePage page;
    page.id = id;
    page.file = picture.ref1;
    page.bounds = BoundsText(dataset, id);
    page.solution = std::string(CSVField(results, g, kResType)) + ", makespan " + CSVField(results, g, kResValue);
    page.verdict = picture.check.Feasible()
                       ? "feasible"
                       : Format("%d violation%s", static_cast<int>(picture.check.violations.size()),
                                picture.check.violations.size() == 1 ? "" : "s");
    page.svg = SchedulePictureSvg(picture, false);
    const std::string name = SchedulePageName(id);
    if (WriteTextSafely(session, folder + "/" + name, SchedulePageHtml(content, page, pageOptions))) {
      // Only pages really written get a link. It is relative to index.html, so the report folder
      // can be moved as a whole.
      pages[id] = std::string(kSchedulesFolder) + "/" + name;
    } else {
      failed++;
      outcome.problems.push_back(folder + "/" + name + " cannot be written");
    }
  }
  if (failed > 0) note = Format("%d best known solutions could not be drawn.", failed);
  // Pages of an earlier report that this one does not write again go.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // 14 is the length of "instance-" plus ".html"; testing it first also keeps the substr below
    // from starting before the name.
    if (name.compare(0, 9, "instance-") != 0 || name.size() < 14 || name.substr(name.size() - 5) != ".html") continue;
    const int id = std::atoi(name.c_str() + 9);
    // The second test catches other spellings of a number: "instance-007.html" reads as 7, but the
    // page of 7 is "instance-7.html", so the former goes even when 7 was drawn. An old page also
    // goes when its new version could not be written, since it has no link.
    if (pages.count(id) == 0 || SchedulePageName(id) != name) session.Files().Remove(entry.path().string());
  }
  return pages;
}
}  // namespace

TReportOutcome WriteDatasetReport(TSession& session, TCSVTable& dataset, const TReportRequest& request) {
  TReportOutcome outcome;
  const std::string bks = BestKnownSolutionsName(request.dataset);
  const std::string page = request.folder.empty() ? std::string() : request.folder + "/index.html";
  // All refusals come before the first write. A report folder that does not exist yet passes this
  // test, as PathInsideFolder answers false for it.
  for (const std::string& input : Inputs(dataset, request, bks)) {
    if (!request.folder.empty() && PathInsideFolder(input, request.folder)) {
      outcome.verdict = TReportOutcome::kInputInOutput;
      outcome.message = "the report folder " + request.folder + " holds the input " + input + "; choose another folder";
      return outcome;
    }
    if (!request.markdown.empty() && IsSameFile(request.markdown, input)) {
      outcome.verdict = TReportOutcome::kInputInOutput;
      outcome.message = request.markdown + " is the input " + input + " itself; choose another file";
      return outcome;
    }
  }
  struct stat st {};
  if (!request.folder.empty() && stat(request.folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    outcome.verdict = TReportOutcome::kNotWritten;
    outcome.message = request.folder + " is no folder";
    return outcome;
  }
  for (const std::string& output : {page, request.markdown}) {
    if (!output.empty() && !request.force && Exists(output)) {
      outcome.verdict = TReportOutcome::kExists;
      outcome.message = output + " exists; use --force to replace it";
      return outcome;
    }
  }
  if (!request.folder.empty()) {
    std::error_code error;
    fs::create_directories(request.folder, error);
    // The folder is looked at again after the call, so that the writes below start only when it is
    // really there.
    if (error || stat(request.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      outcome.verdict = TReportOutcome::kNotWritten;
      outcome.message = "the folder " + request.folder + " cannot be made";
      return outcome;
    }
  }

  // The bounds over the references: exact from the bound history kept
  // beside the dataset when it reads and has a block for every record set;
  // else what each reference holds now (the page says which).
  const TCurrentBounds current(dataset);
  TResultHistory kept;
  std::string why;
  const THistoryRead read = ReadHistory(HistoryFileName(request.dataset), kept, why);
  if (read == kHistoryRefused)
    outcome.problems.push_back(why + ": the plots show what each reference holds now, not the history");
  // A history that reads but does not cover every record set is passed over without an entry in
  // problems; only a refused one is named there.
  const bool exact = read == kHistoryRead && HistoryCoversRecordSets(dataset, kept);
  const THistoryBounds fromHistory(dataset, kept);
  // The reference points at one of two locals, so both must stay alive until BuildReportContent
  // returns.
  const TBoundHistorySource& history = exact ? static_cast<const TBoundHistorySource&>(fromHistory) : current;
  const TReportContent content = BuildReportContent(dataset, request.dataset, request.grouping, history, request.title);
  TReportPageOptions options;
  options.generator = request.generator;
  options.date = ReportDate(request.date);
  options.schedules = request.schedules && !request.folder.empty();
  // The schedule pages come before the main page, because index.html and the Markdown need the
  // links and the note this call yields.
  if (options.schedules)
    options.schedulePages =
        WriteSchedulePages(session, dataset, request, content, options, bks, outcome, options.schedulesNote);
  outcome.schedulePages = static_cast<int>(options.schedulePages.size());

  // A failed main page does not keep the Markdown file from being written, so failed holds at most
  // two names. With kNotWritten one of the two may still be on disk; outcome.page is set only when
  // index.html is. Schedule pages that failed leave the verdict alone and appear in problems.
  std::vector<std::string> failed;
  if (!page.empty()) {
    if (WriteTextSafely(session, page, ReportHtml(content, options)))
      outcome.page = page;
    else
      failed.push_back(page);
  }
  if (!request.markdown.empty() && !WriteTextSafely(session, request.markdown, ReportMarkdown(content, options)))
    failed.push_back(request.markdown);
  if (!failed.empty()) {
    outcome.verdict = TReportOutcome::kNotWritten;
    outcome.message = failed[0] + " cannot be written";
    if (failed.size() > 1) outcome.message += "; nor can " + failed[1];
  }
  return outcome;
}
