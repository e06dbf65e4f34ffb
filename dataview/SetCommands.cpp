// The instance set generation and subset commands: each asks for its inputs
// through the prompt layer and calls one database operation (Generation.h).
#include "MyFrame.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "DatasetFile.h"
#include "EightBit.h"
#include "Files.h"
#include "Generation.h"
#include "Host.h"
#include "Prompts.h"
#include "SafeFile.h"

const char* const kSubsetPromptText =
    "Specify instances to belong to the subset:\n- 1;2;3;4 - specify instances 1 to 4\n- 1-4;10-20 - specify "
    "instances 1 to 4 and 10 to 20\n- 1-1000:10;3;4 - specify instances from 1 to 1000 in steps of 10, and "
    "instances 3 and 4\n- open - special keyword to specify all instances that are open(LB<UB)\n- closed - special "
    "keyword to specify all instances that are closed(LB = UB).";

namespace {
const char* const kGenerateCaption = "Command Generate instances.";
const char* const kSubsetCaption = "Command Subset.";

std::string Text(const wxString& text) { return PathOf(text); }

// The one check of a typed selection before anything is written: empty
// when the subset may be made, else the message that refuses it.  An
// invalid item is named (CheckInstanceSelection); a list
// that keeps no instance row of the open dataset is refused (a subset
// without instances is no subset); "open" and "closed" always pass.
std::string SubsetSelectionProblem(const TCSVTable& dataset, const std::string& text) {
  std::string item;
  if (!CheckInstanceSelection(text, item))
    return "The selection " + text + " is not valid: " + item + ". No subset is written.";
  const TInstanceSelection selection(text);
  if (selection.Mode() != TInstanceSelection::kList) return std::string();
  for (int r = 0; r < dataset.count; r++) {
    const TInstanceRecord record(dataset, r);
    if (record.IsInstance() && selection.Lists(record.ID())) return std::string();
  }
  return Format("The selection %s selects no instance of the dataset. No subset is written.", text.c_str());
}
}  // namespace

void MyFrame::OnGenerate(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, kGenerateCaption, "It is required to open a dataset first before generate instances.",
                      "generateIcon");
    session.CloseBusyDialog();
    return;
  }
  wxString folder, prefix;
  if (!Prompts().AskFolder(this, "Select path to save files", NameOfPath(DialogFolder()), folder, "generateIcon")) {
    session.CloseBusyDialog();
    return;
  }
  // The prefix names files inside the chosen folder: one with a folder
  // separator is asked for again.
  wxString proposed = "Instance";
  bool named = false;
  while (Prompts().AskText(this, "Specify the prefix of the instances:", "Prefix", proposed, "generateIcon",
                           prefix)) {
    if (prefix.Find('/') == wxNOT_FOUND) {
      named = true;
      break;
    }
    Prompts().Message(this, kGenerateCaption,
                      "The prefix names files inside the chosen folder: it cannot hold a \"/\".", "generateIcon");
    proposed = prefix;
  }
  // Nothing is made before this last answer: a folder typed in that is
  // not there yet is made now (and taken away again when nothing goes
  // into it).
  const std::string chosen = Text(folder);
  const bool made = named && !wxDirExists(folder) && wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  if (named && !wxDirExists(folder)) {
    Prompts().Message(this, kGenerateCaption,
                      FromEightBit("The folder " + chosen + " cannot be made: no instance file is written."),
                      "generateIcon");
    named = false;
  }
  if (named) {
    std::string target = chosen;
    if (target.empty() || target.back() != '/') target += "/";
    target += Text(prefix);
    TCancelScope cancel(session);
    session.OpenBusyDialog();
    const TGenerationOutcome outcome = GenerateInstanceSet(session, DatasetName(), target, 1, 1, &datasetTable);
    session.CloseBusyDialog();
    if (made && outcome.written == 0) wxFileName::Rmdir(folder);
    // A cancelled run has said so; the failures were shown as they came.
    if (!outcome.cancelled && !outcome.datasetBusy) {
      const std::string text = GenerationSummary(outcome, chosen);
      LogAsFunction("GenerateInstanceSet", FromEightBit(text));
      Prompts().Message(this, kGenerateCaption, FromEightBit(text), "generateIcon");
    }
  }
  session.CloseBusyDialog();
}

std::string GenerationSummary(const TGenerationOutcome& outcome, const std::string& folder) {
  auto name = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
  std::string text = Format("%d instance files written in %s", outcome.written, folder.c_str());
  if (outcome.written == 1) text = Format("1 instance file written in %s", folder.c_str());
  if (outcome.written > 0) {
    text += " (" + name(outcome.files.front());
    if (outcome.written > 1) text += (outcome.written > 2 ? " ... " : ", ") + name(outcome.files.back());
    text += ")";
  }
  text += ".";
  if (outcome.failed > 0) text += Format("\n%d could not be written (each named in the log).", outcome.failed);
  if (outcome.notLoaded > 0) text += Format("\n%d instances did not load: no file for them.", outcome.notLoaded);
  return text;
}

void MyFrame::OnSubset(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, kSubsetCaption, "It is required to open a dataset first before generate a subset.",
                      "subsetIcon");
    session.CloseBusyDialog();
    return;
  }
  // A refused selection is asked for again, with what was typed.
  wxString answer, proposed = "open";
  std::string selection;
  bool selected = false;
  while (Prompts().AskText(this, kSubsetPromptText, "Specify instances on subset", proposed, "subsetIcon", answer)) {
    selection = Text(answer);
    const std::string problem = SubsetSelectionProblem(datasetTable, selection);
    if (problem.empty()) {
      selected = true;
      break;
    }
    Prompts().Message(this, kSubsetCaption, FromEightBit(problem), "subsetIcon");
    proposed = answer;
  }
  // The open dataset is the subset's input: it is never replaced by it.
  std::string path;
  bool chosen = false;
  wxString name;
  while (selected && Prompts().AskSaveFile(this, "Save subset dataset file",
                                           "CSV files (*.csv)|*.csv|Dataset files (*.csv)|*.csv", 1,
                                           NameOfPath(DialogFolder()), name, "subsetIcon")) {
    path = PathOf(name);
    if (!IsSameFile(path, DatasetName())) {
      chosen = true;
      break;
    }
    Prompts().Message(this, kSubsetCaption,
                      FromEightBit(Format("The subset cannot replace the open dataset %s, from which it is taken. "
                                          "Choose another file.",
                                          DatasetName().c_str())),
                      "subsetIcon");
  }
  if (chosen) {
    session.OpenBusyDialog();
    const std::string dataset = DatasetName();
    const TSubsetOutcome outcome = CreateSubset(session, dataset, path, selection);
    // The result in a box and in the log (closes the busy dialog).
    session.ShowMessage("CreateSubset", outcome.message);
    // Only a subset written becomes the open dataset.
    if (outcome.written) {
      session.OpenBusyDialog();
      if (FILE* file = OpenForReading(path)) {
        const bool accepted = LoadDataset(file, path);
        std::fclose(file);
        if (accepted) {
          Model(0)->fileName = path;
          recentFiles->Add(kRecentDatasets, path);
          wxLogMessage("Dataset file loaded: %s", NameOfPath(path));
        }
        UpdateStatusTexts();
      }
    }
  }
  session.CloseBusyDialog();
}
