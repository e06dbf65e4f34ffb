// Artwork of the ten icons.  Each is drawn on a 100 x 100 canvas scaled
// to the size asked for: a flat style with dark outlines and a small,
// shared palette, so the buttons and tabs look of one piece.
#include "Icons.h"

#include <cstring>
#include <memory>

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace {
// The drawing functions take their colours from this palette, except for one lighter tint each in
// DrawApplication and DrawGenerate, so a change here recolours several icons at once.
const wxColour ink(46, 52, 64);
const wxColour paper(255, 255, 255);
const wxColour shade(214, 220, 229);
const wxColour blue(59, 130, 196);
const wxColour darkBlue(43, 76, 126);
const wxColour green(63, 163, 77);
const wxColour orange(242, 158, 46);
const wxColour red(214, 69, 69);
const wxColour yellow(242, 201, 76);
const wxColour darkYellow(214, 164, 40);

// The width is in canvas units and shrinks with the context's scale: an outline of 4 on a 32 pixel
// icon comes out 1.28 pixels wide. Round caps and joins keep line ends and corners from looking
// ragged at small sizes.
void Stroke(wxGraphicsContext& gc, const wxGraphicsPath& path, const wxColour& colour, double width) {
  wxGraphicsPenInfo info(colour);
  info.Width(width).Cap(wxCAP_ROUND).Join(wxJOIN_ROUND);
  gc.SetPen(gc.CreatePen(info));
  gc.StrokePath(path);
}

// Fills first and strokes afterwards, so that the fill cannot cover the inner half of the outline.
// An outline of 0 leaves the bare fill, which the flat bars of the charts use.
void Shape(wxGraphicsContext& gc, const wxGraphicsPath& path, const wxColour& fill, double outline = 4) {
  gc.SetBrush(wxBrush(fill));
  gc.SetPen(*wxTRANSPARENT_PEN);
  gc.FillPath(path);
  if (outline > 0) Stroke(gc, path, ink, outline);
}

void Box(wxGraphicsContext& gc, double x, double y, double w, double h, double r, const wxColour& fill,
         double outline = 4) {
  wxGraphicsPath path = gc.CreatePath();
  path.AddRoundedRectangle(x, y, w, h, r);
  Shape(gc, path, fill, outline);
}

// A sheet of paper with a folded top-right corner.
void Page(wxGraphicsContext& gc, double x, double y, double w, double h, const wxColour& fill) {
  // The same length is cut off across and down, so the fold runs at 45 degrees. For the page of
  // DrawNewDocument (x 16, y 6, w 58) it is 17.4, and the cut goes from (56.6, 6) to (74, 23.4).
  const double fold = w * 0.3;
  wxGraphicsPath path = gc.CreatePath();
  path.MoveToPoint(x, y);
  path.AddLineToPoint(x + w - fold, y);
  path.AddLineToPoint(x + w, y + fold);
  path.AddLineToPoint(x + w, y + h);
  path.AddLineToPoint(x, y + h);
  path.CloseSubpath();
  Shape(gc, path, fill);
  // Left open on purpose: the third side of the flap is the slanted edge that Shape has just
  // outlined.
  wxGraphicsPath corner = gc.CreatePath();
  corner.MoveToPoint(x + w - fold, y);
  corner.AddLineToPoint(x + w - fold, y + fold);
  corner.AddLineToPoint(x + w, y + fold);
  Stroke(gc, corner, ink, 4);
}

// Lines of text on a page.
void TextLines(wxGraphicsContext& gc, double x, double y, double w, int lines, double gap) {
  for (int i = 0; i < lines; i++) {
    wxGraphicsPath line = gc.CreatePath();
    line.MoveToPoint(x, y + i * gap);
    // Lines with an odd index get 70% of the width, so the block looks like ragged text: with w =
    // 32 they are 32, 22.4 and 32 long.
    line.AddLineToPoint(x + (i % 2 == 0 ? w : w * 0.7), y + i * gap);
    Stroke(gc, line, shade, 5);
  }
}

void Disc(wxGraphicsContext& gc, double x, double y, double r, const wxColour& fill) {
  wxGraphicsPath path = gc.CreatePath();
  path.AddCircle(x, y, r);
  Shape(gc, path, fill);
}

// The application: a small Gantt chart, the tool's subject.
void DrawApplication(wxGraphicsContext& gc) {
  Box(gc, 4, 4, 92, 92, 16, darkBlue, 0);
  Box(gc, 16, 20, 40, 16, 4, orange, 0);
  Box(gc, 36, 42, 46, 16, 4, green, 0);
  Box(gc, 24, 64, 34, 16, 4, wxColour(125, 185, 240), 0);
  // Drawn at x = 86, to the right of the longest bar, which ends at 36 + 46 = 82.
  wxGraphicsPath limit = gc.CreatePath();
  limit.MoveToPoint(86, 14);
  limit.AddLineToPoint(86, 86);
  Stroke(gc, limit, paper, 4);
}

void DrawNewDocument(wxGraphicsContext& gc) {
  Page(gc, 16, 6, 58, 80, paper);
  TextLines(gc, 26, 40, 32, 3, 12);
  Disc(gc, 72, 72, 22, green);
  wxGraphicsPath plus = gc.CreatePath();
  plus.MoveToPoint(72, 60);
  plus.AddLineToPoint(72, 84);
  // A second MoveToPoint starts a new subpath, so one stroke draws both bars of the plus without a
  // line joining them.
  plus.MoveToPoint(60, 72);
  plus.AddLineToPoint(84, 72);
  Stroke(gc, plus, paper, 7);
}

void DrawOpenDocument(wxGraphicsContext& gc) {
  // The order of drawing gives the depth: back of the folder, then the page, then the front. The
  // page reaches down to y = 68 and the front starts at y = 46, so its lower part is hidden.
  wxGraphicsPath back = gc.CreatePath();
  back.MoveToPoint(6, 24);
  back.AddLineToPoint(34, 24);
  back.AddLineToPoint(42, 32);
  back.AddLineToPoint(86, 32);
  back.AddLineToPoint(86, 88);
  back.AddLineToPoint(6, 88);
  back.CloseSubpath();
  Shape(gc, back, darkYellow);
  Page(gc, 24, 10, 52, 58, paper);
  TextLines(gc, 32, 36, 30, 2, 11);
  wxGraphicsPath front = gc.CreatePath();
  front.MoveToPoint(6, 88);
  front.AddLineToPoint(18, 46);
  front.AddLineToPoint(96, 46);
  front.AddLineToPoint(86, 88);
  front.CloseSubpath();
  Shape(gc, front, yellow);
}

// Many instance files made at once: a fan of pages, the front one with a
// Gantt chart.
void DrawGenerate(wxGraphicsContext& gc) {
  // Drawn from back to front, each page covering part of the one before; the bars come last and
  // lie on the front page.
  Page(gc, 34, 4, 50, 64, shade);
  Page(gc, 24, 14, 50, 64, wxColour(235, 239, 245));
  Page(gc, 14, 26, 50, 68, paper);
  Box(gc, 20, 56, 20, 8, 2, orange, 0);
  Box(gc, 30, 68, 26, 8, 2, green, 0);
  Box(gc, 24, 80, 16, 8, 2, blue, 0);
}

// Part of a set: a funnel that lets a few items through.
void DrawSubset(wxGraphicsContext& gc) {
  Disc(gc, 24, 12, 7, orange);
  Disc(gc, 48, 10, 7, blue);
  Disc(gc, 72, 14, 7, green);
  wxGraphicsPath funnel = gc.CreatePath();
  funnel.MoveToPoint(8, 28);
  funnel.AddLineToPoint(92, 28);
  funnel.AddLineToPoint(58, 60);
  funnel.AddLineToPoint(58, 84);
  funnel.AddLineToPoint(42, 94);
  funnel.AddLineToPoint(42, 60);
  funnel.CloseSubpath();
  Shape(gc, funnel, blue);
}

// Recompute everything: a circular arrow.
void DrawReset(wxGraphicsContext& gc) {
  wxGraphicsPath arc = gc.CreatePath();
  // Angles grow clockwise here, as y points down. The arc runs 290 degrees from the upper right,
  // at about (66, 24), round the bottom to the upper left, and leaves a gap of 70 degrees at the
  // top.
  arc.AddArc(50, 52, 32, wxDegToRad(-60), wxDegToRad(230), true);
  // The same arc twice: 12 of green over 20 of ink leaves 4 of ink on either side, which matches
  // the default outline of Shape.
  Stroke(gc, arc, ink, 20);
  Stroke(gc, arc, green, 12);
  // Arrow head at the arc's start, pointing along the turn.
  wxGraphicsPath head = gc.CreatePath();
  head.MoveToPoint(92, 10);
  head.AddLineToPoint(90, 48);
  head.AddLineToPoint(56, 32);
  head.CloseSubpath();
  Shape(gc, head, green);
}

void DrawCheck(wxGraphicsContext& gc) {
  Disc(gc, 50, 50, 42, green);
  wxGraphicsPath tick = gc.CreatePath();
  tick.MoveToPoint(28, 52);
  tick.AddLineToPoint(44, 68);
  tick.AddLineToPoint(74, 34);
  Stroke(gc, tick, paper, 11);
}

// A dataset: a table with a header row.
void DrawDataset(wxGraphicsContext& gc) {
  // Both boxes go without an outline; the grid and then the frame are stroked over them, so the
  // frame covers the ends of the grid lines.
  Box(gc, 8, 14, 84, 72, 6, paper, 0);
  Box(gc, 8, 14, 84, 18, 6, blue, 0);
  wxGraphicsPath grid = gc.CreatePath();
  for (int row = 1; row <= 3; row++) {
    // The body from y = 32 to 86 is split into four rows of 13.5, with lines at 45.5, 59 and 72.5.
    grid.MoveToPoint(8, 32 + row * 13.5);
    grid.AddLineToPoint(92, 32 + row * 13.5);
  }
  grid.MoveToPoint(36, 14);
  grid.AddLineToPoint(36, 86);
  grid.MoveToPoint(64, 14);
  grid.AddLineToPoint(64, 86);
  Stroke(gc, grid, ink, 3);
  wxGraphicsPath frame = gc.CreatePath();
  frame.AddRoundedRectangle(8, 14, 84, 72, 6);
  Stroke(gc, frame, ink, 4);
}

// Results: a bar chart.
void DrawResults(wxGraphicsContext& gc) {
  // Height and top must be changed together: the three bars share the base y = 88 (52 + 36, 34 +
  // 54, 14 + 74), and the axis drawn afterwards covers their lower edge.
  Box(gc, 18, 52, 16, 36, 2, orange);
  Box(gc, 42, 34, 16, 54, 2, blue);
  Box(gc, 66, 14, 16, 74, 2, green);
  wxGraphicsPath axes = gc.CreatePath();
  axes.MoveToPoint(8, 6);
  axes.AddLineToPoint(8, 90);
  axes.AddLineToPoint(94, 90);
  Stroke(gc, axes, ink, 6);
}

// A report: a page with a bar chart on it.
void DrawReport(wxGraphicsContext& gc) {
  Page(gc, 14, 6, 66, 88, paper);
  // These bars are only 10 wide, so they take a thinner outline of 3; they stand on a common base
  // at y = 82.
  Box(gc, 26, 56, 10, 26, 1, blue, 3);
  Box(gc, 42, 40, 10, 42, 1, orange, 3);
  Box(gc, 58, 48, 10, 34, 1, blue, 3);
  TextLines(gc, 24, 22, 28, 2, 10);
}

typedef void (*TDraw)(wxGraphicsContext&);
struct TIconArt {
  const char* name;
  TDraw draw;
};
// The one list of known names: IsOrvanelIcon and OrvanelBitmap both look here through FindArt. A
// new icon needs a drawing function and a row; the comparison is exact, including case.
const TIconArt iconArt[] = {
    {"aaaaaaaa", DrawApplication},   {"newDocIcon", DrawNewDocument}, {"openDocIcon", DrawOpenDocument},
    {"generateIcon", DrawGenerate},  {"subsetIcon", DrawSubset},      {"resetIcon", DrawReset},
    {"checkIcon", DrawCheck},        {"datasetIcon", DrawDataset},    {"resultsIcon", DrawResults},
    {"reportIcon", DrawReport},
};

TDraw FindArt(const wxString& name) {
  for (const TIconArt& art : iconArt)
    if (name == art.name) return art.draw;
  return nullptr;
}
}  // namespace

bool IsOrvanelIcon(const wxString& name) { return FindArt(name) != nullptr; }

wxBitmap OrvanelBitmap(const wxString& name, int size) {
  TDraw draw = FindArt(name);
  if (draw == nullptr || size < 1) return wxBitmap();
  wxImage image(size, size);
  // InitAlpha makes a plain image fully opaque, so the alpha values are then set to 0 and only
  // what is drawn becomes visible. The cast comes before the multiplication so that it is done in
  // size_t and not in int.
  image.InitAlpha();
  std::memset(image.GetAlpha(), 0, static_cast<size_t>(size) * size);
  {
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (!gc) return wxBitmap();
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    // Maps the 100 x 100 canvas to the image: at size 16 the factor is 0.16. It has to be set
    // before draw, whose coordinates are all canvas units.
    gc->Scale(size / 100.0, size / 100.0);
    draw(*gc);
  }  // the drawing reaches the image when the context goes
  return wxBitmap(image);
}

wxIcon OrvanelIcon(const wxString& name, int size) {
  wxIcon icon;
  wxBitmap bitmap = OrvanelBitmap(name, size);
  // An unknown name or a size below 1 gives an invalid bitmap; the icon is then returned empty and
  // the caller tests IsOk.
  if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
  return icon;
}

wxIconBundle OrvanelIconBundle(const wxString& name) {
  wxIconBundle bundle;
  // Each size is drawn anew and not scaled from another. For an unknown name nothing is added and
  // the bundle stays empty.
  for (int size : {16, 24, 32, 48, 64, 128}) {
    wxIcon icon = OrvanelIcon(name, size);
    if (icon.IsOk()) bundle.AddIcon(icon);
  }
  return bundle;
}

int DefaultIconSize(const wxWindow* window) {
  int size = wxSystemSettings::GetMetric(wxSYS_ICON_X, window);
  return size > 0 ? size : 32;
}
