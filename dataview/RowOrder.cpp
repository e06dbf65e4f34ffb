// Sort keys of view cells.
#include "RowOrder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "DatasetFile.h"
#include "MyListModel.h"

namespace {
// The whole text as a number (decimal point or comma); false otherwise.
bool ReadNumberText(const char* text, double& value) {
  std::string s(text);
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  // Only the outer blanks go: " 12,5 " becomes "12,5", while "1 2" keeps its blank and ends up as
  // text.
  s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  const std::size_t digitsFrom = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) i++;
  // A digit must come before the separator, so "-" and ".5" are texts.
  if (i == digitsFrom) return false;
  if (i < s.size() && (s[i] == ',' || s[i] == '.')) {
    // Either separator becomes a point for strtod; "1,234" therefore reads as a fraction, not as
    // thousands.
    s[i++] = '.';
    const std::size_t fraction = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) i++;
    if (i == fraction) return false;
  }
  // Anything left over makes the cell a text, such as "12 s" or "1e5".
  if (i != s.size()) return false;
  value = std::strtod(s.c_str(), nullptr);
  return true;
}
}  // namespace

TSortKey SortKeyOf(const char* text, bool zeroIsNone) {
  TSortKey key;
  double value = 0;
  if (ReadNumberText(text, value)) {
    // The value is compared, not the spelling: "-1,0" counts as none too, and so does "0.00" where
    // zeroIsNone is set.
    if (value == -1 || (zeroIsNone && value == 0)) {
      key.group = 2;
    } else {
      key.group = 0;
      key.number = value;
    }
    return key;
  }
  std::string lower(text);
  if (lower.find_first_not_of(" \t") == std::string::npos) {
    key.group = 2;
    return key;
  }
  // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  key.group = 1;
  key.text = lower;
  return key;
}

// Equal keys give false in both directions, as stable_sort requires; descending swaps the
// comparison instead of negating it, so ties keep their order.
bool SortsBefore(const TSortKey& a, const TSortKey& b, bool ascending) {
  if (a.group != b.group) {
    if (a.group == 2 || b.group == 2) return b.group == 2;  // none last either way
    // Descending puts texts before numbers.
    return ascending ? a.group < b.group : a.group > b.group;
  }
  if (a.group == 2) return false;
  if (a.group == 0) return ascending ? a.number < b.number : a.number > b.number;
  return ascending ? a.text < b.text : a.text > b.text;
}

bool ZeroMeansNone(int columnCount, int column) {
  // The range test relies on the column constants from kColLBValue to kColOPTTime being
  // consecutive.
  if (columnCount == kDatasetColumns)
    return column == kColRef2 || column == kColRef3 || (column >= kColLBValue && column <= kColOPTTime);
  if (columnCount == kResultsViewColumns) return column == kViewResTime;
  return false;
}

// The keys stay in place and only positions move: for 5, none, 3 the result is 2, 0, 1 ascending
// and 0, 2, 1 descending.
std::vector<int> SortedOrder(const std::vector<TSortKey>& keys, bool ascending) {
  std::vector<int> order(keys.size());
  for (std::size_t i = 0; i < order.size(); i++) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return SortsBefore(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)], ascending);
  });
  return order;
}
