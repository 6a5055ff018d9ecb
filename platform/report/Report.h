#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QString>

class Recordset;
class ReportPreview;

// Twips: 1440 to the inch. Every place and size of a report is given in twips.
inline constexpr int kTwipsPerInch = 1440;

struct ReportFont {
    QString name;
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
};

enum class ReportControlKind { Label, TextBox, Image, Rectangle };

// A control of a section, placed from the section's top left corner. Colours are Windows colour
// numbers (0x00BBGGRR).
struct ReportControl {
    ReportControlKind kind = ReportControlKind::Label;
    QString name;
    QRect place;                              // twips
    ReportFont font;                          // labels and text boxes
    Qt::Alignment alignment = Qt::AlignLeft;  // across; text always starts at the top
    std::uint32_t foreColor = 0;              // the text, or a rectangle's border
    std::optional<std::uint32_t> backColor;   // filled behind the control when set
    QString caption;                          // a label's text
    QString dataField;                        // the column a text box shows
    QString format;                           // a text box's display format (DisplayFormat.h)
    QImage picture;                           // an image's picture, 15 twips to a pixel

    // A rectangle with no height is drawn as a line along its top.
    bool isLine() const { return kind == ReportControlKind::Rectangle && place.height() == 0; }
};

class ReportSection {
public:
    ReportSection(QString name, int height) : m_name(std::move(name)), m_height(height) {}

    const QString& name() const { return m_name; }
    int height() const { return m_height; }

    // Each adds a control and returns it for its further properties.
    ReportControl& addLabel(const QString& name, const QString& caption, const QRect& place,
                            const ReportFont& font, Qt::Alignment alignment = Qt::AlignLeft);
    ReportControl& addTextBox(const QString& name, const QString& dataField, const QRect& place,
                              const ReportFont& font, Qt::Alignment alignment = Qt::AlignLeft,
                              const QString& format = {});
    ReportControl& addImage(const QString& name, const QRect& place);
    ReportControl& addRectangle(const QString& name, const QRect& place);

    // The control of that name, in any letter case; null when there is none.
    ReportControl* control(const QString& name);
    const ReportControl* control(const QString& name) const;
    const std::deque<ReportControl>& controls() const { return m_controls; }

private:
    ReportControl& add(ReportControlKind kind, const QString& name, const QRect& place);

    QString m_name;
    int m_height;
    std::deque<ReportControl> m_controls;  // stay in place as more are added
};

// A banded report: its sections, one under the other, make a band that repeats once per record
// of the record set it is bound to, on pages of the report's paper inside its margins; a band
// that does not fit below the last one starts a new page.
//
// Two events, as virtual functions: previewResized runs whenever its preview window is resized,
// also when it is first shown; terminate runs once when the report ends (its preview window
// has closed, it has been printed, or it is released).
class Report {
public:
    explicit Report(QString name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }
    // The caption of the preview window.
    QString caption;
    // The name of print jobs and PDF files.
    QString documentName;
    // The title of the dialog that asks where to save a PDF.
    QString pdfDialogTitle = QStringLiteral("Save as PDF");
    // The paper, portrait or landscape, and the margins (twips) inside which the bands stand.
    QPageLayout pageLayout;
    ReportFont font;

    ReportSection& addSection(const QString& name, int height);
    // The section of that name, in any letter case; null when there is none.
    ReportSection* section(const QString& name);
    const std::deque<ReportSection>& sections() const { return m_sections; }
    int bandHeight() const;

    // Binds the report to the rows of a record set, reading them now from its current row on;
    // null unbinds it. Throws DatabaseError when a text box names a field the rows lack.
    void setDataSource(Recordset* records);
    int recordCount() const { return int(m_records.size()); }
    // A record's text for a text box's field; empty for Null.
    QString fieldText(int record, const QString& field) const;

    int pageCount() const;
    // The records drawn on a page, in order; the band of each stands at its place on the page.
    struct Band {
        int record;
        int top;  // twips below the top margin
    };
    QList<Band> bandsOn(int page) const;

    // Ends the report: its terminate event runs, once.
    void end();
    bool hasEnded() const { return m_ended; }

    virtual void previewResized(ReportPreview& preview);

protected:
    virtual void terminate() {}

private:
    QList<QList<Band>> pages() const;

    QString m_name;
    std::deque<ReportSection> m_sections;
    QList<QHash<QString, QString>> m_records;  // field (lower case) to text, per record
    bool m_ended = false;
};
