#pragma once

#include <QImage>
#include <QSize>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class Report;

// One renderer for the preview, the printer and PDF: every page is drawn in twips with QPainter,
// so all three show the same page.

// The report's paper in twips.
QSize paperSizeInTwips(const Report& report);
// Scales a painter on a device so that one unit is one twip.
void scaleToTwips(QPainter& painter, const QPaintDevice& device);
// Draws one page (from 0) with a painter in twips whose origin is the paper's top left corner.
void drawReportPage(QPainter& painter, const Report& report, int page);
// Draws pages first to last (from 0) on a device whose painter starts at the paper's top left
// corner, a new page for each after the first; false when the device refuses.
bool renderReportPages(const Report& report, QPagedPaintDevice& device, int first, int last);
// One page as a picture on white paper at the given resolution.
QImage renderReportPageImage(const Report& report, int page, int dotsPerInch);
