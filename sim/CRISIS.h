// Crisis action options on a pending event of the Event Vortex.
#pragma once
#include <cstdint>

struct TWindow;
struct TPushButton;

enum {
    CO_US_PROTEST = 1,
    CO_UN_PROTEST = 2,
    CO_ECONOMIC_BLOCKADE = 3,
    CO_MILITARY_THREAT = 4,
    CO_NUCLEAR_THREAT = 5,
    CO_STOP_ACTION = 6,
    CO_DENY_AUTHORIZATION = 7,
    CO_RESTRICT_PRESS = 8,
    CO_BACK_CHANNEL_WARNING = 9,
    CO_PULL_OUT_OPERATIVES = 10,
    CO_LEAK_TO_PRESS = 11,
};

extern int16_t CRISIS_Acting, CRISIS_Victim, CRISIS_Code;
extern uint8_t CRISIS_NukeUS;
extern int8_t CRISIS_Button, CRISIS_Option;
extern const char* const CrisisNames[12];
extern const char* const CrisisDescriptions[12];
extern const int16_t CrisisClasses[12];
extern const int8_t CrisisForeignButtons[7];
extern const int8_t CrisisOwnButtons[5];
// The veto powers of the U.N. protest and the powers whose influence backs it.
extern const int16_t UN_VetoPowers[5];
extern const int16_t UN_InfluencePowers[5];

void ShowCrisisOption(int16_t acting, int16_t victim, int16_t code, int8_t button);
void DoCrisis();
void CloseCrisisOption();
// The outcome text (the caller frees it with std::free).
char* ResolveCrisisOption(int32_t parentEventId, int16_t responder, int16_t acting, int16_t victim, int16_t code,
                          int16_t option, uint8_t* cancelled);

// The Event Vortex around the crisis options: its panel mode, whether it
// must be replotted, and the queue index of the event the browsed slot
// points at (-1 none).
extern int32_t VORTEX_DetailsMode;
extern uint8_t VORTEX_ReplotNeeded;
extern int16_t VORTEX_SelectedEvent;

// The crisis windows of the Event Vortex's details, made by its builder: the
// option window with "Do Crisis Action" (DoCrisis) and "Cancel Crisis
// Action" (CloseCrisisOption), and the two Crisis Action Options windows
// with their option buttons and exits (null until made).
struct TVortexCrisisWindows {
    TWindow* Option;
    TPushButton* DoButton;
    TPushButton* CancelButton;
    TWindow* Foreign;
    TPushButton* ForeignButtons[7];
    TPushButton* ForeignExit;
    TWindow* Own;
    TPushButton* OwnButtons[5];
    TPushButton* OwnExit;
};
extern TVortexCrisisWindows VORTEX_CrisisWindows;
// Developer switch: the stop chance of a traitor event is shown.
extern uint8_t DEV_ShowStopChance;
