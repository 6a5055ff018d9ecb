/*
 * Shows a report's pages on screen and lets the user zoom, print, save as PDF and close.
 * ReportPreview owns the report and puts a ReportPageView in a scroll area; the view stacks every
 * page and paints each through the report renderer at its scale in pixels per twip. The zoom box
 * holds either a percent or a fit sentinel as item data. applyZoom turns that into a scale on
 * every zoom choice and every resize, ahead of the report's previewResized event. Closing ends the
 * report, and the window deletes itself on close.
 */
#include "platform/report/ReportPreview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Twips.h"

namespace {

// Negative item data marks the fit modes, apart from the positive percents.
constexpr int kFitWidth = -1;
constexpr int kFitPage = -2;
constexpr int kGap = 12;  // pixels around and between the pages

}  // namespace

// The pages, one under the other on a grey ground, drawn by the report renderer at the zoom.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(const Report& report) : m_report(report) {
        setObjectName("Pages");
        // Starts at 100 %, the zoom the box selects first.
        setScale(1.0 / kTwipsPerPixel);
    }

    double scale() const { return m_scale; }
    void setScale(double pixelsPerTwip) {
        m_scale = pixelsPerTwip;
        const QSize page = pageSize();
        // Sized to hold every page with a gap around and between: two pages 600 px high with a gap
        // of 12 give 2 × 612 + 12 = 1236 px.
        resize(page.width() + 2 * kGap, m_report.pageCount() * (page.height() + kGap) + kGap);
        update();
    }
    QSize paperSize() const { return paperSizeInTwips(m_report); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // Only the exposed rectangle is repainted; pages outside it, shadow included, are skipped.
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        for (int page = 0; page < m_report.pageCount(); ++page) {
            const QRect paper = pageRect(page);
            if (!event->rect().intersects(paper.adjusted(0, 0, 3, 3))) continue;
            // A 3-pixel black shadow under the white paper; the intersect test above widens the
            // page by the same 3 pixels.
            painter.fillRect(paper.translated(3, 3), Qt::black);
            painter.fillRect(paper, Qt::white);
            painter.save();
            // The renderer draws in twips from the paper's corner; save and restore keep each
            // page's transform from adding to the next.
            painter.translate(paper.topLeft());
            painter.scale(m_scale, m_scale);
            drawReportPage(painter, m_report, page);
            painter.restore();
        }
    }

private:
    QSize pageSize() const {
        const QSize paper = paperSize();
        return {qRound(paper.width() * m_scale), qRound(paper.height() * m_scale)};
    }
    QRect pageRect(int page) const {
        const QSize size = pageSize();
        return {QPoint(kGap, kGap + page * (size.height() + kGap)), size};
    }

    const Report& m_report;
    double m_scale = 0;
};

ReportPreview::ReportPreview(std::unique_ptr<Report> report, ReportServices services)
    : QWidget(nullptr, Qt::Window), m_report(std::move(report)), m_services(services) {
    setObjectName(m_report->name());
    setWindowTitle(m_report->caption);
    // Deleted when closed, which also destroys the report it owns.
    setAttribute(Qt::WA_DeleteOnClose);

    m_pages = new ReportPageView(*m_report);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName("PageArea");
    // A page narrower than the viewport sits centred at the top.
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pages);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildButtonBar());
    layout->addWidget(m_scroll, 1);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    // The page at 100 % across, as far as the screen allows.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Wide enough for the page view, the vertical scroll bar and both frame edges, capped at the
    // screen. The window is 90 % of the screen high, centred across and a twentieth down: a screen
    // 1080 pixels high gives 972 pixels, starting 54 from its top.
    const int width =
        std::min(m_pages->width() + m_scroll->verticalScrollBar()->sizeHint().width() +
                     2 * m_scroll->frameWidth(),
                 screen.width());
    resize(width, screen.height() * 9 / 10);
    move(screen.left() + (screen.width() - width) / 2, screen.top() + screen.height() / 20);
}

ReportPreview::~ReportPreview() = default;

QWidget* ReportPreview::buildButtonBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    const auto button = [this, row](const char* name, const QString& caption) {
        auto* created = new QPushButton(caption);
        created->setObjectName(name);
        // No button becomes the default button when it takes focus.
        created->setAutoDefault(false);
        row->addWidget(created);
        return created;
    };
    QPushButton* print = button("cmdPrint", "&Print...");
    QPushButton* pdf = button("cmdSavePdf", "Save as P&DF...");

    auto* zoomLabel = new QLabel("&Zoom:");
    m_zoom = new QComboBox;
    m_zoom->setObjectName("Zoom");
    zoomLabel->setBuddy(m_zoom);
    // Item data is the zoom, a fit sentinel or a percent; findData(100) picks 100 % to start.
    m_zoom->addItem("Fit Width", kFitWidth);
    m_zoom->addItem("Fit Page", kFitPage);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QString("%1 %").arg(percent), percent);
    m_zoom->setCurrentIndex(m_zoom->findData(100));
    row->addSpacing(kGap);
    row->addWidget(zoomLabel);
    row->addWidget(m_zoom);
    row->addStretch(1);
    QPushButton* close = button("cmdClose", "&Close");

    connect(print, &QPushButton::clicked, this,
            [this] { printReportWithDialog(*m_report, m_services, this); });
    connect(pdf, &QPushButton::clicked, this, [this] { saveReportAsPdf(*m_report, m_services); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Each zoom choice rescales at once.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreview::applyZoom);
    return bar;
}

void ReportPreview::applyZoom() {
    const int choice = m_zoom->currentData().toInt();
    const QSize paper = m_pages->paperSize();
    // room is the viewport less a gap on each side. Fit Width with an 800-pixel viewport and paper
    // 12240 twips wide gives 776 / 12240 ≈ 0.0634 pixels per twip. Fit Page also keeps the page's
    // height inside room. A percent scales the 100 % value of 1/kTwipsPerPixel.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const double acrossFit = room.width() / double(paper.width());
    if (choice == kFitWidth)
        m_pages->setScale(acrossFit);
    else if (choice == kFitPage)
        m_pages->setScale(std::min(acrossFit, room.height() / double(paper.height())));
    else
        m_pages->setScale(choice / 100.0 / kTwipsPerPixel);
}

double ReportPreview::pixelsPerTwip() const { return m_pages->scale(); }

void ReportPreview::setHeightInTwips(int twips) {
    // frame is the title bar and borders, so the window with its frame comes out at the height
    // asked for; the window is resized only when its inner height changes.
    const int frame = frameGeometry().height() - height();
    const int wanted = pixelsFromTwips(twips) - frame;
    if (wanted != height()) resize(width(), wanted);
}

// Includes the frame, matching setHeightInTwips.
int ReportPreview::heightInTwips() const { return frameGeometry().height() * kTwipsPerPixel; }

int ReportPreview::screenHeightInTwips() const {
    // A source set for tests wins; otherwise the full height of the window's screen is used, or of
    // the primary screen while the window has none.
    if (m_screenHeight) return m_screenHeight();
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown->geometry().height() * kTwipsPerPixel;
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    // The zoom is reapplied before the report's event, so the fit modes follow the new viewport
    // and previewResized sees the current scale.
    QWidget::resizeEvent(event);
    applyZoom();
    m_report->previewResized(*this);
}

void ReportPreview::closeEvent(QCloseEvent* event) {
    // Always accepted: the close goes ahead, and end runs the report's terminate event once.
    event->accept();
    m_report->end();
}
