#include "traffic/DrivingAI.h"
#include "traffic/LiftBridge.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/RoadCurve.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficLightControl.h"
#include "traffic/TrafficManager.h"
#include "traffic/VehicleGenerators.h"

