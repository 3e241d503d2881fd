// Advisor standing, mood, agenda and recommendations.
#include "advisors/standing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "advisors/ADVISOR2.h"
#include "advisors/gestures.h"
#include "platform/crand.h"
#include "shell/gamestate.h"
#include "sim/QSTUFF.h"

// Indexed by urgency capped at 4. For example, urgency 0 gives 336 hours, and urgency 4 or more
// gives 24.
const int16_t AGENDA_DEFAULT_HOURS[5] = {336, 168, 96, 48, 24};
// Percent chances, indexed first by a recommendation's limit and then by how often it has been
// re-raised. For example, limit 2 after one re-raise gives 30. Row 0 is all zero.
const uint8_t REC_RERAISE_CHANCE[5][4] = {
    {0, 0, 0, 0}, {0, 30, 15, 0}, {0, 45, 30, 15}, {0, 60, 45, 30}, {15, 90, 75, 60},
};
// One list per country and cabinet slot, newest link first. Each link points at a recommendation
// held in the advisor's own list.
TRecommendationLink* ADV_RecommendationIndex[174][CABINET_POSTS];

// Game time as a queue timestamp, cut to 32 bits.
static uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

// A selector no caller may pass: the game stops here in every build.
[[noreturn]] static void NoSuchSelector(const char* what)
{
    std::fprintf(stderr, "Assertion failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// Does nothing while ADV_Active is false. Values are clamped to 0–6, so 7.5 is stored as 6. The
// advisor is recomputed only when asked.
void SetAdvisorTrait(TAdvisorProfile* p, int which, float value, uint8_t recompute)
{
    if (!ADV_Active) return;
    value = std::clamp(value, 0.0f, 6.0f);
    switch (which) {
    case TRAIT_ETHIC: p->Ethic = value; break;
    case TRAIT_AMBITION: p->Ambition = value; break;
    case TRAIT_HAWKISHNESS: p->Hawkishness = value; break;
    case TRAIT_EGO: p->Ego = value; break;
    default: NoSuchSelector("SetAdvisorTrait: no such trait");
    }
    if (recompute) RecomputeAdvisor(p);
}

// Standings are clamped to 1–100, so repeated cuts can never drive one to zero.
void SetAdvisorStanding(TAdvisorProfile* p, int which, float value, uint8_t recompute)
{
    if (!ADV_Active) return;
    value = std::clamp(value, 1.0f, 100.0f);
    switch (which) {
    case STANDING_LEADERSHIP: p->Leadership = value; break;
    case STANDING_INFLUENCE: p->Influence = value; break;
    case STANDING_POPULARITY: p->Popularity = value; break;
    default: NoSuchSelector("SetAdvisorStanding: no such standing");
    }
    if (recompute) RecomputeAdvisor(p);
}

// Mood keeps its share of the new maximum, with integer division truncating. For example, mood 6
// with an old maximum of 10 and a new one of 5 becomes 3. When the old maximum is not positive,
// the mood is kept as it is. RankCabinet runs last, because it needs the new power.
void RecomputeAdvisor(TAdvisorProfile* p)
{
    const int8_t m = AdvisorMoodMax(p);
    if (p->MoodMax > 0) p->Mood = int8_t(int(p->Mood) * int(m) / int(p->MoodMax));
    p->MoodMax = m;
    p->CurrentPower = AdvisorPower(p);
    RankCabinet();
}

void StartAdvisorReview(TAdvisorProfile* p)
{
    const float a = p->Ambition;
    const float standing[3] = {p->Influence, p->Leadership, p->Popularity};
    for (int g = 0; g < 3; g++) {
        const float v = standing[g];
        // Targets go into Review[1], [4] and [7]. For example, influence 40 with ambition 5 gives
        // 40 + 3/33 × 60 ≈ 45.45. Ambition below 2 gives a target below the current value.
        p->Review[g * 3 + 1] = std::clamp(v + (a - 2.0f) / 33.0f * (100.0f - v), 1.0f, 100.0f);
    }
    // With ambition 5, drop is drawn between 2 and 5, and rank 4 with drop 5 expects rank 3. The
    // expected rank is never better than 1.
    int16_t drop = RandomRange(int16_t(std::trunc(a * 0.5f)), int16_t(std::trunc(a)));
    p->ExpectedRank = int8_t(std::max(1, p->CabinetRank - drop / 3));
    // Ambition 5 gives 2 × 172800 seconds. Ambition above 6 truncates 7 − a to 0, so the next
    // review is due at once.
    p->NextReviewTime = QueueTimeAfter(Now(), int64_t(std::trunc(7.0f - a)) * 172800);
}

void ComputeMoodChange(const TAdvisorProfile* p, float bonus, float* factor, float* chance)
{
    const float* R = p->Review; // value at creation, target, value at the last review
    // Influence, leadership and popularity weigh 3, 2 and 1, each measured against both the last
    // review and the target.
    float s = 3 * (p->Influence - R[2]) + 2 * (p->Leadership - R[5]) + (p->Popularity - R[8]) +
              3 * (p->Influence - R[1]) + 2 * (p->Leadership - R[4]) + (p->Popularity - R[7]);
    // For example, rank 3, expected rank 2 and ambition 4 add (9 − 4) × 4 × 0.5 = 10.
    s += float(p->CabinetRank * p->CabinetRank - p->ExpectedRank * p->ExpectedRank) * p->Ambition * 0.5f;
    if (p->CabinetRank == 1) {
        s += p->Ambition * p->Ego;
    } else {
        // Only the first advisor found at rank 1 counts. A third of his lead in power is taken
        // off.
        for (const TAdvisorProfile* q : ADV_Cabinet)
            if (q->CabinetRank == 1) {
                s -= (q->CurrentPower - p->CurrentPower) / 3.0f;
                break;
            }
    }
    s += p->Streak > 5 ? 15.0f : p->Streak < -5 ? -15.0f : p->Streak * 3.0f;
    s += bonus;
    if (factor) *factor = s;
    // For example, with power 60, s = 10 gives 70 and s = −10 gives 30. Exactly zero gives 0.
    if (chance) *chance = s > 0 ? p->CurrentPower + s : s < 0 ? (100.0f - p->CurrentPower) + s : 0.0f;
}

TAgendaItem* NewAgendaItem(TAdvisorProfile* p, uint8_t kind, int16_t hours, int16_t country, int32_t value1,
                           int32_t value2, uint8_t urgency)
{
    // On allocation failure the advisor's agenda is left unchanged.
    TAgendaItem* a = new (std::nothrow) TAgendaItem{};
    if (!a) return nullptr;
    // Hours of −1 take the default for the urgency.
    if (hours == -1) hours = AGENDA_DEFAULT_HOURS[std::min<int>(urgency, 4)];
    a->Kind = kind;
    a->State = AGENDA_OPEN;
    a->RaisedTime = Now();
    a->DueTime = QueueTimeAfter(Now(), int64_t(hours) * 3600);
    a->TimesRaised = 1;
    a->Country = country;
    a->Value1 = value1;
    a->Value2 = value2;
    a->Urgency = urgency;
    // These standings are a snapshot of the advisor when the item was raised.
    a->Ego = p->Ego;
    a->Influence = p->Influence;
    a->Leadership = p->Leadership;
    a->Popularity = p->Popularity;
    a->Next = p->Agenda;
    p->Agenda = a;
    return a;
}

// Returns the number of items. An open item found past due is marked overdue once and costs
// standing only on that call. Items already overdue are just counted.
int16_t CountOverdueAgenda(TAdvisorProfile* p, int16_t* overdue)
{
    if (overdue) *overdue = 0;
    if (!ADV_Active || !p) return 0;
    int16_t n = 0, late = 0;
    const uint32_t now = Now();
    for (TAgendaItem* a = p->Agenda; a; a = a->Next) {
        n++;
        if (a->State == AGENDA_OVERDUE) {
            late++;
        } else if (a->State == AGENDA_OPEN && a->DueTime < now) {
            a->State = AGENDA_OVERDUE;
            late++;
            const float u = float(a->Urgency);
            // For example, urgency 2 and influence 50 give (0.04 + 0.1) × 0.5 = 0.07, so influence
            // becomes 46.5. Leadership uses 200, halving the urgency term. Each call recomputes
            // the advisor before the next.
            SetAdvisorStanding(p, STANDING_INFLUENCE,
                               p->Influence * (1.0f - (u * u / 100.0f + 0.1f) * p->Influence / 100.0f), 1);
            SetAdvisorStanding(p, STANDING_LEADERSHIP,
                               p->Leadership * (1.0f - (u * u / 200.0f + 0.1f) * p->Leadership / 100.0f), 1);
        }
    }
    if (overdue) *overdue = late;
    return n;
}

TRecommendation* NewRecommendation(TAdvisorProfile* p, uint8_t country, uint8_t code, uint8_t limit, uint8_t key,
                                   int32_t seconds)
{
    // The recommendation is added to the advisor's list but not to the index. IndexRecommendation
    // does that.
    TRecommendation* r = new (std::nothrow) TRecommendation{};
    if (!r) return nullptr;
    r->State = REC_OPEN;
    r->Country = country;
    r->ActionCode = code;
    r->Key = key;
    r->Limit = limit;
    r->GivenTime = Now();
    r->Deadline = QueueTimeAfter(Now(), seconds);
    r->TimesReraised = 0;
    // The traits kept here are what ApplyAdviceOutcome later compares against, to see how the
    // advisor has changed since.
    r->Ego = p->Ego;
    r->Ambition = p->Ambition;
    r->Influence = p->Influence;
    r->Leadership = p->Leadership;
    r->Popularity = p->Popularity;
    r->Next = p->Recommendations;
    p->Recommendations = r;
    return r;
}

TRecommendationLink* IndexRecommendation(TAdvisorProfile* p, TRecommendation* r)
{
    // The link goes at the head of the list for the recommendation's country and the advisor's
    // post. A failure returns null and leaves the index unchanged.
    if (!p || !r || r->Country >= 174 || p->CabPos < 0 || p->CabPos >= CABINET_POSTS) return nullptr;
    TRecommendationLink*& head = ADV_RecommendationIndex[r->Country][p->CabPos];
    TRecommendationLink* l = new (std::nothrow) TRecommendationLink{r->ActionCode, r, head};
    if (!l) return nullptr;
    head = l;
    return l;
}

// Frees every link in this post's column across all countries. The recommendations themselves are
// not touched.
void FreeRecommendationLinks(int slot)
{
    if (slot < 0 || slot >= CABINET_POSTS) return;
    for (auto& row : ADV_RecommendationIndex) {
        for (TRecommendationLink* l = row[slot]; l;) {
            TRecommendationLink* next = l->Next;
            delete l;
            l = next;
        }
        row[slot] = nullptr;
    }
}

// The dropped links are freed too: nothing else holds them.
void ClearRecommendationIndex()
{
    for (int s = 0; s < CABINET_POSTS; s++) FreeRecommendationLinks(s);
}

TRecommendation* ReraiseRecommendation(TAdvisorProfile* p, int16_t country, uint8_t key)
{
    if (!p || country < 0 || country >= 174 || p->CabPos < 0 || p->CabPos >= CABINET_POSTS) return nullptr;
    const uint32_t now = Now();
    for (TRecommendationLink* l = ADV_RecommendationIndex[country][p->CabPos]; l; l = l->Next) {
        TRecommendation* r = l->Recommendation;
        // An open recommendation found past its deadline is marked expired, even when it does not
        // match the key.
        if (r->State != REC_OPEN) continue;
        if (r->Deadline < now) {
            r->State = REC_EXPIRED;
            continue;
        }
        // These checks keep the chance lookup within rows 0 to 4 and columns 0 to 3.
        if (r->Key != key || r->TimesReraised >= r->Limit || r->Limit > 4 || r->TimesReraised > 3) continue;
        int16_t draw = RandomRange(0, 99);
        if (draw < REC_RERAISE_CHANCE[r->Limit][r->TimesReraised]) {
            r->TimesReraised++;
            // The same span is granted again from now. For example, one given at T with a deadline
            // of T + 1000 and re-raised at time N gets a deadline of N + 1000.
            r->Deadline = QueueTimeAfter(now, int64_t(r->Deadline) - r->GivenTime);
            r->GivenTime = now;
            return r;
        }
    }
    return nullptr;
}

void ApplyAdviceOutcome(int16_t outcome, int16_t country, int16_t code)
{
    if (!ADV_Active || country < 0 || country >= 174) return;
    const uint32_t now = Now();
    for (int slot = 0; slot < CABINET_POSTS; slot++) {
        TAdvisorProfile* p = ADV_Cabinet[slot];
        // Taken once per advisor: a second matching link of his is weighed
        // by the standing he had before the first.
        const float lead = p->Leadership / 100.0f;
        const float amb = p->Ambition / 6.0f;
        for (TRecommendationLink* l = ADV_RecommendationIndex[country][slot]; l; l = l->Next) {
            // Only the low seven bits of the stored code are compared.
            if ((l->ActionCode & 0x7F) != code) continue;
            TRecommendation* r = l->Recommendation;
            const bool taken = r->State == REC_TAKEN || r->State == REC_TAKEN_LATE;
            switch (outcome) {
            case OUTCOME_TAKEN:
                // For example, leadership 50 rises to 55 at factor 1.1 here, to 53.75 before the
                // deadline, and to 52.5 after it. This first branch leaves the state unchanged.
                if (GameState.ScreenCode == 701 && p == ADV_CurrentAdvisor) {
                    SetAdvisorStanding(p, STANDING_LEADERSHIP, p->Leadership * (1.0f + 0.2f * (1.0f - lead)), 1);
                } else if (now < r->Deadline) {
                    if (r->State == REC_OPEN) r->State = REC_TAKEN;
                    SetAdvisorStanding(p, STANDING_LEADERSHIP, p->Leadership * (1.0f + 0.15f * (1.0f - lead)), 1);
                } else {
                    if (r->State == REC_OPEN) r->State = REC_TAKEN_LATE;
                    SetAdvisorStanding(p, STANDING_LEADERSHIP, p->Leadership * (1.0f + 0.1f * (1.0f - lead)), 1);
                }
                break;
            case OUTCOME_CRISIS:
                // Only taken recommendations are at risk. For example, leadership 70 falls to 65.1
                // when the draw exceeds 70.
                if (taken) {
                    int16_t draw = RandomRange(1, 100);
                    if (draw > int(p->Leadership))
                        SetAdvisorStanding(p, STANDING_LEADERSHIP, p->Leadership * (1.0f - 0.1f * lead), 1);
                }
                break;
            case OUTCOME_SUCCEEDED:
            case OUTCOME_FAILED: {
                // For example, ego 3 and ambition 3, both unchanged since the recommendation was
                // given, give k = 50, so a draw below 50 goes on to change ambition.
                const float k = (p->Ego + p->Ambition) / 12.0f * 100.0f - (p->Ego - r->Ego) / 6.0f -
                                (p->Ambition - r->Ambition) / 6.0f;
                int16_t draw = RandomRange(1, 100);
                if (!(draw < k)) break;
                const float limit = r->Limit / 100.0f;
                float factor;
                if (outcome == OUTCOME_SUCCEEDED)
                    factor = r->State == REC_TAKEN ? 1.0f + (1.0f - amb) * (limit + 0.1f) : 1.0f + 0.1f * (1.0f - amb);
                else
                    factor = taken ? 1.0f - (limit + 0.15f) * amb : 1.0f - 0.1f * amb;
                SetAdvisorTrait(p, TRAIT_AMBITION, p->Ambition * factor, 1);
                break;
            }
            default: break;
            }
        }
    }
}
