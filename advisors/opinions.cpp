// The confidential opinion, the staff situation analysis and the event
// opinions of the advisors' office.
#include "advisors/opinions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/analysis.h"
#include "advisors/gestures.h"
#include "advisors/standing.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/VORTEX1.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "sim/QSTUFF.h"
#include "sim/REACTION.h"
#include "sim/assess.h"
#include "sim/orders.h"
#include "sim/simport.h"

// Indexed by pool ID. Refuses decides whether stance 1 (set) or stance 5 (clear) gets the "no"
// clips.
const TNuclearOpinion ADV_NuclearOpinions[ADVISOR_POOL_SIZE] = {
    {1, {"oa4a", "oa5a", "oa5c"}}, {1, {"oa3c", "oa4c", "oa5a"}}, {1, {"oa4a", "oa4c", "oa5c"}},
    {0, {"oe1", "oe2", "oe3"}},    {1, {"oa5a", "oa5b", "oa5c"}}, {0, {"oa2a", "oa2b", "oa2c"}},
    {1, {"hs5a", "hs5b", "hs5c"}}, {1, {"oa4a", "oa4b", "oa5a"}}, {1, {"oa4b", "oa5a", "oa5b"}},
    {1, {"oa4a", "oa5a", "oa5b"}},
};

TJudgedEvent BrowsedVortexEvent()
{
    TJudgedEvent e{};
    // Only the event shown in vortex slot 1 is judged. A queued record is tried before a history
    // record, and when neither matches, the zeroed event has Valid 0.
    const TVortexEventNode* n = VORTEX_Slots[1].CurEvent;
    if (const TQueueRec* q = QueueCopy(n)) {
        e = TJudgedEvent{1, 0, q->EventType, q->eventcode, q->ActingCountry, q->VictimCountry};
    } else if (const THistoryRec* h = HistoryCopy(n)) {
        e = TJudgedEvent{1, 1, h->EventType, h->EventCode, h->CausedBy, h->HappenedTo};
    }
    return e;
}

namespace {
// The event modes' prepared reaction.
struct {
    // Given is set by each recommendation and Committed by DORETALIATION. A Code of -1 means no
    // action was suggested.
    uint8_t Given, Committed;
    int16_t Code, Target, Warheads;
} g_reaction = {};

// Out-of-range or unnamed countries yield an empty string, so the texts below never receive a
// null.
const char* Name(int c) { return c >= 0 && c < NUM_COUNTRIES && WORLD_CountryNames[c] ? WORLD_CountryNames[c] : ""; }
} // namespace

void ResetOpinionState() { g_reaction = {}; }

void OpinionClipPath(const TAdvisorProfile* p, int16_t action, int16_t s, char* out, size_t size)
{
    // An unusable FileID or an ID outside the pool leaves an empty path, written only when the
    // buffer has room.
    if (!AdvisorCodeIsSafe(p->FileID) || p->ID < 0 || p->ID >= ADVISOR_POOL_SIZE) {
        if (size) out[0] = 0;
        return;
    }
    const char* dir = GameConfig.AdvisorsDir;
    const TNuclearOpinion& nuke = ADV_NuclearOpinions[p->ID];
    // A nuclear strike at the refusing stance plays a "no" clip numbered 1..NumNukeResponses, with
    // at least 1. Any other nuclear stance plays one of the three named clips.
    if (action == ACT_NUCLEAR_STRIKE && ((s == 1 && nuke.Refuses) || (s == 5 && !nuke.Refuses))) {
        const int16_t n = RandomRange(1, int16_t(std::max<int>(1, p->NumNukeResponses)));
        std::snprintf(out, size, "%s%s\\%sno%d.cmp", dir, p->FileID, p->FileID, n);
    } else if (action == ACT_NUCLEAR_STRIKE) {
        std::snprintf(out, size, "%s%s\\%s%s.cmp", dir, p->FileID, p->FileID, nuke.Clips[RandomRange(0, 2)]);
    } else {
        // The stance is clamped to 1..5 to pick a clip range. Example: First 7, Count 3, pick 2
        // and letter 3 give "oa8c".
        const TClipRange& r = p->DialogMatrix[std::clamp<int>(s, 1, 5) - 1];
        const int16_t pick = RandomRange(1, int16_t(std::max<int>(1, r.Count)));
        const int16_t letter = RandomRange(1, 3);
        std::snprintf(out, size, "%s%s\\%soa%d%c.cmp", dir, p->FileID, p->FileID, r.First + pick - 1,
                      char('a' + letter - 1));
    }
}

int OpinionGestureMask(int16_t s)
{
    if (s <= 2) return GESTURE_LIST_SECOND | GESTURE_LIST_THIRD;
    if (s == 3) return GESTURE_LIST_SECOND;
    return GESTURE_LIST_FIRST | GESTURE_LIST_SECOND;
}

// The estimate is widened by 5 on each side and clipped to 0 and 100. For example, 50 gives "45 -
// 55%" and 120 gives "95 - 100%".
void SuccessRangeText(int32_t p, char* out, size_t size)
{
    if (p <= 0) std::snprintf(out, size, "unknown");
    else if (p <= 5) std::snprintf(out, size, "0 - %d%%", p + 5);
    else if (p <= 94) std::snprintf(out, size, "%d - %d%%", p - 5, p + 5);
    else if (p <= 99) std::snprintf(out, size, "%d - 100%%", p - 5);
    else std::snprintf(out, size, "95 - 100%%");
}

void AdvisorScreen_OPINION()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    // Only an advisor in the office speaks (F2 reaches here from any screen).
    if (!p || GameState.ScreenCode != SCREEN_ADVISORS_OFFICE) return;
    SetCursorShape(CURSOR_BUSY);
    FinishGesture();
    GUI_HoverControl = nullptr;
    // The first menu button is redrawn in its normal look unless it is hidden.
    if (ADV_MenuButtons[0] && GetControlState(&ADV_MenuButtons[0]->Head) != CS_HIDDEN)
        DrawControl(&ADV_MenuButtons[0]->Head, CS_NORMAL);
    const int16_t action = GameState.CurrentAction;
    const int16_t s = AdvisorStance(action);
    char path[160];
    OpinionClipPath(p, action, s, path, sizeof path);
    TranscriptLine(std::string("opinion: stance ") + std::to_string(s) + " " + path);
    SpeakAdvisorClip(path, 0, SF_FREESAMPLE | SF_FREEDATA);
    // Skipping is blocked while the gesture plays and the voice runs out, then allowed again
    // before the sample is stopped and its handle cleared.
    FLC_AllowSkip = 0;
    SetCursorShape(CURSOR_BUSY);
    PlayGesture(p, GESTURE_MOOD, OpinionGestureMask(s), 1, 1);
    WaitSample(&ADV_Voice, 0);
    FLC_AllowSkip = 1;
    StopSample(&ADV_Voice, 0);
    ClearSampleHandle(&ADV_Voice);
    SetCursorShape(0);
    RefreshHover(GUI_ScreenStack);
}

void AdvisorScreen_ANALYSIS()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    SetCursorShape(CURSOR_BUSY);
    FinishGesture();
    SetCursorShape(0);
    GUI_HoverControl = nullptr;
    DrawControl(&ADV_MenuButtons[1]->Head, CS_NORMAL);
    const int16_t action = GameState.CurrentAction, country = GameState.CurrentCountry;
    TActionAssessment a{};
    // With no country selected, the assessment stays zeroed, so its success estimate reads
    // "unknown".
    if (country >= 0 && country < NUM_COUNTRIES) AssessAction(action, US_COUNTRY, country, &a);
    uint8_t answer[3] = {255, 255, 255};
    const std::string text = BuildSituationAnalysis(p->CabPos, action, a.RelActingTarget, answer);
    TWindow* w = ADV_HotSpotWindow;
    // When the analysis text is empty, answer[0] reports why. 255 means no action is chosen and
    // 254 means the U.S. is the target. Any other value in answer is a list of slots to refer to.
    if (text.empty() && (answer[0] == 255 || answer[0] == 254)) {
        // Nothing to analyse: no action chosen, or the U.S. against itself.
        ShowMessageBox(answer[0] == 255 ? "\"Please select an Action.\""
                                        : "\"With the United States as the current selected country, there is "
                                          "nothing to analyze.\"",
                       float(GameState.MessageSeconds), 20, 5);
        RefreshHover(GUI_ScreenStack);
        return;
    }
    char* lines[25] = {};
    int32_t n = 0;
    // At most 25 lines are formatted, at 512 characters wide.
    if (!text.empty()) n = FormatTextBox(text.c_str(), lines, 25, 512);
    ToggleWindowFlags(w, WIN_CENTRE);
    MoveWindow(w, 14, 61);
    // The height is 10 pixels per text line plus 70 for the title and success rows. The referral
    // layout uses a fixed 78.
    ResizeControl(&w->Head, 540, text.empty() ? 78 : 10 * n + 70);
    SetButtonState(ADV_HotSpotDoIt, CS_HIDDEN);
    SetButtonState(ADV_HotSpotCancel, CS_HIDDEN);
    PauseAdvisorAnimation(0);
    OpenWindow(w);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    if (!text.empty()) {
        WindowText(w, 14, 14, "Staff Situation Analysis", 50);
        WindowLine(w, 14, 24, (w->Head.W - 28) * 7 / 8, 24, 4);
        for (int32_t i = 0; i < n; i++) WindowText(w, 14, 36 + 10 * i, lines[i], 20);
        WindowText(w, 14, 10 * n + 46, "Probability of Success:", 50);
        char range[40];
        SuccessRangeText(a.SuccessPercent, range, sizeof range);
        WindowText(w, 206, 10 * n + 46, range, 5);
        TranscriptLine("analysis: " + text + " / " + range);
    } else {
        char line[200], name[120];
        WindowText(w, 14, 14, "You should talk to", 50);
        // Slot numbers outside the cabinet fall back to slot 0, so ADV_Cabinet is never indexed
        // out of range.
        const int first = answer[0] < CABINET_POSTS ? answer[0] : 0;
        std::snprintf(line, sizeof line, "%s, %s.", FormatAdvisorName(ADV_Cabinet[first], name, 4), ADV_PostTitles[first]);
        WindowText(w, 166, 14, line, 4);
        TranscriptLine(std::string("analysis: talk to ") + line);
        WindowText(w, 14, 34, "The following advisors may also have some information:", 50);
        for (int k = 1; k < 3; k++) {
            const int slot = answer[k] < CABINET_POSTS ? answer[k] : 0;
            std::snprintf(line, sizeof line, "%s, %s", FormatAdvisorName(ADV_Cabinet[slot], name, 4), ADV_PostTitles[slot]);
            WindowText(w, 14, 34 + 10 * k, line, 20);
        }
    }
    ShowCursor();
    FreeTextBoxLines(lines, 25);
    WaitKeyOrClick(0);
    CloseWindow(w);
    // This second toggle undoes the first, restoring the window's centring flag for its other
    // users.
    ToggleWindowFlags(w, WIN_CENTRE);
    PauseAdvisorAnimation(1);
    RefreshHover(GUI_ScreenStack);
}

// ---- the event modes -------------------------------------------------------------------------

namespace {

// These event types are answered with this label alone. nullptr sends every other type on to the
// assessed opinion.
const char* WholeTextOfType(int16_t type)
{
    switch (type) {
    case ET_NATURAL_DISASTER: return "NATURAL DISASTER";
    case ET_SOCIAL_ACTION: return "SOCIAL ACTION";
    case ET_POPULARITY_HIT: return "POPULARITY HIT";
    case ET_NUCLEAR_EFFECT: return "NUKE EFFECT";
    case ET_WARNING: return "WARNING";
    case ET_THREAT: return "THREAT";
    default: return nullptr;
    }
}

// When no U.S. summary exists, the ethic is taken as 3.0. That makes the "ethic above 3" branches
// fail.
double USEthic() { return CUR_USSummary ? CUR_USSummary->Ethic : 3.0; }

// Both the truncation of 7 - U.S. ethic and of 7 - the U.S. Peace/War level
// reach the action's class: the U.S. may leave the dirty work to its friend.
bool LetFriendAct(int32_t actionClass)
{
    uint8_t rec[COUNTRY_REC_BYTES] = {};
    ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
    const double peace = GetF64(rec + 145);
    // Example: ethic 4.5 gives trunc(2.5) = 2, and a level of 3 gives 4. Action class 2 lets the
    // friend act, but class 3 does not.
    return int(std::trunc(7.0 - USEthic())) >= actionClass && int(std::trunc(7.0 - peace)) >= actionClass;
}

std::string Opening(int16_t acting, int16_t victim, int16_t code, bool opinion)
{
    // Codes outside 0..25 give an empty action name.
    const char* action = code >= 0 && code < 26 ? ActionNames[code] : "";
    std::string s = std::string("   Looks like ") + Name(acting);
    // strchr also matches the terminator, so the action[0] test keeps an empty name at "a". Only
    // the opinion picks "an" before a vowel; the recommendation always writes "a".
    if (opinion) s += std::string(" commits ") + (std::strchr("AEIOUaeiou", action[0]) && action[0] ? "an" : "a") + " ";
    else s += " commits a ";
    return s + action + " on " + Name(victim) + ". ";
}

void ShowEventText(const std::string& text)
{
    TWindow* w = ADV_HotSpotWindow;
    PauseAdvisorAnimation(0);
    MoveWindow(w, 70, 115);
    ResizeControl(&w->Head, 540, 300);
    OpenWindow(w);
    DrawTextBox(text.c_str(), w->Head.X + 8, w->Head.Y + 20, w->Head.X + w->Head.W - 8, w->Head.Y + w->Head.H - 8, 255);
    TranscriptLine("event opinion: " + text);
    // The window stays for the configured message time, not until a key or click.
    WaitSeconds(GameState.MessageSeconds);
    CloseWindow(w);
    PauseAdvisorAnimation(1);
}

TJudgedEvent JudgedEvent()
{
    const TJudgedEvent e = BrowsedVortexEvent();
    // Running an event mode with no browsed event is fatal. Otherwise the consult mode follows
    // whether the event is past or pending.
    if (!e.Valid) OopsExit("ADVISOR1(3)");
    GameState.ADV_ConsultMode = e.Past ? CONSULT_PAST_EVENT : CONSULT_PENDING_EVENT;
    return e;
}

} // namespace

std::string EventOpinionText(int16_t type, int16_t code, int16_t acting, int16_t victim)
{
    if (const char* whole = WholeTextOfType(type)) return whole;
    TActionAssessment a;
    AssessAction(code, acting, victim, &a);
    std::string s = Opening(acting, victim, code, true);
    // A country counts as a friend at a relation to the U.S. of 4 or more. Only a Direction of -1
    // counts as hostile.
    const bool actorFriend = a.RelUSActing >= 4, victimFriend = a.RelUSTarget >= 4, hostile = a.Direction == -1;
    const std::string A = Name(acting), V = Name(victim);
    if (!actorFriend && !victimFriend) {
        if (hostile)
            s += USEthic() > 3.0 ? "While I may not agree with the appropriateness of this action, our relationship is "
                                   "strong with neither country."
                                 : "Truthfully, I couldn't care less.";
        else
            s += "Sure, it seems good. But, I can't say I trust either one of these countries.";
    } else if (victimFriend && !actorFriend) {
        s += hostile ? "I don't like this, at all. Our relations with " + V + " are strong, while things aren't so "
                                                                               "comfortable with " + A + ". "
                     : "I like it. While I'm suspicious, at least " + A +
                           " is doing something productive. Plus, they're helping a friend.";
    } else if (actorFriend && !victimFriend) {
        if (hostile)
            s += LetFriendAct(a.ActionClass) ? "No need to act here. Let " + A + " do our dirty work for us."
                                             : "Even though I don't condone this action, I can't quite say I blame " +
                                                   A + ". We've had our own problems with " + V + ". ";
        else
            s += "Who knows, maybe " + V + " is turning over a new leaf and we just don't see it yet.";
    } else {
        s += hostile ? "This is BAD news. It'll be tough to choose sides between these two friends, but the actions of " +
                           A + " are inexcusable."
                     : std::string("Everyone's happy all around.");
    }
    return s;
}

std::string EventRecommendationText(int16_t type, int16_t code, int16_t acting, int16_t victim)
{
    if (const char* whole = WholeTextOfType(type)) return whole;
    TActionAssessment a;
    AssessAction(code, acting, victim, &a);
    std::string s = Opening(acting, victim, code, false);
    const bool actorFriend = a.RelUSActing >= 4, victimFriend = a.RelUSTarget >= 4, hostile = a.Direction == -1;
    const std::string A = Name(acting);
    // Each assessed recommendation marks a reaction as given, with no action and the acting
    // country as target, even when it suggests nothing. Whole-text types return earlier and leave
    // the previous state.
    g_reaction = {1, 0, -1, acting, 0};
    auto named = [](int16_t c) { return std::string(c >= 0 && c < 26 ? ActionNames[c] : ""); };
    if (!actorFriend && !victimFriend) {
        if (hostile && USEthic() > 3.0) {
            g_reaction.Code = ACT_CONDEMNATION;
            s += "I suggest we CONDEMN " + A +
                 ". Thruthfully, though, neither of these countries could exactly be considered friends of ours. ";
        } else if (hostile) {
            s += "Neither country, however, could be considered friendly. I suggest we just sit on the sidelines and "
                 "let them resolve their own problems. ";
        } else {
            s += "I suggest we just sit on the sidelines.";
        }
    } else if (victimFriend && !actorFriend && hostile) {
        uint8_t num[NUMBERS_REC_BYTES] = {}, rec[COUNTRY_REC_BYTES] = {};
        ReadDataRecord(NUMBERS_FILE, num, US_COUNTRY);
        ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
        // The U.S. figures read from both records feed PickReaction. A negative result means
        // waiting is advised and leaves Code at -1.
        const int16_t r = PickReaction(code, acting, US_COUNTRY, GetI16(rec + 193), GetF32(num + 48), GetF32(num + 53),
                                       GetF64(rec + 56));
        if (r < 0) {
            s += "Perhaps we should see what happens, first, before reacting.";
        } else {
            g_reaction.Code = r;
            if (r == ACT_NUCLEAR_STRIKE) {
                const double amb = GetF32(num + 53);
                // Example: 2.5 cubed is 15.625, so 15 warheads are prepared.
                g_reaction.Warheads = int16_t(std::trunc(amb * amb * amb));
            }
            s += "We need to act here. I suggest we commit a " + named(r) + " on " + A + ". ";
        }
    } else if ((victimFriend || actorFriend) && !hostile && !(actorFriend && victimFriend)) {
        // Six outcomes: -1 suggests nothing, and 0..4 is used directly as an action code.
        const int16_t r = RandomRange(-1, 4);
        if (r < 0) {
            s += "Seems fine with me. I don't see any reason to react here.";
        } else {
            g_reaction.Code = r;
            s += "Seems fine to me. However, we may want to commit a " + named(r) + " on " + A + ". ";
        }
    } else if (actorFriend && !victimFriend && hostile) {
        if (LetFriendAct(a.ActionClass)) {
            s += "No need to act here.";
        } else {
            g_reaction.Code = ACT_CONDEMNATION;
            s += "Normally we would stand behind the actions of " + A + ". However, we may want to CONDEMN " +
                 "them for their aggressive behavior. ";
        }
    } else if (hostile) {
        g_reaction.Code = ACT_CONDEMNATION;
        s += "We should at least CONDEMN " + A + ". Their aggressive behaviour is disconcerting.";
    } else {
        s += "I suggest we just sit on the sidelines...";
    }
    return s;
}

void AdvisorScreen_EVENTOPINION()
{
    const TJudgedEvent e = JudgedEvent();
    ShowEventText(EventOpinionText(e.Type, e.Code, e.Acting, e.Victim));
}

void AdvisorScreen_RETALIATION()
{
    const TJudgedEvent e = JudgedEvent();
    ShowEventText(EventRecommendationText(e.Type, e.Code, e.Acting, e.Victim));
}

void AdvisorScreen_DORETALIATION()
{
    // A reaction can be committed only after a recommendation and only once. Either refusal is
    // shown in the event window.
    if (!g_reaction.Given || g_reaction.Committed) {
        ShowEventText(!g_reaction.Given ? "   Maybe you should ask me for my suggested action, first."
                                        : "   We've already committed to the action.");
        return;
    }
    if (g_reaction.Code >= 0) {
        // The warhead count must be set before the commit so a nuclear strike uses the prepared
        // number.
        if (g_reaction.Code == ACT_NUCLEAR_STRIKE) NukeWarheadsChosen = g_reaction.Warheads;
        CommitPlayerAction(g_reaction.Target, g_reaction.Code);
        ApplyAdviceOutcome(OUTCOME_TAKEN, g_reaction.Target, g_reaction.Code);
    }
    // Committed is set even when no action was suggested, so a second request is refused.
    g_reaction.Committed = 1;
}
