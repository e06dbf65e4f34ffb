// Support of the desktop tests: a scripted prompt layer, the fixture that
// builds the real main window in the running wx application, and helpers
// to read what the views show.
//
// The test program's main (TestMain.cpp) starts wx on the X display; when
// there is none, every GUI test fails (the test command runs them in Xvfb).
#ifndef ORVANEL_GUITEST_H
#define ORVANEL_GUITEST_H

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/aboutdlg.h>
#include <wx/dataview.h>
#include <wx/string.h>

#include "FileText.h"
#include "MyFrame.h"
#include "Operations.h"
#include "Prompts.h"
#include "TempFolder.h"

// True once wx has started on a display.
bool GuiAvailable();
// Lets the toolkit handle what is pending (drawing, layout) for ms.
void Settle(int ms = 30);
// Lets the toolkit handle every pending event until it is idle.
void DrainEvents();
// Lets the toolkit work until condition holds (true), or gives up after
// limitSeconds (false): a wait on what the window shows, not on a time.
bool WaitForGui(const std::function<bool()>& condition, double limitSeconds = 60);
// Writes what window shows on the screen to the PNG file name in the
// test's own output folder (TestOutput.h: an artifact of the run).  Every
// other top-level window is hidden meanwhile, so that none covers it.
// Needs ImageMagick's import, which the test command installs: without it
// the test fails.
void Screenshot(wxWindow* window, const std::string& name);

// Answers the dialogs from a queue and records everything shown or asked.
class ScriptedPrompts : public MyPrompts {
 public:
  struct Shown {
    wxWindow* parent;
    wxString caption, text, icon;
  };
  struct Asked {
    std::string kind;  // "text", "save", "open", "folder", "yesno", "choice"
    wxWindow* parent;
    wxString message, caption, defaultText, icon, wildcard, folder;
    int filter;
  };
  struct Reply {
    std::string kind;
    bool ok;
    wxString value;
  };
  std::vector<Shown> messages;
  std::vector<Asked> asked;
  std::deque<Reply> answers;
  std::vector<wxAboutDialogInfo> abouts;

  ScriptedPrompts() { previous = SetPrompts(this); }
  ~ScriptedPrompts() override { SetPrompts(previous); }

  void Answer(const std::string& kind, const wxString& value) { answers.push_back({kind, true, value}); }
  void Cancel(const std::string& kind) { answers.push_back({kind, false, wxString()}); }

  using MyPrompts::Message;
  void Message(wxWindow* parent, const wxString& caption, const wxString& text, const wxString& icon) override {
    messages.push_back({parent, caption, text, icon});
  }
  bool AskText(wxWindow* parent, const wxString& message, const wxString& caption, const wxString& defaultText,
               const wxString& iconName, wxString& answer) override {
    asked.push_back({"text", parent, message, caption, defaultText, iconName, wxString(), wxString(), -1});
    return Take("text", answer);
  }
  bool AskSaveFile(wxWindow* parent, const wxString& message, const wxString& wildcard, int filter,
                   const wxString& folder, wxString& path, const wxString& icon = wxString()) override {
    asked.push_back({"save", parent, message, wxString(), wxString(), icon, wildcard, folder, filter});
    return Take("save", path);
  }
  bool AskOpenFile(wxWindow* parent, const wxString& message, const wxString& wildcard, const wxString& folder,
                   wxString& path) override {
    asked.push_back({"open", parent, message, wxString(), wxString(), wxString(), wildcard, folder, -1});
    return Take("open", path);
  }
  bool AskFolder(wxWindow* parent, const wxString& message, const wxString& start, wxString& folder,
                 const wxString& icon = wxString()) override {
    asked.push_back({"folder", parent, message, wxString(), wxString(), icon, wxString(), start, -1});
    return Take("folder", folder);
  }
  // Answered "yes" or "no".
  bool AskYesNo(wxWindow* parent, const wxString& caption, const wxString& text) override {
    asked.push_back({"yesno", parent, text, caption, wxString(), wxString(), wxString(), wxString(), -1});
    wxString answer;
    return Take("yesno", answer) && answer == "yes";
  }
  // Answered with the index of the choice ("0", "1", ...).
  bool AskChoice(wxWindow* parent, const wxString& message, const wxString& caption, const wxArrayString& choices,
                 int& chosen) override {
    asked.push_back({"choice", parent, message, caption, wxString(), wxString(), wxString(), wxString(), -1});
    choiceLists.push_back(choices);
    wxString answer;
    if (!Take("choice", answer)) return false;
    long index = -1;
    answer.ToLong(&index);
    chosen = static_cast<int>(index);
    return true;
  }
  std::vector<wxArrayString> choiceLists;  // the lists AskChoice showed
  void About(const wxAboutDialogInfo& info) override { abouts.push_back(info); }

 private:
  MyPrompts* previous = nullptr;
  bool Take(const std::string& kind, wxString& value) {
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected " << kind << " prompt";
      return false;
    }
    Reply next = answers.front();
    answers.pop_front();
    EXPECT_EQ(next.kind, kind) << "the script expected another prompt";
    if (next.ok) value = next.value;
    return next.ok;
  }
};

// Calls of the database operations the commands start.
struct TResetCall {
  std::string path;
  bool reset;
  TCSVTable* table;
};
extern std::vector<TResetCall> resetCalls;
extern std::vector<TUploadRequest> uploadCalls;
// What the next runner call does besides being recorded.
extern void (*onReset)(const TResetCall& call);
extern bool uploadAnswer;
extern void (*onUpload)(const TUploadRequest& request);

class TempFolder;

// Builds a shown main window with scripted prompts and recording runners;
// destroys it after the test.  Each test has settings of its own
// (XDG_CONFIG_HOME in a temporary folder: Settings.h), never the person's.
class GuiTest : public ::testing::Test {
 protected:
  GuiTest();
  ~GuiTest() override;
  void SetUp() override;
  void TearDown() override;
  // A subclass's SetUp goes on only when this one could build the window.
  bool Ready() const { return frame != nullptr && !HasFatalFailure(); }

  MyFrame* frame = nullptr;
  ScriptedPrompts* prompts = nullptr;
  TempFolder* settings = nullptr;
  // A new main window as the program makes it (in the test's settings).
  MyFrame* NewFrame();

  MyListModel* Model(int view) const { return frame->Model(view); }
  // What a cell shows.
  std::string Cell(int view, int row, int col) const;
  // The rows the view knows of (its model's row count).
  int ShownRows(int view) const;
  std::string LogText() const;
  std::string DatasetStatus() const;
  std::string ResultsStatus() const;
  // A command as chosen from the menu or clicked as a button.
  void Menu(int id);
  void Button(int id);
  // Opens a dataset / results file through the commands, answering the
  // open dialog with path.
  void OpenDataset(const std::string& path);
  void OpenResults(const std::string& path);
};

// A fixture file beside the tests.
std::string DataviewFixture(const std::string& name);

#endif
