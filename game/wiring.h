// The game's wiring: every hook of the lower layers' ports that a built
// routine of a higher layer fills, installed once at start-up.
#pragma once

// Installs the ports of the engine, the shell and the simulation and the
// exit handler.
void WireLayers();
