#pragma once

#include <QString>
#include <QStringList>

// Statements run on a database file past the windows, as another workstation would.
bool executeSql(const QString& path, const QString& sql);
// The first column of every row the query returns, as text.
QStringList queryTexts(const QString& path, const QString& sql);
// A text as an SQL literal, for statements a test writes itself.
QString sqlText(const QString& text);
