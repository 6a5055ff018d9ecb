/*
 * Keeps a static snapshot of one table's rows, read through the caller's SELECT rewritten with
 * rowid as column 0, and writes changes back with INSERT, UPDATE and DELETE statements keyed by
 * that rowid. open() validates and prepares the statement; rows() reads lazily on the first look;
 * edits collect per column in m_pending until commitPending(), which moveNext(), requery(),
 * addNew() and update() all run first. The snapshot's values are one flat vector, row by row,
 * indexed through cell().
 */
#include "platform/data/Recordset.h"

#include <sqlite3.h>

#include <type_traits>

#include <QRegularExpression>

#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SqliteStatement.h"

namespace {

DatabaseError unusableQuery(const QString& sql) {
    return DatabaseError(DatabaseErrorNumber::InvalidArgument,
                         QStringLiteral("A record set opens a SELECT on one table: %1").arg(sql));
}

// The statement with the table's rowid as its first column, to find each row again for
// update() and deleteCurrentRow().
QString withRowId(const QString& sql) {
    // Anchored at the start and needing whitespace after SELECT: "select * from T" becomes "SELECT
    // rowid, * from T", since capturedEnd lies past that whitespace.
    static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = select.match(sql);
    if (!match.hasMatch()) throw unusableQuery(sql);
    return QStringLiteral("SELECT rowid, ") + sql.mid(match.capturedEnd());
}

// The engine gives null for metadata it lacks, such as the table of a computed column; that
// becomes empty text, which the table checks in open() refuse.
QString columnText(const char* text) { return QString::fromUtf8(text ? text : ""); }

void requireOneChange(sqlite3* db) {
    // sqlite3_changes counts the rows touched by the last statement; zero means no row has that
    // rowid any more.
    if (sqlite3_changes(db) != 1)
        throw DatabaseError(DatabaseErrorNumber::RowNotFound,
                            QStringLiteral("Row cannot be located for updating. Some values may "
                                           "have been changed since it was last read."));
}

}  // namespace

// Defined here, where SqliteStatement is a complete type, as std::unique_ptr needs for its
// destructor.
Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::open(const Connection& connection, const QString& sql,
                     const QStringList& parameters) {
    close();
    std::shared_ptr<sqlite3> db = connection.database();
    const SqliteStatement asWritten(db.get(), sql);  // reports the statement's own faults
    std::unique_ptr<SqliteStatement> query;
    try {
        // A SELECT that is valid as written but fails once rowid is put in front is reported as
        // unusable for a record set.
        query = std::make_unique<SqliteStatement>(db.get(), withRowId(sql));
    } catch (const DatabaseError&) {
        throw unusableQuery(sql);
    }
    query->bindTexts(parameters);

    sqlite3_stmt* statement = query->handle();
    // Column 0 is the added rowid, so its table names the table that every change goes to.
    const QString table = columnText(sqlite3_column_table_name(statement, 0));
    if (table.isEmpty()) throw unusableQuery(sql);
    std::vector<Column> columns;
    // Statement column at is m_columns[at - 1]; a column from any other table, or from none,
    // refuses the statement.
    for (int at = 1; at < query->columnCount(); ++at) {
        if (columnText(sqlite3_column_table_name(statement, at)) != table) throw unusableQuery(sql);
        const QString declared = columnText(sqlite3_column_decltype(statement, at));
        const QString name = columnText(sqlite3_column_name(statement, at));
        // tableColumn comes from the origin name, so a column aliased in the SELECT is still
        // written under its real name; currency is set only for a declared type of exactly
        // CURRENCY, in any case.
        columns.push_back({name, name.toUtf8(),
                           columnText(sqlite3_column_origin_name(statement, at)),
                           declared.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0});
    }

    // Members are set only once every check has passed; a throw above leaves the record set closed
    // by the close() at the start.
    m_db = std::move(db);
    m_query = std::move(query);
    m_table = table;
    m_columns = std::move(columns);
}

void Recordset::close() {
    dropPending();
    m_query.reset();
    m_db.reset();
    m_columns.clear();
    m_rows = Snapshot();
}

bool Recordset::isOpen() const { return m_query != nullptr; }

bool Recordset::eof() const {
    requireOpen();
    // While a new row is pending there is a row to read and set, whatever the snapshot holds.
    return m_editMode != EditMode::AddNew && rows().atEnd();
}

void Recordset::moveNext() {
    requireOpen();
    commitPending();
    Snapshot& snapshot = rows();
    if (snapshot.atEnd()) throw DatabaseError::noCurrentRow();
    // Steps past rows deleted through this record set, so it lands on a live row or at the end.
    do {
        ++snapshot.position;
    } while (!snapshot.atEnd() && snapshot.deleted[snapshot.position]);
}

void Recordset::requery() {
    requireOpen();
    commitPending();
    // Only marks the snapshot stale; the next look reads again and readRows() puts the position
    // back at the first row.
    m_rows.loaded = false;
}

const FieldValue& Recordset::field(QAnyStringView name) const {
    // A new row's unset fields read as this Null, which lives for the whole program, so the
    // returned reference stays valid.
    static const FieldValue unset;
    requireOpen();
    const qsizetype column = columnIndex(name);
    if (m_editMode != EditMode::None && m_pending[column]) return *m_pending[column];
    if (m_editMode == EditMode::AddNew) return unset;
    requireCurrentRow();
    return m_rows.values[cell(column)];
}

void Recordset::addNew() {
    requireOpen();
    commitPending();
    m_editMode = EditMode::AddNew;
    m_pending.assign(m_columns.size(), std::nullopt);
}

void Recordset::setField(QAnyStringView name, const QString& text) {
    requireOpen();
    const qsizetype column = columnIndex(name);
    // Converted before any edit state changes, so a refused text leaves no edit begun.
    FieldValue value = converted(m_columns[column], text);
    if (m_editMode == EditMode::None) {
        requireCurrentRow();
        m_editMode = EditMode::Edit;
        m_pending.assign(m_columns.size(), std::nullopt);
    }
    m_pending[column] = std::move(value);
}

void Recordset::update() {
    requireOpen();
    commitPending();
}

void Recordset::deleteCurrentRow() {
    requireOpen();
    // A new row not yet written has nothing in the file to delete.
    if (m_editMode == EditMode::AddNew) return dropPending();
    requireCurrentRow();
    SqliteStatement remove(
        m_db.get(),
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedIdentifier(m_table)));
    remove.bind(1, FieldValue(m_rows.rowIds[m_rows.position]));
    remove.run();
    requireOneChange(m_db.get());
    // The position stays on the deleted row, so field() and setField() throw NoCurrentRow until
    // moveNext() steps past it.
    m_rows.deleted[m_rows.position] = true;
    dropPending();
}

void Recordset::readRows() const {
    // The vectors keep their room from the last reading: a requery reads about as many rows.
    m_rows.rowIds.clear();
    m_rows.values.clear();
    m_rows.position = 0;
    const auto columnCount = static_cast<qsizetype>(m_columns.size());
    while (m_query->step()) {  // a failure leaves the rows unread, for the next look
        m_rows.rowIds.push_back(m_query->integer(0));
        // Column at of the statement's row is at + 1, behind the rowid.
        for (qsizetype at = 0; at < columnCount; ++at)
            m_rows.values.push_back(
                m_query->value(static_cast<int>(at + 1), m_columns[at].currency));
    }
    m_query->reset();  // holds no lock on the file between reads
    // One flag per row read, all clear, matching rowIds.
    m_rows.deleted.assign(m_rows.rowIds.size(), false);
    m_rows.loaded = true;
}

void Recordset::requireOpen() const {
    if (!isOpen()) throw DatabaseError::objectClosed();
}

void Recordset::requireCurrentRow() const {
    const Snapshot& snapshot = rows();
    if (snapshot.atEnd() || snapshot.deleted[snapshot.position])
        throw DatabaseError::noCurrentRow();
}

qsizetype Recordset::columnIndex(QAnyStringView name) const {
    // Names nearly always come as the table writes them: look for that first, since folding
    // case costs more than reading the row.
    const auto count = static_cast<qsizetype>(m_columns.size());
    // An exact match first; the case-folding pass runs only when that finds nothing, so on a name
    // with two spellings the exact one wins.
    for (qsizetype at = 0; at < count; ++at)
        if (m_columns[at].isNamed(name)) return at;
    for (qsizetype at = 0; at < count; ++at)
        if (QAnyStringView::compare(m_columns[at].name, name, Qt::CaseInsensitive) == 0) return at;
    throw DatabaseError::itemNotFound(name.toString());
}

bool Recordset::Column::isNamed(QAnyStringView wanted) const {
    return wanted.visit([this](auto view) {
        // An 8-bit name is compared byte for byte with utf8Name, with no conversion to UTF-16.
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            return QByteArrayView(view.data(), view.size()) == QByteArrayView(utf8Name);
        else  // the length first: most names asked for are not this one
            return view.size() == name.size() && QAnyStringView::equal(name, view);
    });
}

qsizetype Recordset::cell(qsizetype column) const {
    // With 3 columns, column 1 of row 2 is at 2 * 3 + 1 = 7.
    return rows().position * static_cast<qsizetype>(m_columns.size()) + column;
}

FieldValue Recordset::converted(const Column& column, const QString& text) const {
    // Other columns keep the text as given; an empty text stays empty text there, not Null.
    if (!column.currency) return FieldValue(text);
    if (text.isEmpty()) return FieldValue();
    const std::optional<Currency> amount = Currency::fromText(text);
    if (!amount)
        throw DatabaseError(DatabaseErrorNumber::TypeMismatch,
                            QStringLiteral("'%1' is not a currency amount for the field %2.")
                                .arg(text, column.name));
    return FieldValue(*amount);
}

void Recordset::commitPending() {
    // If the insert or update throws, dropPending() is not reached and the edit stays pending.
    if (m_editMode == EditMode::AddNew) insertNewRow();
    if (m_editMode == EditMode::Edit) updateCurrentRow();
    dropPending();
}

void Recordset::insertNewRow() {
    QStringList names;
    QStringList placeholders;
    for (qsizetype at = 0; at < static_cast<qsizetype>(m_columns.size()); ++at) {
        // Unset columns are left out so the table's defaults fill them; with none set the row is
        // made from defaults alone.
        if (!m_pending[at]) continue;
        names << quotedIdentifier(m_columns[at].tableColumn);
        placeholders << QStringLiteral("?");
    }
    const QString table = quotedIdentifier(m_table);
    SqliteStatement insert(
        m_db.get(), names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(table, names.join(QLatin1String(", ")),
                                               placeholders.join(QLatin1String(", "))));
    int parameter = 0;
    // Parameters are numbered from 1 in column order, matching the names listed above.
    for (const std::optional<FieldValue>& value : m_pending)
        if (value) insert.bind(++parameter, *value);
    insert.run();

    // The new row goes after the rows read and nothing moves back from it, so it is all that is
    // left to see until requery(): the rows before it are never read for it.
    Snapshot added;
    added.loaded = true;
    // The snapshot becomes this one row at position 0, so the new row is current and a moveNext()
    // reaches the end.
    added.rowIds.push_back(sqlite3_last_insert_rowid(m_db.get()));
    added.deleted.push_back(false);
    for (const std::optional<FieldValue>& value : m_pending)
        added.values.push_back(value.value_or(FieldValue()));
    m_rows = std::move(added);
}

void Recordset::updateCurrentRow() {
    QStringList assignments;
    for (qsizetype at = 0; at < static_cast<qsizetype>(m_columns.size()); ++at)
        if (m_pending[at]) assignments << quotedIdentifier(m_columns[at].tableColumn) + " = ?";
    SqliteStatement change(
        m_db.get(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                        .arg(quotedIdentifier(m_table), assignments.join(QLatin1String(", "))));
    int parameter = 0;
    for (const std::optional<FieldValue>& value : m_pending)
        if (value) change.bind(++parameter, *value);
    // The rowid is the last parameter, after one for each assigned column.
    change.bind(++parameter, FieldValue(m_rows.rowIds[m_rows.position]));
    change.run();
    requireOneChange(m_db.get());

    for (qsizetype at = 0; at < static_cast<qsizetype>(m_columns.size()); ++at)
        if (m_pending[at]) m_rows.values[cell(at)] = *m_pending[at];
}

void Recordset::dropPending() {
    m_editMode = EditMode::None;
    m_pending.clear();
}
