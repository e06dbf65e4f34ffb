// The order of the rows of a records view sorted by one of its columns.
//
// A cell is a number when its text is a decimal number (blanks around it,
// an optional sign, digits, an optional fraction after "." or ","): numbers
// sort by value, before texts, which sort without regard to case.  Empty
// cells, "-1" (a column not computed yet) and, in the columns where 0
// means none (ZeroMeansNone), 0 come last in either direction.  Rows that
// compare equal keep their order (the file's, for a fresh sort).
#ifndef ORVANEL_ROWORDER_H
#define ORVANEL_ROWORDER_H

#include <string>
#include <vector>

struct TSortKey {
  int group = 0;  // 0 number, 1 text, 2 none
  double number = 0;
  std::string text;  // lower case
};

TSortKey SortKeyOf(const char* text, bool zeroIsNone);
// Whether a comes before b in the given direction (none last in both).
bool SortsBefore(const TSortKey& a, const TSortKey& b, bool ascending);
// The columns of a view of columnCount columns (34 dataset, 5 results)
// where 0 means "none": Ref2 and Ref3 (no resource file), the bounds'
// values, references and times of a dataset; the time of a result.
bool ZeroMeansNone(int columnCount, int column);
// The positions 0 .. keys.size()-1 in sorted order (stable).
std::vector<int> SortedOrder(const std::vector<TSortKey>& keys, bool ascending);

#endif
