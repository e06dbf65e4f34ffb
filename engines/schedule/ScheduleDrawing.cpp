// The layout and the drawing calls of a schedule chart, shared by every
// drawing target.
#include "schedule/ScheduleDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const TRgb kChartRed = {220, 0, 0};
const TRgb kChartShade = {255, 205, 205};

namespace {
const TRgb kInk = {30, 30, 30};
const TRgb kGrid = {215, 215, 215};
const TRgb kRowBand = {246, 246, 246};
const TRgb kProfileFill = {150, 180, 215};
const TRgb kProfileBack = {250, 250, 250};
const TRgb kLabelOnBar = {255, 255, 255};
const TRgb kMakespan = {60, 60, 60};
const TRgb kRowNumber = {120, 120, 120};
// Mode colours: blues, greens, yellows, purples and greys, none of them red.
const TRgb kModes[] = {{70, 130, 180}, {46, 139, 87},  {218, 165, 32}, {128, 100, 200},
                       {0, 150, 160},  {120, 120, 60}, {90, 90, 150},  {110, 170, 60}};
const int kModeCount = sizeof kModes / sizeof kModes[0];

const double kMargin = 8;
const double kLeftColumn = 86;  // profile and totals names
const double kTitleHeight = 22;
const double kAxisHeight = 22;
const double kGap = 14;
const double kProfileHeight = 70;
const double kTotalHeight = 18;

std::string Number(long long v) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", v);
  return text;
}

// A tick step of 1, 2 or 5 times a power of ten, at least minimum.
long long TickStep(double minimum) {
  long long step = 1;
  while (true) {
    for (long long f : {1LL, 2LL, 5LL})
      if (static_cast<double>(step * f) >= minimum) return step * f;
    if (step > 1000000000000LL) return step;
    step *= 10;
  }
}

bool Meets(double x, double y, double w, double h, double x0, double y0, double x1, double y1) {
  return x < x1 && x + w >= x0 && y < y1 && y + h >= y0;
}

void Arrow(TChartPainter& painter, double x1, double y1, double x2, double y2) {
  painter.Line(x1, y1, x2, y2, kChartRed, 2, false, "arrow");
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length < 1e-6) return;
  const double ux = dx / length, uy = dy / length;
  const double head = 8, half = 4;
  const double bx = x2 - ux * head, by = y2 - uy * head;
  const double xs[3] = {x2, bx - uy * half, bx + uy * half};
  const double ys[3] = {y2, by + ux * half, by - ux * half};
  painter.Triangle(xs, ys, kChartRed, "arrowhead");
}
}  // namespace

TChartPainter::~TChartPainter() = default;

TRgb ModeColour(int mode) { return kModes[(mode < 1 ? 0 : mode - 1) % kModeCount]; }

double ChartTextWidth(const std::string& text, double size) { return static_cast<double>(text.size()) * size * 0.62; }

double TChartLayout::RowMiddle(int a, int activities) const {
  if (a <= 0) return ganttTop;
  if (a > activities) return ganttBottom;
  return RowTop(a) + barHeight / 2.0;
}

double FittingScale(const TScheduleChart& chart, double width) {
  const double span = static_cast<double>(chart.timeTo - chart.timeFrom);
  double scale = span > 0 ? width / span : 1;
  return std::min(64.0, std::max(0.01, scale));
}

TChartLayout LayoutScheduleChart(const TScheduleChart& chart, double pxPerTime, int rowHeight, bool listViolations) {
  TChartLayout L;
  L.pxPerTime = pxPerTime > 0 ? pxPerTime : 1;
  L.rowHeight = std::max(3, rowHeight);
  L.barHeight = std::max(2, L.rowHeight - std::max(1, L.rowHeight / 5));
  L.fontSize = std::min(12.0, std::max(8.0, L.barHeight - 1.0));
  L.timeFrom = chart.timeFrom;
  L.timeTo = chart.timeTo;
  L.left = kMargin + kLeftColumn;
  L.ganttTop = kMargin + kTitleHeight + kAxisHeight;
  L.ganttBottom = L.ganttTop + static_cast<double>(std::max(chart.activities, 1)) * L.rowHeight;
  double y = L.ganttBottom + kGap;
  L.profileHeight = kProfileHeight;
  for (std::size_t i = 0; i < chart.profiles.size(); i++) {
    L.profileTops.push_back(y);
    y += kProfileHeight + kGap;
  }
  L.totalsTop = y;
  L.totalsHeight = static_cast<double>(chart.totals.size()) * (kTotalHeight + 4);
  y += L.totalsHeight + (chart.totals.empty() ? 0 : kGap);
  L.listViolations = listViolations;
  L.lineHeight = 16;
  L.violationsTop = y;
  double textWidth = 0;
  if (listViolations) {
    y += L.lineHeight * static_cast<double>(chart.violations.size() + 1);
    for (const TViolation& v : chart.violations) textWidth = std::max(textWidth, ChartTextWidth(v.text, 12));
  }
  // Room right of the last bar for its label.
  const double labelRoom = ChartTextWidth(Number(chart.activities), L.fontSize) + 40;
  L.width = std::max(L.X(chart.timeTo) + labelRoom + kMargin, kMargin + textWidth + kMargin);
  L.width = std::max(L.width, ChartTextWidth(chart.title, 14) + 2 * kMargin);
  L.height = y + kMargin;
  return L;
}

void DrawScheduleChart(const TScheduleChart& chart, const TChartLayout& L, TChartPainter& painter, double x0,
                       double y0, double x1, double y1) {
  painter.Rect(x0, y0, x1 - x0, y1 - y0, {255, 255, 255}, "background");
  const int n = chart.activities;

  // Title and time axis.
  painter.Text(kMargin, kMargin, chart.title, kInk, 14, true, "title");
  const double axisY = kMargin + kTitleHeight;
  const long long step = TickStep(60.0 / L.pxPerTime);
  long long first = (L.timeFrom / step) * step;
  if (first < L.timeFrom) first += step;
  const double chartBottom = L.profileTops.empty() ? L.ganttBottom : L.profileTops.back() + L.profileHeight;
  for (long long t = first; t <= L.timeTo; t += step) {
    const double x = L.X(t);
    if (x < x0 - 40 || x > x1 + 40) continue;
    painter.Line(x, axisY + 14, x, chartBottom, kGrid, 1, false, "grid");
    const std::string label = Number(t);
    painter.Text(x - ChartTextWidth(label, 10) / 2, axisY, label, kInk, 10, false, "tick");
  }
  painter.Line(L.X(L.timeFrom), axisY + 16, L.X(L.timeTo), axisY + 16, kInk, 1, false, "axis");

  // Gantt rows: alternate bands, then the bars.
  const double rowFrom = std::max(0.0, std::floor((y0 - L.ganttTop) / L.rowHeight));
  const double rowTo = std::min(static_cast<double>(n), std::ceil((y1 - L.ganttTop) / L.rowHeight) + 1);
  for (int a = static_cast<int>(rowFrom) + 1; a <= static_cast<int>(rowTo); a++) {
    if (a % 2 == 0) painter.Rect(L.X(L.timeFrom), L.RowTop(a), L.X(L.timeTo) - L.X(L.timeFrom), L.rowHeight, kRowBand,
                                 "band");
    // The activity's number at the start of its row, also where the row
    // has no bar (an activity not carried out).
    if (L.rowHeight >= 8) {
      const std::string number = Number(a + 1);
      painter.Text(L.left - 6 - ChartTextWidth(number, L.fontSize), L.RowTop(a) + (L.barHeight - L.fontSize) / 2 - 1,
                   number, kRowNumber, L.fontSize, false, "row-number");
    }
  }
  // The makespan behind the bars, so that no bar is cut by it.
  if (chart.hasMakespan) {
    const double x = L.X(chart.makespan);
    painter.Line(x, L.ganttTop - 4, x, L.ganttBottom, kMakespan, 1.5, true, "makespan");
    const std::string label = "makespan " + Number(chart.makespan);
    painter.Text(x + 3, L.ganttTop - 4 - 12, label, kMakespan, 10, true, "makespan-label");
  }
  for (const TChartBar& bar : chart.bars) {
    const double x = L.X(bar.start);
    const double w = std::max(1.0, static_cast<double>(bar.finish - bar.start) * L.pxPerTime);
    const double y = L.RowTop(bar.activity);
    const std::string label = Number(bar.activity + 1);
    const double labelWidth = ChartTextWidth(label, L.fontSize);
    if (!Meets(x, y, w + labelWidth + 6, L.rowHeight, x0, y0, x1, y1)) continue;
    painter.Rect(x, y, w, L.barHeight, ModeColour(chart.multiMode ? bar.mode : 1), "bar");
    if (bar.flagged && L.barHeight >= 4) painter.Frame(x, y, w, L.barHeight, kChartRed, 1, "flagged");
    if (L.rowHeight < 8) continue;  // too thin for text: the numbers show when zoomed in
    // At the bar's right end: arrows of broken precedences point at its
    // left end.
    const double ty = y + (L.barHeight - L.fontSize) / 2 - 1;
    if (labelWidth + 4 <= w)
      painter.Text(x + w - labelWidth - 2, ty, label, kLabelOnBar, L.fontSize, false, "label");
    else
      painter.Text(x + w + 2, ty, label, kInk, L.fontSize, false, "label");
  }
  // Broken precedences, over the bars.
  for (const TChartArrow& arrow : chart.arrows) {
    const double xa = L.X(arrow.finish), ya = L.RowMiddle(arrow.predecessor, n);
    const double xb = L.X(arrow.start), yb = L.RowMiddle(arrow.successor, n);
    if (!Meets(std::min(xa, xb) - 10, std::min(ya, yb) - 10, std::fabs(xb - xa) + 20, std::fabs(yb - ya) + 20, x0, y0,
               x1, y1))
      continue;
    Arrow(painter, xa, ya, xb, yb);
  }

  // Renewable resources.
  for (std::size_t i = 0; i < chart.profiles.size(); i++) {
    const TChartProfile& p = chart.profiles[i];
    const double top = L.profileTops[i];
    const double h = L.profileHeight;
    if (!Meets(0, top - 20, L.width, h + 40, x0, y0, x1, y1)) continue;
    const double most = static_cast<double>(std::max<long long>(1, std::max(p.availability, p.peak))) * 1.1;
    auto Y = [&](long long use) { return top + h - static_cast<double>(use) / most * h; };
    painter.Text(kMargin, top, "R" + Number(p.resource), kInk, 11, true, "resource-name");
    painter.Text(kMargin, top + 14, "avail. " + Number(p.availability), kInk, 10, false, "resource-availability");
    if (p.peak > 0) painter.Text(kMargin, top + 27, "peak " + Number(p.peak), p.peak > p.availability ? kChartRed : kInk,
                                 10, p.peak > p.availability, "resource-peak");
    painter.Rect(L.X(L.timeFrom), top, L.X(L.timeTo) - L.X(L.timeFrom), h, kProfileBack, "profile-back");
    for (const TChartStep& o : p.overloads)
      painter.Rect(L.X(o.from), top, std::max(1.0, static_cast<double>(o.to - o.from) * L.pxPerTime), h, kChartShade,
                   "overload-shade");
    for (const TChartStep& s : p.steps) {
      const double x = L.X(s.from), w = std::max(1.0, static_cast<double>(s.to - s.from) * L.pxPerTime);
      if (x > x1 || x + w < x0) continue;
      const long long within = std::min(s.use, std::max<long long>(0, p.availability));
      if (within > 0) painter.Rect(x, Y(within), w, Y(0) - Y(within), kProfileFill, "use");
      if (s.use > p.availability)
        painter.Rect(x, Y(s.use), w, Y(std::max<long long>(0, p.availability)) - Y(s.use), kChartRed, "overload");
    }
    painter.Line(L.X(L.timeFrom), Y(p.availability), L.X(L.timeTo), Y(p.availability), kInk, 1.5, false,
                 "availability");
    painter.Line(L.X(L.timeFrom), top + h, L.X(L.timeTo), top + h, kInk, 1, false, "profile-base");
  }

  // Non-renewable resources: total use against availability.
  if (!chart.totals.empty()) {
    long long most = 1;
    for (const TChartTotal& t : chart.totals) most = std::max(most, std::max(t.total, t.availability));
    const double span = std::max(120.0, std::min(400.0, L.X(L.timeTo) - L.left));
    for (std::size_t i = 0; i < chart.totals.size(); i++) {
      const TChartTotal& t = chart.totals[i];
      const double y = L.totalsTop + static_cast<double>(i) * (kTotalHeight + 4);
      if (!Meets(0, y, L.width, kTotalHeight, x0, y0, x1, y1)) continue;
      const bool over = t.total > t.availability;
      painter.Text(kMargin, y + 2, "N" + Number(t.resource), kInk, 11, true, "total-name");
      const double scale = span / static_cast<double>(most);
      const double used = static_cast<double>(std::max<long long>(0, t.total)) * scale;
      const double avail = static_cast<double>(std::max<long long>(0, t.availability)) * scale;
      painter.Rect(L.left, y, avail, kTotalHeight, kProfileBack, "total-back");
      painter.Rect(L.left, y + 3, std::min(used, avail), kTotalHeight - 6, kProfileFill, "total");
      if (over) painter.Rect(L.left + avail, y + 3, used - avail, kTotalHeight - 6, kChartRed, "total-over");
      painter.Line(L.left + avail, y - 1, L.left + avail, y + kTotalHeight + 1, kInk, 1.5, false, "availability");
      const std::string text = Number(t.total) + " of " + Number(t.availability);
      painter.Text(L.left + std::max(used, avail) + 6, y + 3, text, over ? kChartRed : kInk, 10, over, "total-text");
    }
  }

  // The violations in words.
  if (L.listViolations) {
    double y = L.violationsTop;
    const std::string head =
        chart.violations.empty() ? "No violations: the schedule is feasible."
                                 : Number(static_cast<long long>(chart.violations.size())) + " violations:";
    painter.Text(kMargin, y, head, chart.violations.empty() ? kInk : kChartRed, 12, true, "violations-head");
    for (const TViolation& v : chart.violations) {
      y += L.lineHeight;
      if (y + L.lineHeight < y0 || y > y1) continue;
      painter.Text(kMargin, y, v.text, kInk, 12, false, "violation");
    }
  }
}
