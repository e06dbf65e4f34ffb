#include "BenchDatasets.h"

#include <cstdio>
#include <unistd.h>

std::string TempFile() {
  char name[] = "/tmp/orvanel-bench-dataset-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  return name;
}

const std::string& CompleteDataset() {
  static struct TFile {
    std::string path;
    ~TFile() {
      if (!path.empty()) std::remove(path.c_str());
    }
  } file;
  std::string& path = file.path;
  if (!path.empty()) return path;
  path = TempFile();
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("Title;Complete\nFormat;sm\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;"
             "OPT ref;OPT time;CPM;Sum PT;# Act;CNC;OS;SP/I2;AD/I3;LA/I4;I5;TF/I6;# RR;RF/RR;RU/RR;RS/RR;RC/RR;# NR;"
             "RF/NR;RU/NR;RS/NR;RC/NR;# Modes\n",
             f);
  for (int i = 1; i <= kCompleteRows; i++) {
    std::fprintf(f, "%d;j30%d_%d.sm;0;0;%d;CPM;0;%d;Sum PT;0;0;0;0;%d;%d;30", i, i / 10 + 1, i % 10 + 1, 40 + i % 17,
                 120 + i % 50, 40 + i % 17, 120 + i % 50);
    for (int k = 0; k < 7; k++) std::fprintf(f, ";%d,%03d", k % 2, (i * 7 + k * 13) % 1000);
    std::fputs(";4", f);
    for (int k = 0; k < 4; k++) std::fprintf(f, ";0,%03d", (i * 3 + k * 17) % 1000);
    std::fputs(";0;0,000;0,000;0,000;0,000;1,000\n", f);
  }
  std::fputs("# Record sets:\n", f);
  std::fclose(f);
  return path;
}
