// ScheduleChartSvg: the chart drawn into an SVG text.  Every element carries
// its role as its class, so that a reader (or a test) can find the bars,
// arrows and overloads.
#include <cstdio>
#include <string>

#include "schedule/ScheduleDrawing.h"

namespace {
// Two decimals keep the file small and its text stable, so equal layouts give equal output.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  // Trim "12.50" to "12.5" and "12.00" to "12".
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the loop above, so "100.00" shrinks to "100." and then to "100", not to "1". A
  // tiny negative such as -0.001 ends as "-0", which the return turns into "0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// The masks keep each channel to two hex digits, so the text is always seven characters: 255, 128,
// 0 gives #ff8000.
std::string Colour(TRgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
  return text;
}

bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow, 0 to 3; -1 marks a byte that cannot
    // start a character.
    const int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    // Catches a sequence cut off by the end of the text: a lone 0xc3 at i = 0 needs one more byte,
    // and 0 + 1 >= 1 rejects it. For plain ASCII the extra 1 keeps the test false.
    if (more < 0 || i + static_cast<std::size_t>(more) >= text.size() + (more == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= more; k++)
      if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 0x2) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// Text content and attribute values: the five XML specials, control
// characters (not allowed in XML 1.0) as blanks, and 8-bit texts that are
// not UTF-8 (file names) read as Latin-1.
std::string Escape(const std::string& raw) {
  std::string text;
  // The decision holds for the whole text: one invalid sequence makes every byte count as Latin-1.
  if (ValidUtf8(raw)) {
    text = raw;
  } else {
    for (char c : raw) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x80) {
        text += c;
      } else {
        // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough: 0xe9
        // becomes 0xc3 0xa9.
        text += static_cast<char>(0xc0 | (u >> 6));
        text += static_cast<char>(0x80 | (u & 0x3f));
      }
    }
  }
  // A single pass over the source characters, so the ampersands of the inserted entities are not
  // escaped again.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // The cast matters where char is signed: without it the bytes of a multi-byte character
        // would be negative, count as below 0x20 and turn into blanks. Line breaks become blanks
        // too; tabs stay.
        out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? ' ' : c;
    }
  }
  return out;
}

// Appends one element per call to out, so the order of the calls is the painting order: later
// elements cover earlier ones. Only the content of Text goes through Escape; a role is written as
// it is.
class TSvgPainter : public TChartPainter {
 public:
  std::string out;

  void Rect(double x, double y, double w, double h, TRgb fill, const char* role) override {
    // SVG does not draw a rectangle without extent and treats a negative size as an error, so such
    // bars are left out.
    if (w <= 0 || h <= 0) return;
    out += "<rect class=\"" + std::string(role) + "\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) +
           "\" height=\"" + Num(h) + "\" fill=\"" + Colour(fill) + "\"/>\n";
  }
  void Frame(double x, double y, double w, double h, TRgb colour, double lineWidth, const char* role) override {
    out += "<rect class=\"" + std::string(role) + "\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) +
           "\" height=\"" + Num(h) + "\" fill=\"none\" stroke=\"" + Colour(colour) + "\" stroke-width=\"" +
           Num(lineWidth) + "\"/>\n";
  }
  void Line(double x1, double y1, double x2, double y2, TRgb colour, double lineWidth, bool dashed,
            const char* role) override {
    out += "<line class=\"" + std::string(role) + "\" x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) +
           "\" y2=\"" + Num(y2) + "\" stroke=\"" + Colour(colour) + "\" stroke-width=\"" + Num(lineWidth) + "\"" +
           (dashed ? " stroke-dasharray=\"5,3\"" : "") + "/>\n";
  }
  void Triangle(const double xs[3], const double ys[3], TRgb fill, const char* role) override {
    out += "<polygon class=\"" + std::string(role) + "\" points=\"";
    for (int i = 0; i < 3; i++) out += (i > 0 ? " " : "") + Num(xs[i]) + "," + Num(ys[i]);
    out += "\" fill=\"" + Colour(fill) + "\"/>\n";
  }
  void Text(double x, double y, const std::string& text, TRgb colour, double size, bool bold,
            const char* role) override {
    // SVG places the baseline at y, so the text is moved down by 0.82 of its size: y = 10 with
    // size 10 gives 18.2.
    out += "<text class=\"" + std::string(role) + "\" x=\"" + Num(x) + "\" y=\"" + Num(y + size * 0.82) +
           "\" font-size=\"" + Num(size) + "\" fill=\"" + Colour(colour) + "\"" +
           (bold ? " font-weight=\"bold\"" : "") + ">" + Escape(text) + "</text>\n";
  }
};

// standalone: a document of its own (declaration, namespace); otherwise an
// element for an HTML page, which gives both, with the class "chart".
std::string ChartSvg(const TScheduleChart& chart, const TChartLayout& layout, bool standalone) {
  TSvgPainter painter;
  if (standalone) painter.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const char* kind = standalone ? "xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"" : "class=\"chart\"";
  // The viewBox repeats width and height, so one layout unit is one SVG unit and the chart still
  // scales when a page resizes it.
  painter.out += std::string("<svg ") + kind + " width=\"" + Num(layout.width) + "\" height=\"" + Num(layout.height) +
                 "\" viewBox=\"0 0 " + Num(layout.width) + " " + Num(layout.height) + "\" font-family=\"sans-serif\">\n";
  // The title comes first inside the svg element, where viewers look for the name of the drawing.
  painter.out += "<title>" + Escape(chart.title) + "</title>\n";
  DrawScheduleChart(chart, layout, painter, 0, 0, layout.width, layout.height);
  painter.out += "</svg>\n";
  return painter.out;
}
}  // namespace

std::string ScheduleChartSvg(const TScheduleChart& chart, const TChartLayout& layout) {
  return ChartSvg(chart, layout, true);
}

std::string ScheduleChartSvgElement(const TScheduleChart& chart, const TChartLayout& layout) {
  return ChartSvg(chart, layout, false);
}
