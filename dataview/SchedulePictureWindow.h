// The picture of a checked schedule in the desktop: a window beside the
// main window with the chart of ScheduleDrawing.h (Gantt chart, resource
// profiles, non-renewable totals, arrows and shaded overloads) and, under
// it, every violation in words.
//
//  - The title and the time axis stay at the top and the resource
//    profiles and totals at the bottom while the Gantt rows between them
//    scroll up and down (where the window is too low for that, the
//    profiles scroll with the rows); everything scrolls sideways together.
//  - The time axis fits the window's width when the picture opens and
//    while the window is resized, until "Zoom in" / "Zoom out" (or Ctrl and
//    the mouse wheel, or + and -) change the time scale; "Fit" fits it
//    again.  "Taller rows" / "Thinner rows" change the row pitch (down to 3
//    pixels: bars stay one pixel apart).
//  - Selecting a violation in the list scrolls the chart to it.
//  - One picture window per main window: a new check replaces its content.
//    It is a window of its own (minimised alone, not kept above the main
//    window), closed with the main window, and by Escape or Ctrl+W.
//
// MyChartPainter draws the chart's calls with a wxDC, so that a window, a
// bitmap (tests, screenshots) and the SVG writer show the same picture.
#ifndef ORVANEL_SCHEDULEPICTUREWINDOW_H
#define ORVANEL_SCHEDULEPICTUREWINDOW_H

#include <string>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "schedule/ScheduleDrawing.h"

class wxDC;
class wxListBox;
class wxStaticText;

class MyChartPainter : public TChartPainter {
 public:
  explicit MyChartPainter(wxDC& dc) : dc(dc) {}
  void Rect(double x, double y, double w, double h, TRgb fill, const char* role) override;
  void Frame(double x, double y, double w, double h, TRgb colour, double lineWidth, const char* role) override;
  void Line(double x1, double y1, double x2, double y2, TRgb colour, double lineWidth, bool dashed,
            const char* role) override;
  void Triangle(const double xs[3], const double ys[3], TRgb fill, const char* role) override;
  void Text(double x, double y, const std::string& text, TRgb colour, double size, bool bold,
            const char* role) override;

 private:
  wxDC& dc;
};

// The whole chart drawn into a new bitmap of the layout's size.
wxBitmap RenderScheduleChart(const TScheduleChart& chart, const TChartLayout& layout);

class MyChartCanvas : public wxScrolledCanvas {
 public:
  MyChartCanvas(wxWindow* parent, const TScheduleChart& chart);
  void SetChart(const TScheduleChart& chart);
  const TScheduleChart& Chart() const { return chart; }
  const TChartLayout& Layout() const { return layout; }
  void Zoom(double factor);
  void SetRowHeight(int height);
  // Fits the time axis to the width and keeps it fitted while the window
  // is resized (until a zoom).
  void FitWidth();
  bool Fitted() const { return fitted; }
  // Scrolls so that the point (x, y) of the layout is in sight.
  void ShowPoint(double x, double y);
  // The pinned bands, in pixels: the title and time axis at the top, the
  // profiles and totals at the bottom (0 when they scroll with the rows).
  int TopBand() const;
  int BottomBand() const;
  // Where layout point y is drawn in the window now (the window's y).
  int WindowY(double y) const;

 private:
  TScheduleChart chart;
  TChartLayout layout;
  double pxPerTime = 1;
  int rowHeight = 12;
  bool fitted = true;

  void Relayout();
  void Fit();
  int BottomTop() const;
  void DrawBand(wxDC& dc, int windowTop, int height, double layoutTop);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
};

class MySchedulePicture : public wxFrame {
 public:
  MySchedulePicture(wxWindow* parent, const TScheduleChart& chart);
  void SetChart(const TScheduleChart& chart);
  MyChartCanvas* canvas = nullptr;
  wxListBox* violations = nullptr;
  wxStaticText* summary = nullptr;
  // What the picture was drawn from (its owner's business: the main
  // window refreshes or closes it when these change).
  std::string datasetPath, resultsPath;
  int instance = 0;
  int resultsRow = -1;
  int version = 0;

 private:
  void OnViolation(wxCommandEvent& event);
  void OnKey(wxKeyEvent& event);
  void FillList();
};

// Shows chart in parent's picture window (window name "schedulePicture"),
// creating it beside parent when there is none; returns the window.  raise
// false leaves a window that is there where it is in the stacking order
// (a refresh).
MySchedulePicture* ShowSchedulePicture(wxWindow* parent, const TScheduleChart& chart, bool raise = true);
// parent's picture window, or null.
MySchedulePicture* FindSchedulePicture(wxWindow* parent);

#endif
