// Grouping the instance rows of a dataset into classes.
#include "InstanceClasses.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <strings.h>

#include "DatasetFile.h"
#include "RoundSteps.h"

// Sorts the instance rows of a dataset into labelled classes. ReadGrouping turns a key into a
// TGrouping, and GroupInstances follows its kind to ByParameter, ByIndicator or a single class of
// all instances. ByParameter goes over the rows twice, because SetDigits needs every file name
// before NameParameter can split one. ByIndicator gathers the values first, because the number of
// different ones decides between a class per value and bins. Both put the rows without a class
// value in a last class, which appears only when it has rows.
const char* const kGroupingKeys =
    "parameter, RS, RF, NC, CNC, OS, none, or an indicator column (\"# Act\" to \"# Modes\")";
const char* const kNoParameterClass = "no parameter in the name";
const char* const kNotComputedClass = "not computed";

// Keys match in any case, and grouping is left alone when the key is unknown.
bool ReadGrouping(const std::string& key, TGrouping& grouping) {
  struct TShortKey {
    const char* key;
    int column;
  };
  static const TShortKey kShortKeys[] = {
      {"RS", kColRSRenewable}, {"RF", kColRFRenewable}, {"NC", kColCNC}, {"CNC", kColCNC}, {"OS", kColOS}};
  if (strcasecmp(key.c_str(), "parameter") == 0) {
    grouping = TGrouping();
    return true;
  }
  if (strcasecmp(key.c_str(), "none") == 0) {
    grouping = TGrouping{TGrouping::kNone, -1, "none"};
    return true;
  }
  int column = -1;
  for (const TShortKey& k : kShortKeys)
    if (strcasecmp(key.c_str(), k.key) == 0) column = k.column;
  // The loop stops as soon as column is set, so a short key found above is not looked up again
  // among the header names.
  for (int c = kColActivities; c < kDatasetColumns && column < 0; c++)
    if (strcasecmp(key.c_str(), kDatasetColumnNames[c]) == 0) column = c;
  if (column < 0) return false;
  grouping = TGrouping{TGrouping::kIndicator, column, kDatasetColumnNames[column]};
  return true;
}

namespace {
// A name of the naming rule's form: letters, digits, "_", digits, after
// the last "/" and before the last ".".
bool SplitName(const std::string& file, std::string& digits) {
  // Drops the folders and then the extension: "data/j3013_2.sm" becomes "j3013_2", whose digits
  // are "3013".
  std::string name = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  std::size_t i = 0;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) i++;
  const std::size_t digitsFrom = i;
  if (i == 0) return false;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) i++;
  if (i == digitsFrom || i >= name.size() || name[i] != '_') return false;
  const std::size_t underscore = i++;
  if (i == name.size()) return false;
  for (; i < name.size(); i++)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  digits = name.substr(digitsFrom, underscore - digitsFrom);
  return true;
}

// The parameter after size in digits, -1 when digits do not begin with it
// or hold nothing after it.
int After(const std::string& digits, const std::string& size) {
  // The digits must be longer than the size, so that something is left for the parameter: "3013"
  // after "30" gives 13, while "30" after "30" gives -1.
  if (size.empty() || digits.size() <= size.size() || digits.compare(0, size.size(), size) != 0) return -1;
  const std::string rest = digits.substr(size.size());
  // Nine digits always fit an int, so stoi cannot overflow.
  if (rest.size() > 9) return -1;
  return std::stoi(rest);
}

std::vector<TInstanceClass> ByParameter(const TCSVTable& dataset) {
  std::vector<std::string> files;
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (record.IsInstance()) files.push_back(record.File().Text());
  }
  const std::string setDigits = SetDigits(files);
  // The map is keyed by the number, so class 2 comes before class 13, which an order by label
  // would reverse.
  std::map<int, TInstanceClass> classes;
  TInstanceClass none{kNoParameterClass, {}};
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    const TRecordField activities = record.Column(kColActivities);
    const int parameter =
        NameParameter(record.File().Text(), activities.NotComputed() ? -1 : activities.Integer(), setDigits);
    if (parameter < 0) {
      none.rows.push_back(r);
      continue;
    }
    TInstanceClass& c = classes[parameter];
    c.label = std::to_string(parameter);
    c.rows.push_back(r);
  }
  std::vector<TInstanceClass> list;
  for (auto& entry : classes) list.push_back(std::move(entry.second));
  if (!none.rows.empty()) list.push_back(std::move(none));
  return list;
}

std::vector<TInstanceClass> ByIndicator(const TCSVTable& dataset, int column) {
  struct TValued {
    int row;
    double value;
  };
  std::vector<TValued> valued;
  TInstanceClass missing{kNotComputedClass, {}};
  std::set<long long> distinct;  // in thousandths, as the dataset writes them
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (!record.IsInstance()) continue;
    const TRecordField field = record.Column(column);
    double value = 0;
    if (field.NotComputed() || !field.Real(value) || !std::isfinite(value)) {
      missing.rows.push_back(r);
      continue;
    }
    valued.push_back({r, value});
    // Values that round to the same thousandth count as one: 0.25 and 0.2501 both give 250.
    distinct.insert(std::llround(value * 1000));
  }
  std::vector<TInstanceClass> list;
  // With no value at all this branch is taken too and makes no class, so front() below is never
  // called on an empty list.
  if (distinct.size() <= 12) {
    for (long long key : distinct) {
      TInstanceClass c{TrimmedNumber(static_cast<double>(key) / 1000, 3), {}};
      for (const TValued& v : valued)
        if (std::llround(v.value * 1000) == key) c.rows.push_back(v.row);
      list.push_back(std::move(c));
    }
  } else {
    double low = valued.front().value, high = low;
    for (const TValued& v : valued) {
      low = std::min(low, v.value);
      high = std::max(high, v.value);
    }
    // More than 12 different values reach this point, so high is above low and the range to divide
    // is not zero.
    const double width = RoundStep((high - low) / 8);
    const double start = std::floor(low / width) * width;
    // With a width of 0.1, values from 0.13 to 0.87 start at 0.1 and give 8 bins. The 1e-9 keeps a
    // quotient that rounding left just under a whole number from losing a bin.
    int bins = static_cast<int>(std::floor((high - start) / width + 1e-9)) + 1;
    // The last bin is closed: a value on its upper edge stays in it.
    if (bins > 1 && start + (bins - 1) * width >= high - width * 1e-9) bins--;
    const int decimals = StepDecimals(width);
    list.resize(bins);
    for (int b = 0; b < bins; b++)
      list[b].label = "[" + TrimmedNumber(start + b * width, decimals) + ", " +
                      TrimmedNumber(start + (b + 1) * width, decimals) + (b + 1 == bins ? "]" : ")");
    for (const TValued& v : valued) {
      // A value on the closed upper edge comes out one past the last bin, so the index is held
      // within the list. With 8 bins from 0.1 by 0.1, 0.9 gives 8 and goes into bin 7.
      int b = static_cast<int>(std::floor((v.value - start) / width + 1e-9));
      list[std::max(0, std::min(bins - 1, b))].rows.push_back(v.row);
    }
  }
  if (!missing.rows.empty()) list.push_back(std::move(missing));
  return list;
}
}  // namespace

int NameParameter(const std::string& file, int activities, const std::string& setDigits) {
  std::string digits;
  if (!SplitName(file, digits)) return -1;
  // The instance's own size is tried first. When it is not known, or the digits do not begin with
  // it, the fixed sizes below still get their turn.
  if (activities > 0) {
    const int parameter = After(digits, std::to_string(activities));
    if (parameter >= 0) return parameter;
  }
  static const char* const kSetSizes[] = {"120", "100", "90", "60", "50", "30", "20", "18", "16", "14", "12", "10"};
  // The first size that fits and leaves a digit over wins: "102" fits neither 120 nor 100, and 10
  // gives parameter 2.
  for (const char* size : kSetSizes) {
    const int parameter = After(digits, size);
    if (parameter >= 0) return parameter;
  }
  // An empty setDigits gives -1 here, the answer for a name without a parameter.
  return After(digits, setDigits);
}

std::string SetDigits(const std::vector<std::string>& files) {
  std::set<std::string> runs;
  std::string digits;
  for (const std::string& file : files)
    if (SplitName(file, digits)) runs.insert(digits);
  // A single run would be its own common beginning and say nothing about where the size ends.
  if (runs.size() < 2) return std::string();
  std::string common = *runs.begin();
  std::size_t shortest = common.size();
  for (const std::string& run : runs) {
    std::size_t k = 0;
    while (k < common.size() && k < run.size() && common[k] == run[k]) k++;
    common.erase(k);
    shortest = std::min(shortest, run.size());
  }
  // A run that is itself the common beginning would keep no parameter: "30" and "301" share "30",
  // which is cut to "3". SplitName gives no empty run, so shortest is at least 1 and the
  // subtraction holds.
  if (common.size() >= shortest) common.erase(shortest - 1);
  return common;
}

std::vector<TInstanceClass> GroupInstances(const TCSVTable& dataset, const TGrouping& grouping) {
  if (grouping.kind == TGrouping::kParameter) return ByParameter(dataset);
  // An indicator grouping whose column is out of range falls through to the single class below.
  if (grouping.kind == TGrouping::kIndicator && grouping.column >= 0 && grouping.column < kDatasetColumns)
    return ByIndicator(dataset, grouping.column);
  TInstanceClass all{"all instances", {}};
  for (int r = 0; r < dataset.count; r++)
    if (IsInstanceRow(dataset, r)) all.rows.push_back(r);
  std::vector<TInstanceClass> list;
  if (!all.rows.empty()) list.push_back(std::move(all));
  return list;
}
