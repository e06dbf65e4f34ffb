// The report page's plots as inline SVG.
#include "ReportPlots.h"

#include <algorithm>
#include <cmath>

#include "Host.h"
#include "RoundSteps.h"
#include "TextEncoding.h"

// A const at namespace scope is private to its file by default; the extern declarations in the
// included header are what let other files link to these three.
const char* const kClosedColour = "#0072b2";
const char* const kOpenColour = "#e69f00";
const char* const kOtherColour = "#b0b0b0";

namespace {
const double kFont = 12;         // text size in the plots' own pixels
const char* const kInk = "#333333";
const char* const kGrid = "#dddddd";

std::string N(double v) { return TrimmedNumber(v, 2); }

// About the width of text at kFont (the page's sans-serif).
double TextWidth(const std::string& text) { return 0.6 * kFont * static_cast<double>(Utf8Text(text).size()); }

// Both step and top start above 0, because the plots divide by top and the tick loops advance by
// step.
struct TAxis {
  double step = 1, top = 1;  // ticks at 0, step, ..., top
  int decimals = 0;
};
// Round ticks from 0 to at least largest, about count of them; whole
// steps for counts.
TAxis AxisTo(double largest, int count, bool whole) {
  TAxis axis;
  // With nothing to show, largest is 0 and the step is taken from 1 instead, so it does not come
  // from a zero quotient.
  axis.step = RoundStep(largest > 0 ? largest / count : 1);
  // Rounding alone could give a step of 0, with which the tick loops would never end; the floor of
  // 1 prevents that.
  if (whole) axis.step = std::max(1.0, std::round(axis.step));
  // Top is the first multiple of step that reaches largest: 23 with step 5 gives 4.6, rounded up
  // to 5, so top is 25. The 1e-9 keeps a quotient a hair above a whole number from adding an empty
  // step. For largest 0 the product is 0, and max lifts top to one step.
  axis.top = std::max(axis.step, std::ceil(largest / axis.step - 1e-9) * axis.step);
  axis.decimals = StepDecimals(axis.step);
  return axis;
}

// Leaves the svg element open: each plot function must append the closing tag itself. The title is
// escaped here, but cls goes in as it is, so it has to be a plain class name.
std::string Open(double width, double height, const std::string& title, const std::string& cls) {
  return "<svg class=\"plot " + cls + "\" role=\"img\" width=\"" + N(width) + "\" height=\"" + N(height) +
         "\" viewBox=\"0 0 " + N(width) + " " + N(height) + "\" font-size=\"" + N(kFont) + "\">\n<title>" +
         MarkupText(title) + "</title>\n";
}

// y is the text's baseline. The text is escaped, while extra is put raw inside the tag and so must
// start with a blank and hold well-formed attributes.
std::string Text(double x, double y, const std::string& text, const char* anchor, const std::string& extra = "") {
  return "<text x=\"" + N(x) + "\" y=\"" + N(y) + "\" text-anchor=\"" + anchor + "\" fill=\"" + kInk + "\"" + extra +
         ">" + MarkupText(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const char* colour) {
  return "<line x1=\"" + N(x1) + "\" y1=\"" + N(y1) + "\" x2=\"" + N(x2) + "\" y2=\"" + N(y2) + "\" stroke=\"" +
         colour + "\" stroke-width=\"1\"/>\n";
}

// The grid lines of a vertical value axis from base up plotHeight, with
// their values left of them.
std::string ValueGrid(const TAxis& axis, double left, double plotWidth, double base, double plotHeight) {
  std::string out;
  // Adding step again and again can end slightly above top in floating point; the small slack
  // keeps the last grid line from being dropped. Top 25 with step 5 draws six lines, 0 to 25.
  for (double v = 0; v <= axis.top + axis.step * 1e-9; v += axis.step) {
    // SVG's y grows downwards, so larger values are subtracted from base.
    const double y = base - plotHeight * v / axis.top;
    out += Line(left, y, left + plotWidth, y, kGrid);
    out += Text(left - 6, y + 4, TrimmedNumber(v, axis.decimals), "end");
  }
  return out;
}

std::string Rect(double x, double y, double w, double h, const char* colour, const std::string& tip,
                 const char* cls) {
  // A count of 0 draws no element at all, which also keeps negative sizes, an error in SVG, out of
  // the output.
  if (w <= 0 || h <= 0) return std::string();
  return "<rect class=\"" + std::string(cls) + "\" x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) +
         "\" height=\"" + N(h) + "\" fill=\"" + colour + "\"><title>" + MarkupText(tip) + "</title></rect>\n";
}

// The legend of closed, open and the rest at y, from x.
std::string Legend(double x, double y, bool other) {
  struct TKey {
    const char* colour;
    const char* name;
  };
  const TKey keys[] = {{kClosedColour, "closed"}, {kOpenColour, "open"}, {kOtherColour, "other"}};
  std::string out;
  // The third key appears only when asked for, so the order of keys matters: "other" must stay
  // last.
  for (int k = 0; k < (other ? 3 : 2); k++) {
    out += "<rect x=\"" + N(x) + "\" y=\"" + N(y - 9) + "\" width=\"10\" height=\"10\" fill=\"" + keys[k].colour +
           "\"/>\n";
    out += Text(x + 14, y, keys[k].name, "start");
    // Moves past the 10 pixel square with its 4 pixel gap, the estimated text and 14 pixels of
    // space. "closed" has 6 bytes at 7.2 pixels each, so x grows by 14 + 43.2 + 14 = 71.2.
    x += 14 + TextWidth(keys[k].name) + 14;
  }
  return out;
}
}  // namespace

std::string ClassBarsSvg(const std::vector<TClassBar>& bars, const std::string& title, const std::string& classTitle) {
  double labelWidth = TextWidth(classTitle);
  int largest = 0;
  bool other = false;
  for (const TClassBar& bar : bars) {
    // One pass finds what the layout needs before anything is drawn: the widest label, the longest
    // stacked bar and whether a third colour is used.
    labelWidth = std::max(labelWidth, TextWidth(bar.label));
    largest = std::max(largest, bar.closed + bar.open + bar.other);
    other = other || bar.other > 0;
  }
  // The label column is capped at 170, so left is at most 182 and the plot keeps at least 440 -
  // 182 - 44 = 214 pixels. The right margin holds the count written after the longest bar.
  const double left = std::min(170.0, labelWidth) + 12, right = 44, top = 40, row = 18, bar = 13;
  const double width = 440, plotWidth = width - left - right;
  // The plot grows with its classes; the last 30 pixels take the tick values and the axis name.
  // Three bars give 40 + 54 + 30 = 124.
  const double height = top + row * static_cast<double>(bars.size()) + 30;
  const TAxis axis = AxisTo(largest, 5, true);
  auto X = [&](double v) { return left + plotWidth * v / axis.top; };

  std::string out = Open(width, height, title, "class-bars");
  out += Legend(4, 14, other);
  out += Text(left - 6, top - 6, classTitle, "end", " font-weight=\"bold\"");
  const double bottom = top + row * static_cast<double>(bars.size());
  for (double v = 0; v <= axis.top + axis.step * 1e-9; v += axis.step) {
    out += Line(X(v), top - 2, X(v), bottom, kGrid);
    out += Text(X(v), bottom + 14, TrimmedNumber(v, axis.decimals), "middle");
  }
  out += Text(left + plotWidth / 2, bottom + 27, "instances", "middle");
  for (std::size_t i = 0; i < bars.size(); i++) {
    const TClassBar& b = bars[i];
    // Centres the 13 pixel bar in its 18 pixel row, 2.5 pixels from either edge, so the first bar
    // starts at 42.5.
    const double y = top + row * static_cast<double>(i) + (row - bar) / 2;
    std::string label = b.label;
    out += Text(left - 6, y + bar - 2, label, "end");
    // The three parts of a bar share this tip, so pointing at any of them shows all the figures.
    // It is plain text here; Rect escapes it.
    const std::string tip = Format("%s: %d closed, %d open", b.label.c_str(), b.closed, b.open) +
                            (b.other > 0 ? Format(", %d other", b.other) : std::string());
    // Each part starts where the one before ends, and its width is the difference of two X values.
    // With 3 closed and 2 open, the parts run from X(0) to X(3) and from X(3) to X(5).
    out += Rect(X(0), y, X(b.closed) - X(0), bar, kClosedColour, tip, "closed");
    out += Rect(X(b.closed), y, X(b.closed + b.open) - X(b.closed), bar, kOpenColour, tip, "open");
    out += Rect(X(b.closed + b.open), y, X(b.closed + b.open + b.other) - X(b.closed + b.open), bar, kOtherColour,
                tip, "other");
    // Written even for a class with no instances, where it stands right beside the axis.
    out += Text(X(b.closed + b.open + b.other) + 4, y + bar - 2, std::to_string(b.closed + b.open + b.other), "start");
  }
  // Drawn last so that the dark axis lies over the pale grid line at 0 and the bars' left edges.
  out += Line(X(0), top - 2, X(0), bottom, kInk);
  out += "</svg>";
  return out;
}

std::string GapHistogramSvg(const std::vector<THistogramBin>& bins, const std::string& title) {
  const double width = 440, height = 220, left = 46, right = 16, top = 14, bottom = 44;
  const double plotWidth = width - left - right, plotHeight = height - top - bottom;
  int largest = 0;
  for (const THistogramBin& bin : bins) largest = std::max(largest, bin.count);
  const TAxis axis = AxisTo(largest, 4, true);
  const double base = top + plotHeight;
  auto Y = [&](double v) { return base - plotHeight * v / axis.top; };
  // Without bins the pitch is the whole width, which avoids dividing by zero; the axes are still
  // drawn.
  const double pitch = bins.empty() ? plotWidth : plotWidth / static_cast<double>(bins.size());

  std::string out = Open(width, height, title, "gap-histogram");
  out += ValueGrid(axis, left, plotWidth, base, plotHeight);
  // The number of bins over 12, rounded up, so the loop writes at most 12 edge labels: 30 bins
  // give 41 / 12 = 3, a label at every third bin.
  const int every = bins.size() > 12 ? static_cast<int>((bins.size() + 11) / 12) : 1;
  // The first bin's width sets the decimals for all edges, in labels and tips alike.
  const int decimals = bins.empty() ? 0 : StepDecimals(bins[0].to - bins[0].from);
  for (std::size_t i = 0; i < bins.size(); i++) {
    const THistogramBin& b = bins[i];
    const double x = left + pitch * static_cast<double>(i);
    // One pixel is left free on either side, so neighbouring columns stand 2 pixels apart. The
    // edges are already in percent; only the sign is added.
    out += Rect(x + 1, Y(b.count), pitch - 2, base - Y(b.count), kOpenColour,
                Format("gap %s%% to %s%%: %d open instance%s", TrimmedNumber(b.from, decimals).c_str(),
                       TrimmedNumber(b.to, decimals).c_str(), b.count, b.count == 1 ? "" : "s"),
                "bin");
    if (i % every == 0) out += Text(x, base + 14, TrimmedNumber(b.from, decimals) + "%", "middle");
  }
  // The loop labels left edges only, so the last bin's right edge is added here.
  if (!bins.empty()) out += Text(left + plotWidth, base + 14, TrimmedNumber(bins.back().to, decimals) + "%", "middle");
  out += Line(left, base, left + plotWidth, base, kInk);
  out += Text(left + plotWidth / 2, base + 32, "relative gap (UB - LB) / LB", "middle");
  // The rotation centre must equal the text's own x and y, here 12 and 95; otherwise the turn
  // would also move the text away from the axis.
  out += Text(12, top + plotHeight / 2, "instances", "middle",
              " transform=\"rotate(-90 12 " + N(top + plotHeight / 2) + ")\"");
  out += "</svg>";
  return out;
}

std::string StepLineSvg(const std::vector<TLinePoint>& points, const std::string& title, const std::string& axisName,
                        const std::string& valueName) {
  const double width = 440, height = 200, left = 62, right = 20, top = 22, bottom = 44;
  const double plotWidth = width - left - right, plotHeight = height - top - bottom;
  double largest = 0;
  for (const TLinePoint& p : points) largest = std::max(largest, p.value);
  const TAxis axis = AxisTo(largest, 4, true);
  const double base = top + plotHeight;
  auto Y = [&](double v) { return base - plotHeight * v / axis.top; };
  const double pitch = points.empty() ? plotWidth : plotWidth / static_cast<double>(points.size());
  // Each point sits in the middle of its slot. Four points over 358 pixels have a pitch of 89.5,
  // so the first lies at 62 + 44.75 = 106.75.
  auto X = [&](std::size_t i) { return left + pitch * (static_cast<double>(i) + 0.5); };

  std::string out = Open(width, height, title, "progress");
  out += Text(left, 12, valueName, "start", " font-weight=\"bold\"");
  out += ValueGrid(axis, left, plotWidth, base, plotHeight);
  // A line needs two points; a single one is shown by its circle alone.
  if (points.size() > 1) {
    out += "<polyline fill=\"none\" stroke=\"" + std::string(kClosedColour) + "\" stroke-width=\"2\" points=\"";
    for (std::size_t i = 0; i < points.size(); i++) out += (i ? " " : "") + N(X(i)) + "," + N(Y(points[i].value));
    out += "\"/>\n";
  }
  // As in the histogram, but with at most 16 labels: 40 points give 55 / 16 = 3, so every third is
  // labelled.
  const int every = points.size() > 16 ? static_cast<int>((points.size() + 15) / 16) : 1;
  for (std::size_t i = 0; i < points.size(); i++) {
    // The circles follow the polyline so that they lie on top of it and receive the pointer.
    // Points without a label still have their tip.
    out += "<circle class=\"point\" cx=\"" + N(X(i)) + "\" cy=\"" + N(Y(points[i].value)) + "\" r=\"4\" fill=\"" +
           kClosedColour + "\"><title>" + MarkupText(points[i].tip) + "</title></circle>\n";
    if (i % every == 0) out += Text(X(i), base + 14, points[i].label, "middle");
  }
  out += Line(left, base, left + plotWidth, base, kInk);
  out += Text(left + plotWidth / 2, base + 32, axisName, "middle");
  out += "</svg>";
  return out;
}
