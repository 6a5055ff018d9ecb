#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "platform/report/ReportPrinting.h"

class QComboBox;
class QScrollArea;
class ReportPageView;

// The preview window of a report: its pages on screen at a zoom, with scrolling, and buttons to
// print them, save them as PDF and close. It owns the report and ends it when it closes; its
// object name is the report's name. Escape closes it.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(std::unique_ptr<Report> report, ReportServices services);
    ~ReportPreview() override;

    Report& report() const { return *m_report; }

    // The height of the whole window, its frame included; the width and the place stay.
    void setHeightInTwips(int twips);
    int heightInTwips() const;
    // The height of the screen the window is on; tests give a screen of their own.
    int screenHeightInTwips() const;
    void setScreenHeightSource(std::function<int()> twips) { m_screenHeight = std::move(twips); }

    // Screen pixels per twip of the page at the current zoom (1/15 at 100 %).
    double pixelsPerTwip() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildButtonBar();
    void applyZoom();

    std::unique_ptr<Report> m_report;
    ReportServices m_services;
    std::function<int()> m_screenHeight;
    QComboBox* m_zoom = nullptr;
    QScrollArea* m_scroll = nullptr;
    ReportPageView* m_pages = nullptr;
};
