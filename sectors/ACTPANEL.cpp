// The action command box's panel and explanations, the ally gambit and the end-of-year warning.
#include "sectors/ACTPANEL.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/INTRFAC5.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/AIDBOX.h"
#include "sectors/phrasefile.h"
#include "sectors/sectorservices.h"
#include "shell/crosshair.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/status.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "sim/simworld.h"

const char* const ACTPANEL_CategoryTitles[5] = {"SOCIAL AND DIPLOMATIC ACTIONS", "ECONOMIC ACTIONS",
                                                "CIA/COVERT ACTIONS", "MILITARY ACTIONS", "NUCLEAR ACTIONS"};
const char* const ACTPANEL_TradeStatus[5] = {"", "Blocked", "Restricted", "Regulated", "Most-Favored"};

namespace {
constexpr int LIST_ENTRIES = 24;
constexpr int ADVICE_MAX = 398;
constexpr int NAME_MAX = 47;
constexpr int GAMBIT_LINES = 7;
constexpr int GAMBIT_MAX = 255;
constexpr int EOYWARN_MAX = 1999;
// Where the actions dialog stands when the maps sector has not made it.
constexpr int DIALOG_X = 100, DIALOG_Y = 66, DIALOG_W = 420, DIALOG_H = 300;

// Gives the top-left corner of the actions dialog, or the fixed default corner while the dialog
// has not been built; every position drawn in this file is an offset from it.
void DialogOrigin(int* x, int* y)
{
    *x = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.X : DIALOG_X;
    *y = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.Y : DIALOG_Y;
}

// The horizontal alignment is set by the caller and the vertical alignment is always the baseline,
// so (x, y) is the anchor point of the text's baseline.
void TextAt(int x, int y, const char* text, int colour, int align)
{
    MW_SetTextAlign(align, MW_ALIGN_BASELINE);
    DrawText(int16_t(x), int16_t(y), text, int16_t(colour));
}

double LERx100(const uint8_t* countryRecord)
{
    TCountryRecord c;
    DecodeCountryRecord(countryRecord, &c);
    return c.LER * 100;
}

// Asks a yes/no question and records both the question and the answer in the transcript, so each
// gambit choice the player makes can be followed there.
uint8_t Ask(const std::string& text)
{
    uint8_t a = AskYesNo(text.c_str());
    TranscriptLine("question: " + text + (a ? " -> yes" : " -> no"));
    return a;
}

// Builds a pending queue record due delay seconds after now (callers pass 3600 per hour and 86400
// per day); the remaining fields get fixed values, and the caller supplies the ambition and ethic
// to store with it.
TQueueRec GambitEntry(int16_t type, int16_t code, int16_t acting, int16_t victim, int32_t delay, float ambition,
                      float ethic)
{
    TQueueRec q{};
    q.timevalue = QueueTimeAfter(NowTime(), delay);
    q.EventType = type;
    q.eventcode = code;
    q.ActingCountry = acting;
    q.VictimCountry = victim;
    q.RecordStatus = RS_PENDING;
    q.oldambition = ambition;
    q.oldethic = ethic;
    q.HoldAmount = 0;
    q.WhoKnew[0] = q.WhoKnew[1] = q.WhoKnew[2] = 255;
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    return q;
}

// The ally who stands by the victim: its team's leader, else the first team
// leader among its neighbours; never the U.S. nor the actor itself.
int16_t FindAlly(int16_t actor, int16_t victim, const uint8_t* countries)
{
    // Only the victim's bloc is read from the country data; a team of 0 means no team and goes
    // straight to the neighbour search.
    const int team = TeamOf(CountryAt(countries, victim).Bloc);
    if (team != 0) {
        int16_t leader = TeamLeaderOfTeam(team);
        // A team leader is used only if it exists (not -1) and is neither the U.S. nor the actor;
        // otherwise the neighbours are searched.
        if (leader != -1 && leader != US_COUNTRY && leader != actor) return leader;
    }
    // The busy cursor covers only the neighbour search and is reset to 0 before returning; the
    // early return above never changes it.
    SetCursorShape(CURSOR_BUSY);
    TAreaList area;
    ReadNeighbours(victim, &area);
    TWorldRecord w = GetWorld();
    int16_t ally = -1;
    // The leader list ends at the first -1; invalid leaders, the U.S. and the actor are skipped,
    // and the first remaining leader inside the victim's neighbour area is the ally.
    for (int t = 0; t < NUM_MAJOR_POWERS; ++t) {
        int16_t leader = w.TeamLeaders[t];
        if (leader == -1) break;
        if (!ValidCountry(leader) || leader == US_COUNTRY || leader == actor) continue;
        if (InArea(area, leader)) {
            ally = leader;
            break;
        }
    }
    SetCursorShape(0);
    return ally;
}
} // namespace

void ShowActionAdvice(int16_t entry)
{
    int dx, dy;
    DialogOrigin(&dx, &dy);
    // A category outside 0..ACTCAT_COUNT-1 falls back to category 0 for the index lookup.
    const int cat = AIDBOX_Category >= 0 && AIDBOX_Category < ACTCAT_COUNT ? AIDBOX_Category : 0;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_BackColor(0);
    // The explanation area is erased before the entry is checked, so an out-of-range entry leaves
    // it blank.
    MW_EraseRect(dx + 6, dy + 199, dx + 409 + 1, dy + 259 + 1);
    ShowCursor();
    MW_RestorePortState(&saved);
    if (entry < 0 || entry >= ACTCAT_Size[cat]) return;
    std::FILE* text = Dos_fopen("actadv.fil", "rb");
    if (!text) ExitProgram(50);
    std::vector<int32_t> offsets;
    if (!ReadOffsetTable("actadv.idx", &offsets)) {
        std::fclose(text);
        ExitProgram(51);
    }
    // The absolute line in the explanation file is the category's first entry plus the entry; for
    // example, military (first 17) entry 2 reads offset 19.
    const size_t position = size_t(ACTCAT_First[cat] + entry);
    // A short index leaves the entry without an explanation.
    std::string line = position < offsets.size() ? ReadLineAt(text, offsets[position], ADVICE_MAX) : "";
    std::fclose(text);
    // An empty line, whether from a short index or an empty record, draws nothing, so the cleared
    // area stays blank.
    if (!line.empty()) DrawTextBox(line.c_str(), dx + 8, dy + 209, dx + 406, dy + 259, 4);
}

void DrawActionPanel(int32_t category)
{
    // An out-of-range category draws nothing, and ActionPanelShown stays as it was.
    if (category < 0 || category >= ACTCAT_COUNT) return;
    HideCursor();
    // An open aid budget window is closed first so that it does not sit over the panel.
    if (AidBudgetShown) CloseAidBudgetWindow();
    uint8_t us[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, us, US_COUNTRY)) ExitProgram(571);
    std::vector<std::string> names;
    // All 24 action names are read each time and indexed by absolute position, so ACTCAT_First
    // plus the row picks the name.
    if (!ReadTextFileLines("actlst.fil", LIST_ENTRIES, NAME_MAX, &names)) ExitProgram(53);
    int dx, dy;
    DialogOrigin(&dx, &dy);
    // For the nuclear category, first 21 and last 24 give three rows at dy+35, dy+55 and dy+75.
    const int first = ACTCAT_First[category], last = first + ACTCAT_Size[category];
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_FillPattern(MW_PATTERN_CLEAR);
    TextAt(dx + 10, dy + 15, ACTPANEL_CategoryTitles[category], 4, MW_ALIGN_LEFT);
    // Only the economic panel shows the U.S. trade status, taken from the selected country's
    // record at the U.S. major power slot; a slot or status outside 1..4 prints an empty name
    // after "Trade Status: ".
    if (category == ACTCAT_ECONOMIC) {
        TCountryMoreNums m;
        DecodeCountryMoreNums(CUR_MoreNumsRec, &m);
        const int16_t slot = MajorPowerSlot(US_COUNTRY);
        const int status = slot >= 0 && slot < NUM_MAJOR_POWERS ? m.TradeStatus[slot] : 0;
        char line[64];
        std::snprintf(line, sizeof line, "Trade Status: %s", status >= 1 && status <= 4 ? ACTPANEL_TradeStatus[status] : "");
        TextAt(dx + 410, dy + 15, line, 26, MW_ALIGN_RIGHT);
    }
    DrawLine(int16_t(dx + 10), int16_t(dy + 20), int16_t(dx + 310), int16_t(dy + 20), 4);
    for (int p = first; p < last; ++p)
        TextAt(dx + 40, dy + 35 + 20 * (p - first), names[size_t(p)].c_str(), 50, MW_ALIGN_LEFT);
    char value[32], label[64];
    TextAt(dx + 370, dy + 175, "U.S. LER:", 20, MW_ALIGN_RIGHT);
    std::snprintf(value, sizeof value, "%.0f%%", LERx100(us));
    TextAt(dx + 380, dy + 175, value, 4, MW_ALIGN_LEFT);
    // The second LER line names the selected country, or is left unnamed when the current country
    // is not valid, and reads its LER from the working copy CUR_CountryRec.
    const int16_t c = GameState.CurrentCountry;
    std::snprintf(label, sizeof label, "%s LER:", ValidCountry(c) ? CountryName(c) : "");
    TextAt(dx + 370, dy + 190, label, 20, MW_ALIGN_RIGHT);
    std::snprintf(value, sizeof value, "%.0f%%", LERx100(CUR_CountryRec));
    TextAt(dx + 380, dy + 190, value, 4, MW_ALIGN_LEFT);
    MW_RestorePortState(&saved);
    const int w = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.W : DIALOG_W;
    const int h = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.H : DIALOG_H;
    // The pointer is confined to the dialog's rectangle, using the default size when the dialog is
    // not built; ActionDialog_CLOSE releases it again.
    MW_SetMouseLimits(dx, dy, dx + w - 1, dy + h - 1);
    if (AIDBOX_ExitButton) {
        // The pointer is moved inside the Exit button, 30 right and 15 down from its corner, and
        // that button's help is shown.
        MoveMouseTo(AIDBOX_ExitButton->X + 30, AIDBOX_ExitButton->Y + 15);
        ShowObjectHelp(nullptr, AIDBOX_ExitButton);
    }
    ShowCursor();
    // This flag stays set until ActionDialog_CLOSE clears it.
    ActionPanelShown = 1;
}

int16_t ResolveAllyGambit(int16_t actor, int16_t victim, int16_t code)
{
    // Only surgical strikes, attacks and troop deployments can set off the gambit; every other
    // code returns 0 without touching the data files.
    if (code != ACT_SURGICAL_STRIKE && code != ACT_ATTACK && code != ACT_DEPLOY_TROOPS) return 0;
    if (!ValidCountry(actor) || !ValidCountry(victim)) return 0;
    // Both data files are taken for the whole resolution and released at the end whether or not an
    // ally is found.
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 247);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 248);
    bool backed = false;
    // With no ally there are no questions, no queue entries and no LER change, and 0 is returned.
    const int16_t ally = FindAlly(actor, victim, countries);
    if (ally != -1) {
        const bool us = actor == US_COUNTRY;
        std::vector<std::string> L;
        // The gambit texts are needed only when the U.S. is the actor, because only then is the
        // player asked; other actors decide by random rolls.
        if (us && !ReadTextFileLines("gambit.txt", GAMBIT_LINES, GAMBIT_MAX, &L)) ExitProgram(256);
        // Gambit lines are numbered from 1, so line(1) is L[0].
        auto line = [&](int n) { return L[size_t(n - 1)].c_str(); };
        const double peace = GetWorldPeace();
        const TCountryNumbers na = NumbersAt(numbers, actor), nl = NumbersAt(numbers, ally);
        const TCountryNumbers nu = NumbersAt(numbers, US_COUNTRY);
        TCountryRecord ca = CountryAt(countries, actor);
        // Queues a popularity hit of the given (negative) percent, due 1 to 3 whole hours from
        // now, carrying the U.S. ambition and ethic.
        auto hit = [&](int32_t percent) {
            TQueueRec q = GambitEntry(ET_POPULARITY_HIT, int16_t(percent), code, victim, RandomRange(1, 3) * 3600,
                                      nu.Ambition, nu.Ethic);
            AddQueueEntry(&q);
        };
        // Queues an action by the ally against target after delay seconds, carrying the ally's
        // ambition and ethic.
        auto allyAction = [&](int16_t what, int16_t target, int32_t delay) {
            TQueueRec q = GambitEntry(ET_COUNTRY_ACTION, what, ally, target, delay, nl.Ambition, nl.Ethic);
            AddQueueEntry(&q);
        };

        // The warning.
        bool goOn = us ? Ask(Fmt("\"%s %s %s.  %s\"", CountryName(ally), line(1), CountryName(victim), line(2))) != 0
                       : RandomRange(1, 3) >= na.Ambition;
        // Backing down at the warning costs 2% of the actor's LER; for example, 0.50 becomes 0.49.
        if (!goOn) {
            backed = true;
            ca.LER *= 0.98;
        }
        // The threat.
        const int16_t threat = RandomRange(1, 3);
        // The threat comes only if the actor has not backed down and the roll reaches the ally's
        // ambition; a computer actor then goes on when a second roll reaches its own ambition.
        if (!backed && threat >= nl.Ambition) {
            goOn = us ? Ask(Fmt("\"%s %s %s in %s.\t%s\"", CountryName(ally), line(3), CountryName(actor),
                                CountryName(victim), line(4))) != 0
                      : RandomRange(1, 6) >= na.Ambition;
            if (!goOn) {
                backed = true;
                // Backing down under the threat cuts LER by the world peace value taken as a
                // percent (peace 10 gives a factor of 0.9), and the ally still moves troops in and
                // spies on the victim.
                ca.LER *= 1 - peace / 100;
                int32_t days = RandomRange(3, 10), hours = RandomRange(0, 23);
                allyAction(ACT_DEPLOY_TROOPS, victim, days * 86400 + hours * 3600);
                days = RandomRange(1, 2), hours = RandomRange(0, 23);
                allyAction(ACT_ESPIONAGE, victim, days * 86400 + hours * 3600);
                // std::trunc rounds toward zero, so peace 7.6 gives a hit of -7.
                if (us) hit(int32_t(std::trunc(-peace)));
            }
        }
        // The strike.
        const int16_t strike = RandomRange(1, 6);
        // The strike comes only if the actor has not backed down and the roll beats the ally's
        // ethic; a computer actor goes on only when its roll beats peace + 4 - ambition.
        if (!backed && strike > nl.Ethic) {
            goOn = us ? Ask(Fmt("\"%s %s %s %s.  %s\"", line(5), CountryName(ally), line(6), CountryName(victim),
                                line(7))) != 0
                      : RandomRange(1, 6) > peace + 4 - na.Ambition;
            if (goOn) {
                const int32_t hours = RandomRange(0, 2);
                int16_t how = ACT_ATTACK;
                // The ally strikes the actor within 0 to 2 hours: a surgical strike if the first
                // roll reaches its ambition, else a nuclear strike if the second roll reaches its
                // ethic, else an attack.
                if (RandomRange(1, 5) >= nl.Ambition) how = ACT_SURGICAL_STRIKE;
                else if (RandomRange(1, 5) >= nl.Ethic) how = ACT_NUCLEAR_STRIKE;
                allyAction(how, actor, hours * 3600);
                // Going on through the strike costs double the popularity hit; peace 7.6 gives
                // trunc(-15.2) = -15. The action is not dropped, so 0 is returned.
                if (us) hit(int32_t(std::trunc(-2 * peace)));
            } else {
                backed = true;
                // Backing down at the strike cuts LER by peace/50, so peace 10 gives a factor of
                // 0.8, twice the cut made at the threat.
                ca.LER *= 1 - peace / 50;
                if (us) hit(int32_t(std::trunc(-peace)));
            }
        }
        // The actor's record is written back even when no step changed its LER.
        PutCountryAt(countries, actor, ca);
        // The working copies of the selected country and of the U.S. follow
        // the new LER, so that a later write-back keeps it.
        if (actor == US_COUNTRY && CUR_USSummary) CUR_USSummary->LER = ca.LER;
        if (actor == GameState.CurrentCountry && CUR_CountryRec) {
            TCountryRecord cur;
            DecodeCountryRecord(CUR_CountryRec, &cur);
            cur.LER = ca.LER;
            EncodeCountryRecord(&cur, CUR_CountryRec);
        }
    }
    // The files are released in the reverse order of taking.
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    return backed ? 1 : 0;
}

int16_t ResolveAllyGambitHook(int32_t, int16_t actor, int16_t victim, int16_t code)
{
    return ResolveAllyGambit(actor, victim, code);
}

// Does nothing when MessageSeconds is 5; ShowModalTextBox and EndOfYearWarning check the same
// value.
void ShowModalTextBox(const char* text)
{
    if (GameState.MessageSeconds == 5) return;
    // A drawn map crosshair is removed first so that it is not saved into the image under the box,
    // and it is redrawn after the restore.
    const bool crosshair = GameState.CrosshairDrawn && GameState.CrosshairActive;
    if (crosshair) RemoveCrosshair();
    const TRect16 box{14, 153, 541, 255};
    // The pixels under the box are kept in a separately allocated screen area; if it cannot be
    // allocated, the program ends.
    void* saved = NewScreenArea(RectImageBytes(&box));
    if (!saved) ExitProgram(573);
    TMwPortState port;
    MW_SavePortState(&port);
    HideCursor();
    SaveRectImage(&box, saved);
    MW_BackColor(0);
    EraseRect(&box);
    MW_PenColor(254);
    // Three nested frames: the outer and inner ones in pen 254, the middle one in pen 20.
    MW_FrameRect(14, 153, 542, 256);
    MW_FrameRect(16, 155, 540, 254);
    MW_PenColor(20);
    MW_FrameRect(15, 154, 541, 255);
    ShowCursor();
    MW_RestorePortState(&port);
    DrawCentredTextBox(text ? text : "", 25, 156, 530, 241, 20);
    TranscriptLine(std::string("notice: ") + (text ? text : ""));
    SetCursorShape(0);
    // The box blocks for MessageSeconds; then the saved image is put back and its buffer freed, in
    // that order, because the restore reads from the buffer.
    WaitSeconds(float(GameState.MessageSeconds));
    HideCursor();
    RestoreRectImage(&box, saved);
    ShowCursor();
    FreeScreenArea(saved);
    if (crosshair) DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
}

void EndOfYearWarning()
{
    if (GameState.MessageSeconds == 5) return;
    std::vector<std::string> lines;
    if (!ReadTextFileLines("EOYWARN.TXT", 2, EOYWARN_MAX, &lines)) ExitProgram(99);
    if (Ask(lines[0])) {
        // A yes stops the game clock before the notice is shown; a no changes nothing.
        GameState.ClockOn = 0;
        ShowModalTextBox(lines[1].c_str());
    }
}
