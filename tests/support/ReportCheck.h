// Checks of a written report page and its Markdown tables, for the
// database and command-line tests: the page as XML (XmlCheck.h), the
// addresses it names, its SVG elements, the figures of its summary table
// against those of the statistics text, and the column counts of Markdown
// tables.  Written independently of the report's own code, so that they
// hold the page to what a reader sees.
#ifndef ORVANEL_REPORTCHECK_H
#define ORVANEL_REPORTCHECK_H

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "XmlCheck.h"

// The page without its document type line, for CheckXml.
inline std::string PageAsXml(const std::string& html) {
  const std::string doctype = "<!DOCTYPE html>";
  return html.compare(0, doctype.size(), doctype) == 0 ? html.substr(doctype.size()) : html;
}

// The entities the report writes, decoded.
inline std::string DecodeEntities(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&#8722;", "\xE2\x88\x92"}, {"&amp;", "&"}};
  std::string out = text;
  for (const auto& entity : kEntities) {
    std::string next;
    const std::string from = entity.first;
    for (std::size_t at = 0;;) {
      const std::size_t found = out.find(from, at);
      next += out.substr(at, found == std::string::npos ? std::string::npos : found - at);
      if (found == std::string::npos) break;
      next += entity.second;
      at = found + from.size();
    }
    out = next;
  }
  return out;
}

// Everything on the page that would make a browser fetch or leave: an
// address ("http://...", anywhere), a link with a scheme ("javascript:",
// "mailto:") or from the root ("/x", "//host"), a src attribute, a
// style's url() or @import, a <link>, <img>, <base>.  The page's own links
// ("#summary", "schedules/instance-3.html", "../index.html") are allowed.
inline std::vector<std::string> OutsideReferences(const std::string& html) {
  std::vector<std::string> found;
  auto snippet = [&html](std::size_t at) { return html.substr(at, 60); };
  for (const char* needle : {"://", "url(", "@import", "<link", " src=", "srcset=", "<img", "<iframe", "<object",
                             "<embed", "xlink:href", "<base"})
    for (std::size_t at = html.find(needle); at != std::string::npos; at = html.find(needle, at + 1))
      found.push_back(snippet(at));
  for (std::size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
    const std::size_t end = html.find('"', at + 6);
    const std::string target = html.substr(at + 6, end - at - 6);
    if (target.find(':') != std::string::npos || target.compare(0, 2, "//") == 0 || target.empty() ||
        target[0] == '/')
      found.push_back(snippet(at));
  }
  return found;
}

// The <svg> elements of a page.
inline std::vector<std::string> SvgElements(const std::string& html) {
  std::vector<std::string> elements;
  for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) {
    const std::size_t end = html.find("</svg>", at);
    if (end == std::string::npos) break;
    elements.push_back(html.substr(at, end + 6 - at));
  }
  return elements;
}

// The texts of the cells of the rows of a table: row by row, each cell's
// text without its tags, entities decoded.  The table is the first one
// after marker in html; part names its part ("<tbody>", "<tfoot>").
inline std::vector<std::vector<std::string>> TableRows(const std::string& html, const std::string& marker,
                                                       const char* part = "<tbody>") {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = html.find(marker);
  if (at == std::string::npos) return rows;
  at = html.find(part, at);
  const std::size_t end = html.find("</" + std::string(part + 1), at);
  if (at == std::string::npos || end == std::string::npos) return rows;
  const std::string body = html.substr(at, end - at);
  for (std::size_t row = body.find("<tr"); row != std::string::npos; row = body.find("<tr", row + 1)) {
    const std::size_t rowEnd = body.find("</tr>", row);
    std::vector<std::string> cells;
    for (std::size_t cell = body.find("<t", row + 3); cell != std::string::npos && cell < rowEnd;
         cell = body.find("<t", cell + 1)) {
      if (body.compare(cell, 3, "<td") != 0 && body.compare(cell, 3, "<th") != 0) continue;
      const std::size_t open = body.find('>', cell);
      const std::size_t close = body.find(body.compare(cell, 3, "<td") == 0 ? "</td>" : "</th>", open);
      std::string text;
      bool inTag = false;
      for (char c : body.substr(open + 1, close - open - 1)) {
        if (c == '<') inTag = true;
        if (!inTag) text += c;
        if (c == '>') inTag = false;
      }
      cells.push_back(DecodeEntities(text));
      cell = close;
    }
    rows.push_back(cells);
    row = rowEnd;
  }
  return rows;
}

// The figures of the statistics text (orvanel stats), by label: "Number
// of instances", "Closed (LB=UB)", "Average deviation over CPM: Lower
// bound" (a heading line, then its "- " lines), ...; the per-reference
// lines as "Reference 1: Lower bounds".
inline std::map<std::string, std::string> StatisticsTextFigures(const std::string& text) {
  std::map<std::string, std::string> figures;
  std::istringstream in(text);
  std::string line, heading;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      if (!line.empty() && line.back() == ':') heading = line.substr(0, line.size() - 1);
      continue;
    }
    std::string label = line.substr(0, tab);
    if (!label.empty() && label.back() == ':') label.pop_back();
    const bool sub = label.compare(0, 2, "- ") == 0;
    if (sub) label = label.substr(2);
    if (!sub) heading.clear();
    if (sub && !heading.empty() && heading != "Set statistics") label = heading + ": " + label;
    const std::size_t value = line.find_first_not_of('\t', tab);
    figures[label] = value == std::string::npos ? "" : line.substr(value);
  }
  return figures;
}

// Empty when every table of a Markdown text has, on every line, as many
// columns as its header line, and a rule line under the header; else what
// is wrong.  A "|" escaped with a backslash is no column border.
inline std::string MarkdownTableProblem(const std::string& markdown, int* tables = nullptr) {
  std::istringstream in(markdown);
  std::string line;
  int columns = -1, lineNumber = 0, rowInTable = 0;
  if (tables != nullptr) *tables = 0;
  while (std::getline(in, line)) {
    lineNumber++;
    if (line.empty() || line[0] != '|') {
      columns = -1;
      continue;
    }
    int borders = 0;
    for (std::size_t i = 0; i < line.size(); i++) {
      if (line[i] == '\\') {
        i++;
        continue;
      }
      if (line[i] == '|') borders++;
    }
    if (line.back() != '|') return "line " + std::to_string(lineNumber) + " does not end with |";
    if (columns < 0) {
      columns = borders;
      rowInTable = 0;
      if (tables != nullptr) ++*tables;
    } else if (borders != columns) {
      return "line " + std::to_string(lineNumber) + " has " + std::to_string(borders - 1) + " columns, its header " +
             std::to_string(columns - 1);
    }
    if (++rowInTable == 2 && line.find("---") == std::string::npos)
      return "line " + std::to_string(lineNumber) + " is no rule line";
  }
  return std::string();
}

#endif
