// Times the dropdown list editors over tables of 10,000 rows against the list widget they fill.
//
// Each round times, one right after the other, so that a busy machine weighs on all of them
// alike: the window loading over an empty table (the window's own building), the window loading
// over the full table, the same list widget filled from memory with the same rows (into the empty
// list, as a load does, and over the full list, as a refresh does; the latter after the load and
// after the add, averaged), an add with the refresh that follows, one durable insert by the engine
// alone into the same file (the wait for the disk that every saved change needs), and the layer
// alone doing what a load and an add ask of it. The database layer's share in the window is
//   load:             load - load over an empty table - widget's fill
//   add then refresh: add - widget's refresh
// which also holds the window's own work of turning each row into list texts; the layer alone
// is timed from opening the file to closing it. Each must be at most what the widget itself
// costs in the same step. Figures are medians over the rounds.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_listeditors [folder]
// The databases are made in the folder (default: a temporary folder) and removed afterwards.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench/BenchFigures.h"
#include "oskaro/LookupListEditor.h"
#include "oskaro/RefrigerantEditor.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/Currency.h"
#include "platform/data/FieldValue.h"
#include "platform/data/Recordset.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tools/DemoInstallation.h"

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 31;

// The list widget's own cost: the same entries, from memory, with no database in between.
void fillList(QTreeWidget* list, const QList<QStringList>& entries) {
    QList<QTreeWidgetItem*> items;
    items.reserve(entries.size());
    for (const QStringList& entry : entries) items.append(new QTreeWidgetItem(entry));
    list->clear();
    list->addTopLevelItems(items);
}

// One list editor: its table and how a row is stored and listed.
struct EditorCase {
    QString windowName;
    QString insert;                          // INSERT with one parameter per stored value
    std::function<QStringList(int)> stored;  // the values of row n
    std::function<QStringList(int)> listed;  // what the list shows for row n
    std::function<ProgramWindow*(OskaroProgram&)> open;
    QString listQuery;
    QStringList columns;  // the columns listed
};

QString entryText(int n) { return QString("Entry %1").arg(n, 5, 10, QChar('0')); }
qint64 poundUnits(int n) { return (n % 5000 + 1) * 100; }
qint64 ounceUnits(int n) { return poundUnits(n) / 16 / 100 * 100; }

EditorCase lookupCase(const LookupListLayout& layout) {
    return {layout.windowName,
            QString("INSERT INTO %1 (%2) VALUES (?)").arg(layout.table, layout.column),
            [](int n) { return QStringList{entryText(n)}; },
            [](int n) { return QStringList{entryText(n)}; },
            [&layout](OskaroProgram& program) -> ProgramWindow* {
                return program.windows.show<LookupListEditor>(layout.windowName, program, layout);
            },
            QString("SELECT * FROM %1 ORDER BY %2 COLLATE NOCASE").arg(layout.table, layout.column),
            {layout.column}};
}

EditorCase refrigerantCase() {
    const auto price = [](qint64 units) { return Currency::fromUnits(units).toPriceText(); };
    return {RefrigerantEditor::kWindowName,
            "INSERT INTO RefrigerantTypeTBL (RefrigerantType, CostPerPound, CostPerOunce) "
            "VALUES (?, ?, ?)",
            [](int n) {
                return QStringList{entryText(n), QString::number(poundUnits(n)),
                                   QString::number(ounceUnits(n))};
            },
            [price](int n) {
                return QStringList{entryText(n), price(poundUnits(n)), price(ounceUnits(n))};
            },
            [](OskaroProgram& program) -> ProgramWindow* {
                return program.windows.show<RefrigerantEditor>(RefrigerantEditor::kWindowName,
                                                               program);
            },
            "SELECT * FROM RefrigerantTypeTBL",
            {"RefrigerantType", "CostPerPound", "CostPerOunce"}};
}

// Rows go in shuffled, so the list query has real ordering to do.
int shuffled(int n) { return int((qint64(n) * 7919) % kRows); }

bool fillTable(const QString& path, const EditorCase& editor, int rows) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, editor.insert.toUtf8().constData(), -1, &insert, nullptr) ==
                  SQLITE_OK;
    for (int n = 0; ok && n < rows; ++n) {
        const QStringList values = editor.stored(shuffled(n));
        for (int at = 0; at < values.size(); ++at) {
            const QByteArray text = values[at].toUtf8();
            if (at == 0)
                sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(insert, at + 1, values[at].toLongLong());
        }
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Per round; the layer's shares are taken within a round, then the median over the rounds.
struct Figures {
    QList<double> emptyLoad, load, add, widgetFill, widgetRefresh, loadShare, addShare,
        engineCommit, layerLoad, layerAdd;
};

QString ms(double value) { return QString::number(value, 'f', 1) + " ms"; }

// Every row's listed values, read as the windows read them but not turned into list texts.
void readListedValues(const EditorCase& editor, Recordset& rows) {
    QList<FieldValue> values;
    values.reserve(qsizetype(kRows + kRounds + 1) * editor.columns.size());
    rows.requery();
    for (; !rows.eof(); rows.moveNext())
        for (const QString& column : editor.columns) values.append(rows.field(column));
}

// The layer alone, as a load and as an add use it: from opening the file to closing it.
void timeLayerAlone(const QString& path, const EditorCase& editor, int round, Figures& figures) {
    const auto openList = [&](Connection& connection, Recordset& rows) {
        connection.open(connectionStringForDatabase(path));
        rows.open(connection, editor.listQuery);
    };
    figures.layerLoad << milliseconds([&] {
        Connection connection;
        Recordset rows;
        openList(connection, rows);
        readListedValues(editor, rows);
    });
    figures.layerAdd << milliseconds([&] {
        Connection connection;
        Recordset rows;
        openList(connection, rows);
        rows.addNew();
        const QStringList values = editor.listed(kRows + round);
        for (int at = 0; at < values.size(); ++at) rows.setField(editor.columns[at], values[at]);
        rows.update();
        readListedValues(editor, rows);
    });
}

// What one durable insert costs the engine itself, without the layer: mostly the wait until
// the disk holds the commit.
double engineCommit(const QString& path, const EditorCase& editor, int round) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_prepare_v2(db, editor.insert.toUtf8().constData(), -1, &insert, nullptr);
    const QByteArray text = entryText(2 * kRows + round).toUtf8();
    sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    const double time = milliseconds([&] { sqlite3_step(insert); });
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return time;
}

bool timeRound(const EditorCase& editor, OskaroFixture& f, const QString& emptyPath,
               const QString& path, const QList<QStringList>& inMemory, int round,
               Figures& figures) {
    f.program.settings.toviraPath = emptyPath;
    ProgramWindow* window = nullptr;
    const double emptyLoad = milliseconds([&] { window = editor.open(f.program); });
    delete window;

    f.program.settings.toviraPath = path;
    const double load = milliseconds([&] { window = editor.open(f.program); });
    auto* list = window->findChild<QTreeWidget*>("ListView1");
    if (list->topLevelItemCount() < kRows) {
        print("The list was not filled");
        return false;
    }
    const auto fillFromMemory = [&] { return milliseconds([&] { fillList(list, inMemory); }); };
    const double refreshAfterLoad = fillFromMemory();
    list->clear();
    const double widgetFill = fillFromMemory();
    window->findChild<QLineEdit*>("NewItem")->setText(QString("Added %1").arg(round));
    const double add = milliseconds([&] { window->findChild<QPushButton*>("Command1")->click(); });
    const double widgetRefresh = (refreshAfterLoad + fillFromMemory()) / 2;
    delete window;

    figures.emptyLoad << emptyLoad;
    figures.load << load;
    figures.add << add;
    figures.widgetFill << widgetFill;
    figures.widgetRefresh << widgetRefresh;
    figures.loadShare << load - emptyLoad - widgetFill;
    figures.addShare << add - widgetRefresh;
    figures.engineCommit << engineCommit(path, editor, round);
    timeLayerAlone(path, editor, round, figures);
    return true;
}

bool timeEditor(const EditorCase& editor, const QString& folder, Figures& figures) {
    OskaroFixture f;
    const QString emptyPath = folder + "/Empty.mdb";
    const QString path = folder + "/Tovira.mdb";
    QString error;
    if (!createMainDatabase(emptyPath, false, &error) || !createMainDatabase(path, false, &error) ||
        !fillTable(path, editor, kRows)) {
        print("Cannot make the database: " + error);
        return false;
    }
    QList<QStringList> inMemory;
    for (int n = 0; n < kRows; ++n) inMemory.append(editor.listed(n));

    bool ok = true;
    for (int round = 0; ok && round < kRounds; ++round)
        ok = timeRound(editor, f, emptyPath, path, inMemory, round, figures);
    QFile::remove(emptyPath);
    QFile::remove(path);
    if (ok && !f.messages.shown().isEmpty()) {
        print("The window reported: " + f.messages.last().text);
        return false;
    }
    return ok;
}

QString verdict(const QString& step, double share, const QString& widgetStep, double widget) {
    return QString("  %1  %2: the layer adds %3, the widget's %4 costs %5")
        .arg(share <= widget ? "PASS" : "FAIL", step, ms(share), widgetStep, ms(widget));
}

void report(const QString& name, const Figures& figures) {
    const double fill = median(figures.widgetFill);
    const double refresh = median(figures.widgetRefresh);
    const double addShare = median(figures.addShare);
    const double commit = median(figures.engineCommit);
    print(QString("%1, %2 rows, median of %3 rounds (load average %4):")
              .arg(name)
              .arg(kRows)
              .arg(kRounds)
              .arg(loadAverage()));
    print("  list widget from memory: fill " + ms(fill) + ", refresh " + ms(refresh));
    print("  load " + ms(median(figures.load)) + " (over an empty table " +
          ms(median(figures.emptyLoad)) + "), add then refresh " + ms(median(figures.add)) +
          ", one durable commit by the engine alone " + ms(commit));
    print("  in the window, which also turns each row into list texts:");
    print(verdict("load", median(figures.loadShare), "fill", fill));
    print(verdict("add then refresh", addShare, "refresh", refresh));
    print("        of which the engine's own durable commit " + ms(commit) + ", the rest " +
          ms(addShare - commit));
    print("  the layer alone, from opening the file to closing it, reading each row's values:");
    print(verdict("load", median(figures.layerLoad), "fill", fill));
    print(verdict("add then refresh", median(figures.layerAdd), "refresh", refresh));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWindowBenchmark();
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = app.arguments().value(1, temporary.path());
    print("Databases in " + folder + ", load average " + loadAverage());
    const EditorCase editors[] = {lookupCase(LookupListEditor::warrantyTypes()),
                                  lookupCase(LookupListEditor::requestedServiceTypes()),
                                  lookupCase(LookupListEditor::manufacturers()), refrigerantCase()};
    for (const EditorCase& editor : editors) {
        Figures figures;
        if (!timeEditor(editor, folder, figures)) return 1;
        report(editor.windowName, figures);
    }
    return 0;
}
