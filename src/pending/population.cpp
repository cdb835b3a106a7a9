#include "peds/Ped.h"
#include "peds/population/PedPopulation.h"
#include "world/WorldGrid.h"
