// Drawing a schedule chart (ScheduleChart.h): one layout and one sequence
// of drawing calls, painted by the desktop (wx) and by the SVG writer, so
// that both show the same picture.
//
// From top to bottom: the title, the time axis, the Gantt chart (one row per
// activity 1 .. N, the bar labelled with its number, inside when it fits,
// else right of it; the makespan as a dashed line), a red arrow per broken
// precedence, one profile per renewable resource (use in blue, the part
// above the availability in red, overloaded intervals shaded red, the
// availability as a dark line), the totals of the non-renewable resources
// against their availability, and (when asked) the violations in words.
//
// Red (kChartRed and kChartShade) is used for violations only: the mode
// colours and every other colour keep clear of it.
//
// Geometry is in pixels; time t lies at X(t).  Rows stay apart at any zoom:
// a bar is at most rowHeight - 1 pixels high.
#ifndef ORVANEL_SCHEDULEDRAWING_H
#define ORVANEL_SCHEDULEDRAWING_H

#include <string>
#include <vector>

#include "schedule/ScheduleChart.h"

struct TRgb {
  int r = 0, g = 0, b = 0;
};

extern const TRgb kChartRed;    // arrows, overload, flagged outlines
extern const TRgb kChartShade;  // the background of overloaded intervals
// The colour of bars in mode m (single-mode: mode 1).
TRgb ModeColour(int mode);

struct TChartLayout {
  double pxPerTime = 1;    // horizontal scale
  int rowHeight = 12;      // Gantt row pitch
  int barHeight = 10;      // < rowHeight
  double fontSize = 11;    // labels (pixels)
  double left = 0;         // x of time timeFrom
  long long timeFrom = 0, timeTo = 1;
  double ganttTop = 0, ganttBottom = 0;
  std::vector<double> profileTops;  // one per profile
  double profileHeight = 0;
  double totalsTop = 0;
  double totalsHeight = 0;
  double violationsTop = 0;
  double lineHeight = 0;
  bool listViolations = false;
  double width = 0, height = 0;

  double X(long long t) const { return left + (static_cast<double>(t) - static_cast<double>(timeFrom)) * pxPerTime; }
  // Top of the row of activity a (1 .. N).
  double RowTop(int a) const { return ganttTop + static_cast<double>(a - 1) * rowHeight; }
  // Middle of the bar of a; the dummies sit on the chart's top and bottom.
  double RowMiddle(int a, int activities) const;
};

// A layout for the chart at pxPerTime pixels per time unit and rowHeight
// pixels per Gantt row (at least 3); listViolations adds the violations in
// words under the picture.
TChartLayout LayoutScheduleChart(const TScheduleChart& chart, double pxPerTime, int rowHeight, bool listViolations);
// pxPerTime that gives the time axis about width pixels (within 0.01 .. 64).
double FittingScale(const TScheduleChart& chart, double width);

// What a drawing target does.  Texts are placed by their top-left corner;
// role names what an element shows ("bar", "arrow", "overload", ...), for
// targets that label their elements.
class TChartPainter {
 public:
  virtual ~TChartPainter();
  virtual void Rect(double x, double y, double w, double h, TRgb fill, const char* role) = 0;
  // A rectangle outline.
  virtual void Frame(double x, double y, double w, double h, TRgb colour, double lineWidth, const char* role) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, TRgb colour, double lineWidth, bool dashed,
                    const char* role) = 0;
  virtual void Triangle(const double xs[3], const double ys[3], TRgb fill, const char* role) = 0;
  virtual void Text(double x, double y, const std::string& text, TRgb colour, double size, bool bold,
                    const char* role) = 0;
};

// Draws everything of the chart that meets the region [x0, x1) x [y0, y1)
// (a window draws what it shows; the SVG writer passes the whole layout).
void DrawScheduleChart(const TScheduleChart& chart, const TChartLayout& layout, TChartPainter& painter, double x0,
                       double y0, double x1, double y1);

// The estimated width of a text at size (the same for every target).
double ChartTextWidth(const std::string& text, double size);

// The whole chart as an SVG document (UTF-8, no outside references).
std::string ScheduleChartSvg(const TScheduleChart& chart, const TChartLayout& layout);
// The same drawing as an <svg> element (class "chart") to put inside an
// HTML page: no XML declaration and no namespace, which the page gives.
std::string ScheduleChartSvgElement(const TScheduleChart& chart, const TChartLayout& layout);

#endif
