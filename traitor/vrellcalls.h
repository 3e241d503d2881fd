// What the game (start-up, new world, hub, system menu, debug menu) calls in
// the traitor game: its state and start, the plot, the tracer and taunts,
// the investigation screens.
#pragma once

#include "traitor/VRELL.h"
#include "traitor/accuse.h"
#include "traitor/clues.h"
#include "traitor/investigate.h"
#include "traitor/tracer.h"
#include "traitor/vrellcases.h"
#include "traitor/vrellplot.h"
#include "traitor/vrellport.h"
#include "traitor/INTRUDE.h"
