// Files shared by the benchmarks: temporary files, a complete dataset of
// 100,000 rows, and generated datasets of any size with a results file to
// upload into them.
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

// A dataset of rows instance rows as a maintained set looks after some
// uploads (about 167 bytes a row): every row with its bounds and its 34
// columns, lower bounds credited to "CPM" or a record set, upper bounds to
// "Sum PT" or a record set, some closed with their optimum, the indicators
// with decimal commas, and five record sets at the end.  Written once per
// size, removed when the program ends.
const std::string& GeneratedDataset(int rows);
// A results file for GeneratedDataset(rows): results "lower bound" and
// "heuristic" (no schedule: uploaded with --no-solutions), each one better
// than the dataset's bound and none contradicting it, for instances spread
// over the whole set.
const std::string& GeneratedResults(int rows, int results);

#endif
