// What the four table views do besides showing rows.
//
//  - A click on a column header of a records view (views 1 and 3) sorts
//    the rows by that column (RowOrder.h); a second click on the same
//    header turns the order round.  The header shows the order.
//  - Ctrl+C, and "Copy" on the context menu, put the selected rows on the
//    clipboard as text: one line per row, its fields separated by tabs as
//    the file holds them (a result's solution fields each in a column of
//    its own), so that they paste into a spreadsheet or an editor.
//  - The context menu of a row of the results records view also holds
//    "Check schedule" (the single-solution check of that row, as a double
//    click starts it) and "Show picture" (the picture of its schedule
//    without the check, SolutionPicture.h).
#ifndef ORVANEL_VIEWCOMMANDS_H
#define ORVANEL_VIEWCOMMANDS_H

#include <wx/string.h>

class MyFrame;
class wxMenu;

// Menu ids of the context menu ("Copy" is wxID_COPY).
enum { ID_CHECK_SCHEDULE = 6030, ID_SHOW_PICTURE = 6031 };

// Binds the sorting, copying and context menu of view n of frame.
void AttachViewCommands(MyFrame& frame, int n);
// The text Copy puts on the clipboard for view n's selection ("" when
// nothing is selected).
wxString SelectedRowsText(const MyFrame& frame, int n);
bool CopySelectedRows(const MyFrame& frame, int n);
// Sorts view n by column col as a click on its header does.
void SortViewByColumn(MyFrame& frame, int n, int col);
// The context menu of view n (the caller owns it).
wxMenu* ViewContextMenu(const MyFrame& frame, int n);
// The model row of view n the person works on: the current one, else the
// first selected; -1 when none.
int CurrentViewRow(const MyFrame& frame, int n);
// Runs a command of the context menu on view n's current row.
void RunViewCommand(MyFrame& frame, int n, int id);

#endif
