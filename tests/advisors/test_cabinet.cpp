// The cabinet of six posts drawn from the pool of ten: seated by gender,
// ranked by power, taken out of office and revived, refilled, and carried
// through a saved world.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/seed_search.h"
#include "adv_fixture.h"
#include "engine/rleimage.h"
#include "sectors/sectorbar.h"
#include "shell/sectorscreens.h"
#include "advisors/ADVISOR1.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "sim/QSTUFF.h"

namespace {

using Cabinet = AdvWorld;

TEST_F(Cabinet, ANewCabinetSeatsTheGendersOfItsPostsEachCharacterOnce)
{
    for (uint32_t seed = 1; seed <= 25; seed++) {
        for (TAdvisorPoolEntry& e : ADV_Pool) e.State = ADVPOOL_FREE;
        Crt_Srand(seed);
        ChooseCabinet();
        std::set<int> seated;
        for (int slot = 0; slot < CABINET_POSTS; slot++) {
            const int i = ADV_CabinetPoolIndex[slot];
            ASSERT_LT(i, ADVISOR_POOL_SIZE);
            EXPECT_EQ(ADV_Pool[i].Gender, CABINET_GENDERS[slot]) << "seed " << seed << " slot " << slot;
            EXPECT_EQ(ADV_Pool[i].State, ADVPOOL_IN_CABINET);
            seated.insert(i);
        }
        EXPECT_EQ(seated.size(), size_t(CABINET_POSTS)) << "seed " << seed;
    }
}

// Powers from the data set's profiles: ixm 59.17, ogw 60.67, orv 59.0,
// elk 55.5, vos 52.67, hux 56.5.
TEST_F(Cabinet, TheProfilesAreLoadedAndRankedByPower)
{
    const uint8_t seats[CABINET_POSTS] = {1, 3, 0, 6, 4, 9};
    std::copy(seats, seats + CABINET_POSTS, ADV_CabinetPoolIndex);
    LoadCabinetProfiles();
    const int8_t ranks[CABINET_POSTS] = {2, 1, 3, 5, 6, 4};
    for (int slot = 0; slot < CABINET_POSTS; slot++) {
        EXPECT_STREQ(ADV_Cabinet[slot]->FileID, ADV_Pool[seats[slot]].FileCode);
        EXPECT_EQ(ADV_Cabinet[slot]->CabPos, slot);
        EXPECT_EQ(ADV_Cabinet[slot]->CabinetRank, ranks[slot]) << slot;
        EXPECT_EQ(ADV_Cabinet[slot]->LastReviewRank, ranks[slot]);
        EXPECT_GE(ADV_Cabinet[slot]->ExpectedRank, 1);
    }
    // Equal powers take consecutive ranks.
    ADV_Cabinet[4]->CurrentPower = ADV_Cabinet[5]->CurrentPower;
    RankCabinet();
    EXPECT_EQ(std::min(ADV_Cabinet[4]->CabinetRank, ADV_Cabinet[5]->CabinetRank), 4);
    EXPECT_EQ(std::max(ADV_Cabinet[4]->CabinetRank, ADV_Cabinet[5]->CabinetRank), 5);
}

TEST_F(Cabinet, AnAdvisorLeavesOnceAndOnlyAScandalInPostsOneToFiveIsRevived)
{
    SeatCabinet(3);
    RemoveAdvisor(3, 3, REMOVE_SHOW_TEXT);
    EXPECT_EQ(ADV_Cabinet[3]->Condition, ADVCOND_SCANDAL);
    RemoveAdvisor(3, 1, REMOVE_SHOW_TEXT);
    EXPECT_EQ(ADV_Cabinet[3]->Condition, ADVCOND_SCANDAL) << "the first reason stays";
    RemoveAdvisor(0, 3, 0);
    RemoveAdvisor(9, 2, 0); // taken as the last post
    EXPECT_EQ(ADV_Cabinet[5]->Condition, ADVCOND_RESIGNED);
    ReviveAdvisors();
    EXPECT_EQ(ADV_Cabinet[3]->Condition, ADVCOND_IN_OFFICE);
    EXPECT_EQ(ADV_Cabinet[0]->Condition, ADVCOND_SCANDAL) << "the Chief of Staff is not revived";
    EXPECT_EQ(ADV_Cabinet[5]->Condition, ADVCOND_RESIGNED);
}

// A departure on screen ends in the palette it began with; one that keeps its
// hands off the palette, or leaves the screen to its caller, ends dark.
TEST_F(Cabinet, ADepartureGivesBackThePaletteUnlessToldNotTo)
{
    struct Case {
        int16_t flags;
        bool restored;
    };
    const Case cases[] = {{0, true}, {REMOVE_NO_BUTTON, true}, {REMOVE_NO_PALETTE, false}, {REMOVE_NO_SCREEN, false}};
    SeatCabinet(3);
    int16_t slot = 1;
    for (const Case& c : cases) {
        // No channel dark, so that a black palette shows.
        TMwPaletteEntry shown[256];
        for (int i = 0; i < 256; i++)
            shown[i] = {uint16_t(0x1000 + 200 * i), uint16_t(0xF000 - 200 * i), uint16_t(0x2000 + 100 * i * slot)};
        MW_WritePalette(0, 256, shown);
        RemoveAdvisor(slot, 3, c.flags);
        EXPECT_EQ(ADV_Cabinet[slot]->Condition, ADVCOND_SCANDAL);
        // Back within the palette's 8 bits a channel, or black.
        auto near = [](uint16_t a, uint16_t b) { return std::abs(int(a) - int(b)) < 256; };
        int same = 0, dark = 0;
        for (int i = 0; i < 256; i++) {
            const TMwPaletteEntry& p = MW_Palette[i];
            same += near(p.red, shown[i].red) && near(p.green, shown[i].green) && near(p.blue, shown[i].blue);
            dark += p.red == 0 && p.green == 0 && p.blue == 0;
        }
        EXPECT_EQ(same, c.restored ? 256 : 0) << "flags " << c.flags;
        EXPECT_EQ(dark, c.restored ? 0 : 256) << "flags " << c.flags;
        ++slot;
    }
}

// The departure's message: a resignation or a death under the full name,
// or for a scandal one of the ten lines of scandal.txt, drawn from 1..10.
TEST_F(Cabinet, ADepartureIsToldByItsReason)
{
    SeatCabinet(3);
    TAdvisorProfile* p = ADV_Cabinet[2];
    const std::string name = std::string(p->Title ? std::string(p->Title) + " " : "") + p->FirstName + " " + p->LastName;
    EXPECT_EQ(DepartureText(p, 1), name + " has been killed.");
    EXPECT_EQ(DepartureText(p, 2),
              name + " has resigned due to an extreme policy disagreement with the current administration.");
    std::string lines;
    for (int k = 1; k <= 10; k++) lines += "Scandal line " + std::to_string(k) + "\r\n";
    WriteText("scandal.txt", lines);
    std::set<int16_t> seen;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        Crt_Srand(seed);
        const int16_t n = RandomRange(1, 10);
        seen.insert(n);
        Crt_Srand(seed);
        EXPECT_EQ(DepartureText(p, 3), "Scandal line " + std::to_string(n)) << "seed " << seed;
    }
    EXPECT_EQ(seen.size(), 10u) << "every line is drawn, the first and the tenth too";
}

TEST_F(Cabinet, AScandalWithoutItsTextsEndsTheProgram)
{
    SeatCabinet(3);
    std::remove("scandal.txt");
    EXPECT_EXIT(RemoveAdvisor(2, 3, REMOVE_SHOW_TEXT), ::testing::ExitedWithCode(169), "");
}

TEST_F(Cabinet, AVacantPostIsRefilledFromTheFreeCharactersOfItsGender)
{
    SeatCabinet(5);
    for (int k = 0; k < 2; k++) {
        GameState.GameSeconds += 86400;
        TAdvisorProfile* old = ADV_Cabinet[1];
        TAdvisorProfile* fresh = ReplaceAdvisor(1);
        ASSERT_NE(fresh, nullptr);
        // The whole cabinet is ranked again and starts a review: the next
        // one 7 - Ambition steps of two days on.
        for (const TAdvisorProfile* q : ADV_Cabinet) {
            EXPECT_EQ(q->LastReviewRank, q->CabinetRank);
            EXPECT_EQ(q->NextReviewTime, Now() + uint32_t(int(7.0f - q->Ambition)) * 172800u) << q->LastName;
        }
        EXPECT_EQ(ADV_Cabinet[1], fresh);
        EXPECT_EQ(fresh->Gender, 'M');
        EXPECT_EQ(fresh->CabPos, 1);
        EXPECT_NE(fresh->ID, old->ID);
        EXPECT_EQ(ADV_Pool[fresh->ID].State, ADVPOOL_IN_CABINET);
        // The newcomer's interrupts begin.
        EXPECT_GE(FindQueueEntry(0, ET_ADVISOR_INTERRUPT, 0, fresh->ID, -99, -99), 0);
        FreeAdvisor(old);
    }
    // Six men in the pool, four in the cabinet, two taken: none is left.
    TAdvisorProfile* stays = ADV_Cabinet[1];
    EXPECT_EQ(ReplaceAdvisor(1), nullptr);
    EXPECT_EQ(ADV_Cabinet[1], stays);
}

TEST_F(Cabinet, ASavedCabinetComesBackWithItsPoolAndItsAdviceStillCounting)
{
    SeatCabinet(7);
    TAdvisorProfile* p = ADV_Cabinet[2];
    IndexRecommendation(p, NewRecommendation(p, 40, 5, 2, 0, 432000));
    ADV_CallBlink[4].BlinksLeft = 7;
    RemoveAdvisor(4, 2, 0);
    std::string names[CABINET_POSTS];
    for (int s = 0; s < CABINET_POSTS; s++) names[s] = ADV_Cabinet[s]->LastName;
    uint8_t pool[ADVISOR_POOL_SIZE];
    for (int i = 0; i < ADVISOR_POOL_SIZE; i++) pool[i] = ADV_Pool[i].State;

    FILE* f = std::tmpfile();
    SaveCabinet(f);
    std::rewind(f);
    for (TAdvisorPoolEntry& e : ADV_Pool) e.State = ADVPOOL_FREE;
    LoadCabinet(f);
    std::fclose(f);
    for (int s = 0; s < CABINET_POSTS; s++) {
        EXPECT_EQ(names[s], ADV_Cabinet[s]->LastName);
        EXPECT_EQ(ADV_CallBlink[s].BlinksLeft, 0);
    }
    EXPECT_EQ(ADV_Cabinet[4]->Condition, ADVCOND_RESIGNED);
    for (int i = 0; i < ADVISOR_POOL_SIZE; i++) EXPECT_EQ(ADV_Pool[i].State, pool[i]);
    // The advice given before the save still counts when it is taken.
    const float before = ADV_Cabinet[2]->Leadership;
    ApplyAdviceOutcome(OUTCOME_TAKEN, 40, 5);
    EXPECT_GT(ADV_Cabinet[2]->Leadership, before);
    EXPECT_EQ(ADV_Cabinet[2]->Recommendations->State, REC_TAKEN);
}

TEST_F(Cabinet, ASavedCabinetThatNamesOtherCharactersEndsTheProgram)
{
    SeatCabinet(7);
    FILE* f = std::tmpfile();
    SaveCabinet(f);
    std::vector<uint8_t> b(size_t(std::ftell(f)));
    std::rewind(f);
    ASSERT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
    std::fclose(f);
    // The pool's ten entries of six bytes come before the six indices.
    b[b.size() - 6 - 60 + 1] = 'z';
    EXPECT_EXIT(
        {
            FILE* g = std::tmpfile();
            std::fwrite(b.data(), 1, b.size(), g);
            std::rewind(g);
            LoadCabinet(g);
        },
        ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    EXPECT_NE(ReadText("OOPS.txt").find("ADVISOR2:READADVISOR(-1)"), std::string::npos);
}

// The stored times of a saved cabinet against the saved world's clock: a
// moment passed (an item raised, advice given, the last review and
// intrusion) lies between the game's first second and the clock; a due
// time, a deadline, lies at or after its raising (the re-raise carries the
// difference over as a span) and at most the queue's last time; unset
// review and intrusion times are 0.
TEST_F(Cabinet, ASavedCabinetsTimesAreCheckedAgainstTheClock)
{
    GameState.GameSeconds = 40 * 86400;
    const uint32_t now = Now();
    SeatCabinet(7);
    TAdvisorProfile* p = ADV_Cabinet[1];
    TAgendaItem* item = NewAgendaItem(p, 1, 48, 12, 0, 0, 2);
    TRecommendation* rec = NewRecommendation(p, 40, 5, 2, 0, 432000);
    const struct {
        const char* what;
        void (*set)(TAdvisorProfile*, TAgendaItem*, TRecommendation*, uint32_t now);
        bool reads;
    } cases[] = {
        {"as the game left them", [](TAdvisorProfile*, TAgendaItem*, TRecommendation*, uint32_t) {}, true},
        {"an item raised at the clock's second, due at once",
         [](TAdvisorProfile*, TAgendaItem* a, TRecommendation*, uint32_t t) { a->RaisedTime = a->DueTime = t; }, true},
        {"an item raised a second after the clock",
         [](TAdvisorProfile*, TAgendaItem* a, TRecommendation*, uint32_t t) { a->RaisedTime = t + 1; a->DueTime = t + 9; },
         false},
        {"an item due a second before it was raised",
         [](TAdvisorProfile*, TAgendaItem* a, TRecommendation*, uint32_t t) { a->DueTime = a->RaisedTime = t - 5; --a->DueTime; },
         false},
        {"an item raised before the game's first second",
         [](TAdvisorProfile*, TAgendaItem* a, TRecommendation*, uint32_t) { a->RaisedTime = uint32_t(GAME_EPOCH) - 1; },
         false},
        {"advice given a day after the clock",
         [](TAdvisorProfile*, TAgendaItem*, TRecommendation* r, uint32_t t) { r->GivenTime = t + 86400; r->Deadline = t + 2 * 86400; },
         false},
        {"advice whose deadline lies before it was given",
         [](TAdvisorProfile*, TAgendaItem*, TRecommendation* r, uint32_t) { r->Deadline = r->GivenTime - 1; }, false},
        {"no intrusion yet", [](TAdvisorProfile* q, TAgendaItem*, TRecommendation*, uint32_t) { q->LastIntrusion = 0; }, true},
        {"an intrusion a second after the clock",
         [](TAdvisorProfile* q, TAgendaItem*, TRecommendation*, uint32_t t) { q->LastIntrusion = t + 1; }, false},
        {"a review a second after the clock",
         [](TAdvisorProfile* q, TAgendaItem*, TRecommendation*, uint32_t t) { q->LastReviewTime = t + 1; }, false},
        {"the next review before the game's first second",
         [](TAdvisorProfile* q, TAgendaItem*, TRecommendation*, uint32_t) { q->NextReviewTime = 5; }, false},
        // Times worked out ahead are held at the queue's last time,
        // 4294967294; the second after it is no time the game stores.
        {"the next review at the queue's last time",
         [](TAdvisorProfile* q, TAgendaItem*, TRecommendation*, uint32_t) { q->NextReviewTime = 4294967294u; }, true},
        {"the next review past it",
         [](TAdvisorProfile* q, TAgendaItem*, TRecommendation*, uint32_t) { q->NextReviewTime = 4294967295u; }, false},
        {"an item due at the queue's last time",
         [](TAdvisorProfile*, TAgendaItem* a, TRecommendation*, uint32_t) { a->DueTime = 4294967294u; }, true},
        {"an item due past it",
         [](TAdvisorProfile*, TAgendaItem* a, TRecommendation*, uint32_t) { a->DueTime = 4294967295u; }, false},
        {"advice due at the queue's last time",
         [](TAdvisorProfile*, TAgendaItem*, TRecommendation* r, uint32_t) { r->Deadline = 4294967294u; }, true},
        {"advice due past it",
         [](TAdvisorProfile*, TAgendaItem*, TRecommendation* r, uint32_t) { r->Deadline = 4294967295u; }, false},
    };
    const TAgendaItem keptItem = *item;
    const TRecommendation keptRec = *rec;
    const uint32_t review = p->LastReviewTime, next = p->NextReviewTime, intrusion = p->LastIntrusion;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TAgendaItem* link = item->Next;
        *item = keptItem;
        item->Next = link;
        TRecommendation* recLink = rec->Next;
        *rec = keptRec;
        rec->Next = recLink;
        p->LastReviewTime = review;
        p->NextReviewTime = next;
        p->LastIntrusion = intrusion;
        c.set(p, item, rec, now);
        FILE* f = std::tmpfile();
        SaveCabinet(f);
        std::rewind(f);
        EXPECT_EQ(SavedCabinetReads(f, now), c.reads);
        std::fclose(f);
    }
}

// Two days before the clock's top (5 February 2106 06:28:13, two days and
// a second short of the queue's last time, 4294967294), every time an
// advisor works out ahead would pass the queue's 32-bit times: advice due
// in five days, an item due in 72 hours, a review 7 - 3 = 4 steps of two
// days on, a newcomer's first review a week on, advice and an item raised
// again with spans of three days and of two days and an hour, the next
// call an interrupt's delay on. Each is held at the last time instead of
// wrapping to 1970, and the cabinet saved then reads back.
TEST_F(Cabinet, NearTheClocksTopTimesWorkedOutAheadAreHeldAtTheQueuesLastTime)
{
    const uint32_t last = 4294967294u;
    GameState.GameSeconds = GAME_CLOCK_TOP - 2 * 86400;
    const uint32_t now = Now();
    ASSERT_EQ(now, 4294794493u);
    SeatCabinet(7);
    TAdvisorProfile* p = ADV_Cabinet[1];
    TRecommendation* rec = NewRecommendation(p, 40, 5, 2, 0, 432000);
    IndexRecommendation(p, rec);
    TAgendaItem* item = NewAgendaItem(p, 1, 72, 12, 0, 0, 2);
    p->Ambition = 3.0f;
    StartAdvisorReview(p);
    EXPECT_EQ(rec->GivenTime, now);
    EXPECT_EQ(rec->Deadline, last);
    EXPECT_EQ(item->RaisedTime, now);
    EXPECT_EQ(item->DueTime, last);
    EXPECT_EQ(p->NextReviewTime, last);

    // Raised again: limit 4 advice a first time (90 in 100), an urgency 4
    // item a first time (90 in 100), the advisor's will always enough.
    TRecommendation* again = NewRecommendation(p, 41, 5, 4, 3, 0);
    IndexRecommendation(p, again);
    again->TimesReraised = 1;
    again->GivenTime = now - 2 * 86400;
    again->Deadline = now + 86400;
    TAgendaItem* raised = NewAgendaItem(p, 1, 1, 13, 0, 0, 4);
    raised->RaisedTime = now - 2 * 86400;
    raised->DueTime = now + 3600;
    p->Ambition = p->Ego = 6.0f;
    p->CurrentPower = 100.0f;
    p->CabinetRank = 2;
    item->State = AGENDA_OVERDUE; // out of the way: the newer item is taken
    // A seed whose draw of 0..99 (after the will's roll of 1..100 for the
    // item) is below 90.
    auto seedBelow90 = [](bool roll) {
        return seedsearch::SeedWhere("a draw of 0..99 below 90", [roll] {
            if (roll) RandomRange(1, 100);
            return RandomRange(0, 99) < 90;
        });
    };
    Crt_Srand(seedBelow90(false));
    ASSERT_EQ(ReraiseRecommendation(p, 41, 3), again);
    EXPECT_EQ(again->GivenTime, now);
    EXPECT_EQ(again->Deadline, last);
    Crt_Srand(seedBelow90(true));
    ASSERT_EQ(CheckAdvisorInterrupt(p->ID), 1);
    EXPECT_EQ(raised->RaisedTime, now);
    EXPECT_EQ(raised->DueTime, last);
    // The check queued the advisor's next call, held at the last time too:
    // 9 / (2 x 6 + 6) x the 6 days of rank 2 = 3 days on.
    const int16_t call = FindQueueEntry(0, ET_ADVISOR_INTERRUPT, 0, p->ID, -99, -99);
    ASSERT_GE(call, 0);
    EXPECT_EQ(QSTUFF_Queue[call].timevalue, last);

    // A newcomer of the Presidential Simulator keeps the week his profile
    // gives (the Cabinet Wars review the whole cabinet at once).
    ADV_Active = 0;
    TAdvisorProfile* old = ADV_Cabinet[2];
    TAdvisorProfile* fresh = ReplaceAdvisor(2);
    ASSERT_NE(fresh, nullptr);
    FreeAdvisor(old);
    EXPECT_EQ(fresh->LastReviewTime, now);
    EXPECT_EQ(fresh->NextReviewTime, last);
    ADV_Active = 1;

    FILE* f = std::tmpfile();
    SaveCabinet(f);
    std::rewind(f);
    EXPECT_TRUE(SavedCabinetReads(f, now));
    std::fclose(f);
}

// The six call buttons of the sector screens with the pictures of the
// game's button table.
class CallButtons : public AdvWorld {
protected:
    std::vector<TRleImage*> images = std::vector<TRleImage*>(VV_IMAGE_COUNT, nullptr);
    TRleImage* saved[VV_IMAGE_COUNT] = {};

    void SetUp() override
    {
        AdvWorld::SetUp();
        const std::string archive = std::string(VV_GAMEDIR) + "/vvimages.rle";
        ASSERT_EQ(LoadImageFile(archive.c_str(), images.data(), 0, VV_IMAGE_COUNT, 0), VV_IMAGE_COUNT);
        std::copy(GUI_Images, GUI_Images + VV_IMAGE_COUNT, saved);
        std::copy(images.begin(), images.end(), GUI_Images);
        MAP_CallButtonGroup = NewRadioGroup();
        for (int i = 0; i < CABINET_POSTS; i++)
            AddRadioButton(MAP_CallButtonGroup,
                           NewPushButton(CS_NORMAL, 17 + 64 * i, 430, 42, 44, nullptr, nullptr, nullptr));
    }
    void TearDown() override
    {
        ResetAdvisors();
        ReleaseCallButtonImages(); // the table's pictures are freed below
        FreeRadioGroup(MAP_CallButtonGroup);
        std::free(MAP_CallButtonGroup);
        MAP_CallButtonGroup = nullptr;
        std::copy(saved, saved + VV_IMAGE_COUNT, GUI_Images);
        for (TRleImage* im : images) FreeImage(im);
        AdvWorld::TearDown();
    }

    static void ExpectLook(int slot, int w, int h, int normal, int hover, int selected)
    {
        SCOPED_TRACE("post " + std::to_string(slot));
        const TPushButton* b = AdvisorCallButton(int16_t(slot));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Head.W, w);
        EXPECT_EQ(b->Head.H, h);
        EXPECT_EQ(b->NormalImage, GUI_Images[normal]);
        EXPECT_EQ(b->HoverImage, GUI_Images[hover]);
        EXPECT_EQ(b->SelectedImage, GUI_Images[selected]);
    }
    static void ExpectText(int slot, const char* post)
    {
        const TPushButton* b = AdvisorCallButton(int16_t(slot));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(std::string(b->Text.Text ? b->Text.Text : ""), std::string(ADV_Cabinet[slot]->LastName) + " - " + post);
        EXPECT_EQ(b->Text.TextX, 301);
        EXPECT_EQ(b->Text.TextY, 40);
        EXPECT_EQ(ADV_CallBlink[slot].Button, b);
    }
};

TEST_F(CallButtons, EachNamesItsAdvisorAndShowsTheLookOfHisCondition)
{
    SeatCabinet(3);
    const char* posts[CABINET_POSTS] = {"White House Chief of Staff", "National Security Advisor", "Secretary of State",
                                        "Secretary of Defense",       "Director of CIA",           "Economic Advisor"};
    for (int s = 0; s < CABINET_POSTS; s++) ExpectText(s, posts[s]);
    // In office: the Chief of Staff 50 x 44 with pictures 46, 47, 48; post 1
    // 49 x 44 with 49, 54, 59; the others 42 x 44 with 48, 53, 58 + post.
    ExpectLook(0, 50, 44, 46, 47, 48);
    ExpectLook(1, 49, 44, 49, 54, 59);
    ExpectLook(2, 42, 44, 50, 55, 60);
    ExpectLook(5, 42, 44, 53, 58, 63);

    // Killed: 35 x 36, picture 126; resigned: the post's own size, picture
    // 120 + post; a scandal: 43 x 40, picture 127.
    const int16_t quiet = REMOVE_NO_SCREEN | REMOVE_NO_PALETTE;
    RemoveAdvisor(1, 1, quiet);
    RemoveAdvisor(0, 2, quiet);
    RemoveAdvisor(2, 2, quiet);
    RemoveAdvisor(3, 3, quiet);
    auto expectGone = [] {
        ExpectLook(1, 35, 36, 126, 126, 126);
        ExpectLook(0, 50, 44, 120, 120, 120);
        ExpectLook(2, 42, 44, 122, 122, 122);
        ExpectLook(3, 43, 40, 127, 127, 127);
        ExpectLook(4, 42, 44, 52, 57, 62);
    };
    expectGone();

    // A saved world read back shows the same looks.
    FILE* f = std::tmpfile();
    SaveCabinet(f);
    for (int16_t s = 0; s < CABINET_POSTS; s++) SetCallButtonLook(s, ADVCOND_IN_OFFICE);
    std::rewind(f);
    LoadCabinet(f);
    std::fclose(f);
    expectGone();
    for (int s = 0; s < CABINET_POSTS; s++) ExpectText(s, posts[s]);

    // The monthly revival puts post 3 back in office; a newcomer in post 1
    // gets his own name and the in-office look.
    ReviveAdvisors();
    ExpectLook(3, 42, 44, 51, 56, 61);
    TAdvisorProfile* old = ADV_Cabinet[1];
    ASSERT_NE(ReplaceAdvisor(1), nullptr);
    FreeAdvisor(old);
    ExpectLook(1, 49, 44, 49, 54, 59);
    ExpectText(1, posts[1]);
}

// A status bar of height 60 fills the truncation of 60 x its fraction
// upwards from its bottom line, 10 wide: half is 30 rows, 0.999 is 59, more
// than the whole stops at 60 and a negative fraction draws nothing.
TEST_F(Cabinet, AStatusBarRisesByItsFractionOfItsHeight)
{
    const struct {
        double Fraction;
        int Rows;
    } cases[] = {{0.5, 30}, {0.999, 59}, {1.5, 60}, {-0.2, 0}};
    for (const auto& c : cases) {
        MW_BackColor(0);
        MW_EraseRect(0, 0, 640, 480);
        DrawStatusBar(100, 200, 60, 10, c.Fraction, 24);
        int rows = 0;
        for (int y = 120; y <= 210; y++) rows += MW_GetPixel(104, y) == 24;
        EXPECT_EQ(rows, c.Rows) << c.Fraction;
        if (c.Rows == 0) continue;
        EXPECT_EQ(MW_GetPixel(100, 200), 24) << "the bottom line is the bar's";
        EXPECT_EQ(MW_GetPixel(100, 201 - c.Rows), 24);
        EXPECT_NE(MW_GetPixel(100, 200 - c.Rows), 24);
        EXPECT_EQ(MW_GetPixel(109, 200), 24);
        EXPECT_NE(MW_GetPixel(110, 200), 24) << "ten wide";
        EXPECT_NE(MW_GetPixel(99, 200), 24);
    }
}

} // namespace
