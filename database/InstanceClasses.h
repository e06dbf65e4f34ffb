// Instance classes: the instance rows of a dataset grouped by what the
// report's "by class" table shows them by.
//
//  - parameter: the parameter of the set's naming rule.  An instance file
//    named <letters><set size><parameter>_<instance>.<extension> (PSPLIB's
//    j3013_2.sm: set j30, parameter 13, instance 2; its multi-mode
//    j102_2.mm: set j10, parameter 2; MMLIB's J50100_3.mm: set J50,
//    parameter 100) belongs to the class of its parameter.  Where the set's
//    size ends is taken, in this order, from the instance's "# Act" column
//    (its activities without the dummies) when it is computed and the
//    digits begin with it; from the sizes of the public sets (PSPLIB 10 to
//    20, 30, 60, 90, 120; MMLIB 50, 100), the longest first; from the
//    digits every such name of the dataset begins with (SetDigits).  Names
//    of another form, or whose digits hold nothing after the set's size,
//    form the class "no parameter in the name".  Classes in the order of
//    their parameter.
//  - an indicator column (RS, RF, NC or CNC, OS, or any indicator by its
//    header name): rows with the same value form a class when the column
//    holds at most 12 values; otherwise the values are binned into about 8
//    intervals of a round width ("[0.2, 0.3)", the last one closed).  Rows
//    whose column is not computed ("-1", absent, no number) form the class
//    "not computed".  Classes in the order of their values.
//  - none: every instance row in one class, "all instances".
// Rows keep file order within a class; a row that is no instance row
// (IsInstanceRow) is in no class.
#ifndef ORVANEL_INSTANCECLASSES_H
#define ORVANEL_INSTANCECLASSES_H

#include <string>
#include <vector>

#include "CSVTable.h"

struct TGrouping {
  enum TKind { kParameter, kIndicator, kNone };
  TKind kind = kParameter;
  int column = -1;               // the indicator column (TDatasetColumn)
  std::string name = "parameter";  // "parameter", the column's header name, "none"
};

// A --group-by key, in any case: "parameter", "none", "RS" (the column
// "RS/RR"), "RF" ("RF/RR"), "NC" or "CNC" ("CNC"), "OS", or the header name
// of an indicator column from "# Act" to "# Modes".  False when unknown.
bool ReadGrouping(const std::string& key, TGrouping& grouping);
// The keys ReadGrouping knows, for a usage message.
extern const char* const kGroupingKeys;

struct TInstanceClass {
  std::string label;      // "13", "0.25", "[0.2, 0.3)", "not computed", ...
  std::vector<int> rows;  // dataset rows, in file order
};

std::vector<TInstanceClass> GroupInstances(const TCSVTable& dataset, const TGrouping& grouping);

// The class labels of rows that have no class value.
extern const char* const kNoParameterClass;  // "no parameter in the name"
extern const char* const kNotComputedClass;  // "not computed"

// The parameter an instance file's name gives (-1 when none): activities
// is the instance's "# Act" (-1 when not computed), setDigits what
// SetDigits answers for its dataset.
int NameParameter(const std::string& file, int activities, const std::string& setDigits);
// The digits that every name of the naming rule's form among files begins
// with, cut so that each keeps at least one; "" when fewer than two
// different digit runs are among them.
std::string SetDigits(const std::vector<std::string>& files);

#endif
