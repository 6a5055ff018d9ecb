/*
 * Gives the suite version as fixed by a build-time macro.
 */
#include "common/Version.h"

QString suiteVersion() { return QStringLiteral(TOVIRA_VERSION); }
