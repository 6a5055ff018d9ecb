#pragma once

#include <QString>

// The version of this build of the suite, as the package and --version give it.
QString suiteVersion();
