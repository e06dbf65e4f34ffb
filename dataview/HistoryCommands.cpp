// The results command Withdraw reference (a record set taken back,
// Withdraw.h) and the dataset command Instance history (every bound of
// the current instance row, InstanceHistory.h).  Withdraw asks for the
// record set from a list, then the reason, then shows what would change
// (a dry run, shown nowhere else) and asks to go on; the outcome is shown
// in a box and the log as every database message, and the views show the
// dataset as saved.
#include "MyFrame.h"

#include <vector>

#include "DatasetFile.h"
#include "EightBit.h"
#include "InstanceHistory.h"
#include "MyListModel.h"
#include "Prompts.h"
#include "RecordSets.h"
#include "Session.h"
#include "ViewCommands.h"
#include "Withdraw.h"

namespace {
const char* const kWithdrawCaption = "Command Withdraw Reference";
const char* const kHistoryCaption = "Instance history";
}  // namespace

void MyFrame::OnWithdraw(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, kWithdrawCaption, "It is required to open a dataset first before withdraw a reference.");
    session.CloseBusyDialog();
    return;
  }
  wxArrayString choices;
  std::vector<int> numbers;
  for (const TRecordSet& set : ReadRecordSets(datasetTable)) {
    if (RecordSetWithdrawn(set)) continue;
    choices.Add(FromEightBit(std::to_string(set.number) + ": " + set.FieldOr(kRecordAuthorKey, "") + " | " +
                             set.FieldOr(kRecordReferenceKey, "") + " | " + set.FieldOr(kRecordDateKey, "")));
    numbers.push_back(set.number);
  }
  if (numbers.empty()) {
    Prompts().Message(this, kWithdrawCaption, "The open dataset has no record set that could be withdrawn.");
    return;
  }
  int chosen = 0;
  if (!Prompts().AskChoice(this, "Reference to withdraw:", kWithdrawCaption, choices, chosen) || chosen < 0 ||
      chosen >= static_cast<int>(numbers.size()))
    return;
  const int reference = numbers[chosen];
  wxString reason;
  if (!Prompts().AskText(this, "Why is reference " + std::to_string(reference) + " withdrawn? (kept in its record set)",
                         kWithdrawCaption, wxString(), wxString(), reason))
    return;
  reason.Trim(true).Trim(false);
  if (reason.empty()) {
    Prompts().Message(this, kWithdrawCaption, "A withdrawal needs its reason: nothing changed.");
    return;
  }
  const std::string why = PathOf(reason);  // the bytes as typed
  // What would change, without a box of its own.
  TWithdrawOptions look;
  look.dryRun = true;
  look.show = false;
  const TWithdrawOutcome preview = WithdrawReference(session, DatasetName(), reference, why, look);
  if (preview.refused) {
    Prompts().Message(this, kWithdrawCaption, FromEightBit(preview.message));
    return;
  }
  if (!Prompts().AskYesNo(this, kWithdrawCaption,
                          FromEightBit(preview.message + "\n\nWithdraw reference " + std::to_string(reference) + "?")))
    return;
  session.OpenBusyDialog();
  WithdrawReference(session, DatasetName(), reference, why, TWithdrawOptions());
  session.CloseBusyDialog();
  ReloadDataset();
}

void MyFrame::OnHistory(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, kHistoryCaption, "It is required to open a dataset first before show a history.");
    return;
  }
  const int row = CurrentViewRow(*this, 1);
  if (row < 0) {
    Prompts().Message(this, kHistoryCaption, "Select an instance row of the dataset first.");
    return;
  }
  const int id = ReadDecimal(Model(1)->Field(row, 0));
  TInstanceHistory history;
  std::string why;
  if (!ReadInstanceHistory(datasetTable, DatasetName(), id, history, why)) {
    Prompts().Message(this, kHistoryCaption, FromEightBit(why));
    return;
  }
  Prompts().Message(this, kHistoryCaption, FromEightBit(InstanceHistoryText(history)));
}
