// The four options: menu check mark, check box and flag always agree,
// whichever control is used; "PSPLIB" and "QUARX" exclude each other;
// "not Simplify" drives the session's simplifyNetwork.
#include <wx/checkbox.h>
#include <wx/menu.h>

#include "GuiTest.h"
#include "Host.h"

namespace {
enum TControl { kMenu, kCheckBox };

struct TOption {
  int id;
  bool MyFrame::*flag;
  wxMenu* MyFrame::*menu;
  wxCheckBox* MyFrame::*check;
};
const TOption options[] = {
    {ID_PSPLIB, &MyFrame::psplibReport, &MyFrame::resultsMenu, &MyFrame::psplibCheck},
    {ID_QUARX, &MyFrame::quarxReport, &MyFrame::resultsMenu, &MyFrame::quarxCheck},
    {ID_NO_SOLUTIONS, &MyFrame::noSolutions, &MyFrame::resultsMenu, &MyFrame::noSolutionsCheck},
    {ID_NOT_SIMPLIFY, &MyFrame::notSimplify, &MyFrame::datasetMenu, &MyFrame::notSimplifyCheck},
};

class OptionsTest : public GuiTest {
 protected:
  // What the person does: the control changes its own state first, then
  // the window hears of it.
  void Use(TControl control, int option) {
    const TOption& o = options[option];
    if (control == kMenu) {
      wxMenuItem* item = (frame->*o.menu)->FindItem(o.id);
      item->Check(!item->IsChecked());
      wxCommandEvent event(wxEVT_MENU, o.id);
      event.SetInt(item->IsChecked());
      event.SetEventObject(frame);
      frame->ProcessWindowEvent(event);
    } else {
      wxCheckBox* check = frame->*o.check;
      check->SetValue(!check->GetValue());
      wxCommandEvent event(wxEVT_CHECKBOX, o.id);
      event.SetInt(check->GetValue());
      event.SetEventObject(check);
      check->ProcessWindowEvent(event);
    }
  }
  // Flags, check marks and check boxes agree and equal expected.
  void Expect(const bool (&expected)[4]) {
    for (int i = 0; i < 4; i++) {
      const TOption& o = options[i];
      SCOPED_TRACE(testing::Message() << "option " << o.id);
      EXPECT_EQ(frame->*o.flag, expected[i]);
      EXPECT_EQ((frame->*o.menu)->IsChecked(o.id), expected[i]);
      EXPECT_EQ((frame->*o.check)->GetValue(), expected[i]);
    }
    EXPECT_EQ(frame->session.simplifyNetwork, !expected[3]);
  }
};
}  // namespace

TEST_F(OptionsTest, EveryStepKeepsMenuCheckBoxAndFlagTogether) {
  struct TStep {
    TControl control;
    int option;
    bool after[4];  // PSPLIB, QUARX, no Solutions, not Simplify
  };
  const TStep steps[] = {
      {kMenu, 0, {true, false, false, false}},      // PSPLIB on
      {kCheckBox, 1, {false, true, false, false}},  // QUARX on switches PSPLIB off
      {kMenu, 0, {true, false, false, false}},      // and the other way round
      {kCheckBox, 0, {false, false, false, false}}, // PSPLIB off leaves QUARX off
      {kCheckBox, 1, {false, true, false, false}},
      {kMenu, 1, {false, false, false, false}},     // QUARX off leaves PSPLIB off
      {kCheckBox, 2, {false, false, true, false}},  // no Solutions is independent
      {kMenu, 0, {true, false, true, false}},
      {kMenu, 2, {true, false, false, false}},
      {kCheckBox, 3, {true, false, false, true}},   // not Simplify: simplifyNetwork off
      {kMenu, 3, {true, false, false, false}},      // and back on
      {kMenu, 3, {true, false, false, true}},
  };
  Expect({false, false, false, false});
  int n = 0;
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << "step " << n++);
    Use(step.control, step.option);
    Expect(step.after);
  }
}

TEST_F(OptionsTest, ANewWindowStartsWithEveryOptionOff) {
  Use(kCheckBox, 3);
  ASSERT_FALSE(frame->session.simplifyNetwork);
  frame->Destroy();
  wxTheApp->ProcessIdle();
  frame = new MyFrame(nullptr, "Orvanel", wxPoint(40, 40), wxSize(800, 600));
  frame->Show();
  Expect({false, false, false, false});
}
