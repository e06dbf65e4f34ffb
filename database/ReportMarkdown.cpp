// The report's tables as Markdown.
#include "ReportMarkdown.h"

#include "Host.h"
#include "ReportTables.h"
#include "TextEncoding.h"

namespace {
// A text of the file: UTF-8, "|" and "\" escaped, "<", ">" and "&" as
// entities (a README shows HTML), no line break.
std::string CellText(const std::string& raw) {
  std::string out;
  // The loop goes byte by byte. The characters it tests are all ASCII, and no byte of a longer
  // UTF-8 sequence equals one of them, so accented letters pass unchanged.
  for (char c : Utf8Text(raw)) {
    if (c == '<' || c == '>' || c == '&') {
      out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&amp;";
      continue;
    }
    // An unescaped "|" would start a new cell: "a|b" becomes "a\|b".
    if (c == '|' || c == '\\') out += '\\';
    // A line break would end the table row early, so each becomes one blank; "\r\n" gives two.
    out += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
  }
  return out;
}

std::string Cell(const TReportCell& cell) { return CellText(cell.text); }

// Cells must arrive escaped, since Row adds only the bars: "a" and "b" give "| a | b |".
std::string Row(const std::vector<std::string>& cells) {
  std::string out = "|";
  for (const std::string& cell : cells) out += " " + cell + " |";
  return out + "\n";
}

std::string Table(const TReportTable& table) {
  std::vector<std::string> header, rule;
  // Needs one numeric flag per column; the index is not checked.
  for (std::size_t k = 0; k < table.columns.size(); k++) {
    header.push_back(CellText(table.columns[k]));
    rule.push_back(table.numeric[k] ? "---:" : "---");
  }
  std::string out = Row(header) + Row(rule);
  auto add = [&out](const std::vector<TReportCell>& cells, bool bold) {
    std::vector<std::string> texts;
    for (const TReportCell& cell : cells) texts.push_back(bold ? "**" + Cell(cell) + "**" : Cell(cell));
    out += Row(texts);
  };
  for (const auto& row : table.rows) add(row, false);
  if (!table.total.empty()) add(table.total, true);
  return out;
}
}  // namespace

std::string ReportMarkdown(const TReportContent& c, const TReportPageOptions& o) {
  std::string out = "# " + CellText(c.title) + "\n\n";
  if (!c.description.empty()) out += CellText(c.description) + "\n\n";
  // The whole line is escaped at once, so its parts are joined raw. The names stay outside Format,
  // where a "%" in them would be read as a conversion.
  out += CellText(Format("%d instances, ", c.instances) + RecordSetsText(c.recordSets) + "; dataset " + c.datasetName +
                  ", made " + o.date + " by " + o.generator + ".") +
         "\n\n";
  out += "## Summary\n\n" + Table(SummaryTable(c)) + "\n";
  const TGrouping& g = c.grouping;
  out += "## By class (" +
         CellText(g.kind == TGrouping::kParameter ? "parameter" : g.kind == TGrouping::kNone ? "none" : g.name) +
         ")\n\n";
  // Table ends with a line break, so one more makes the blank line before the next heading.
  out += c.classes.empty() ? "No instance rows.\n\n" : Table(ClassTable(c)) + "\n";
  out += Format("## Open instances (%d)\n\n", static_cast<int>(c.open.size()));
  out += c.open.empty() ? "No instance is open.\n" : Table(OpenTable(c, {}));
  return out;
}
