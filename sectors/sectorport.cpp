// The sector screens' hooks, empty until the game installs them.
#include "sectors/sectorport.h"

TSectorPort SECTOR_Port = {};
