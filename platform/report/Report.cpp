/*
 * Holds a report's layout and the records it shows, and splits them into pages. Sections collect
 * controls, and all sections together make one band, so bandHeight is the sum of every section's
 * height. setDataSource copies the bound rows into memory up front, keyed by lower-cased field
 * name, and fieldText reads them back. pages lays one band per record down the printable height
 * and is recomputed on each call to pageCount or bandsOn.
 */
#include "platform/report/Report.h"

#include <QPageSize>

#include "platform/data/Recordset.h"

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

ReportControl& ReportSection::add(ReportControlKind kind, const QString& name, const QRect& place) {
    ReportControl& control = m_controls.emplace_back();
    control.kind = kind;
    control.name = name;
    control.place = place;
    return control;
}

ReportControl& ReportSection::addLabel(const QString& name, const QString& caption,
                                       const QRect& place, const ReportFont& font,
                                       Qt::Alignment alignment) {
    ReportControl& label = add(ReportControlKind::Label, name, place);
    label.font = font;
    label.alignment = alignment;
    label.caption = caption;
    return label;
}

ReportControl& ReportSection::addTextBox(const QString& name, const QString& dataField,
                                         const QRect& place, const ReportFont& font,
                                         Qt::Alignment alignment, const QString& format) {
    ReportControl& box = add(ReportControlKind::TextBox, name, place);
    box.font = font;
    box.alignment = alignment;
    box.dataField = dataField;
    box.format = format;
    return box;
}

ReportControl& ReportSection::addImage(const QString& name, const QRect& place) {
    return add(ReportControlKind::Image, name, place);
}

ReportControl& ReportSection::addRectangle(const QString& name, const QRect& place) {
    return add(ReportControlKind::Rectangle, name, place);
}

// When names repeat, the first control added wins.
ReportControl* ReportSection::control(const QString& name) {
    for (ReportControl& found : m_controls)
        if (sameName(found.name, name)) return &found;
    return nullptr;
}

const ReportControl* ReportSection::control(const QString& name) const {
    // Shares the lookup of the non-const overload; nothing is changed through the cast.
    return const_cast<ReportSection*>(this)->control(name);
}

// Letter paper, portrait, with quarter-inch margins, until a caller sets pageLayout.
Report::Report(QString name)
    : pageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                 QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch),
      m_name(std::move(name)) {}

Report::~Report() = default;

ReportSection& Report::addSection(const QString& name, int height) {
    m_sections.emplace_back(name, height);
    return m_sections.back();
}

ReportSection* Report::section(const QString& name) {
    for (ReportSection& found : m_sections)
        if (sameName(found.name(), name)) return &found;
    return nullptr;
}

int Report::bandHeight() const {
    int height = 0;
    for (const ReportSection& band : m_sections) height += band.height();
    return height;
}

void Report::setDataSource(Recordset* records) {
    // Cleared first, so a null record set leaves the report with no records.
    m_records.clear();
    if (!records) return;
    QStringList fields;
    // Only text box fields are read, from the record set's current row through its last, which
    // leaves the record set at eof.
    for (const ReportSection& band : m_sections)
        for (const ReportControl& control : band.controls())
            if (control.kind == ReportControlKind::TextBox && !control.dataField.isEmpty())
                fields << control.dataField;
    fields.removeDuplicates();
    for (; !records->eof(); records->moveNext()) {
        QHash<QString, QString> record;
        for (const QString& field : fields) {
            const FieldValue& value = records->field(field);
            // Keys are lower-cased, so fields that differ only in case share one entry.
            record.insert(field.toLower(), value.isNull() ? QString() : value.toString());
        }
        m_records.append(record);
    }
}

QString Report::fieldText(int record, const QString& field) const {
    // An out-of-range record yields an empty hash, and so an empty text.
    return m_records.value(record).value(field.toLower());
}

QList<QList<Report::Band>> Report::pages() const {
    // room is the printable height in twips: Letter at 11 in with quarter-inch margins gives 10.5
    // × 1440 = 15120. With a band of 2000 twips, seven bands fit (the seventh ends at 14000) and
    // the eighth starts page two.
    const int room = qRound(pageLayout.paintRect(QPageLayout::Inch).height() * kTwipsPerInch);
    const int height = bandHeight();
    // Starts with one page, so a report with no records still has one empty page and pageCount is
    // at least 1.
    QList<QList<Band>> pages(1);
    int top = 0;
    for (int record = 0; record < recordCount(); ++record) {
        // The first band of a page is placed even when it is taller than room, so an oversized
        // band never leaves an empty page before it.
        if (top > 0 && top + height > room) {
            pages.append(QList<Band>());
            top = 0;
        }
        pages.last().append(Band{record, top});
        top += height;
    }
    return pages;
}

int Report::pageCount() const { return int(pages().size()); }

// A page outside the range gives an empty list.
QList<Report::Band> Report::bandsOn(int page) const { return pages().value(page); }

void Report::end() {
    // terminate runs at most once, however often end is called.
    if (m_ended) return;
    m_ended = true;
    terminate();
}

// The default event does nothing.
void Report::previewResized(ReportPreview&) {}
