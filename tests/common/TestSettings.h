#pragma once

#include <QString>

// Writes one setting through the programs' own registry helpers, failing the test when it cannot.
void setSetting(const char* keyPath, const QString& name, const QString& value);
