// The status line: hover help, country names, speakers and screen titles.
#include "shell/status.h"
#include "shell/shellport.h"

#include <cstdio>
#include <cstring>

#include "shell/cabinet.h"
#include "engine/VEXILGUI.h"
#include "engine/READFLC.h"
#include "shell/sectorscreens.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"

// The text last drawn; a call with the same text draws nothing.
char StatusText[80] = "";
int8_t StatusPriority = 0;
uint32_t StatusExpiry = 0;

// The line's band, 107 to 497 across and 32 to 45 down, is erased and the text centred at x 301.
// The port state is saved and restored so the caller's pen and alignment survive.
static void DrawStatusLine(const char* text, int colour)
{
    HideCursor();
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_BackColor(0);
    MW_EraseRect(107, 32, 497, 45);
    MW_FillPattern(MW_PATTERN_SOLID);
    // Centred on its baseline whatever alignment the caller left set (the
    // title line leaves top alignment).
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    MW_PenColor(colour);
    MW_MoveTo(301, 40);
    MW_DrawString(text);
    MW_RestorePortState(&saved);
    ShowCursor();
}

void ShowStatusText(int8_t priority, const char* text, int style)
{
    if (!GameState.StatusHelpOn || !text)
        return;
    // During a hold a lower priority is refused: with the voice source held at 3, hover help at 1
    // is ignored until the hold's tick passes. Once it passes, or a priority at least as high
    // arrives, the hold ends.
    if (StatusExpiry != 0) {
        if (!SOSClockPassed(StatusExpiry) && priority < StatusPriority)
            return;
        StatusExpiry = 0;
    }
    // The priority is taken even when the text is unchanged and nothing is redrawn.
    StatusPriority = priority;
    if (std::strcmp(text, StatusText) == 0)
        return;
    std::snprintf(StatusText, sizeof StatusText, "%s", text);
    DrawStatusLine(StatusText, style == 1 ? 4 : 20);
}

void HoldStatusText(int8_t priority, int32_t milliseconds)
{
    // A weaker request leaves a running hold untouched.
    if (StatusExpiry == 0 || priority >= StatusPriority) {
        StatusPriority = priority;
        StatusExpiry = SOSClock + uint32_t(milliseconds);
        if (StatusExpiry == 0)
            StatusExpiry = 1; // 0 means no hold
    }
}

void ReleaseStatusText(int8_t priority)
{
    // A priority of -1 ends any hold whatever its priority.
    if (priority == -1) {
        StatusPriority = 0;
        StatusExpiry = 0;
        return;
    }
    // A hold is released only by a priority at least as high as its own.
    if (StatusExpiry != 0 && StatusPriority > priority)
        return;
    StatusPriority = priority;
    StatusExpiry = 0;
}

void ClearStatusLine()
{
    // Emptying StatusText lets the next text be drawn even if it matches what was shown before.
    StatusText[0] = 0;
    DrawStatusLine("", 0);
}

void ShowScreenStatus()
{
    int32_t code = GameState.ScreenCode;
    const char* text = nullptr;
    // On screen 100 the selected country's title wins; otherwise a valid region's name; with
    // neither, the line is left as it is.
    if (code == 100) {
        if (GameState.CurrentCountry >= 0) {
            CallHook(SHELL_Port.FormatCountryTitle, GameState.CurrentCountry);
            text = MAP_CountryTitle;
        } else if (GameState.CurrentRegion >= 0 && GameState.CurrentRegion < NUM_REGIONS) {
            text = WORLD_RegionNames[GameState.CurrentRegion];
        }
    } else if ((code >= 201 && code <= 204) || code == 601) {
        CallHook(SHELL_Port.FormatCountryTitle, GameState.CurrentCountry);
        text = MAP_CountryTitle;
    } else if (code == 401 || code == 701) {
        // These screens reuse the title last formatted, without calling the hook again.
        text = MAP_CountryTitle;
    } else if (code == 301) {
        text = "CIA World FactBook Sector";
    } else if (code == 501) {
        text = "System Menu";
    } else if (code == 502 || code == 902) {
        text = "Load Saved World";
    } else if (code == 503) {
        text = "Save World";
    } else if (code == 504) {
        text = "Load Scenario";
    } else if (code == 505) {
        text = "Simulation Options";
    } else if (code == 900) {
        text = "Game Selection";
    }
    if (text)
        ShowStatusText(1, text, 0);
}

// A control takes precedence over a zone. Its own text handler wins; then its text; and if it has
// none, the screen's title. A zone is consulted only when there is no control.
void ShowObjectHelp(THotSpot* zone, TControl* control)
{
    MW_SetTextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    if (control) {
        TControlText* t = ControlTextPart(control);
        if (t && t->TextHandler) {
            t->TextHandler();
            return;
        }
        const char* text = nullptr;
        if (t) {
            // On a spin control the up half shows Text and the other half SelectedText.
            if (control->Kind == CTL_SPIN)
                text = GUI_SpinHalf == CS_SPINUP ? t->Text : t->SelectedText;
            else if (control->State == CS_SELECTED && t->SelectedText)
                text = t->SelectedText;
            else
                text = t->Text;
        }
        if (text) {
            ShowStatusText(1, text, t->TextColour);
            return;
        }
        ShowScreenStatus();
        return;
    }
    if (zone) {
        if (zone->Text.TextHandler) {
            zone->Text.TextHandler();
            return;
        }
        if (zone->Text.Text) {
            ShowStatusText(1, zone->Text.Text, zone->Text.TextColour);
            return;
        }
    }
    ShowScreenStatus();
}

void ShowVoiceSource(uint8_t source)
{
    char text[80];
    if (source == 6) {
        std::snprintf(text, sizeof text, "Voice Source - Tracer");
    } else if (source == 7) {
        std::snprintf(text, sizeof text, "Voice Source - System");
    } else if (source < CABINET_POSTS) {
        char name[64] = "";
        FormatAdvisorName(ADV_Cabinet[source], name, 7);
        std::snprintf(text, sizeof text, "Voice Source - %s", name);
    } else {
        std::snprintf(text, sizeof text, "Voice Source - Unknown");
    }
    MW_SetTextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    ShowStatusText(3, text, 0);
    // Held at priority 3 for 3000 ticks, so priority 1 hover help cannot replace the speaker's
    // name meanwhile.
    HoldStatusText(3, 3000);
}
