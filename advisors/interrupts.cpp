// The advisors' interrupts and the blinking of their call buttons.
#include "advisors/interrupts.h"
#include "engine/timers.h"

#include <cstring>

#include "advisors/advservices.h"
#include "advisors/concerns.h"
#include "advisors/standing.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/rleimage.h"
#include "engine/sosui.h"
#include "platform/crand.h"
#include "sectors/hubcalls.h"
#include "shell/gamestate.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "sim/QSTUFF.h"

// One blink state per cabinet slot. A nonzero BlinksLeft marks the slot as blinking, and both
// CallBlinksWake and ServiceCallBlinks test that field.
TCallBlink ADV_CallBlink[CABINET_POSTS];
// Indexed by CabinetRank - 1. AdvisorInterruptDelay maps any rank outside 1..CABINET_POSTS to the
// last entry.
const uint8_t INTERRUPT_DAYS[CABINET_POSTS] = {2, 6, 6, 10, 10, 2};
// Rows are the item's Urgency and columns its TimesRaised. Each entry is compared against a draw
// of 0..99. Rows 0 and 1 are all zero, so items of urgency below 2 are never raised again. For
// example, an urgency-4 item raised once has a 75 per cent chance.
const uint8_t AGENDA_RERAISE_CHANCE[5][4] = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 60, 0, 0}, {0, 75, 60, 0}, {0, 90, 75, 60},
};

// Seconds on the game's clock. Queue times and agenda due and raised times are all kept on this
// scale.
static uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

TPushButton* AdvisorCallButton(int16_t slot)
{
    // The slot must also be below the group's member count, which is held in Head.X, before
    // Members is indexed.
    if (!MAP_CallButtonGroup || slot < 0 || slot >= CABINET_POSTS || slot >= MAP_CallButtonGroup->Head.X)
        return nullptr;
    return MAP_CallButtonGroup->Members[slot];
}

int32_t AdvisorInterruptDelay(const TAdvisorProfile* p)
{
    // Traits driven down to 0 would divide by 0: the divisor stays at least
    // 1, the longest wait a profile of the game's ranges gives.
    float divisor = p->Ambition * 2.0f + p->Ego;
    if (divisor < 1.0f) divisor = 1.0f;
    const int rank = p->CabinetRank >= 1 && p->CabinetRank <= CABINET_POSTS ? p->CabinetRank : CABINET_POSTS;
    // Example: Ambition 1 and Ego 1 give a divisor of 3; rank 1 reads 2 days; 9 / 3 * 2 * 86400 =
    // 518400 seconds. Higher ambition or ego shortens the wait.
    return int32_t(9.0f / divisor * INTERRUPT_DAYS[rank - 1] * 86400.0f);
}

void ScheduleAdvisorInterrupt(TAdvisorProfile* p)
{
    // A null profile or a held post gets no event, so that advisor stops being called.
    if (!p || IsHeldPost(p)) return;
    TQueueRec q{};
    q.timevalue = QueueTimeAfter(Now(), AdvisorInterruptDelay(p));
    q.EventType = ET_ADVISOR_INTERRUPT;
    q.eventcode = 0;
    q.ActingCountry = p->ID;
    q.VictimCountry = -1;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = 0;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
    // Sorting right after the add puts the new entry in its place in the queue order.
    SortQueue();
}

static int SlotOfId(int16_t id)
{
    // IsHeldPost is tested before the ID is read. The first unheld slot with a matching ID wins;
    // -1 means the advisor is not in the cabinet.
    for (int s = 0; s < CABINET_POSTS; s++)
        if (!IsHeldPost(ADV_Cabinet[s]) && ADV_Cabinet[s]->ID == id) return s;
    return -1;
}

int16_t CheckAdvisorInterrupt(int16_t id)
{
    // These early returns schedule no new interrupt, so an inactive or absent advisor's chain ends
    // here.
    if (!ADV_Active) return 0;
    const int slot = SlotOfId(id);
    if (slot < 0) return 0;
    TAdvisorProfile* p = ADV_Cabinet[slot];
    if (p->Condition != ADVCOND_IN_OFFICE) return 0;
    int16_t roll = RandomRange(1, 100);
    // Example: Ambition 3, Ego 4 and power 5 give 17, so rolls 18..100 stay quiet but still book
    // the next interrupt.
    if (roll > int(p->Ambition * p->Ego + p->CurrentPower)) {
        ScheduleAdvisorInterrupt(p);
        return 0;
    }
    const uint32_t now = Now();
    for (TAgendaItem* a = p->Agenda; a; a = a->Next) {
        if (a->State != AGENDA_OPEN) continue;
        if (a->DueTime < now) {
            a->State = AGENDA_OVERDUE;
            continue;
        }
        // Skips items already raised as often as their urgency allows. The other two tests keep
        // both indexes inside the 5x4 chance table.
        if (a->TimesRaised >= a->Urgency || a->Urgency > 4 || a->TimesRaised > 3) continue;
        int16_t draw = RandomRange(0, 99);
        if (draw < AGENDA_RERAISE_CHANCE[a->Urgency][a->TimesRaised]) {
            a->TimesRaised++;
            // The old span is kept from the new moment. Raised at 1000 and due at 5000 gives a
            // span of 4000, so the item is now due at now + 4000. This needs RaisedTime still
            // holding its old value, which is why the due time is set first.
            a->DueTime = QueueTimeAfter(now, int64_t(a->DueTime) - a->RaisedTime);
            a->RaisedTime = now;
            p->CurrentItem = a;
            SignalAdvisorInterrupt(int16_t(slot), 20, 300, 100);
            ScheduleAdvisorInterrupt(p);
            return 1;
        }
    }
    int n = 0;
    while (n < ADV_CONCERNS && p->Concerns[n].Country != CONCERN_END) n++;
    if (n == 0) return 0;
    const int pick = PickConcern(p, n);
    TAdvisorConcern& c = p->Concerns[pick];
    c.TimesRaised++;
    int16_t hours = RandomRange(48, 72);
    TAgendaItem* item = NewAgendaItem(p, c.Kind, hours, c.Country, 0, 0, c.Urgency);
    p->CurrentItem = item;
    SignalAdvisorInterrupt(int16_t(slot), 20, 300, 100);
    ScheduleAdvisorInterrupt(p);
    return 1;
}

void SignalAdvisorInterrupt(int16_t slot, int16_t blinks, int16_t lit, int16_t dark)
{
    // Lit is cleared so the toggle at the end shows the lit look at once and starts the lit phase.
    TCallBlink& b = ADV_CallBlink[slot];
    b.BlinksLeft = blinks;
    b.LitTicks = lit;
    b.DarkTicks = dark;
    b.Lit = 0;
    b.NextToggle = SOSClock;
    const TAdvisorProfile* p = ADV_Cabinet[slot];
    // Example: urgency 2 with a draw of 0 plays the clip named FileID + "hs3a" in FileID's folder
    // under the advisors directory.
    if (p->CurrentItem && p->CurrentItem->Urgency <= 4 && AdvisorCodeIsSafe(p->FileID)) {
        char path[160];
        int16_t letter = RandomRange(0, 2);
        std::snprintf(path, sizeof path, "%s%s\\%shs%d%c.cmp", GameConfig.AdvisorsDir, p->FileID, p->FileID,
                      p->CurrentItem->Urgency + 1, char('a' + letter));
        PlayVoiceNow(path);
        ShowVoiceSource(uint8_t(slot));
    }
    ToggleCallBlink(slot);
}

// Going from lit to dark restores the plain button and counts off one blink. Going from dark to
// lit draws the selected image. With 20 blinks the button ends in its plain look after its
// twentieth lit phase. The timing advances even when no button exists.
void ToggleCallBlink(int16_t slot)
{
    TCallBlink& b = ADV_CallBlink[slot];
    TPushButton* button = AdvisorCallButton(slot);
    HideCursor();
    if (b.Lit) {
        if (button) DrawButton(button);
        b.NextToggle = SOSClock + uint32_t(b.DarkTicks);
        b.Lit = 0;
        b.BlinksLeft--;
    } else {
        if (button && button->SelectedImage) {
            // The saved background is put back first, so the selected image is not drawn over an
            // old one.
            if (button->SavedUnder)
                RestoreUnderImage(button->SelectedImage, button->Head.X, button->Head.Y, button->SavedUnder);
            DrawRleImage(button->SelectedImage, button->Head.X, button->Head.Y);
        }
        b.NextToggle = SOSClock + uint32_t(b.LitTicks);
        b.Lit = 1;
    }
    ShowCursor();
}

void StopCallBlink(int16_t slot)
{
    // The button is redrawn only when it was showing its lit look and the buttons are on screen.
    // Otherwise only the state is cleared.
    if (slot < 0 || slot >= CABINET_POSTS) return;
    TCallBlink& b = ADV_CallBlink[slot];
    const bool wasLit = b.Lit;
    b.BlinksLeft = 0;
    b.Lit = 0;
    if (wasLit && ADV_CallButtonsShown)
        if (TPushButton* button = AdvisorCallButton(slot)) {
            HideCursor();
            DrawButton(button);
            ShowCursor();
        }
}

void ReleaseCallButtonImages()
{
    for (int16_t s = 0; s < CABINET_POSTS; s++)
        if (TPushButton* b = AdvisorCallButton(s)) {
            // The saved-under image is dropped before the three image pointers are cleared.
            DropButtonSaveUnder(b);
            b->NormalImage = b->HoverImage = b->SelectedImage = nullptr;
        }
}

void CallBlinksWake(TWake& wake)
{
    for (int16_t s = 0; s < CABINET_POSTS; s++)
        if (ADV_CallBlink[s].BlinksLeft != 0) wake.After(ADV_CallBlink[s].NextToggle);
}

void ServiceCallBlinks()
{
    for (int16_t s = 0; s < CABINET_POSTS; s++) {
        const TCallBlink& b = ADV_CallBlink[s];
        // A slot toggles only once its NextToggle has passed on the sound clock.
        if (b.BlinksLeft != 0 && SOSClockPassed(b.NextToggle)) ToggleCallBlink(s);
    }
}
