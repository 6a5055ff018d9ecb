#include "tools/RegistryFile.h"
