#include "platform/report/ReportRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/report/DisplayFormat.h"
#include "platform/report/Report.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowsColor.h"

namespace {

// A rectangle's border, as thin as a line on the screen at 100 %.
constexpr int kBorderWidth = kTwipsPerPixel;

QFont painterFont(const ReportFont& font, const ReportFont& reportFont) {
    QFont qtFont(font.name.isEmpty() ? reportFont.name : font.name);
    // Under the painter's twips one pixel of the font is one twip: 20 to a point.
    qtFont.setPixelSize(qRound(font.size * 20));
    qtFont.setBold(font.bold);
    qtFont.setItalic(font.italic);
    // No ligatures: a PDF's text then reads back and searches letter by letter.
    qtFont.setStyleStrategy(QFont::PreferNoShaping);
    return qtFont;
}

// Text starts at the top of its control. A control tall enough for two lines wraps its text and
// cuts it at its foot; a one-line control keeps its text on one line, uncut, since the fonts that
// stand in for the windows' fonts may run a little wider.
void drawText(QPainter& painter, const ReportControl& control, const QFont& font,
              const QString& text) {
    if (text.isEmpty()) return;
    painter.setFont(font);
    painter.setPen(colorFromWindows(control.foreColor));
    const int flags = int(control.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    const bool multiLine = control.place.height() >= 2 * painter.fontMetrics().height();
    if (!multiLine) {
        painter.drawText(control.place, flags | Qt::TextDontClip, text);
        return;
    }
    painter.save();
    painter.setClipRect(control.place, Qt::IntersectClip);
    painter.drawText(control.place, flags | Qt::TextWordWrap, text);
    painter.restore();
}

// The picture at the screen's size, centred on the control and cut at its edges.
void drawPicture(QPainter& painter, const ReportControl& control) {
    if (control.picture.isNull()) return;
    QRect target(QPoint(), control.picture.size() * kTwipsPerPixel);
    target.moveCenter(control.place.center());
    painter.save();
    painter.setClipRect(control.place, Qt::IntersectClip);
    painter.drawImage(target, control.picture);
    painter.restore();
}

void drawRectangle(QPainter& painter, const ReportControl& control) {
    QPen pen(colorFromWindows(control.foreColor), kBorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF place(control.place);
    if (control.isLine())
        painter.drawLine(place.topLeft(), place.topRight());
    else
        painter.drawRect(place);
}

bool isText(const ReportControl& control) {
    return control.kind == ReportControlKind::Label || control.kind == ReportControlKind::TextBox;
}

void drawControl(QPainter& painter, const Report& report, int record,
                 const ReportControl& control) {
    if (control.backColor) painter.fillRect(control.place, colorFromWindows(*control.backColor));
    switch (control.kind) {
        case ReportControlKind::Label:
            drawText(painter, control, painterFont(control.font, report.font), control.caption);
            break;
        case ReportControlKind::TextBox:
            drawText(painter, control, painterFont(control.font, report.font),
                     formatValue(report.fieldText(record, control.dataField), control.format));
            break;
        case ReportControlKind::Image:
            drawPicture(painter, control);
            break;
        case ReportControlKind::Rectangle:
            drawRectangle(painter, control);
            break;
    }
}

// Pictures and rectangles, in their order, lie under every text.
void drawSection(QPainter& painter, const Report& report, int record,
                 const ReportSection& section) {
    for (bool texts : {false, true})
        for (const ReportControl& control : section.controls())
            if (isText(control) == texts) drawControl(painter, report, record, control);
}

QPoint marginsInTwips(const Report& report) {
    const QMarginsF margins = report.pageLayout.margins(QPageLayout::Inch);
    return {qRound(margins.left() * kTwipsPerInch), qRound(margins.top() * kTwipsPerInch)};
}

}  // namespace

QSize paperSizeInTwips(const Report& report) {
    const QSizeF inches = report.pageLayout.fullRect(QPageLayout::Inch).size();
    return {qRound(inches.width() * kTwipsPerInch), qRound(inches.height() * kTwipsPerInch)};
}

void scaleToTwips(QPainter& painter, const QPaintDevice& device) {
    painter.scale(device.logicalDpiX() / double(kTwipsPerInch),
                  device.logicalDpiY() / double(kTwipsPerInch));
}

void drawReportPage(QPainter& painter, const Report& report, int page) {
    // The windows' font names stand for the free fonts installed here.
    installFontSubstitutes();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    const QPoint origin = marginsInTwips(report);
    for (const Report::Band& band : report.bandsOn(page)) {
        int top = origin.y() + band.top;
        for (const ReportSection& section : report.sections()) {
            painter.save();
            painter.translate(origin.x(), top);
            drawSection(painter, report, band.record, section);
            painter.restore();
            top += section.height();
        }
    }
}

bool renderReportPages(const Report& report, QPagedPaintDevice& device, int first, int last) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) return false;
        painter.save();
        scaleToTwips(painter, device);
        drawReportPage(painter, report, page);
        painter.restore();
    }
    return painter.end();
}

QImage renderReportPageImage(const Report& report, int page, int dotsPerInch) {
    const QSize paper = paperSizeInTwips(report);
    QImage image(paper * dotsPerInch / kTwipsPerInch, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    scaleToTwips(painter, image);
    drawReportPage(painter, report, page);
    return image;
}
