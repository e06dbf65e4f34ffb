// The picture window of a checked schedule, and the wxDC painter of the
// chart.
#include "SchedulePictureWindow.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "EightBit.h"

namespace {
const char* const kWindowName = "schedulePicture";
const int kScrollUnit = 10;

wxColour Colour(TRgb c) { return wxColour(static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                          static_cast<unsigned char>(c.b)); }
int Px(double v) { return static_cast<int>(std::lround(v)); }

enum { ID_ZOOM_IN = wxID_HIGHEST + 300, ID_ZOOM_OUT, ID_FIT, ID_TALLER, ID_THINNER };
}  // namespace

void MyChartPainter::Rect(double x, double y, double w, double h, TRgb fill, const char*) {
  if (w <= 0 || h <= 0) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(Colour(fill)));
  // Edges rounded, not sizes: neighbouring rectangles meet without gaps.
  const int x0 = Px(x), y0 = Px(y);
  dc.DrawRectangle(x0, y0, std::max(1, Px(x + w) - x0), std::max(1, Px(y + h) - y0));
}

void MyChartPainter::Frame(double x, double y, double w, double h, TRgb colour, double lineWidth, const char*) {
  dc.SetPen(wxPen(Colour(colour), std::max(1, Px(lineWidth))));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  const int x0 = Px(x), y0 = Px(y);
  dc.DrawRectangle(x0, y0, std::max(1, Px(x + w) - x0), std::max(1, Px(y + h) - y0));
}

void MyChartPainter::Line(double x1, double y1, double x2, double y2, TRgb colour, double lineWidth, bool dashed,
                          const char*) {
  wxPen pen(Colour(colour), std::max(1, Px(lineWidth)), dashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID);
  dc.SetPen(pen);
  dc.DrawLine(Px(x1), Px(y1), Px(x2), Px(y2));
}

void MyChartPainter::Triangle(const double xs[3], const double ys[3], TRgb fill, const char*) {
  wxPoint points[3];
  for (int i = 0; i < 3; i++) points[i] = wxPoint(Px(xs[i]), Px(ys[i]));
  dc.SetPen(wxPen(Colour(fill)));
  dc.SetBrush(wxBrush(Colour(fill)));
  dc.DrawPolygon(3, points);
}

void MyChartPainter::Text(double x, double y, const std::string& text, TRgb colour, double size, bool bold,
                          const char*) {
  wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold(bold));
  font.SetPixelSize(wxSize(0, std::max(6, Px(size))));
  dc.SetFont(font);
  dc.SetTextForeground(Colour(colour));
  dc.DrawText(FromEightBit(text), Px(x), Px(y));
}

wxBitmap RenderScheduleChart(const TScheduleChart& chart, const TChartLayout& layout) {
  const int width = std::max(1, Px(layout.width)), height = std::max(1, Px(layout.height));
  wxBitmap bitmap(width, height, 24);
  wxMemoryDC dc(bitmap);
  MyChartPainter painter(dc);
  DrawScheduleChart(chart, layout, painter, 0, 0, width, height);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

MyChartCanvas::MyChartCanvas(wxWindow* parent, const TScheduleChart& shown)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS,
                       "scheduleChart") {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(kScrollUnit, kScrollUnit);
  Bind(wxEVT_PAINT, &MyChartCanvas::OnPaint, this);
  Bind(wxEVT_MOUSEWHEEL, &MyChartCanvas::OnWheel, this);
  Bind(wxEVT_CHAR_HOOK, &MyChartCanvas::OnKey, this);
  SetChart(shown);
}

void MyChartCanvas::SetChart(const TScheduleChart& shown) {
  chart = shown;
  // Thin rows for large projects, so that a few hundred activities fit a
  // screen or two; the time axis about 900 pixels wide.
  rowHeight = chart.activities > 150 ? 5 : chart.activities > 60 ? 8 : 14;
  pxPerTime = FittingScale(chart, 900);
  Relayout();
  Scroll(0, 0);
}

void MyChartCanvas::Relayout() {
  layout = LayoutScheduleChart(chart, pxPerTime, rowHeight, false);
  SetVirtualSize(Px(layout.width), Px(layout.height));
  Refresh();
}

void MyChartCanvas::Zoom(double factor) {
  pxPerTime = std::min(256.0, std::max(0.005, pxPerTime * factor));
  Relayout();
}

void MyChartCanvas::SetRowHeight(int height) {
  rowHeight = std::min(40, std::max(3, height));
  Relayout();
}

void MyChartCanvas::FitWidth() {
  const double room = GetClientSize().x - (layout.X(layout.timeFrom) + 60);
  pxPerTime = FittingScale(chart, std::max(100.0, room));
  Relayout();
}

void MyChartCanvas::ShowPoint(double x, double y) {
  const wxSize client = GetClientSize();
  const int cx = std::max(0, Px(x) - client.x / 3) / kScrollUnit;
  const int cy = std::max(0, Px(y) - client.y / 3) / kScrollUnit;
  Scroll(cx, cy);
  Refresh();
}

void MyChartCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DoPrepareDC(dc);
  int x0 = 0, y0 = 0;
  CalcUnscrolledPosition(0, 0, &x0, &y0);
  const wxSize client = GetClientSize();
  MyChartPainter painter(dc);
  DrawScheduleChart(chart, layout, painter, x0, y0, x0 + client.x, y0 + client.y);
}

void MyChartCanvas::OnWheel(wxMouseEvent& event) {
  if (!event.ControlDown()) {
    event.Skip();
    return;
  }
  Zoom(event.GetWheelRotation() > 0 ? 1.25 : 0.8);
}

void MyChartCanvas::OnKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == '+' || key == '=' || key == WXK_NUMPAD_ADD)
    Zoom(1.25);
  else if (key == '-' || key == WXK_NUMPAD_SUBTRACT)
    Zoom(0.8);
  else
    event.Skip();
}

MySchedulePicture::MySchedulePicture(wxWindow* parent, const TScheduleChart& chart)
    : wxFrame(parent, wxID_ANY, "Schedule", wxDefaultPosition, wxSize(960, 720),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, kWindowName) {
  wxPanel* panel = new wxPanel(this);
  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  const struct {
    int id;
    const char* label;
  } controls[] = {{ID_ZOOM_IN, "Zoom in"}, {ID_ZOOM_OUT, "Zoom out"}, {ID_FIT, "Fit"},
                  {ID_TALLER, "Taller rows"}, {ID_THINNER, "Thinner rows"}};
  for (const auto& c : controls) buttons->Add(new wxButton(panel, c.id, c.label), 0, wxALL, 4);
  // On a line of its own: a window narrowed to stand beside the main
  // window still shows it whole.
  summary = new wxStaticText(panel, wxID_ANY, wxEmptyString);
  canvas = new MyChartCanvas(panel, chart);
  violations = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(-1, 120), 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL,
                             wxDefaultValidator, "violations");
  wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(buttons, 0, wxEXPAND);
  sizer->Add(summary, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  sizer->Add(canvas, 4, wxEXPAND | wxALL, 2);
  sizer->Add(violations, 1, wxEXPAND | wxALL, 2);
  panel->SetSizer(sizer);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { canvas->Zoom(1.25); }, ID_ZOOM_IN);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { canvas->Zoom(0.8); }, ID_ZOOM_OUT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { canvas->FitWidth(); }, ID_FIT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { canvas->SetRowHeight(canvas->Layout().rowHeight + 2); }, ID_TALLER);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { canvas->SetRowHeight(canvas->Layout().rowHeight - 2); }, ID_THINNER);
  violations->Bind(wxEVT_LISTBOX, &MySchedulePicture::OnViolation, this);
  FillList();
}

void MySchedulePicture::SetChart(const TScheduleChart& chart) {
  canvas->SetChart(chart);
  FillList();
}

void MySchedulePicture::FillList() {
  const TScheduleChart& chart = canvas->Chart();
  SetTitle(FromEightBit("Schedule: " + chart.title));
  violations->Clear();
  if (chart.violations.empty()) {
    violations->Append("No violations: the schedule is feasible.");
  } else {
    for (const TViolation& v : chart.violations) violations->Append(FromEightBit(v.text));
  }
  wxString text = wxString::Format("%d activities", chart.activities);
  if (chart.hasMakespan) text += wxString::Format(", makespan %lld", chart.makespan);
  text += chart.violations.empty() ? wxString(", feasible")
                                   : wxString::Format(", %d violations", static_cast<int>(chart.violations.size()));
  summary->SetLabel(text);
}

// The chart scrolls to where the chosen violation is drawn.
void MySchedulePicture::OnViolation(wxCommandEvent& event) {
  const TScheduleChart& chart = canvas->Chart();
  const int index = event.GetSelection();
  if (index < 0 || index >= static_cast<int>(chart.violations.size())) return;
  const TViolation& v = chart.violations[static_cast<std::size_t>(index)];
  const TChartLayout& layout = canvas->Layout();
  double x = layout.X(layout.timeFrom), y = 0;
  if (v.kind == kViolationRenewable) {
    x = layout.X(v.from);
    for (std::size_t i = 0; i < chart.profiles.size(); i++)
      if (chart.profiles[i].resource == v.resource) y = layout.profileTops[i];
  } else if (v.kind == kViolationNonRenewable) {
    y = layout.totalsTop;
  } else if (v.activity >= 1 && v.activity <= chart.activities) {
    y = layout.RowTop(v.activity);
    for (const TChartBar& bar : chart.bars)
      if (bar.activity == v.activity) x = layout.X(bar.start);
  }
  canvas->ShowPoint(x, y);
}

MySchedulePicture* FindSchedulePicture(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren())
    if (child->GetName() == kWindowName)
      if (MySchedulePicture* picture = dynamic_cast<MySchedulePicture*>(child))
        if (!picture->IsBeingDeleted()) return picture;
  return nullptr;
}

MySchedulePicture* ShowSchedulePicture(wxWindow* parent, const TScheduleChart& chart) {
  MySchedulePicture* picture = FindSchedulePicture(parent);
  if (picture != nullptr) {
    picture->SetChart(chart);
  } else {
    picture = new MySchedulePicture(parent, chart);
    // Beside the main window, on the same screen where there is room.
    const int display = wxDisplay::GetFromWindow(parent);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxRect main = parent->GetScreenRect();
    wxSize size = picture->GetSize();
    int x = main.GetRight() + 8;
    // Narrower to stand beside; at the screen's right edge when even a
    // narrow window has no room there.
    if (x + size.x > screen.GetRight()) size.x = std::max(560, screen.GetRight() - x);
    if (x + size.x > screen.GetRight()) x = std::max(screen.GetLeft(), screen.GetRight() - size.x);
    int y = std::max(screen.GetTop(), main.GetTop());
    size.y = std::min(size.y, screen.GetBottom() - y);
    picture->SetSize(x, y, size.x, size.y);
  }
  picture->Show();
  picture->Raise();
  return picture;
}
