#include "updater/UpdaterWindow.h"
