// Files shared by the benchmarks: temporary files and a complete dataset
// of 100,000 rows.
#ifndef ORVANEL_BENCH_DATASETS_H
#define ORVANEL_BENCH_DATASETS_H

#include <string>

// A new empty temporary file; its name.
std::string TempFile();

// Rows of the complete dataset.
const int kCompleteRows = 100000;

// A complete dataset: every row has its bounds and all 34 columns, the
// indicators with decimal commas.  Written once, removed when the program
// ends.
const std::string& CompleteDataset();

#endif
