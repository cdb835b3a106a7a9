#pragma once

class CAutomobile;
class CPed;

/// The people in a car that has been struck by a ped: the driver speeds off, turns on the attacker or flees.
void ReactToBlowOnCar(CAutomobile& car, CPed& attacker);
