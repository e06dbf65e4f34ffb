// The desktop test program: starts wx on the X display (the tests run
// under Xvfb), fails a test on any wx assertion, keeps the log out of
// modal boxes, and holds the fixture shared by the GUI tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "EightBit.h"
#include "GuiTest.h"
#include "TestOutput.h"
#include "TestPaths.h"
#include "Tools.h"

namespace {
bool guiReady = false;

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }  // no command line of its own
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE() << "wx assertion in " << file.utf8_string() << ":" << line << " " << func.utf8_string() << ": "
                << cond.utf8_string() << " " << msg.utf8_string();
}

bool NoReset(TSession&, const std::string& path, bool reset, TCSVTable* table) {
  TResetCall call{path, reset, table};
  resetCalls.push_back(call);
  if (onReset != nullptr) onReset(call);
  return true;
}

bool NoUpload(TSession&, const TUploadRequest& request) {
  uploadCalls.push_back(request);
  if (onUpload != nullptr) onUpload(request);
  return uploadAnswer;
}
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

std::vector<TResetCall> resetCalls;
std::vector<TUploadRequest> uploadCalls;
void (*onReset)(const TResetCall& call) = nullptr;
bool uploadAnswer = false;
void (*onUpload)(const TUploadRequest& request) = nullptr;

bool GuiAvailable() { return guiReady; }

void Settle(int ms) {
  wxStopWatch watch;
  do {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    wxMilliSleep(2);
  } while (watch.Time() < ms);
}

void DrainEvents() {
  // Bounded: a window that asks for idle time forever must not hang a test.
  for (int round = 0; round < 1000; round++) {
    bool busy = false;
    while (wxTheApp->Pending()) {
      wxTheApp->Dispatch();
      busy = true;
    }
    if (wxTheApp->ProcessIdle()) busy = true;
    if (!busy) return;
  }
}

bool WaitForGui(const std::function<bool()>& condition, double limitSeconds) {
  wxStopWatch watch;
  for (;;) {
    DrainEvents();
    if (condition()) return true;
    if (watch.Time() > limitSeconds * 1000) return false;
    wxMilliSleep(2);
  }
}

void Screenshot(wxWindow* window, const std::string& name) {
  REQUIRE_TOOL("import", "imagemagick");
  std::vector<wxWindow*> hidden;
  for (wxWindow* other : wxTopLevelWindows)
    if (other != window && other->IsShown()) {
      other->Hide();
      hidden.push_back(other);
    }
  window->Raise();
  window->Refresh();
  window->Update();
  // The X server maps, unmaps and paints after the calls return: a picture
  // taken at once can show the windows that were just hidden.
  Settle(150);
  const wxRect r = window->GetScreenRect();
  const std::string command = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                              "+" + std::to_string(std::max(0, r.x)) + "+" + std::to_string(std::max(0, r.y)) +
                              " +repage '" + TestOutputPath(name) + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  for (wxWindow* other : hidden) other->Show();
  Settle();
}

GuiTest::GuiTest() : settings(new TempFolder) { setenv("XDG_CONFIG_HOME", settings->path.c_str(), 1); }

GuiTest::~GuiTest() { delete settings; }

MyFrame* GuiTest::NewFrame() { return new MyFrame(nullptr, "Orvanel", wxPoint(40, 40), wxSize(800, 600)); }

void GuiTest::SetUp() {
  ASSERT_TRUE(GuiAvailable()) << "no X display: the desktop tests run in one (the test command starts Xvfb)";
  resetCalls.clear();
  uploadCalls.clear();
  onReset = nullptr;
  onUpload = nullptr;
  uploadAnswer = false;
  SetDatasetResetRunner(NoReset);
  SetUploadRunner(NoUpload);
  prompts = new ScriptedPrompts;
  frame = NewFrame();
  frame->Show();
  Settle();
}

void GuiTest::TearDown() {
  if (frame != nullptr) {
    frame->Destroy();
    wxTheApp->ProcessIdle();
    frame = nullptr;
  }
  if (prompts != nullptr) {
    EXPECT_TRUE(prompts->answers.empty()) << "prompts the test expected were not shown";
    delete prompts;
    prompts = nullptr;
  }
  SetDatasetResetRunner(nullptr);
  SetUploadRunner(nullptr);
}

std::string GuiTest::Cell(int view, int row, int col) const {
  return Model(view)->CellText(static_cast<unsigned>(row), static_cast<unsigned>(col)).utf8_string();
}

int GuiTest::ShownRows(int view) const { return static_cast<int>(Model(view)->GetCount()); }

std::string GuiTest::LogText() const { return frame->logPane->GetValue().utf8_string(); }
std::string GuiTest::DatasetStatus() const { return frame->datasetLabel->GetLabelText().utf8_string(); }
std::string GuiTest::ResultsStatus() const { return frame->resultsLabel->GetLabelText().utf8_string(); }

void GuiTest::Menu(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
}

void GuiTest::Button(int id) {
  wxWindow* window = frame->FindWindow(id);
  ASSERT_NE(dynamic_cast<wxButton*>(window), nullptr) << "no button " << id;
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(window);
  window->ProcessWindowEvent(event);
}

void GuiTest::OpenDataset(const std::string& path) {
  prompts->Answer("open", NameOfPath(path));
  Menu(ID_OPEN_DATASET);
}

void GuiTest::OpenResults(const std::string& path) {
  prompts->Answer("open", NameOfPath(path));
  Menu(ID_OPEN_RESULTS);
}

std::string DataviewFixture(const std::string& name) { return FixturePath("dataview/fixtures/" + name); }


int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Settings of the test run's own (Settings.h), also for the program the
  // smoke test starts: never the person's.
  TempFolder settings;
  setenv("XDG_CONFIG_HOME", settings.path.c_str(), 1);
  // No desktop services in the virtual X server.
  setenv("GSETTINGS_BACKEND", "memory", 0);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GDK_BACKEND", "x11", 0);
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') guiReady = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  if (guiReady) {
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
  }
  int result = RUN_ALL_TESTS();
  if (guiReady) {
    wxTheApp->OnExit();
    wxEntryCleanup();
  }
  return result;
}
