// The recent dataset and results files.
#include "RecentFiles.h"

#include <wx/menu.h>

#include "EightBit.h"
#include "Settings.h"

namespace {
// Keeps two menu-backed file histories, one per kind, in step with the settings. The constructor
// loads both lists, MakeMenu ties a list to a menu, and Add and Remove write the changed list back
// through Save. The kind is the index into the groups, the lists and the menu id ranges alike.
const char* const kGroups[2] = {"/RecentDatasets", "/RecentResults"};
}  // namespace

MyRecentFiles::MyRecentFiles()
    : lists{wxFileHistory(kRecentMax, kRecentIds[0]), wxFileHistory(kRecentMax, kRecentIds[1])} {
  MySettings settings;
  for (int kind = 0; kind < 2; kind++) {
    settings.Config().SetPath(kGroups[kind]);
    lists[kind].Load(settings.Config());
    settings.Config().SetPath("/");
  }
}

wxMenu* MyRecentFiles::MakeMenu(TRecentKind kind) {
  wxMenu* menu = new wxMenu;
  // From here on the history updates this menu itself when files are added or removed; the next
  // call fills in those already loaded.
  lists[kind].UseMenu(menu);
  lists[kind].AddFilesToMenu(menu);
  return menu;
}

void MyRecentFiles::Add(TRecentKind kind, const std::string& path) {
  lists[kind].AddFileToHistory(FromEightBit(path));
  Save(kind);
}

void MyRecentFiles::Remove(TRecentKind kind, const std::string& path) {
  const wxString name = FromEightBit(path);
  for (size_t i = 0; i < lists[kind].GetCount(); i++)
    if (lists[kind].GetHistoryFile(i) == name) {
      lists[kind].RemoveFileFromHistory(i);
      break;
    }
  Save(kind);
}

// The offset from a list's first id is the position: 6123 is 23 past the dataset ids, beyond that
// list, and 3 past 6120, the fourth results file. Without a match, kind stays unchanged.
std::string MyRecentFiles::FileOf(int id, TRecentKind& kind) const {
  for (int k = 0; k < 2; k++) {
    const int i = id - kRecentIds[k];
    if (i >= 0 && i < static_cast<int>(lists[k].GetCount())) {
      kind = static_cast<TRecentKind>(k);
      return PathOf(lists[k].GetHistoryFile(static_cast<size_t>(i)));
    }
  }
  return std::string();
}

std::string MyRecentFiles::File(TRecentKind kind, int i) const {
  if (i < 0 || i >= Count(kind)) return std::string();
  return PathOf(lists[kind].GetHistoryFile(static_cast<size_t>(i)));
}

// The list as it is now, over what the file held: the last window to
// change a list decides it.
void MyRecentFiles::Save(TRecentKind kind) {
  MySettings settings;
  settings.Config().DeleteGroup(kGroups[kind]);
  settings.Config().SetPath(kGroups[kind]);
  lists[kind].Save(settings.Config());
  settings.Config().SetPath("/");
  settings.Save();
}
