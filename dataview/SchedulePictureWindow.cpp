// The picture window of a checked schedule, and the wxDC painter of the
// chart.
#include "SchedulePictureWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/app.h>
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
  // The pinned bands are drawn anew at every scroll: no moving of pixels.
  EnableScrolling(false, false);
  Bind(wxEVT_PAINT, &MyChartCanvas::OnPaint, this);
  Bind(wxEVT_SIZE, &MyChartCanvas::OnSize, this);
  Bind(wxEVT_MOUSEWHEEL, &MyChartCanvas::OnWheel, this);
  Bind(wxEVT_CHAR_HOOK, &MyChartCanvas::OnKey, this);
  SetChart(shown);
}

void MyChartCanvas::SetChart(const TScheduleChart& shown) {
  chart = shown;
  // Thin rows for large projects, so that a few hundred activities fit a
  // screen or two.
  rowHeight = chart.activities > 150 ? 5 : chart.activities > 60 ? 8 : 14;
  fitted = true;
  Fit();
  Scroll(0, 0);
}

void MyChartCanvas::Relayout() {
  layout = LayoutScheduleChart(chart, pxPerTime, rowHeight, false);
  SetVirtualSize(Px(layout.width), Px(layout.height));
  Refresh();
}

// The scale at which the whole time axis and the last bar's label fill the
// width: the layout's width is a fixed part plus the span at the scale.
void MyChartCanvas::Fit() {
  const double span = static_cast<double>(std::max<long long>(1, chart.timeTo - chart.timeFrom));
  const int width = GetClientSize().x;
  if (width < 200) {
    pxPerTime = FittingScale(chart, 900);  // not laid out yet: the size event fits it
  } else {
    const TChartLayout unit = LayoutScheduleChart(chart, 1, rowHeight, false);
    // Right of the axis: the last bar's label, and the makespan's.
    double right = ChartTextWidth(std::to_string(chart.activities), unit.fontSize) + 48;
    if (chart.hasMakespan)
      right = std::max(right, ChartTextWidth("makespan " + std::to_string(chart.makespan), 10) + 12);
    pxPerTime = std::min(256.0, std::max(0.005, (width - 2 - unit.left - right) / span));
  }
  Relayout();
}

void MyChartCanvas::Zoom(double factor) {
  pxPerTime = std::min(256.0, std::max(0.005, pxPerTime * factor));
  fitted = false;
  Relayout();
}

void MyChartCanvas::SetRowHeight(int height) {
  rowHeight = std::min(40, std::max(3, height));
  if (fitted)
    Fit();
  else
    Relayout();
}

void MyChartCanvas::FitWidth() {
  fitted = true;
  Fit();
}

int MyChartCanvas::TopBand() const { return Px(layout.ganttTop); }

// The profiles stay in sight while at least a few rows (or all of them) are
// left for the Gantt chart between the bands.
int MyChartCanvas::BottomBand() const {
  const int bottom = Px(layout.height - layout.ganttBottom);
  const int rows = Px(layout.ganttBottom - layout.ganttTop);
  const int room = GetClientSize().y - TopBand() - bottom;
  return room >= std::min(rows, 4 * layout.rowHeight) ? bottom : 0;
}

// Where the pinned profiles start: right under the last row when all rows
// fit above them, else at the window's bottom (where they stay while the
// rows scroll).
int MyChartCanvas::BottomTop() const {
  const int rows = Px(layout.ganttBottom - layout.ganttTop);
  const int bottomTop = GetClientSize().y - BottomBand();
  return TopBand() + rows <= bottomTop ? TopBand() + rows : bottomTop;
}

int MyChartCanvas::WindowY(double y) const {
  int x0 = 0, y0 = 0;
  GetViewStart(&x0, &y0);
  y0 *= kScrollUnit;
  if (y < layout.ganttTop) return Px(y);
  if (BottomBand() > 0 && y >= layout.ganttBottom) return BottomTop() + Px(y - layout.ganttBottom);
  return Px(y) - y0;
}

void MyChartCanvas::ShowPoint(double x, double y) {
  const wxSize client = GetClientSize();
  int x0 = 0, y0 = 0;
  GetViewStart(&x0, &y0);
  const int cx = std::max(0, Px(x) - client.x / 3) / kScrollUnit;
  int cy = y0;
  const int middle = client.y - TopBand() - BottomBand();
  if (y >= layout.ganttTop && (BottomBand() == 0 || y < layout.ganttBottom))
    cy = std::max(0, Px(y) - TopBand() - middle / 3) / kScrollUnit;
  Scroll(cx, cy);
  Refresh();
}

// One band of the window: the window's rows windowTop .. windowTop +
// height show the layout from layoutTop down, scrolled sideways.
void MyChartCanvas::DrawBand(wxDC& dc, int windowTop, int height, double layoutTop) {
  if (height <= 0) return;
  int x0 = 0, y0 = 0;
  GetViewStart(&x0, &y0);
  x0 *= kScrollUnit;
  const int width = GetClientSize().x;
  dc.SetDeviceOrigin(-x0, windowTop - Px(layoutTop));
  dc.SetClippingRegion(x0, Px(layoutTop), width, height);
  MyChartPainter painter(dc);
  DrawScheduleChart(chart, layout, painter, x0, Px(layoutTop), x0 + width, Px(layoutTop) + height);
  dc.DestroyClippingRegion();
  dc.SetDeviceOrigin(0, 0);
}

void MyChartCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  int x0 = 0, y0 = 0;
  GetViewStart(&x0, &y0);
  y0 *= kScrollUnit;
  const wxSize client = GetClientSize();
  const int top = TopBand(), bottom = BottomBand();
  // Below the drawing (a window taller than the chart): white.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, client.x, client.y);
  if (bottom > 0) {
    const int bottomTop = BottomTop();
    DrawBand(dc, top, bottomTop - top, layout.ganttTop + y0);
    DrawBand(dc, bottomTop, bottom, layout.ganttBottom);
  } else {
    DrawBand(dc, top, client.y - top, layout.ganttTop + y0);
  }
  DrawBand(dc, 0, std::min(top, client.y), 0);
}

void MyChartCanvas::OnSize(wxSizeEvent& event) {
  if (fitted) Fit();
  Refresh();
  event.Skip();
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
    : wxFrame(parent, wxID_ANY, "Schedule", wxDefaultPosition, wxSize(960, 720), wxDEFAULT_FRAME_STYLE,
              kWindowName) {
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
  Bind(wxEVT_CHAR_HOOK, &MySchedulePicture::OnKey, this);
  FillList();
}

// Escape and Ctrl+W close the picture, wherever the focus is in it.
void MySchedulePicture::OnKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE || (event.GetModifiers() == wxMOD_CONTROL && (key == 'W' || key == 'w')))
    Close();
  else
    event.Skip();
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
        if (!picture->IsBeingDeleted() && !wxPendingDelete.Member(picture)) return picture;
  return nullptr;
}

MySchedulePicture* ShowSchedulePicture(wxWindow* parent, const TScheduleChart& chart, bool raise) {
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
  if (raise) picture->Raise();
  return picture;
}
