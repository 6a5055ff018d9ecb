#include "oskaro/AppSettings.h"
