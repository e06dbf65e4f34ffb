// The title and status bar of the main window.
#include "OpenFilesStatus.h"

#include <strings.h>

#include <wx/statusbr.h>

#include "DatasetFile.h"
#include "EightBit.h"
#include "MyFrame.h"

namespace {
// Builds the main window's title and status bar texts from the names of the open files and a count
// over the dataset. ShowOpenFiles takes the names from the frame, using an empty name for a file
// that is not open; WindowTitle and StatusTexts read that as "none". BaseName shortens paths for
// the title only, while the status bar shows them whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Each instance row falls into exactly one of the four bound states, so those four counts add up
// to instances. Other rows count only as record sets, and only with two fields, "ID" in either
// case and a number from 1 up.
TDatasetCounts CountDataset(const TCSVTable& dataset) {
  TDatasetCounts counts;
  for (int r = 0; r < dataset.count; r++) {
    if (IsInstanceRow(dataset, r)) {
      counts.instances++;
      switch (BoundStateOf(dataset, r)) {
        case kBoundsOpen: counts.open++; break;
        case kBoundsClosed: counts.closed++; break;
        case kBoundsContradict: counts.contradict++; break;
        default: counts.unknown++; break;
      }
    } else if (CSVFieldCount(dataset, r) == 2 && strcasecmp(CSVField(dataset, r, 0), "ID") == 0 &&
               ReadDecimal(CSVField(dataset, r, 1)) >= 1) {
      counts.recordSets++;
    }
  }
  return counts;
}

wxString WindowTitle(const std::string& dataset, const std::string& results) {
  if (dataset.empty() && results.empty()) return "Orvanel";
  std::string names = BaseName(dataset);
  if (!results.empty()) names += (names.empty() ? "" : ", ") + BaseName(results);
  return FromEightBit(names) + " - Orvanel";
}

void StatusTexts(const std::string& dataset, const std::string& results, const TCSVTable& table,
                 wxString texts[kStatusFields]) {
  texts[0] = dataset.empty() ? wxString("No dataset loaded.") : "Dataset: " + FromEightBit(dataset);
  texts[1] = results.empty() ? wxString("No results loaded.") : "Results: " + FromEightBit(results);
  // Without a dataset the last two fields are blanked and the table is not looked at.
  texts[2] = texts[3] = wxString();
  if (dataset.empty()) return;
  const TDatasetCounts c = CountDataset(table);
  texts[2] = wxString::Format("%d instances: %d closed, %d open", c.instances, c.closed, c.open);
  // The rarer states appear only when they occur: 10 instances may read "10 instances: 6 closed, 3
  // open, 1 without both bounds".
  if (c.unknown > 0) texts[2] += wxString::Format(", %d without both bounds", c.unknown);
  if (c.contradict > 0) texts[2] += wxString::Format(", %d with LB > UB", c.contradict);
  texts[3] = wxString::Format(c.recordSets == 1 ? "%d record set" : "%d record sets", c.recordSets);
}

void ShowOpenFiles(MyFrame& frame) {
  const std::string dataset = frame.DatasetOpen() ? frame.DatasetName() : std::string();
  const std::string results = frame.ResultsOpen() ? frame.ResultsName() : std::string();
  frame.SetTitle(WindowTitle(dataset, results));
  wxStatusBar* bar = frame.GetStatusBar();
  if (bar == nullptr) return;
  wxString texts[kStatusFields];
  StatusTexts(dataset, results, frame.datasetTable, texts);
  // The bar may have fewer fields than there are texts, and a field that already shows its text is
  // not set again.
  for (int i = 0; i < kStatusFields && i < bar->GetFieldsCount(); i++)
    if (bar->GetStatusText(i) != texts[i]) bar->SetStatusText(texts[i], i);
}
