// A presidency played to its end, written once for the children of the
// ends' tests (test_presidencyends.cpp) and of the game-over menu's
// (test_gameover.cpp): the game begun from the start menu as a player
// begins it, the clicks to the maps and the system menu and out of a
// sector, Germany's covert operations against the U.S., and whether the
// screen shows a text as the game draws it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_play.h"
#include "platform/mw.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "sim/ACTIONS.h"

namespace presidencyplay {

inline constexpr int16_t GERMANY = 58;

// The hub's maps door and the jump bar's system sector.
inline const std::string kEnterDoor = gameplay::ClickThenWait(320, 290, 9000);
inline const std::string kJumpSystem = gameplay::ClickThenWait(574, 106, 8000);
// The system menu's "Exit VexilVrell" (x 150, y 300).
inline const std::string kSystemExit = gameplay::ClickThenWait(164, 314, 20000);
// The sector exit control (587, 434, 48 x 40).
inline const std::string kSectorExit = gameplay::ClickThenWait(611, 454, 9000);

// The game-over menu's five buttons (x 125, 29 x 28) and their labels,
// bottom-aligned at x 159 and the button's y + 8.
inline constexpr int kMenuY[5] = {200, 280, 320, 360, 400};
inline constexpr const char* kMenuLabels[5] = {"Summary of Your Presidential Profile",
                                               "Auto Save (Restore to Last Month in Office)", "Load New World",
                                               "Load a Saved World", "Exit VexilVrell"};

// Whether the screen shows the text as the game draws it there, and
// nothing else in its colour beside it: within the text's cell, widened by
// four pixels each side, the pixels of that colour are those the text
// draws on a blank field.
inline bool Shows(int x, int y, const std::string& text, int colour, int alignH, int alignV)
{
    TMwPortState port;
    MW_SavePortState(&port);
    MW_SetPort(nullptr);
    MW_ClipRect(nullptr);
    const int w = MW_StringWidth(text.c_str()), h = MW_FontHeight();
    const int cellLeft = alignH == MW_ALIGN_LEFT ? x : alignH == MW_ALIGN_CENTER ? x - w / 2 : x - w;
    const int left = std::max(0, cellLeft - 4), right = std::min(MW_SCREEN_W, cellLeft + w + 4);
    const int top = std::max(0, alignV == MW_ALIGN_TOP ? y : y - h + 1), bottom = std::min(MW_SCREEN_H, top + h);
    std::vector<uint8_t> saved;
    std::vector<bool> shown, drawn;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px) {
            uint8_t& p = MW_ScreenPixels[py * MW_SCREEN_W + px];
            saved.push_back(p);
            shown.push_back(p == colour);
            p = uint8_t(colour + 1);
        }
    MW_TextAlign(alignH, alignV);
    MW_FillPattern(MW_PATTERN_CLEAR);
    MW_PenColor(colour);
    MW_MoveTo(x, y);
    MW_DrawString(text.c_str());
    size_t i = 0;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px, ++i) {
            uint8_t& p = MW_ScreenPixels[py * MW_SCREEN_W + px];
            drawn.push_back(p == colour);
            p = saved[i];
        }
    MW_RestorePortState(&port);
    return shown == drawn && std::find(drawn.begin(), drawn.end(), true) != drawn.end();
}

// The game started as a player starts it: login as "Ada" (a history with
// the flags), the start menu's button of the game mode, then `after` (the
// level window's button); the new world's hub at the end. A run that hangs
// ends 900 s of game time after its script.
inline void BeginGame(uint8_t playerFlags, int mode, const std::string& after = "")
{
    std::remove("PREZLOG.FIL");
    if (playerFlags) {
        TPlayerHistory p{};
        std::strcpy(p.Name, "Ada");
        p.Flags = playerFlags;
        AddPlayerHistory(&p);
    }
    gameplay::StartAsPlayer(0, {"/s"}, 900);
    gameplay::RunScript(gameplay::NewWorldClick(mode) + gameplay::Wait(1000) + after + gameplay::Idle(20000));
}

// The maps door entered: the world view. The Clock option off, so that no
// world event's message waits for a click meant for a button; a row that
// needs the calendar turns it on.
inline void ToWorldView()
{
    gameplay::RunScript(kEnterDoor);
    GameState.ClockOn = 0;
}

inline uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

// Germany's covert operation against the U.S. as a traitor's case carries
// it: the case's probability of 1.0 raises the chance to 100.
inline void CovertAgainstTheUS(int16_t code)
{
    GameState.MessageSeconds = 5;
    uint8_t who[3] = {255, 255, 255};
    ExecuteCovertEvent(Now(), -1, GameState.NextEventId, 1.0, who, 0, GERMANY, US_COUNTRY, code, 0, 0, 0);
}

} // namespace presidencyplay
