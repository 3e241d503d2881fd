// The cabinet as world data: the six posts and the profile of the advisor in
// each (with agenda, recommendations, concerns and biases), and the pool of
// the ten characters that fill them. The advisors' rules change them; the
// simulation reads them and a saved world carries them.
#pragma once
#include <cstdint>

// Cabinet posts in slot order.
enum {
    POST_CHIEF_OF_STAFF = 0,
    POST_NSA = 1,
    POST_STATE = 2,
    POST_DEFENSE = 3,
    POST_CIA = 4,
    POST_ECONOMIC = 5,
};
constexpr int CABINET_POSTS = 6;
constexpr int CABINET_SIZE = CABINET_POSTS;
// The post titles in slot order ("White House Chief of Staff" ..).
extern const char* const ADV_PostTitles[CABINET_POSTS];
extern const char* const ADV_PostShortNames[CABINET_POSTS];

// Condition of an advisor: anything but 0 means out of office.
constexpr int8_t ADVCOND_IN_OFFICE = 0;
constexpr int8_t ADVCOND_KILLED = 1;
constexpr int8_t ADVCOND_RESIGNED = 2;
constexpr int8_t ADVCOND_SCANDAL = 3;

// Why the advisor is consulted (GameState.ADV_ConsultMode; the office's menu
// also takes the Top Secret mode).
enum : int32_t {
    CONSULT_ACTION = 0,        // on an action chosen in the command box
    CONSULT_PENDING_EVENT = 1, // on a queued world event
    CONSULT_GENERAL = 2,
    CONSULT_PAST_EVENT = 3, // on an event of the history
    CONSULT_TOPSECRET = 4,
};

// One bias line of the profile file; the list holds them in reverse file order.
struct TAdvisorBias {
    int8_t Values[4];
    TAdvisorBias* Next;
};

// Something the advisor wants to raise with the President (newest first).
constexpr uint8_t AGENDA_OPEN = 0;
constexpr uint8_t AGENDA_OVERDUE = 1;
// Shown as the office's hot spot: in time, or after its due time. Neither
// open nor overdue, such an item costs nothing more and is not raised again.
constexpr uint8_t AGENDA_DISCUSSED = 2;
constexpr uint8_t AGENDA_DISCUSSED_LATE = 3;
struct TAgendaItem {
    uint8_t Kind;  // concern kind
    uint8_t State; // AGENDA_
    uint32_t RaisedTime;
    uint32_t DueTime;
    uint8_t TimesRaised;
    int16_t Country;
    int32_t Value1, Value2;
    uint8_t Urgency; // 0..4
    // The advisor's standing when it was raised.
    float Ego, Influence, Leadership, Popularity;
    TAgendaItem* Next;
};
extern const char* const ADV_InterruptUrgencyNames[5]; // "No Urgency" .. "Maximum Urgency"

// Advice the advisor gave on a country (newest first).
constexpr uint8_t REC_OPEN = 0;
constexpr uint8_t REC_EXPIRED = 1;
constexpr uint8_t REC_TAKEN = 2;      // acted on before the deadline
constexpr uint8_t REC_TAKEN_LATE = 3;
struct TRecommendation {
    uint8_t State;
    uint8_t Country;
    uint8_t ActionCode;
    uint8_t Key;   // the caller's key for matching a repeated request
    uint8_t Limit; // times it may be raised again
    uint32_t GivenTime;
    uint32_t Deadline;
    uint8_t TimesReraised;
    // The advisor's values when it was given.
    float Ego, Ambition, Influence, Leadership, Popularity;
    TRecommendation* Next;
};

// One of this month's concerns; a Country of 255 ends the list.
enum : uint8_t {
    CONCERN_MILITARY_INFLUENCE = 0,
    CONCERN_NUCLEAR_INFLUENCE = 1,
    CONCERN_ECONOMIC_INFLUENCE = 2,
    CONCERN_HIGH_ANXIETY = 3,
    CONCERN_DEFENSE_SPENDING = 4,
    CONCERN_DEFENSE_RATE = 5,
    CONCERN_MILITARY_SPENDING = 6,
    CONCERN_IN_WAR = 7,
    CONCERN_POTENTIAL_TERRORISM = 8,
    CONCERN_TERRORISM = 9,
    CONCERN_ECONOMIC_STABILITY = 10,
};
constexpr uint8_t CONCERN_END = 255;
struct TAdvisorConcern {
    uint8_t Country;
    uint8_t Kind;
    uint8_t Urgency; // 0..4
    uint8_t Weight;  // share of attention in per cent
    uint8_t TimesRaised;
};

// The gesture scripts of one pool: the first list, then the second, then
// the third, in file order. A script is a string of signed codes ended by 0.
constexpr int GESTURE_POOL_SCRIPTS = 50;
constexpr int GESTURE_SCRIPT_CODES = 99;
struct TGesturePool {
    int32_t FirstCount;
    int32_t ThirdCount;
    int32_t SecondCount;
    char* Scripts[GESTURE_POOL_SCRIPTS];
};
enum : int { POOL_MOST_OPEN = 0, POOL_NEUTRAL = 1, POOL_MOST_CLOSED = 2, POOL_AT_REST = 3, POOL_GREETING = 4 };

// A range of clips or lines: the first and how many.
struct TClipRange {
    uint8_t First;
    uint8_t Count;
};

constexpr int ADV_CONCERNS = 25;
constexpr int ADV_RECENT_KEYS = 5;
constexpr int ADV_COUNTRY_MARKS = 174;
constexpr int ADV_GESTURE_POOLS = 5;
constexpr int ADV_DOSSIER_CLUES = 50;
constexpr int ADV_PASSWORDS = 5;
constexpr int ADV_PASSWORD_BYTES = 31;
constexpr int ADV_ROOM_PROBES = 10;

// Everything the game knows about the advisor in one cabinet post.
struct TAdvisorProfile {
    char* Title; // none for "NA"
    char* FirstName;
    char* LastName;
    int8_t CabPos; // cabinet slot 0..5
    int8_t ID;     // index in ADV_Pool; world events name an advisor by it
    float Ethic, Ambition, Hawkishness, Ego; // 0..6
    float StartEthic, StartAmbition;         // as read from the profile file
    float Influence, Leadership, Popularity; // 1..100
    float CurrentPower;
    int8_t CabinetRank; // 1 = most powerful
    int8_t MoodMax;
    int8_t Mood; // 1..MoodMax
    int8_t Streak;
    int8_t Condition; // ADVCOND_
    // Influence, Leadership, Popularity: each at creation, the review target,
    // at the last review.
    float Review[9];
    int8_t StartRank, ExpectedRank, LastReviewRank;
    uint32_t NextReviewTime, LastReviewTime;
    TAgendaItem* CurrentItem; // the item the advisor wants to talk about
    int16_t RecentKeys[ADV_RECENT_KEYS]; // -1 empty
    TAdvisorBias* Biases;
    TAgendaItem* Agenda;
    TRecommendation* Recommendations;
    TAdvisorConcern Concerns[ADV_CONCERNS];
    uint8_t CountryMarks[ADV_COUNTRY_MARKS];
    uint32_t LastIntrusion;
    char Gender; // 'M' or 'F'
    char Handedness;
    char Legs;
    int16_t FadeX, FadeY;
    int16_t GestureX, GestureY;
    int16_t ChairX, ChairY, ChairWidth, ChairHeight;
    int16_t ComputerX, ComputerY;
    int16_t Visits;
    uint8_t GesturesLoaded;
    TGesturePool* GesturePools[ADV_GESTURE_POOLS]; // POOL_
    TClipRange DialogMatrix[5];                     // stance 1..5
    TClipRange GestureMatrix[3];                    // first pool and count by mood level 0..2
    TClipRange MorningGreeting, AfternoonGreeting, EveningGreeting, StressedGreeting;
    uint8_t NumNukeResponses;
    uint8_t NumRoomClues;
    struct {
        uint8_t Count;
        TClipRange Entries[ADV_DOSSIER_CLUES]; // first line, line count
    } DossierClues;
    uint8_t RealPasswordIndex;
    char Passwords[ADV_PASSWORDS][ADV_PASSWORD_BYTES];
    uint8_t FirewallBreached;
    uint8_t RoomProbes[ADV_ROOM_PROBES];
    char FileID[4];
};

// The advisor of each post. A post is never empty: until a cabinet is
// chosen it is held by a nameless stand-in in office (IsHeldPost), and an
// advisor out of office keeps his profile with a Condition other than 0.
extern TAdvisorProfile* ADV_Cabinet[CABINET_POSTS];
bool IsHeldPost(const TAdvisorProfile* profile);
// Puts the stand-ins back into every post (the profiles there are not freed).
void HoldCabinetPosts();
extern uint8_t ADV_CabinetPoolIndex[CABINET_POSTS]; // switch /c
extern uint8_t ADV_CabinetFromSwitch;
// The gender each post is filled with, slot 0 first.
extern const char CABINET_GENDERS[CABINET_POSTS + 1];

// The pool of the ten advisor characters that fill the cabinet. A character
// that ever entered the cabinet stays marked for the rest of the world.
constexpr int ADVISOR_POOL_SIZE = 10;
constexpr int ADV_POOL_SIZE = ADVISOR_POOL_SIZE;
constexpr uint8_t ADVPOOL_FREE = 0xFF;
constexpr uint8_t ADVPOOL_IN_CABINET = 0xFE;
struct TAdvisorPoolEntry {
    uint8_t State;   // ADVPOOL_FREE, ADVPOOL_IN_CABINET
    char FileCode[4]; // three letters: the advisor's folder and file names
    char Gender;      // 'M' or 'F'
};
extern TAdvisorPoolEntry ADV_Pool[ADVISOR_POOL_SIZE];
extern int16_t ADV_PoolCount;

// The parts of the advisor's name, one blank apart: bit 1 the title (left
// out when he has none), bit 2 the first name, bit 4 the last name. Each
// name has at most ADV_NAME_CHARS characters, so the whole name fits 64
// bytes.
constexpr int ADV_NAME_CHARS = 20;
char* FormatAdvisorName(TAdvisorProfile* profile, char* buffer, int16_t parts);
// The advisor's three-letter file code of a cabinet post, "" when vacant.
const char* AdvisorFileCode(int16_t post);
