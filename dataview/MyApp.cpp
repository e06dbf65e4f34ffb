// Start-up of the desktop tool.
#include "MyApp.h"

#include <wx/cmdline.h>
#include <wx/log.h>

#include "EightBit.h"
#include "Files.h"
#include "MyFrame.h"

void MyApp::OnInitCmdLine(wxCmdLineParser& parser) {
  wxApp::OnInitCmdLine(parser);
  // Optional, so that a start without a dataset is not refused as a usage error.
  parser.AddParam("DATASET", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool MyApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  if (!wxApp::OnCmdLineParsed(parser)) return false;
  if (parser.GetParamCount() > 0) startDataset = parser.GetParam(0);
  return true;
}

bool MyApp::OnInit() {
  // The base class parses the command line here, by way of the two methods above, so startDataset
  // is set only after this call.
  if (!wxApp::OnInit()) return false;
  MyFrame* frame = new MyFrame(nullptr, "Orvanel", wxPoint(40, 40), wxSize(800, 600));
  frame->Show(true);
  if (!startDataset.empty()) {
    std::string path = PathOf(startDataset);
    // Only a test: OpenDatasetFile opens the file again itself, and returns without a message when
    // it cannot.
    if (FILE* probe = OpenForReading(path)) {
      std::fclose(probe);
      frame->OpenDatasetFile(path);
    } else {
      wxLogMessage("Dataset file cannot be opened: %s", startDataset);
    }
  }
  return true;
}
