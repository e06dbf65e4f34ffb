// The "Recent files" submenus of File > Dataset and File > Results: the
// files last opened of each kind, newest first (at most nine), kept
// between runs in the settings (Settings.h, groups "RecentDatasets" and
// "RecentResults").
//
// Each list is a wxFileHistory on its own range of menu ids; Add puts a
// file on top (and saves), Remove takes one off (a file that no longer
// opens).  The lists are read when the window is built; a second window
// reads what the first one saved.
#ifndef ORVANEL_RECENTFILES_H
#define ORVANEL_RECENTFILES_H

#include <string>

#include <wx/filehistory.h>

class wxMenu;

enum TRecentKind { kRecentDatasets = 0, kRecentResults = 1 };

// Menu ids: the dataset list from 6100, the results list from 6120.
const int kRecentIds[2] = {6100, 6120};
const int kRecentMax = 9;

class MyRecentFiles {
 public:
  MyRecentFiles();
  // The submenu that shows list kind (owned by the menu it is put in).
  wxMenu* MakeMenu(TRecentKind kind);
  void Add(TRecentKind kind, const std::string& path);
  void Remove(TRecentKind kind, const std::string& path);
  // The file of menu id, "" when id is none of the list's.
  std::string FileOf(int id, TRecentKind& kind) const;
  int Count(TRecentKind kind) const { return static_cast<int>(lists[kind].GetCount()); }
  std::string File(TRecentKind kind, int i) const;

 private:
  wxFileHistory lists[2];
  void Save(TRecentKind kind);
};

#endif
