// The report's tables, cell by cell.
#include "ReportTables.h"

#include <cstdlib>

#include "DatasetFile.h"
#include "Host.h"

// Reference builds its links from this, so the page's rows must take their ids from it too or the
// links lead nowhere.
std::string ReferenceAnchor(int number) { return "reference-" + std::to_string(number); }

std::string RecordSetsText(int count) { return Format("%d record set%s", count, count == 1 ? "" : "s"); }

namespace {
const char* const kNone = "\xE2\x80\x93";  // an en dash: nothing to show

// Leaves the cell without sort key and link; callers add those where they apply.
TReportCell Text(const std::string& text) {
  TReportCell cell;
  cell.text = text;
  return cell;
}

// The sort key is a double, exact for whole numbers up to 2^53; the text is made from the integer
// itself.
TReportCell Number(long long value) {
  TReportCell cell;
  cell.text = std::to_string(value);
  cell.sortable = true;
  cell.sortKey = static_cast<double>(value);
  return cell;
}

// sum / divisor as a percentage, as the statistics show it ("n/a" for 0).
TReportCell Percent(double sum, double divisor) {
  TReportCell cell;
  cell.text = StatisticsPercent(sum, divisor);
  // The key is the unrounded ratio, so two cells that show the same text can still sort by their
  // true values. For a divisor of 0 the cell stays unsortable.
  if (divisor != 0) {
    cell.sortable = true;
    cell.sortKey = sum / divisor;
  }
  return cell;
}

// A bound's reference: a record set's number (linked to its row, sorted
// as a number) or a word of the tool.
TReportCell Reference(const std::string& reference) {
  TReportCell cell = Text(reference);
  const int number = ReadDecimal(reference.c_str());
  // Turning the number back into text and comparing accepts only a plain whole number: "12" links
  // to "#reference-12", while "012" does not match and stays a word.
  if (number > 0 && std::to_string(number) == reference) {
    cell.link = "#" + ReferenceAnchor(number);
    cell.sortable = true;
    cell.sortKey = number;
  }
  return cell;
}

// The order and number of cells must match the header in ClassTable, so both have to use the same
// value of other.
std::vector<TReportCell> ClassRow(const std::string& label, const TSetStatistics& s, bool other) {
  std::vector<TReportCell> row;
  row.push_back(Text(label));
  row.push_back(Number(s.instances));
  row.push_back(Number(s.closed));
  row.push_back(Number(s.open));
  if (other) row.push_back(Number(s.Other()));
  // A class without open instances has no mean gap, so it shows a dash instead of dividing by 0.
  // With 4 open and a gap sum of 0.2 the mean is 0.05.
  if (s.open > 0)
    row.push_back(Percent(s.gapSum, s.open));
  else
    row.push_back(Text(kNone));
  // Unlike the gap, both deviations are averaged over all instances of the class, not just the
  // open ones.
  row.push_back(Percent(s.deviationLB, s.instances));
  row.push_back(Percent(s.deviationUB, s.instances));
  return row;
}
}  // namespace

TReportTable SummaryTable(const TReportContent& content) {
  TReportTable table;
  table.columns = {"Figure", "Value"};
  table.numeric = {false, true};
  for (const TStatisticsFigure& figure : content.figures) {
    TReportCell name = Text(figure.label);
    name.heading = true;
    table.rows.push_back({name, Text(figure.value)});
  }
  return table;
}

TReportTable ClassTable(const TReportContent& content) {
  TReportTable table;
  const TGrouping& g = content.grouping;
  const std::string name =
      g.kind == TGrouping::kParameter ? "Parameter" : g.kind == TGrouping::kNone ? "Class" : g.name;
  // Decided once from the whole dataset, so the header, every class row and the total row agree on
  // the column.
  bool other = content.summary.Other() > 0;
  table.columns = {name, "Instances", "Closed", "Open"};
  if (other) table.columns.push_back("Other");
  for (const char* column : {"Mean gap (open)", "LB over CPM", "UB over CPM"})
    table.columns.push_back(column);
  // Sized only after the optional column is in, so there is one flag per column. The first column
  // is then set apart, as its labels are text when there is no grouping.
  table.numeric.assign(table.columns.size(), true);
  table.numeric[0] = g.kind != TGrouping::kNone;
  for (const TReportClass& c : content.classes) {
    std::vector<TReportCell> row = ClassRow(c.label, c.statistics, other);
    // A class that is a number sorts as one ("9" before "10").
    const int parameter = ReadDecimal(c.label.c_str());
    if (std::to_string(parameter) == c.label) {
      row[0].sortable = true;
      row[0].sortKey = parameter;
    } else if (!c.rows.empty() && c.label[0] == '[') {
      row[0].sortable = true;
      // A range sorts by its lower end: atof starts after the "[" and stops at the first character
      // that is no part of a number, so "[0.25, 0.5)" gets 0.25.
      row[0].sortKey = std::atof(c.label.c_str() + 1);
    } else {
      double value = 0;
      // The last try, for labels such as decimal fractions; one that Real refuses gets no sort
      // key.
      if (TRecordField(c.label.c_str()).Real(value)) {
        row[0].sortable = true;
        row[0].sortKey = value;
      }
    }
    table.rows.push_back(std::move(row));
  }
  // Built from the summary rather than by adding up rows, since means of classes cannot simply be
  // added.
  table.total = ClassRow("all", content.summary, other);
  return table;
}

TReportTable OpenTable(const TReportContent& content, const std::map<int, std::string>& schedulePages) {
  TReportTable table;
  table.columns = {"ID", "Instance file", "LB", "LB ref", "UB", "UB ref", "Gap"};
  table.numeric = {true, false, true, false, true, false, true};
  for (const TOpenInstance& open : content.open) {
    TReportCell file = Text(open.file);
    // An instance without an entry keeps its plain file name; the Markdown report passes an empty
    // map.
    const auto page = schedulePages.find(open.id);
    if (page != schedulePages.end()) file.link = page->second;
    // The gap is already a ratio; the divisor of 1 just gets it formatted and keyed like the other
    // percentages.
    TReportCell gap = Percent(open.gap, 1);
    table.rows.push_back({Number(open.id), file, Number(open.lower), Reference(open.lowerReference),
                          Number(open.upper), Reference(open.upperReference), gap});
  }
  return table;
}

TReportTable ReferenceTable(const TReportContent& content) {
  TReportTable table;
  table.columns = {"No.", "Authors", "Reference", "Date", "LB held", "UB held", "OPT held"};
  table.numeric = {true, false, false, false, true, true, true};
  for (const TReportReference& r : content.references) {
    std::vector<TReportCell> row;
    row.push_back(Number(r.number));
    if (r.hasRecordSet) {
      row.push_back(Text(r.authors.empty() ? kNone : r.authors));
      std::string reference = r.reference.empty() ? kNone : r.reference;
      if (!r.withdrawn.empty()) {
        // "<when>;<why>" as the record set keeps it.
        const size_t cut = r.withdrawn.find(';');
        // "May;typing error" becomes " (withdrawn May: typing error)". Without a semicolon cut is
        // npos, so substr takes the whole text and no colon is added.
        reference += " (withdrawn " + r.withdrawn.substr(0, cut) +
                     (cut == std::string::npos ? std::string() : ": " + r.withdrawn.substr(cut + 1)) + ")";
      }
      row.push_back(Text(reference));
      row.push_back(Text(r.date.empty() ? kNone : r.date));
    } else {
      // The three fillers keep the row at seven cells; the number and the held bounds are still
      // shown for such a reference.
      row.push_back(Text("no record set in the dataset"));
      row.push_back(Text(kNone));
      row.push_back(Text(kNone));
    }
    // The order of holds must follow the last three columns: lower bounds, upper bounds, optima.
    for (int k = 0; k < 3; k++) row.push_back(Number(r.holds[k]));
    table.rows.push_back(std::move(row));
  }
  return table;
}
