// The plots of the report page, as inline SVG elements: no XML
// declaration and no namespace (an HTML page gives both), well-formed XML,
// nothing fetched.  Each has a viewBox and its size in pixels, a <title>
// naming what it shows, and a <title> on every bar or point with its
// figures (shown as a tooltip).  Colours tell closed (blue) from open
// (orange) and from the rest (grey), in hues that readers with the common
// colour blindnesses tell apart too; the legend names them.
#ifndef ORVANEL_REPORTPLOTS_H
#define ORVANEL_REPORTPLOTS_H

#include <string>
#include <vector>

struct TClassBar {
  std::string label;
  int closed = 0, open = 0, other = 0;
};
// One horizontal bar per class: closed, open and the rest (bounds not
// known, contradictions) stacked, the class's count after it.
std::string ClassBarsSvg(const std::vector<TClassBar>& bars, const std::string& title, const std::string& classTitle);

struct THistogramBin {
  double from = 0, to = 0;  // [from, to), the last bin closed
  int count = 0;
};
// One column per bin, the bins' edges under them in percent.
std::string GapHistogramSvg(const std::vector<THistogramBin>& bins, const std::string& title);

struct TLinePoint {
  std::string label;  // under the axis
  std::string tip;    // the point's tooltip
  double value = 0;
};
// The points joined by a line, one per step along the axis, each with its
// label under it.
std::string StepLineSvg(const std::vector<TLinePoint>& points, const std::string& title, const std::string& axis,
                        const std::string& valueName);

// The colours of the page and its plots.
extern const char* const kClosedColour;  // "#0072b2"
extern const char* const kOpenColour;    // "#e69f00"
extern const char* const kOtherColour;   // "#b0b0b0"

#endif
