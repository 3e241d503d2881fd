// An advisor's profile: read from the character's text file, stored into a
// saved world and read back, and the small per-advisor files (passwords,
// clues, dossier) read on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "adv_fixture.h"

namespace {

class Profiles : public AdvWorld {
protected:
    TAdvisorProfile* Load(const char* code, int16_t slot = 2)
    {
        char path[80];
        AdvisorTextPath(path, sizeof path, "prof", code);
        return LoadAdvisor(path, slot, 't');
    }
    std::string OopsText() { return ReadText("OOPS.txt"); }
};

TEST_F(Profiles, ATextProfileGivesTheRecordAndItsDerivedValues)
{
    GameState.GameSeconds = 3600;
    TAdvisorProfile* p = Load("orv");
    ASSERT_NE(p, nullptr);
    char name[120];
    EXPECT_STREQ(FormatAdvisorName(p, name, 7), "Dr. Helena Marsh");
    EXPECT_EQ(p->CabPos, 2);
    EXPECT_EQ(p->ID, 0);
    EXPECT_FLOAT_EQ(p->StartEthic, 4.6f);
    EXPECT_FLOAT_EQ(p->Ambition, 3.2f);
    // 45 - 3.2 x 3.0 = 35.4; power (62 x 3 + 55 x 2 + 58) / 6 = 59.
    EXPECT_EQ(p->MoodMax, 35);
    EXPECT_EQ(p->Mood, 35);
    EXPECT_FLOAT_EQ(p->CurrentPower, 59.0f);
    EXPECT_EQ(p->CabinetRank, 6);
    EXPECT_EQ(p->Streak, 0);
    EXPECT_EQ(p->NextReviewTime, Now() + 604800u);
    EXPECT_FLOAT_EQ(p->Review[0], 62.0f);
    EXPECT_FLOAT_EQ(p->Review[8], 58.0f);
    // The bias lines come in reverse file order.
    ASSERT_NE(p->Biases, nullptr);
    ASSERT_NE(p->Biases->Next, nullptr);
    EXPECT_EQ(p->Biases->Values[0], 2);
    EXPECT_EQ(p->Biases->Next->Values[3], -1);
    EXPECT_EQ(p->Concerns[0].Country, CONCERN_END);
    EXPECT_EQ(p->RecentKeys[4], -1);
    EXPECT_EQ(p->Handedness, 'R');
    EXPECT_EQ(p->StressedGreeting.First, 4);
    EXPECT_EQ(p->GesturesLoaded, 1);
    EXPECT_STREQ(p->FileID, "orv");
    EXPECT_EQ(ADV_Pool[0].State, ADVPOOL_IN_CABINET);
    FreeAdvisor(p);
}

// Traits and standings read outside their ranges are held to them, as their
// setters would hold them, and the derived values follow: Ambition 7.5
// becomes 6 and Ego -1 becomes 0, so the mood ceiling is 45; Influence 150
// becomes 100 and Popularity 0.2 becomes 1, a power of (300 + 110 + 1) / 6.
TEST_F(Profiles, TraitsAndStandingsReadOutOfRangeAreHeldToIt)
{
    const std::string path = "advisors/orv/prof_orv.txt";
    std::string text = ReadText(path);
    for (auto [from, to] : {std::pair<std::string, std::string>{"AMBITION: 3.2", "AMBITION: 7.5"},
                            {"EGO: 3.0", "EGO: -1.0"},
                            {"INFLUENCE: 62.0", "INFLUENCE: 150.0"},
                            {"POPULARITY: 58.0", "POPULARITY: 0.2"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    WriteText(path, text);
    TAdvisorProfile* p = Load("orv");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->Ambition, 6.0f);
    EXPECT_FLOAT_EQ(p->StartAmbition, 6.0f);
    EXPECT_FLOAT_EQ(p->Ego, 0.0f);
    EXPECT_FLOAT_EQ(p->Influence, 100.0f);
    EXPECT_FLOAT_EQ(p->Popularity, 1.0f);
    EXPECT_EQ(p->MoodMax, 45);
    EXPECT_FLOAT_EQ(p->CurrentPower, 411.0f / 6.0f);
    FreeAdvisor(p);
}

TEST_F(Profiles, AnAdvisorWithoutATitleIsNamedByHisNames)
{
    TAdvisorProfile* p = Load("elk");
    char name[120];
    EXPECT_EQ(p->Title, nullptr);
    EXPECT_STREQ(FormatAdvisorName(p, name, 7), "Frank Delgado");
    EXPECT_STREQ(FormatAdvisorName(p, name, 4), "Delgado");
    EXPECT_STREQ(FormatAdvisorName(p, name, 1), "");
    FreeAdvisor(p);
}

// A profile the game cannot use ends the program with the loader's marker:
// the draws and paths it feeds would break otherwise.
TEST_F(Profiles, ABrokenProfileEndsTheProgram)
{
    const std::string good = ReadText("advisors/orv/prof_orv.txt");
    struct Case {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"a code that would leave the folder", "FILE ID: orv", "FILE ID: o/v"},
        {"the code of another character", "ID: 0", "ID: 3"},
        {"a greeting range of no clips", "MORNING GREETING: 1 1", "MORNING GREETING: 1 0"},
        {"gesture pools past the fifth", "GESTURE MATRIX:\n(1, 2)", "GESTURE MATRIX:\n(4, 3)"},
        {"more dossier entries than the table holds", "DOSSIER CLUE INDEX TABLE: 5", "DOSSIER CLUE INDEX TABLE: 51"},
        {"a misspelt label", "HAWKISHNESS:", "HAWKISHNES:"},
        {"a nuclear answer count of 0", "NUM NUKE RESPONSES: 1", "NUM NUKE RESPONSES: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        WriteText("advisors/orv/prof_orv.txt", text);
        std::remove("OOPS.txt");
        EXPECT_EXIT(Load("orv"), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
        EXPECT_NE(OopsText().find("ADVISOR2:LOADADVISOR(0)"), std::string::npos);
    }
    std::remove("advisors/orv/prof_orv.txt");
    EXPECT_EXIT(Load("orv"), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    EXPECT_NE(OopsText().find("ADVISOR2:LOADADVISOR(0)"), std::string::npos);
}

TEST_F(Profiles, AnotherKindOfProfileIsNotRead)
{
    EXPECT_EQ(LoadAdvisor("advisors\\orv\\prof_orv.txt", 0, 'b'), nullptr);
    EXPECT_EQ(ADV_Pool[0].State, ADVPOOL_FREE);
}

// The real password once at the returned place, four different decoys
// around it; a line without its line end keeps its last character and a
// CR LF line end is no part of a password.
TEST_F(Profiles, ThePasswordListHoldsTheRealOneOnceAmongDistinctDecoys)
{
    WriteText("pass.txt", "1 4\nREAL\nd1\nd2\r\nd3\nd4");
    for (uint32_t seed = 1; seed <= 40; seed++) {
        Crt_Srand(seed);
        char out[ADV_PASSWORDS][ADV_PASSWORD_BYTES];
        const uint8_t real = BuildPasswordList("pass.txt", out, ADV_PASSWORDS);
        ASSERT_LT(real, ADV_PASSWORDS);
        EXPECT_STREQ(out[real], "REAL");
        std::set<std::string> decoys;
        for (int i = 0; i < ADV_PASSWORDS; i++)
            if (i != real) decoys.insert(out[i]);
        EXPECT_EQ(decoys, (std::set<std::string>{"d1", "d2", "d3", "d4"})) << "seed " << seed;
    }
}

TEST_F(Profiles, APasswordFileWithoutEnoughDecoysEndsTheProgram)
{
    WriteText("pass.txt", "1 3\nREAL\nd1\nd2\nd3\n");
    char out[ADV_PASSWORDS][ADV_PASSWORD_BYTES];
    EXPECT_EXIT(BuildPasswordList("pass.txt", out, ADV_PASSWORDS), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    EXPECT_NE(OopsText().find("INTRUDE:BUILDPASSWORDLIST(0)"), std::string::npos);
}

TEST_F(Profiles, CluesAreTakenFromTheRoomsOrAfterThem)
{
    TAdvisorProfile* p = Load("orv");
    char out[ADV_CLUE_BYTES];
    PullRoomClue(p, 0, 1, out);
    EXPECT_STREQ(out, "A framed photograph on the desk: sails a sloop named Petrel.");
    PullRoomClue(p, 0, 0, out);
    EXPECT_STREQ(out, "Helena Marsh was seen leaving the building late at night.");
    PullRoomClue(p, 40, 0, out);
    EXPECT_STREQ(out, "");
    // The dossier's third entry is three lines, joined and unindented.
    PullDossierClue(p, 2, out);
    EXPECT_STREQ(out, "Personal life: sails a sloop named Petrel;\ngrew up in Tacoma;\nplays the cello.");
    std::remove("advisors/orv/clue_orv.txt");
    PullRoomClue(p, 0, 1, out);
    EXPECT_STREQ(out, "");
    FreeAdvisor(p);
}

TEST_F(Profiles, ADossierClueStaysBelowAThousandCharacters)
{
    TAdvisorProfile* p = Load("orv");
    std::string text = "Dossier\n";
    for (int i = 0; i < 20; i++) text += std::string(119, char('a' + i)) + "\n";
    WriteText("advisors/orv/doss_orv.txt", text);
    p->DossierClues.Entries[0] = TClipRange{1, 20};
    char out[ADV_CLUE_BYTES + 8];
    std::memset(out, 'x', sizeof out);
    PullDossierClue(p, 0, out);
    EXPECT_EQ(std::strlen(out), size_t(ADV_CLUE_BYTES - 1));
    EXPECT_EQ(out[ADV_CLUE_BYTES], 'x');
    FreeAdvisor(p);
}

// ---- the stored profile ------------------------------------------------------------------

std::vector<uint8_t> Stored(const TAdvisorProfile* p)
{
    FILE* f = std::tmpfile();
    SaveAdvisor(f, p);
    std::vector<uint8_t> b(size_t(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
    std::fclose(f);
    return b;
}

TAdvisorProfile* ReadBack(const std::vector<uint8_t>& bytes)
{
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    TAdvisorProfile* p = ReadAdvisor(f);
    std::fclose(f);
    return p;
}

TEST_F(Profiles, AStoredProfileReadsBackWithItsListsInOrder)
{
    TAdvisorProfile* p = Load("hux", 5);
    p->Visits = 3;
    for (int k = 0; k < 3; k++) NewAgendaItem(p, uint8_t(k), 48, int16_t(10 + k), 0, 0, uint8_t(k));
    p->CurrentItem = p->Agenda->Next; // the middle item
    NewRecommendation(p, 7, 21, 4, 1, 432000);
    NewRecommendation(p, 8, 2, 1, 0, 432000);
    p->Concerns[0] = TAdvisorConcern{12, 3, 2, 40, 1};
    p->CountryMarks[100] = 9;
    const std::vector<uint8_t> bytes = Stored(p);
    TAdvisorProfile* q = ReadBack(bytes);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Stored(q), bytes) << "the form read back writes the same bytes";
    EXPECT_STREQ(q->LastName, "Hutchins");
    EXPECT_EQ(q->CabPos, 5);
    EXPECT_EQ(q->Visits, 0);
    EXPECT_EQ(q->Biases->Values[0], p->Biases->Values[0]);
    ASSERT_NE(q->Agenda, nullptr);
    EXPECT_EQ(q->Agenda->Country, 12);
    EXPECT_EQ(q->CurrentItem, q->Agenda->Next);
    EXPECT_EQ(q->Recommendations->Country, 8);
    EXPECT_EQ(q->Recommendations->Next->ActionCode, 21);
    EXPECT_EQ(q->GesturesLoaded, 1);
    EXPECT_STREQ(q->GesturePools[POOL_GREETING]->Scripts[0], p->GesturePools[POOL_GREETING]->Scripts[0]);
    EXPECT_EQ(q->Concerns[0].Weight, 40);
    EXPECT_EQ(q->CountryMarks[100], 9);
    FreeAdvisor(q);
    // An item that is no longer in the agenda is stored as none.
    TAgendaItem stray{};
    p->CurrentItem = &stray;
    q = ReadBack(Stored(p));
    EXPECT_EQ(q->CurrentItem, nullptr);
    FreeAdvisor(q);
    // Without gestures no pool is written or read.
    for (TGesturePool*& pool : p->GesturePools) {
        FreeGesturePool(pool);
        pool = nullptr;
    }
    p->GesturesLoaded = 0;
    p->CurrentItem = nullptr;
    q = ReadBack(Stored(p));
    EXPECT_EQ(q->GesturesLoaded, 0);
    EXPECT_EQ(q->GesturePools[0], nullptr);
    EXPECT_EQ(q->DialogMatrix[4].First, p->DialogMatrix[4].First);
    EXPECT_STREQ(q->FileID, "hux");
    FreeAdvisor(q);
    FreeAdvisor(p);
}

// The stored form byte by byte, its places counted by hand from the layout:
// Frank Delgado (no title) with the two bias lines of his file, one agenda
// item, one recommendation and no gestures.
TEST_F(Profiles, AStoredProfileKeepsEachItemInItsPlace)
{
    GameState.GameSeconds = 1000;
    TAdvisorProfile* p = Load("elk", 4);
    for (TGesturePool*& pool : p->GesturePools) {
        FreeGesturePool(pool);
        pool = nullptr;
    }
    p->GesturesLoaded = 0;
    p->Ethic = 2.5f;
    p->Streak = -3;
    p->NextReviewTime = 0x01020304u;
    p->CurrentItem = NewAgendaItem(p, 7, 48, 0x0123, -2, 5, 3);
    NewRecommendation(p, 12, 21, 4, 9, 432000);
    p->Concerns[0] = TAdvisorConcern{12, 3, 2, 40, 1};
    p->CountryMarks[173] = 9;
    p->LastIntrusion = 0xA0B0C0D0u;
    const std::vector<uint8_t> b = Stored(p);
    auto u16 = [&](size_t at) { return unsigned(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at) | u16(at + 2) << 16); };
    auto f32 = [&](size_t at) {
        const uint32_t v = u32(at);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    };
    const uint32_t now = Now();

    // Mark, no title, "Frank" and "Delgado" by their lengths.
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 5);
    EXPECT_EQ(std::string(b.begin() + 3, b.begin() + 8), "Frank");
    EXPECT_EQ(b[8], 7);
    EXPECT_EQ(std::string(b.begin() + 9, b.begin() + 16), "Delgado");
    EXPECT_EQ(b[16], 4) << "slot";
    EXPECT_EQ(b[17], 6) << "character";
    // Ten floats from 18: Ethic first, the file's Ambition 3.6 second, the
    // Popularity 52 ninth.
    EXPECT_FLOAT_EQ(f32(18), 2.5f);
    EXPECT_FLOAT_EQ(f32(22), 3.6f);
    EXPECT_FLOAT_EQ(f32(50), 52.0f);
    // Rank, ceiling, mood, streak, condition from 58; ceiling
    // 45 - 3.6 x 3.8 = 31.32.
    EXPECT_EQ(b[58], 6);
    EXPECT_EQ(b[59], 31);
    EXPECT_EQ(b[61], 0xFD);
    EXPECT_EQ(b[62], 0);
    // Nine review floats from 63 (Leadership's group from 75), three ranks
    // from 99, the two times from 102.
    EXPECT_FLOAT_EQ(f32(75), 61.0f);
    EXPECT_EQ(b[99], 6);
    EXPECT_EQ(u32(102), 0x01020304u);
    // The current item is the agenda's head; five empty keys.
    EXPECT_EQ(u16(110), 0u);
    EXPECT_EQ(u16(112), 0xFFFFu);
    EXPECT_EQ(u16(120), 0xFFFFu);
    // Two biases in list order (the file's last line first), each with four
    // bytes of link.
    EXPECT_EQ(b[122], 2);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 123, b.begin() + 131), (std::vector<uint8_t>{3, 4, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 131, b.begin() + 135), (std::vector<uint8_t>{1, 3, 3, 0xFF}));
    // One agenda item of 42 bytes from 140.
    EXPECT_EQ(b[139], 1);
    EXPECT_EQ(b[140], 7);
    EXPECT_EQ(b[141], AGENDA_OPEN);
    EXPECT_EQ(u32(142), now);
    EXPECT_EQ(u32(146), now + 48u * 3600u);
    EXPECT_EQ(b[150], 1);
    EXPECT_EQ(u16(151), 0x0123u);
    EXPECT_EQ(u32(153), uint32_t(-2));
    EXPECT_EQ(u32(157), 5u);
    EXPECT_EQ(b[161], 3);
    EXPECT_FLOAT_EQ(f32(162), 3.8f) << "Ego";
    EXPECT_FLOAT_EQ(f32(174), 52.0f) << "Popularity";
    // One recommendation of 38 bytes from 183.
    EXPECT_EQ(b[182], 1);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 183, b.begin() + 188), (std::vector<uint8_t>{REC_OPEN, 12, 21, 9, 4}));
    EXPECT_EQ(u32(188), now);
    EXPECT_EQ(u32(192), now + 432000u);
    EXPECT_EQ(b[196], 0);
    EXPECT_FLOAT_EQ(f32(201), 3.6f) << "Ambition";
    // The concerns from 221, five bytes each; the marks from 346.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 221, b.begin() + 231),
              (std::vector<uint8_t>{12, 3, 2, 40, 1, 255, 255, 255, 0, 0}));
    EXPECT_EQ(b[345], 0);
    EXPECT_EQ(b[519], 9);
    EXPECT_EQ(u32(520), 0xA0B0C0D0u);
    EXPECT_EQ(std::string(b.begin() + 524, b.begin() + 527), "MRS");
    EXPECT_EQ(u16(527), 230u) << "FadeX";
    EXPECT_EQ(b[547], 0) << "no gestures, no pools";
    // The file's ranges from 548: dialog (1, 1) .. (5, 1), gestures (1, 2),
    // (2, 2), (3, 1), greetings 1 1 .. 4 1; one nuclear answer, four room
    // clues, five dossier entries ((4, 3) the third), then the real
    // password's place, the passwords, the probes and the code last.
    ASSERT_EQ(b.size(), 846u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 556, b.begin() + 566), (std::vector<uint8_t>{5, 1, 1, 2, 2, 2, 3, 1, 1, 1}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 572, b.begin() + 575), (std::vector<uint8_t>{1, 4, 5}));
    EXPECT_EQ(u16(579), 0x0304u);
    EXPECT_EQ(b[675], p->RealPasswordIndex);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[676 + 31 * p->RealPasswordIndex]),
                 p->Passwords[p->RealPasswordIndex]);
    EXPECT_EQ(std::string(b.begin() + 842, b.end()), std::string("elk", 4));
    FreeAdvisor(p);
}

// Each name is kept to 20 characters, from a profile and from a saved
// world: the full name goes into buffers of 64 bytes.
TEST_F(Profiles, LongNamesAreCutSoTheFullNameFitsItsBuffers)
{
    const std::string path = "advisors/orv/prof_orv.txt";
    std::string text = ReadText(path);
    const std::string longName(200, 'N');
    for (const char* label : {"TITLE:", "FIRST NAME:", "LAST NAME:"}) {
        const size_t at = text.find(label) + std::strlen(label);
        const size_t end = text.find('\n', at);
        text.replace(at, end - at, " " + longName);
    }
    WriteText(path, text);
    TAdvisorProfile* p = Load("orv");
    ASSERT_NE(p, nullptr);
    char name[64];
    EXPECT_EQ(std::string(FormatAdvisorName(p, name, 7)), std::string(20, 'N') + " " + std::string(20, 'N') + " " +
                                                                std::string(20, 'N'));
    // A saved world's names: stored at their length (up to 255), read back cut.
    std::free(p->LastName);
    p->LastName = strdup(longName.c_str());
    TAdvisorProfile* q = ReadBack(Stored(p));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(std::strlen(q->LastName), 20u);
    EXPECT_LT(std::strlen(FormatAdvisorName(q, name, 7)), sizeof name);
    FreeAdvisor(q);
    FreeAdvisor(p);
}

// Counts and indexes read from a saved world are checked before they are
// used: a damaged advisors file ends the program instead of overrunning the
// profile's tables.
TEST_F(Profiles, ADamagedStoredProfileEndsTheProgram)
{
    TAdvisorProfile* p = Load("vos", 0);
    struct Case {
        const char* what;
        void (*damage)(TAdvisorProfile*);
    } cases[] = {
        {"a password index past the five", [](TAdvisorProfile* q) { q->RealPasswordIndex = 5; }},
        {"more dossier entries than fifty", [](TAdvisorProfile* q) { q->DossierClues.Count = 51; }},
        {"a code that would leave the folder", [](TAdvisorProfile* q) { std::strcpy(q->FileID, "../"); }},
        {"a negative script count", [](TAdvisorProfile* q) { q->GesturePools[0]->FirstCount = -1; }},
        {"a cabinet slot past the six", [](TAdvisorProfile* q) { q->CabPos = 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAdvisorProfile copy = *p;
        TGesturePool pool = *p->GesturePools[0];
        copy.GesturePools[0] = &pool;
        c.damage(&copy);
        const std::vector<uint8_t> bytes = Stored(&copy);
        std::remove("OOPS.txt");
        EXPECT_EXIT(ReadBack(bytes), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
        EXPECT_NE(OopsText().find("ADVISOR2:READADVISOR(-1)"), std::string::npos);
    }
    std::vector<uint8_t> bytes = Stored(p);
    bytes.resize(bytes.size() / 2);
    EXPECT_EXIT(ReadBack(bytes), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    bytes = Stored(p);
    bytes[0] = 1;
    EXPECT_EXIT(ReadBack(bytes), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    EXPECT_NE(OopsText().find("ADVISOR2:READADVISOR(-1)"), std::string::npos);
    FreeAdvisor(p);
}

} // namespace
