// Times the dropdown list editors over tables of 10,000 rows: the load of each window and an add
// with the refresh that follows, next to filling the same list widget from memory with the same
// rows. What the database layer adds to a load or an add should stay below what the widget costs.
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
#include <functional>

#include "oskaro/LookupListEditor.h"
#include "oskaro/RefrigerantEditor.h"
#include "platform/Connection.h"
#include "platform/ConnectionString.h"
#include "platform/Currency.h"
#include "platform/Recordset.h"
#include "tests/support/OskaroFixture.h"
#include "tools/DemoInstallation.h"

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 11;

void print(const QString& line) {
    static QTextStream out(stdout);
    out << line << Qt::endl;
}

// One list editor: its table and how a row is stored and listed.
struct EditorCase {
    QString windowName;
    QString insert;                          // INSERT with one parameter per stored value
    std::function<QStringList(int)> stored;  // the values of row n
    std::function<QStringList(int)> listed;  // what the list shows for row n
    std::function<ProgramWindow*(OskaroProgram&)> open;
    QString listQuery;
    QStringList columns;                                    // the columns listed
    std::function<QStringList(const Recordset&)> rowTexts;  // as the window reads a row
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
            {layout.column},
            [column = QString(layout.column)](const Recordset& rows) {
                return QStringList{rows.field(column).toString()};
            }};
}

EditorCase refrigerantCase() {
    const auto price = [](qint64 units) { return Currency::fromUnits(units).toPriceText(); };
    const auto shownPrice = [](const FieldValue& value) {
        return value.isNull() ? QString() : value.toCurrency().toPriceText();
    };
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
            {"RefrigerantType", "CostPerPound", "CostPerOunce"},
            [shownPrice](const Recordset& rows) {
                return QStringList{rows.field(u"RefrigerantType").toString(),
                                   shownPrice(rows.field(u"CostPerPound")),
                                   shownPrice(rows.field(u"CostPerOunce"))};
            }};
}

// Rows go in shuffled, so the list query has real sorting to do.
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

double milliseconds(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    QCoreApplication::processEvents();  // the list lays itself out and paints
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(QList<double> times) {
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

struct Figures {
    QList<double> emptyLoad, load, add, memory;
    QList<double> layerRead, layerUpdate, layerReread, engineInsert;
};

QString ms(double value) { return QString::number(value, 'f', 1).rightJustified(7) + " ms"; }

QList<QStringList> readAll(const EditorCase& editor, Recordset& rows) {
    QList<QStringList> texts;
    rows.requery();
    for (; !rows.eof(); rows.moveNext()) texts.append(editor.rowTexts(rows));
    return texts;
}

// The layer alone, step by step as an add uses it: open and read; add one row; read again.
void timeLayerAlone(const QString& path, const EditorCase& editor, int round, Figures& figures) {
    Connection connection;
    Recordset rows;
    figures.layerRead << milliseconds([&] {
        connection.open(connectionStringForDatabase(path));
        rows.open(connection, editor.listQuery);
        readAll(editor, rows);
    });
    rows.open(connection, editor.listQuery);
    figures.layerUpdate << milliseconds([&] {
        rows.addNew();
        const QStringList values = editor.listed(kRows + round);
        for (int at = 0; at < values.size(); ++at) rows.setField(editor.columns[at], values[at]);
        rows.update();
    });
    figures.layerReread << milliseconds([&] { readAll(editor, rows); });
}

// What one durable insert costs the engine itself, without the layer.
void timeEngineInsert(const QString& path, const EditorCase& editor, int round, Figures& figures) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_prepare_v2(db, editor.insert.toUtf8().constData(), -1, &insert, nullptr);
    const QByteArray text = entryText(2 * kRows + round).toUtf8();
    sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    figures.engineInsert << milliseconds([&] { sqlite3_step(insert); });
    sqlite3_finalize(insert);
    sqlite3_close(db);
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

    for (int round = 0; round < kRounds; ++round) {
        f.program.settings.toviraPath = emptyPath;
        ProgramWindow* window = nullptr;
        figures.emptyLoad << milliseconds([&] { window = editor.open(f.program); });
        delete window;

        f.program.settings.toviraPath = path;
        figures.load << milliseconds([&] { window = editor.open(f.program); });
        auto* list = window->findChild<QTreeWidget*>("ListView1");
        if (list->topLevelItemCount() < kRows) {
            print("The list was not filled");
            return false;
        }
        window->findChild<QLineEdit*>("NewItem")->setText(QString("Added %1").arg(round));
        figures.add << milliseconds([&] { window->findChild<QPushButton*>("Command1")->click(); });
        figures.memory << milliseconds([&] { ListEditor::showEntries(list, inMemory); });
        delete window;
        timeLayerAlone(path, editor, round, figures);
        timeEngineInsert(path, editor, round, figures);
    }
    QFile::remove(emptyPath);
    QFile::remove(path);
    if (!f.messages.shown().isEmpty()) {
        print("The window reported: " + f.messages.last().text);
        return false;
    }
    return true;
}

void report(const QString& name, const Figures& figures) {
    const double widget = median(figures.memory);
    const double loadLayer = median(figures.load) - median(figures.emptyLoad) - widget;
    const double addLayer = median(figures.add) - widget;
    const auto verdict = [widget](double layer) {
        return layer <= widget ? QString("within the widget's cost")
                               : QString("MORE than the widget's cost");
    };
    print(QString("%1, %2 rows, median of %3 rounds:").arg(name).arg(kRows).arg(kRounds));
    print("  load                         " + ms(median(figures.load)) + "   (window over an " +
          "empty table" + ms(median(figures.emptyLoad)) + ")");
    print("  add then refresh             " + ms(median(figures.add)));
    print("  list widget filled in memory " + ms(widget));
    print("  layer's share of the load    " + ms(loadLayer) + "   " + verdict(loadLayer));
    print("  layer's share of the add     " + ms(addLayer) + "   " + verdict(addLayer));
    print("  layer alone: open and read   " + ms(median(figures.layerRead)));
    print("               add one row     " + ms(median(figures.layerUpdate)) +
          "   (one durable insert by the engine alone" + ms(median(figures.engineInsert)) + ")");
    print("               read again      " + ms(median(figures.layerReread)));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = app.arguments().value(1, temporary.path());
    print("Databases in " + folder);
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
