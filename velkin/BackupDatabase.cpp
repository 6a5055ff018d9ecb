#include "velkin/BackupDatabase.h"
