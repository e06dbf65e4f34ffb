// The report's summary, class and open-instance tables as Markdown, for a
// benchmark repository's README: a title line, one line on the dataset,
// then the three tables (GitHub's pipe tables; every row has the columns
// of its header, "|" in a text escaped, "<", ">" and "&" as entities,
// line breaks as blanks), each under its heading.  The texts are those of
// the page (ReportTables.h), without its links.
#ifndef ORVANEL_REPORTMARKDOWN_H
#define ORVANEL_REPORTMARKDOWN_H

#include <string>

#include "ReportContent.h"
#include "ReportHtml.h"

std::string ReportMarkdown(const TReportContent& content, const TReportPageOptions& options);

#endif
