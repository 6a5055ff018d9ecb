#pragma once

#include <QString>

#include "platform/data/Catalog.h"

// The one-row table of the main database that a blank invoice is built on, from its creation
// until its report ends.
inline constexpr char kTempInvoiceTable[] = "TempInvoiceTBL";

// The table's 164 columns in order: text of a defined size, each taking Null.
const CatalogTable& tempInvoiceTable();

// The columns the blank row leaves unset (Null), beside the company texts a letterhead replaces.
bool blankRowLeavesUnset(const QString& column);

// Drops the table from the database the connection string names when it is there; every failure
// (no database, no table, a table in use) passes silently.
void dropTempInvoiceTable(const QString& connectionString);
