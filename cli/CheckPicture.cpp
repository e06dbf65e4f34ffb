// The SVG and violation outputs of orvanel check.
#include "CheckPicture.h"

#include <cstdio>

#include "DatasetFile.h"
#include "InstanceFiles.h"
#include "SafeFile.h"
#include "SchedulePicture.h"
#include "Session.h"

bool PictureOutputAllowed(const TPictureOptions& options, const std::vector<std::string>& inputs) {
  // Without an SVG path nothing is compared, so a run with only --violations is never refused
  // here.
  if (options.svg.empty()) return true;
  for (const std::string& input : inputs)
    if (IsSameFile(options.svg, input)) {
      std::fprintf(stderr, "refused: the SVG file %s is the input %s\n", options.svg.c_str(), input.c_str());
      return false;
    }
  return true;
}

namespace {
// The dataset row of instance id, -1 when none.
int DatasetRow(const TCSVTable& dataset, int id) {
  // The first matching row wins. IsInstanceRow is tested before the ID is read, so a row that is
  // no instance cannot match by its number.
  for (int r = 0; r < dataset.count; r++)
    if (IsInstanceRow(dataset, r) && ReadDecimal(CSVField(dataset, r, kColID)) == id) return r;
  return -1;
}
}  // namespace

bool PrepareCheckPicture(TSession& session, const std::string& datasetFile, const TCSVTable& dataset,
                         const TCSVTable& results, const std::string& resultsFile, int id,
                         const TPictureOptions& options, int& resultsRow) {
  resultsRow = FindSolutionRow(dataset, results, id);
  // A missing solution is no refusal: the answer is true with resultsRow at -1, so the caller can
  // still run the check, and EmitCheckPicture later turns the -1 into exit code 1. False is kept
  // for an SVG path that names an input.
  if (resultsRow < 0) {
    std::fprintf(stderr, "%s holds no solution of instance %d to draw\n", resultsFile.c_str(), id);
    return true;
  }
  return PictureOutputAllowed(options, InstanceFilePlaces(session, datasetFile, dataset, DatasetRow(dataset, id)));
}

int EmitCheckPicture(TSession& session, const std::string& datasetFile, TCSVTable& dataset, const TCSVTable& results,
                     int resultsRow, const TUploadOutcome& outcome, const TPictureOptions& options) {
  // PrepareCheckPicture has already printed the reason for a negative row, so nothing more is said
  // here.
  if (resultsRow < 0) return 1;
  const TSchedulePicture* checked = nullptr;
  for (const TSchedulePicture& picture : outcome.checkPictures)
    if (picture.resultsRow == resultsRow) checked = &picture;
  // Declared outside the branch below because checked may point to it until the function returns.
  TSchedulePicture own;
  if (checked == nullptr) {
    if (!outcome.checkLoaded) {
      // The check could not load the instance: the reason was given.
      std::fprintf(stderr, "%s\n", outcome.checkReason.c_str());
      return 1;
    }
    // A row the check did not verify (its Value no integer, ...): drawn on
    // an instance of its own.
    if (!BuildSchedulePicture(session, datasetFile, dataset, results, resultsRow, own)) {
      std::fprintf(stderr, "%s\n", own.problem.c_str());
      return 1;
    }
    checked = &own;
  }
  const TSchedulePicture& picture = *checked;
  int exit = 0;
  if (!options.svg.empty()) {
    const std::string svg = SchedulePictureSvg(picture, true);
    // A short write makes the callback answer false, which reports the file as failed instead of
    // accepting a truncated SVG.
    const bool written = WriteFileSafely(session, options.svg, [&svg](FILE* file) {
      return std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    });
    // A failed SVG sets the exit code but does not return, so the violations asked for are still
    // printed.
    if (!written) {
      std::fprintf(stderr, "%s\n", SaveFailureText(session, "cannot write ", options.svg).c_str());
      exit = 1;
    }
  }
  if (options.violations) {
    std::fputs(ViolationLines(picture.check).c_str(), stdout);
    std::fflush(stdout);
    // Infeasibility counts only under --violations: with --svg alone, an infeasible schedule that
    // is drawn and written still gives 0.
    if (!picture.check.Feasible()) exit = 1;
  }
  return exit;
}
