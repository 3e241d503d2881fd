// The simulation's hooks, empty until the game installs them, and the transcript.
#include "sim/simport.h"

TSimPort SIM_Port = {};
uint8_t SIM_TranscriptOn = 0;
std::string SIM_Transcript;

void TranscriptLine(const std::string& line)
{
    if (!SIM_TranscriptOn) return;
    SIM_Transcript += line;
    SIM_Transcript += '\n';
}
