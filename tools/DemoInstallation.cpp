#include "tools/DemoInstallation.h"
