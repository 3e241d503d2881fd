// The simulation's small world with what the command box, the war room and
// the budget need beside it: the command box's text tables of the game
// directory, the shared yes/no dialog and message box on a screen that
// parents them, and clicks that answer a question as the player would.
#pragma once
#include <filesystem>
#include <string>

#include "engine/TEXTBOX.h"
#include "shell/msgbox.h"
#include "shell/sectorscreens.h"
#include "sim/sim_fixture.h"

class SectorWorld : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        for (const char* f : {"actlst.fil", "actadv.fil", "actadv.idx", "gambit.txt", "EOYWARN.TXT", "aidreact.fil",
                              "aidreact.idx"})
            std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / f, dir / f);
        ::BuildSharedDialogs();
        VORTEX_Screen = Screen();
        GameState.ScreenCode = 100;
        // Questions are asked and messages shown as in play; a test scripts the clicks.
        GameState.MessageSeconds = 32767;
    }
    void TearDown() override
    {
        FreeWindow(VORTEX_ConfirmWindow);
        FreeWindow(VORTEX_NoticeWindow);
        VORTEX_ConfirmWindow = VORTEX_NoticeWindow = nullptr;
        VORTEX_YesButton = VORTEX_NoButton = nullptr;
        VORTEX_Screen = nullptr;
        SimWorld::TearDown();
    }

    // The shared dialogs belong to the Event Vortex's screen: taken off
    // another screen before the screens are freed, so that each is freed once.
    static void Unshare(TScreen* s)
    {
        if (!s) return;
        for (TControl*& c : s->Controls)
            if (c == &VORTEX_ConfirmWindow->Head || c == &VORTEX_NoticeWindow->Head) c = nullptr;
    }

    // The script line that answers this question: a click on Yes or No of the
    // shared dialog, which is centred and as high as the question's lines.
    static std::string Answer(const std::string& question, bool yes)
    {
        char* lines[CONFIRM_LINES] = {};
        int n = FormatTextBox(question.c_str(), lines, CONFIRM_LINES, MESSAGE_WIDTH);
        FreeTextBoxLines(lines, CONFIRM_LINES);
        const int h = n * 10 + 64, y = (480 - h) / 2, x = (640 - 400) / 2;
        return "wait 30\nclick " + std::to_string(x + (yes ? 81 : 14) + 10) + " " + std::to_string(y + h - 40 + 10) +
               "\n";
    }
    // Dismisses a message box that stays until a key.
    static std::string Dismiss() { return "wait 30\nkey Enter\n"; }
};
