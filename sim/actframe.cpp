// The frame the action executors share.
#include "sim/ACTIONS.h"
#include "sim/simport.h"

#include <cstring>

#include "shell/cabinet.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/CALCS.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/REACTION.h"
#include "sim/RECALC.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"
#include "shell/vrellstate.h"
#include "platform/crand.h"

// The U.S. gets the caller's own wording; any other country gets its name.
const char* Who(int16_t country, const char* usWords)
{
    return country == US_COUNTRY ? usWords : CountryName(country);
}

bool PostInOffice(int16_t post)
{
    // The range test comes first, so ADV_Cabinet is indexed only for a valid post.
    return post >= 0 && post < CABINET_POSTS && ADV_Cabinet[post]->Condition == ADVCOND_IN_OFFICE;
}

// Refuses an empty post and VRELL_State.CabPos. Success is judged by the post's condition after
// the hook, not by anything the hook returns.
bool RemoveCabinetPost(int16_t post, int16_t reason, int16_t flags)
{
    if (!PostInOffice(post)) return false;
    if (VRELL_State.CabPos == post) return false;
    CallHook(SIM_Port.RemoveAdvisor, post, -1, reason, flags);
    return !PostInOffice(post);
}

bool FrameBegin(TActFrame* f, uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold, uint16_t crisis,
                uint8_t report, int16_t lo, int16_t hi)
{
    // The flag is set before validation, so a rejected call leaves it at 1; it is cleared only
    // once the call is accepted. Both countries must be valid and the code must lie within lo..hi
    // inclusive.
    QSTUFF_GiveBackEventId = 1;
    if (acting < 0 || acting >= NUM_COUNTRIES || victim < 0 || victim >= NUM_COUNTRIES || code < lo || code > hi)
        return false;
    QSTUFF_GiveBackEventId = 0;
    f->Time = time;
    f->Parent = parent;
    f->EventId = eventId;
    f->Probability = probability;
    f->WhoKnew = whoKnew;
    f->CaseId = caseId;
    f->Actor = acting;
    f->Victim = victim;
    f->Code = code;
    f->Hold = hold;
    f->Crisis = crisis;
    f->Report = report;
    f->News.clear();
    return true;
}

// Reads all five records for actor and victim, decodes them, then recalculates and clamps the
// figures. Old copies are taken after the clamp, so FrameWorldFigures measures changes against the
// adjusted values.
void FramePrepare(TActFrame* f, const TFrameReadErrs& errs)
{
    SetCursorShape(CURSOR_BUSY);
    f->SavedCurrent = GameState.CurrentCountry;
    int16_t who[2] = {f->Actor, f->Victim};
    for (int i = 0; i < 2; ++i) {
        f->Region[i] = CountryRegion(who[i]);
        f->Slot[i] = MajorPowerSlot(who[i]);
    }
    // Threat anxieties are recalculated before the records are read, so the reads see their
    // result.
    for (int i = 0; i < 2; ++i) Calc_Threat_Anxieties(who[i], f->Region[i]);
    for (int i = 0; i < 2; ++i)
        if (!ReadDataRecord(NUMBERS_FILE, f->NB[i], who[i])) ExitProgram(207);
    for (int i = 0; i < 2; ++i)
        if (!ReadDataRecord(COUNTRY_FILE, f->CB[i], who[i])) ExitProgram(208);
    for (int i = 0; i < 2; ++i)
        if (!ReadDataRecord(ASSET_FILE, f->AB[i], who[i])) ExitProgram(errs.Assets);
    for (int i = 0; i < 2; ++i)
        if (!ReadDataRecord(MORENUMS_FILE, f->MB[i], who[i])) ExitProgram(errs.MoreNums);
    if (!ReadDataRecord(STRATEGY_FILE, f->SB[0], who[0])) ExitProgram(errs.ActorStrategy);
    if (!ReadDataRecord(STRATEGY_FILE, f->SB[1], who[1])) ExitProgram(errs.VictimStrategy);
    for (int i = 0; i < 2; ++i) {
        DecodeCountryNumbers(f->NB[i], &f->N[i]);
        DecodeCountryRecord(f->CB[i], &f->C[i]);
        DecodeCountryAssets(f->AB[i], &f->A[i]);
        DecodeCountryMoreNums(f->MB[i], &f->M[i]);
        DecodeCountryStrategy(f->SB[i], &f->S[i]);
        f->Leader[i] = TeamLeaderOf(&f->C[i]);
    }
    RecalcCountryFigures(f->C, f->N);
    ClampCountryAttributes(f->C, f->N, f->S);
    // The summary's halves take the records as they now stand.
    uint8_t c2[2 * COUNTRY_REC_BYTES], n2[2 * NUMBERS_REC_BYTES], s2[2 * STRATEGY_REC_BYTES], m2[2 * MORENUMS_REC_BYTES];
    // Each half starts as the record read from file, then the adjusted figures are encoded over
    // it. The actor comes first, then the victim.
    for (int i = 0; i < 2; ++i) {
        std::memcpy(c2 + i * COUNTRY_REC_BYTES, f->CB[i], COUNTRY_REC_BYTES);
        std::memcpy(n2 + i * NUMBERS_REC_BYTES, f->NB[i], NUMBERS_REC_BYTES);
        std::memcpy(s2 + i * STRATEGY_REC_BYTES, f->SB[i], STRATEGY_REC_BYTES);
        std::memcpy(m2 + i * MORENUMS_REC_BYTES, f->MB[i], MORENUMS_REC_BYTES);
        EncodeCountryRecord(&f->C[i], c2 + i * COUNTRY_REC_BYTES);
        EncodeCountryNumbers(&f->N[i], n2 + i * NUMBERS_REC_BYTES);
        EncodeCountryStrategy(&f->S[i], s2 + i * STRATEGY_REC_BYTES);
        EncodeCountryMoreNums(&f->M[i], m2 + i * MORENUMS_REC_BYTES);
    }
    TakeSummarySnapshot(&f->Snapshot, c2, n2, s2, m2, f->Slot[0], f->Slot[1]);
    for (int i = 0; i < 2; ++i) {
        f->OldC[i] = f->C[i];
        f->OldN[i] = f->N[i];
    }
    f->Rel = RelationLevel(f->Actor, f->Victim);
    f->Anxiety = CategoryAnxiety(f->S[1], f->Code);
    IdeologyPair(f->N[0].Ideology, f->N[1].Ideology, &f->Factor, &f->Weight);
    // Set after the snapshot and old copies, which keep the zero. This keeps later divisions by
    // the victim's GNP off zero.
    if (f->C[1].GNP == 0.0) f->C[1].GNP = 1.0e-5;

    TQueueRec& t = f->Template;
    std::memset(&t, 0, sizeof t);
    t.RecordStatus = RS_PENDING;
    t.oldambition = f->N[0].Ambition;
    t.oldethic = f->N[0].Ethic;
    // Every event queued from this frame names this frame's event as its parent.
    t.Parent = f->EventId;
    t.Probability = 1.0;
    t.VVCaseId = -1;
    std::memset(t.WhoKnew, 0xFF, 3);
}

void FrameQueue(TActFrame* f, int16_t type, int16_t code, int16_t acting, int16_t victim, uint32_t seconds,
                int16_t hold)
{
    // Each entry starts from the template, so status, parent and WhoKnew match. The time is
    // counted in seconds after the current game time.
    TQueueRec q = f->Template;
    q.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, seconds);
    q.EventType = type;
    q.eventcode = code;
    q.ActingCountry = acting;
    q.VictimCountry = victim;
    q.HoldAmount = hold;
    // A country action by the frame's victim records the victim's own ambition and ethic in place
    // of the actor's.
    if (type == ET_COUNTRY_ACTION && acting == f->Victim) {
        q.oldambition = f->N[1].Ambition;
        q.oldethic = f->N[1].Ethic;
    }
    AddQueueEntry(&q);
}

void FrameQueueHit(TActFrame* f, int32_t hit, uint32_t seconds, int16_t reason)
{
    // Clamped into int16 range; 40000 becomes 32767. The acting field carries the reason, or the
    // frame's code when the reason is -1.
    if (hit < -32768) hit = -32768;
    if (hit > 32767) hit = 32767;
    FrameQueue(f, ET_POPULARITY_HIT, (int16_t)hit, reason == -1 ? f->Code : reason, f->Victim, seconds);
}

void FrameWriteBack(TActFrame* f, int16_t numbersErr, int16_t countryErr, int16_t actorStrategyErr,
                    int16_t victimStrategyErr)
{
    int16_t who[2] = {f->Actor, f->Victim};
    for (int i = 0; i < 2; ++i) {
        EncodeCountryNumbers(&f->N[i], f->NB[i]);
        EncodeCountryRecord(&f->C[i], f->CB[i]);
        EncodeCountryStrategy(&f->S[i], f->SB[i]);
        EncodeCountryAssets(&f->A[i], f->AB[i]);
        EncodeCountryMoreNums(&f->M[i], f->MB[i]);
    }
    // A zero error code lets a failed write pass silently. Asset and more-numbers writes are never
    // checked.
    for (int i = 0; i < 2; ++i)
        if (WriteDataRecord(NUMBERS_FILE, f->NB[i], who[i]) != DATA_OK && numbersErr) ExitProgram(numbersErr);
    for (int i = 0; i < 2; ++i)
        if (WriteDataRecord(COUNTRY_FILE, f->CB[i], who[i]) != DATA_OK && countryErr) ExitProgram(countryErr);
    if (WriteDataRecord(STRATEGY_FILE, f->SB[0], who[0]) != DATA_OK && actorStrategyErr) ExitProgram(actorStrategyErr);
    if (WriteDataRecord(STRATEGY_FILE, f->SB[1], who[1]) != DATA_OK && victimStrategyErr)
        ExitProgram(victimStrategyErr);
    for (int i = 0; i < 2; ++i) {
        WriteDataRecord(ASSET_FILE, f->AB[i], who[i]);
        WriteDataRecord(MORENUMS_FILE, f->MB[i], who[i]);
    }
}

void FrameWorldFigures(TActFrame* f, int peaceMode)
{
    // The U.S. summary is refreshed from whichever side is the U.S., with the actor taking
    // precedence.
    if (f->Actor == US_COUNTRY) RefreshUSSummary(f->C[0], f->N[0], f->S[0]);
    else if (f->Victim == US_COUNTRY) RefreshUSSummary(f->C[1], f->N[1], f->S[1]);
    Calc_Threat_Anxieties(f->Actor, f->Region[0]);
    Calc_Threat_Anxieties(f->Victim, f->Region[1]);
    TWorldRecord w;
    GetWorldRecord(&w);
    double p = w.WorldPeaceLevel;
    if (peaceMode == PEACE_SET_ONE) p = 1.0;
    else if (peaceMode == PEACE_SURGICAL) p *= 1.0 - f->C[1].TotalInfluence / 100.0;
    else
        for (int i = 0; i < 2; ++i) {
            p -= f->OldC[i].TotalInfluence / 100.0 * f->OldC[i].PeaceLevel;
            p += f->C[i].TotalInfluence / 100.0 * f->C[i].PeaceLevel;
        }
    // Kept to 1..6; a NaN becomes 1.
    if (!(p >= 1.0)) p = 1.0;
    if (p > 6.0) p = 6.0;
    w.WorldPeaceLevel = (float)p;
    for (int i = 0; i < 2; ++i) {
        w.WorldQualityOfLife -= f->OldC[i].QualityOfLife / 174.0;
        w.WorldQualityOfLife += f->C[i].QualityOfLife / 174.0;
    }
    PutWorldRecord(&w);
    // The actions may have shifted influence, so the major powers are re-ranked.
    RankMajorPowers();
}

void FrameHistory(TActFrame* f, int16_t result, int32_t damage, int16_t openErr)
{
    THistoryRec h = ActionHistoryRec(f->Time, f->Code, f->Actor, f->Victim, result, f->EventId, f->WhoKnew, f->Parent,
                                     f->Probability, f->CaseId);
    h.Damage = damage;
    AddHistory(&h, openErr);
}

void FrameReport(TActFrame*, const std::string& text, int16_t colour)
{
    TranscriptLine("message: " + text);
    // The cursor is normal while the box shows and busy again afterwards.
    SetCursorShape(0);
    ShowMessageBox(text.c_str(), (float)GameState.MessageSeconds, (uint8_t)colour, 7);
    SetCursorShape(CURSOR_BUSY);
}

void FrameReload(TActFrame* f)
{
    // Reloads the region, then the country, only when a current country was saved and its buffer
    // exists.
    if (f->SavedCurrent != -1 && CUR_CountryRec) {
        LoadCurrentRegion(f->SavedCurrent);
        LoadCurrentCountry(f->SavedCurrent);
    }
}

void FrameReactions(TActFrame* f, bool victimReacts)
{
    // Nothing happens when the victim is the U.S.
    if (f->Victim == US_COUNTRY) return;
    const TCountryNumbers& v = f->N[1];
    if (victimReacts)
        PostReaction(f->EventId, f->Actor, f->Victim, f->Code, v.Ethic, v.Ambition, f->C[1].NuclearWeaponsLevel,
                     f->C[1].MilitaryInfluence, -1);
    // The victim's team leader also reacts when the victim is on a team and the leader is not the
    // actor, the victim or the U.S. The victim is passed as the final argument. Both reactions use
    // the victim's figures.
    int16_t leader = TeamLeaderOfTeam(f->C[1].Bloc & TEAM_MASK);
    if ((f->C[1].Bloc & TEAM_MASK) != 0 && leader >= 0 && leader != f->Actor && leader != f->Victim &&
        leader != US_COUNTRY)
        PostReaction(f->EventId, f->Actor, leader, f->Code, v.Ethic, v.Ambition, f->C[1].NuclearWeaponsLevel,
                     f->C[1].MilitaryInfluence, f->Victim);
}

void FrameAftermath(TActFrame* f, int16_t result)
{
    // The victim reacts on result 1 or when the U.S. acts. Otherwise a non-U.S. victim reacts on a
    // roll of 1..32 out of 100.
    bool reacts = result == 1 || f->Actor == US_COUNTRY;
    if (!reacts && f->Victim != US_COUNTRY) {
        int16_t d = RandomRange(1, 100);
        reacts = d < 33;
    }
    FrameReactions(f, reacts);
    // An action summary is offered only if a snapshot was taken during this action.
    if (QSTUFF_SnapshotTaken) CallHook(SIM_Port.OfferActionSummary, (int16_t)QSTUFF_SnapshotCountry, QSTUFF_USIsVictim, result, f->Code);
    SavePalette();
}
