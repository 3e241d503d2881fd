// The cabinet's posts, profiles and pool of characters, and the advisor's name.
#include "shell/cabinet.h"

#include <cstring>

// Titles in slot order, so POST_ values index them; ADV_PostShortNames below follows the same
// order.
const char* const ADV_PostTitles[CABINET_POSTS] = {"White House Chief of Staff", "National Security Advisor",
                                                    "Secretary of State",         "Secretary of Defense",
                                                    "Director of CIA",            "Economic Advisor"};
const char* const ADV_PostShortNames[CABINET_POSTS] = {"WHC", "NSA", "SS", "SD", "CIA", "EA"};
// Indexed by the urgency 0..4 that agenda items and concerns keep.
const char* const ADV_InterruptUrgencyNames[5] = {"No Urgency", "Minimal Urgency", "Urgent", "Very Urgent",
                                         "Maximum Urgency"};

// Every post is held, by a nameless advisor with no concerns, until a
// cabinet is chosen.
static constexpr TAdvisorProfile HeldPost(int8_t slot)
{
    // Value-initialised: the name pointers are null, so FormatAdvisorName leaves them out, and the
    // agenda, recommendation and bias lists start empty.
    TAdvisorProfile p{};
    p.CabPos = slot;
    p.ID = slot;
    p.Condition = ADVCOND_IN_OFFICE;
    for (TAdvisorConcern& c : p.Concerns) c = TAdvisorConcern{CONCERN_END, 255, 255, 0, 0};
    // -1 marks every recent-key slot empty.
    for (int16_t& k : p.RecentKeys) k = -1;
    return p;
}
static TAdvisorProfile g_heldPosts[CABINET_POSTS] = {HeldPost(0), HeldPost(1), HeldPost(2),
                                                      HeldPost(3), HeldPost(4), HeldPost(5)};
TAdvisorProfile* ADV_Cabinet[CABINET_POSTS] = {&g_heldPosts[0], &g_heldPosts[1], &g_heldPosts[2],
                                               &g_heldPosts[3], &g_heldPosts[4], &g_heldPosts[5]};
// Six letters and the terminating zero fill CABINET_POSTS + 1 bytes.
const char CABINET_GENDERS[CABINET_POSTS + 1] = "MMFMMF";

bool IsHeldPost(const TAdvisorProfile* profile)
{
    return profile >= &g_heldPosts[0] && profile < &g_heldPosts[CABINET_POSTS];
}

void HoldCabinetPosts()
{
    for (int i = 0; i < CABINET_POSTS; i++) {
        g_heldPosts[i] = HeldPost(int8_t(i));
        ADV_Cabinet[i] = &g_heldPosts[i];
    }
}
// The default cabinet. A valid /c switch in ParseSwitch overwrites all six indexes.
uint8_t ADV_CabinetPoolIndex[CABINET_POSTS] = {4, 8, 3, 5, 1, 6};
uint8_t ADV_CabinetFromSwitch = 0;

TAdvisorPoolEntry ADV_Pool[ADVISOR_POOL_SIZE] = {
    {ADVPOOL_FREE, "orv", 'F'}, {ADVPOOL_FREE, "ixm", 'M'}, {ADVPOOL_FREE, "dwy", 'F'}, {ADVPOOL_FREE, "ogw", 'M'},
    {ADVPOOL_FREE, "vos", 'M'}, {ADVPOOL_FREE, "ewb", 'M'}, {ADVPOOL_FREE, "elk", 'M'}, {ADVPOOL_FREE, "saq", 'F'},
    {ADVPOOL_FREE, "yzo", 'M'}, {ADVPOOL_FREE, "hux", 'F'}};
int16_t ADV_PoolCount = ADVISOR_POOL_SIZE;

// parts is a bit mask, and a blank goes only between parts actually written. For example, parts 6
// with FirstName "Ann" and LastName "Lee" gives "Ann Lee", and so does parts 7 when Title is null.
char* FormatAdvisorName(TAdvisorProfile* profile, char* buffer, int16_t parts)
{
    if (!buffer) return buffer;
    // The buffer is emptied first, so a null profile still gives "".
    buffer[0] = 0;
    if (!profile) return buffer;
    const char* names[3] = {profile->Title, profile->FirstName, profile->LastName};
    for (int i = 0; i < 3; i++) {
        if (!(parts & (1 << i)) || !names[i]) continue;
        if (buffer[0]) std::strcat(buffer, " ");
        std::strcat(buffer, names[i]);
    }
    return buffer;
}

const char* AdvisorFileCode(int16_t post)
{
    // A post outside 0..5 gives "" rather than indexing past ADV_Cabinet.
    if (post < 0 || post >= CABINET_POSTS) return "";
    const TAdvisorProfile* p = ADV_Cabinet[post];
    return p && p->Condition == ADVCOND_IN_OFFICE ? p->FileID : "";
}
