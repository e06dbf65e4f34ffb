// The dataset command Audit: the contradictions of the open dataset
// (AuditDataset, Audit.h), shown in a box and written to the log.  The
// dataset is not changed; instance files are found as by Reset (the
// folder prompt when one does not open), and simplified first unless
// "not Simplify" is checked (the session's simplifyNetwork), so that the
// audit compares with what a Reset with the same option writes.  The busy
// dialog has a Cancel button (the audit then says it stopped).
#include "MyFrame.h"

#include "Audit.h"
#include "Session.h"
#include "Prompts.h"

void MyFrame::OnAudit(wxCommandEvent&) {
  if (!DatasetOpen()) {
    Prompts().Message(this, "Command Audit Dataset.", "It is required to open a dataset first before audit it.");
    session.CloseBusyDialog();
    return;
  }
  TCancelScope cancel(session);
  session.OpenBusyDialog();
  const std::string path = DatasetName();
  TAuditReport report = AuditDataset(session, path, datasetTable, TAuditOptions());
  ShowAudit(session, path, report);
  session.CloseBusyDialog();
}
