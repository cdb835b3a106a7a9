#pragma once

/// The public telephones.
class CPayphones {
public:
    static void BindToBuildings();
    static void Update();
};
