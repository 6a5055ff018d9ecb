#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/data/FieldValue.h"

class Connection;
class SqliteStatement;
struct sqlite3;

// The rows of one SELECT on one table of the main database, read at the first look after open()
// and after requery() (a static cursor: a snapshot that other users' changes do not reach until
// the next requery). The current row starts at the first row; eof() tells when none is left.
//
// Values in the statement are bound parameters ("... WHERE Manufacturer = ?"), never text pasted
// into it. Changes go through the record set: addNew() or setField() on the current row, then
// update(), which writes the row to the file at once. A text set into a currency column is read
// as a price ("$5.00", "5.5"); an empty text leaves it Null; any other text is refused.
//
// Errors are DatabaseError: NoCurrentRow when there is no current row, ItemNotFound for an
// unknown field, ObjectClosed when not open, RowNotFound when the row is no longer in the file
// (another workstation removed it since it was read), TypeMismatch for a text a column cannot
// hold.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    // sql must be a SELECT whose columns all come from one table, such as
    // "SELECT * FROM RefrigerantTypeTBL ORDER BY RefrigerantType".
    void open(const Connection& connection, const QString& sql, const QStringList& parameters = {});
    // Closes the record set; changes not yet updated are dropped.
    void close();
    bool isOpen() const;

    bool eof() const;
    // Writes pending changes first, as update() would.
    void moveNext();
    // Runs the query again and starts from its first row; writes pending changes first.
    void requery();

    // The current row's value of a field, by its name in any case; a value just set and not
    // yet updated reads back as set. The reference holds until the record set moves or changes.
    const FieldValue& field(QAnyStringView name) const;

    // Starts a new row, all fields unset (they get the table's defaults); writes pending
    // changes first.
    void addNew();
    void setField(QAnyStringView name, const QString& text);
    // Writes the new row or the changed fields of the current row to the file. The new row
    // becomes the current row and the last one, after the rows read (fields left unset read as
    // Null until requery()); adding a row reads none of the others.
    void update();
    // Deletes the current row from the file at once; it stays current, without values, until
    // the next move. On a new row not yet updated, drops that row instead.
    void deleteCurrentRow();

private:
    struct Column {
        QString name;         // as the result names it
        QByteArray utf8Name;  // the same, for names given as 8-bit text
        QString tableColumn;  // as the table names it
        bool currency = false;

        // Exactly this name, without folding case.
        bool isNamed(QAnyStringView wanted) const;
    };
    enum class EditMode { None, Edit, AddNew };

    // The rows read, each with its rowid; deleted rows stay in place, marked, until requery().
    struct Snapshot {
        bool loaded = false;
        std::vector<qint64> rowIds;
        std::vector<bool> deleted;
        std::vector<FieldValue> values;  // row by row
        qsizetype position = 0;

        qsizetype size() const { return static_cast<qsizetype>(rowIds.size()); }
        bool atEnd() const { return position >= size(); }
    };

    // Read at the first look; every look at the current row comes here, so it stays cheap.
    Snapshot& rows() const {
        if (!m_rows.loaded) readRows();
        return m_rows;
    }
    void readRows() const;
    void requireOpen() const;
    void requireCurrentRow() const;
    qsizetype columnIndex(QAnyStringView name) const;
    // Where the current row's value of a column is kept.
    qsizetype cell(qsizetype column) const;
    FieldValue converted(const Column& column, const QString& text) const;
    void commitPending();
    void insertNewRow();
    void updateCurrentRow();
    void dropPending();

    std::shared_ptr<sqlite3> m_db;
    std::unique_ptr<SqliteStatement> m_query;  // the SELECT with the table's rowid in front
    QString m_table;
    std::vector<Column> m_columns;
    mutable Snapshot m_rows;
    EditMode m_editMode = EditMode::None;
    std::vector<std::optional<FieldValue>> m_pending;  // per column, while editing
};
