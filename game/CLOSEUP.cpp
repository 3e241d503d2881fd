// The game's teardown at exit and the error report of a code.
#include "game/CLOSEUP.h"

#include "advisors/ADVISOR1.h"

#include "game/hotkeys.h"
#include "shell/screenmedia.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/cdrom.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "platform/bios_kbd.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dtime.h"
#include "platform/plat.h"
#include "engine/INTRFAC5.h"
#include "game/NIMBRA.h"
#include "shell/gamestate.h"

bool ReadErrorMessage(int16_t code, char* message, int size)
{
    message[0] = 0;
    FILE* f = Dos_fopen("errmsgs.txt", "rt");
    if (!f) return false;
    char line[256] = "";
    for (int n = 0; n < code; ++n) {
        if (!std::fgets(line, sizeof line, f)) break; // a short file leaves its last line
    }
    std::fclose(f);
    size_t len = std::strlen(line);
    if (len && line[len - 1] == '\n') line[--len] = 0;
    std::snprintf(message, static_cast<size_t>(size), "%s", line);
    return true;
}

// The game's idle work while the error waits for the player.
static void IdleWhileWaiting() { RunIdleTasks(); }

static void GameDateText(char out[25])
{
    TRtTm tm;
    Rt_LocalTimeR(static_cast<RtTime>(GAME_EPOCH) + GameState.GameSeconds, &tm);
    Rt_FormatDate24(&tm, out);
}

void CloseUpProgram(int16_t code)
{
    const bool error = code != 0 && code != EXIT_QUIET;
    const int32_t largest = LargestFreeBlock();
    char date[25];
    GameDateText(date);
    HideCursor();
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    FreeWorldNames();

    char message[256] = "";
    // What failed, where the code's message alone does not say (a file and
    // the system's error): on the screen under the message, in the log and
    // on the console.
    const std::string cause = ExitProgramCause();
    if (error) {
        // Colour 255 shows white whatever the palette stands at: an end that
        // comes during a fade would write its message in black.
        const TMwPaletteEntry white{0xFF00, 0xFF00, 0xFF00};
        MW_WritePalette(255, 1, &white);
        if (!ReadErrorMessage(code, message, sizeof message))
            DrawText(319, 175, " ERROR MESSAGE MISSING ", 255);
        if (FILE* log = Dos_fopen("ERRLOG.OUT", "at")) {
            if (cause.empty())
                std::fprintf(log, "%-s: %-s\n\r", date, message);
            else
                std::fprintf(log, "%-s: %-s (%-s)\n\r", date, message, cause.c_str());
            std::fclose(log);
        }
        DrawText(319, 22, " PROGRAM ERROR ", 255);
        DrawText(312, 300, " press a key to exit ", 255);
        DrawText(319, 175, message, 255);
        if (!cause.empty()) DrawText(319, 190, cause.c_str(), 255);
        // In the window (headless: from the input script) until the player
        // answers; the music goes on meanwhile.
        Plat_WaitForPlayer(IdleWhileWaiting);
    }

    DeleteCachedFile(nullptr);
    // Left-over temporary files: in the temporary directory, else here.
    for (const char* name : {"worldtmp.000", "bgscrn.000", "bgscrn.001"}) {
        std::string inTemp = std::string(GAME_TempPath) + name;
        if (Dos_remove(inTemp.c_str()) != 0) Dos_remove(name);
    }

    HideCursor();
    ReleaseAdvisorImages();
    ReleaseButtonImages();
    ForgetSharedControls(GUI_ScreenStack);
    FreeScreenStack(GUI_ScreenStack);
    if (GUI_ScreenStack) {
        for (TScreen*& screen : GUI_ScreenStack->Screens) {
            FreeMemory(screen);
            screen = nullptr;
        }
        FreeMemory(GUI_ScreenStack);
        GUI_ScreenStack = nullptr;
    }
    MW_CloseEventQueue();
    MW_TrackCursor(0);
    MW_StopMouse();
    MW_SetFont(nullptr);
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    MW_SetDisplay(MW_DISPLAY_TEXT);

    StopSoundStream(0.0f, 0); // the music's buffers go with it
    ShutdownMedia();
    ShutdownSound();
    MW_StopGraphics();

    if (error) {
        std::string text = std::string("\n- ERROR -\n") + date + "\n" + message + "\n";
        if (!cause.empty()) text += cause + "\n";
        char memory[80];
        std::snprintf(memory, sizeof memory, "\nLargest Available Block of Memory = %d bytes\n", largest);
        text += memory;
        text += "\nPress A Key...\n";
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        // The text screen DOS went back to: in the game's window, where the
        // player is, not only on a terminal.
        if (Plat_DisplayOpen()) {
            Con_Show();
            Con_Write(text.c_str());
            Plat_WaitForPlayer(nullptr);
        }
        BIOS_FlushKeys();
    }

    FreeStartUpBlocks();
    if (GameState.SmartDriveChanged) {
        char cwd[160];
        if (!Dos_getcwd(cwd, sizeof cwd)) OopsExit("NIMBRA:MAIN(0)");
        int drive = cwd[0] - 'A';
        if (GameState.SmartDriveReadCache == 0) Dos_DiskCacheControl(drive, DOS_CACHE_READ_ON);
        Dos_DiskCacheControl(drive, DOS_CACHE_WRITE_ON);
    }
    UnlockSoundMemory();
    std::fflush(stdout);
    std::exit(code);
}
