// The SVG and violation outputs of orvanel check.
#include "CheckPicture.h"

#include <cstdio>
#include <unistd.h>

#include "SafeFile.h"
#include "SchedulePicture.h"
#include "Session.h"

bool PictureOutputAllowed(const TPictureOptions& options, const std::vector<std::string>& inputs) {
  if (options.svg.empty()) return true;
  for (const std::string& input : inputs)
    if (IsSameFile(options.svg, input)) {
      std::fprintf(stderr, "refused: the SVG file %s is the input %s\n", options.svg.c_str(), input.c_str());
      return false;
    }
  return true;
}

int PrepareCheckPicture(TSession& session, const std::string& datasetFile, TCSVTable& dataset, const TCSVTable& results,
                        const std::string& resultsFile, int id, const TPictureOptions& options,
                        TSchedulePicture& picture) {
  const int row = FindSolutionRow(dataset, results, id);
  if (row < 0) {
    std::fprintf(stderr, "%s holds no solution of instance %d to draw\n", resultsFile.c_str(), id);
    return 1;
  }
  if (!BuildSchedulePicture(session, datasetFile, dataset, results, row, picture)) {
    std::fprintf(stderr, "%s\n", picture.problem.c_str());
    return 1;
  }
  return PictureOutputAllowed(options, picture.inputs) ? 0 : 2;
}

int EmitCheckPicture(TSession& session, const TSchedulePicture& picture, const TPictureOptions& options) {
  int exit = 0;
  if (!options.svg.empty()) {
    const std::string svg = SchedulePictureSvg(picture, true);
    const bool written = WriteFileSafely(session, options.svg, [&svg](FILE* file) {
      return std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    });
    if (!written) {
      std::fprintf(stderr, "cannot write %s\n", options.svg.c_str());
      exit = 1;
    }
  }
  if (options.violations) {
    std::fputs(ViolationLines(picture.check).c_str(), stdout);
    std::fflush(stdout);
    if (!picture.check.Feasible()) exit = 1;
  }
  return exit;
}

void WithOutputOnStandardError(void (*work)(void*), void* data) {
  std::fflush(stdout);
  const int saved = dup(fileno(stdout));
  if (saved < 0) {
    work(data);
    return;
  }
  dup2(fileno(stderr), fileno(stdout));
  work(data);
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
}
