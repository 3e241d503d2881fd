// The player's orders: a committed action queued with its delay.
#include "sim/orders.h"
#include "platform/dos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "shell/msgbox.h"
#include "engine/timers.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/QSTUFF.h"
#include "platform/crand.h"

// Warheads set in the command box for a nuclear strike.
int16_t NukeWarheadsChosen = 0;

void DrawOrderDelay(int16_t code, int16_t* days, int16_t* hours)
{
    *days = 0;
    *hours = 0;
    // Codes 6, 8..11, 13, 21 and 24 wait hours only; a code outside 0..24 falls to default and
    // waits 0 days 0 hours.
    switch (code) {
    case 0:
        *days = RandomRange(1, 3);
        *hours = RandomRange(1, 3);
        break;
    case 1: case 7: case 12: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 22: case 23:
        *days = RandomRange(1, 3);
        *hours = RandomRange(1, 23);
        break;
    case 2: case 3: case 4: case 5:
        *days = RandomRange(1, 6);
        *hours = RandomRange(1, 23);
        break;
    case 6:
        *hours = RandomRange(1, 12);
        break;
    case 8: case 9: case 10: case 11: case 13:
        *hours = RandomRange(1, 23);
        break;
    case 21:
        *hours = RandomRange(8, 23);
        break;
    case 24:
        *hours = RandomRange(1, 3);
        break;
    default:
        break;
    }
}

int16_t TimingPhraseLine(int16_t days, int16_t hours)
{
    if (days == 0)
        return hours < 5 ? 25 : 26;
    return days == 1 ? 27 : 28;
}

bool ReadPlayerResponses(char* lines[PLYRRESP_LINES])
{
    // Every slot starts null, so a missing file leaves only null pointers behind.
    for (int i = 0; i < PLYRRESP_LINES; i++)
        lines[i] = nullptr;
    FILE* f = Dos_fopen("plyrresp.txt", "rt");
    if (!f)
        return false;
    char buffer[256];
    for (int i = 0; i < PLYRRESP_LINES; i++) {
        // A file shorter than 32 lines still fills every slot, with empty strings.
        if (!std::fgets(buffer, sizeof buffer, f))
            buffer[0] = 0;
        // Cuts at the first CR or LF, so both line-end styles give the same text.
        buffer[std::strcspn(buffer, "\r\n")] = 0;
        lines[i] = static_cast<char*>(std::malloc(std::strlen(buffer) + 1));
        if (!lines[i]) {
            std::fclose(f);
            return false;
        }
        std::strcpy(lines[i], buffer);
    }
    std::fclose(f);
    return true;
}

void CommitPlayerAction(int16_t target, int16_t code)
{
    SetCursorShape(CURSOR_BUSY);
    // The answer is capped at 1024 bytes; snprintf truncates longer text.
    char* answer = static_cast<char*>(std::calloc(1024, 1));
    if (!answer)
        ExitProgram(38);
    // The U.S. record's ambition and ethic at the time of the order are stored in the queue entry.
    uint8_t* usNumbers = ReadDataRecord(NUMBERS_FILE, nullptr, US_COUNTRY);
    if (!usNumbers || DATA_Status != DATA_OK)
        ExitProgram(39);
    TCountryNumbers numbers;
    DecodeCountryNumbers(usNumbers, &numbers);
    char* lines[PLYRRESP_LINES];
    if (!ReadPlayerResponses(lines))
        ExitProgram(40);

    int16_t days = 0, hours = 0;
    DrawOrderDelay(code, &days, &hours);
    const char* response = (code >= 0 && code <= 24) ? lines[code] : "";
    std::snprintf(answer, 1024, "\"%-s  %-s\"", response, lines[TimingPhraseLine(days, hours)]);

    TQueueRec rec{};
    // Delay in seconds: 2 days 5 hours gives 172800 + 18000 = 190800 after the present game time.
    rec.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, int64_t(days) * 86400 + hours * 3600);
    rec.EventType = ET_PLAYER_ACTION;
    rec.eventcode = code;
    rec.ActingCountry = US_COUNTRY;
    rec.VictimCountry = target;
    rec.RecordStatus = RS_PENDING;
    rec.oldambition = numbers.Ambition;
    rec.oldethic = numbers.Ethic;
    rec.Parent = -1;
    rec.Probability = 1.0;
    rec.VVCaseId = -1;
    rec.HoldAmount = 0;
    if (code == ACT_ESPIONAGE) {
        // A U.S. outside the major powers has no espionage slot: nothing is held.
        int16_t slot = MajorPowerSlot(US_COUNTRY);
        if (slot >= 0 && slot < NUM_MAJOR_POWERS && CUR_AssetRec) {
            TCountryAssets assets;
            DecodeCountryAssets(CUR_AssetRec, &assets);
            rec.HoldAmount = assets.EspionageSpent[slot];
        }
    } else if (code == ACT_NUCLEAR_STRIKE) {
        rec.HoldAmount = NukeWarheadsChosen;
    }
    if (code == ACT_NUCLEAR_STRIKE && NukeWarheadsChosen == 0) {
        std::snprintf(answer, 1024, "\"%-s\"", lines[31]);
    } else {
        AddQueueEntry(&rec);
        SortQueue();
    }

    SetCursorShape(0);
    // The box stays up for MessageSeconds; the window is closed and freed only when one was made.
    TWindow* box = ShowMessageBox(answer, -11.0f, 20, 5);
    WaitSeconds(float(GameState.MessageSeconds));
    if (box) {
        CloseWindow(box);
        FreeWindow(box);
    }
    // Each line was malloc'd by ReadPlayerResponses and is freed here along with the record and
    // the answer buffer.
    for (char* line : lines)
        std::free(line);
    FreeMemory(usNumbers);
    std::free(answer);
}
