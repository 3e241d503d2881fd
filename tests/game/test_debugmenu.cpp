// The developer debug menu driven by scripted keys: the advisor browser with
// its concern, interrupt and suggestion lists, the traitor case browser and
// its filter, the action suggestions, and the taunt launcher playing a
// picture and a clip over the saved screen. A page is checked against the
// same texts drawn into a window of the same place.
#include "sim/sim_world_fixture.h"

#include <cstdarg>
#include <map>
#include <string>
#include <vector>
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "platform/crand.h"
#include "platform/headless.h"
#include "platform/pools.h"
#include "engine/INTRFAC5.h"
#include "game/debugmenu.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "tools/cmpfile.h"
#include "tools/flcfile.h"
#include "traitor/vrellcalls.h"

namespace {

// The developer window's place.
constexpr int WIN_X = 20, WIN_Y = 20, WIN_W = 600, WIN_H = 440;
using Frame = std::vector<uint8_t>;

// Copies a w by h rectangle of screen pixels, starting at (x0, y0), into a row-major frame with
// pixel (x, y) at index y * w + x; each pixel value is cut to one byte.
Frame Grab(int x0, int y0, int w, int h)
{
    Frame f(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) f[size_t(y) * w + x] = uint8_t(MW_GetPixel(x0 + x, y0 + y));
    return f;
}
// Grabs exactly the rectangle that Render draws into, so a grabbed frame and a rendered one line
// up pixel for pixel, which Differs relies on.
Frame GrabWindow() { return Grab(WIN_X, WIN_Y, WIN_W, WIN_H); }

// The expected content of one menu page, built by the tests and drawn by Render for comparison.
struct Page {
    std::string Title;
    // Row i is drawn at y = 30 + 10 * i inside the window, so row 0 sits at y 30 and row 3 at y
    // 60.
    std::vector<std::string> Lines;
    std::string Centre = {}; // a prompt in the middle
};

// The format attribute lets the compiler check the arguments against the printf-style format
// string at each call.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    // vsnprintf truncates longer output to fit and ends it with a null, so a formatted text holds
    // at most 199 characters.
    char text[200];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return text;
}

// The page as the menu lays it out: the title centred in colour 20, the
// lines from (14, 30) ten pixels apart in colour 255.
Frame Render(const Page& p)
{
    // A fresh window at the developer window's place, so the page is drawn at the same screen
    // position as the menu draws it.
    TWindow* w = NewWindow(WIN_X, WIN_Y, WIN_W, WIN_H, 0, nullptr, nullptr);
    OpenWindow(w);
    // Cleared first so the grab holds only this page's texts over the cleared background and
    // nothing left from the previous screen.
    ClearWindow(w, 0, 4);
    // Text alignment is global state, so each centred text is followed by a reset to left
    // alignment for the rows and for later callers.
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    WindowText(w, WIN_W / 2, 10, p.Title.c_str(), 20);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (size_t i = 0; i < p.Lines.size(); i++) WindowText(w, 14, 30 + 10 * int(i), p.Lines[i].c_str(), 255);
    // An empty Centre means no prompt; otherwise it is drawn centred at (300, 220) in window
    // coordinates.
    if (!p.Centre.empty()) {
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        WindowText(w, WIN_W / 2, WIN_H / 2, p.Centre.c_str(), 255);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    }
    // The grab is taken while the window is open; the window is then closed and freed so a render
    // leaves no window behind.
    Frame f = GrabWindow();
    CloseWindow(w);
    FreeWindow(w);
    return f;
}

// "" when the shown frame is the page, else which text row differs.
std::string Differs(const Frame& shown, const Page& want)
{
    // Compares every pixel in row-major order, and the first mismatch alone decides the message.
    Frame f = Render(want);
    for (int y = 0; y < WIN_H; y++)
        for (int x = 0; x < WIN_W; x++)
            if (shown[size_t(y) * WIN_W + x] != f[size_t(y) * WIN_W + x]) {
                // The text row is derived from y, for example y = 47 gives (47 - 30) / 10 = 1, the
                // second line; any y below 30 is reported as the title instead.
                int row = (y - 30) / 10;
                if (y < 30) return "the title \"" + want.Title + "\" differs";
                // A mismatch below the last expected line is reported with an empty wanted text.
                return "row " + std::to_string(row) + " differs (want \"" +
                       (row < int(want.Lines.size()) ? want.Lines[size_t(row)] : std::string("")) + "\")";
            }
    // The empty string is what every test expects, so any difference shows up as readable text in
    // the failure.
    return "";
}

// Scripted keys, the window grabbed just before each key whose step names
// the page standing then.
struct Step {
    // The key name written into the headless script after its wait.
    const char* Key;
    // When set, the window is grabbed 5 ms before this key is sent and stored under this name, so
    // the grab shows the page the previous keys left.
    const char* Grab = nullptr;
    uint32_t Gap = 40; // ms after the step before
};

// The grabs by name.
using Grabs = std::map<std::string, Frame>;

// "" when the page grabbed under the name is the page, else what differs.
std::string Shown(const Grabs& g, const std::string& name, const Page& want)
{
    // A grab that never happened becomes a failure message rather than an access to a missing
    // frame.
    const auto it = g.find(name);
    if (it == g.end()) return "no grab \"" + name + "\"";
    const std::string d = Differs(it->second, want);
    return d.empty() ? "" : name + ": " + d;
}

// State shared between Drive and PollHook through g_run: absolute grab times in microseconds,
// their names in the same order, the frames taken so far, and the time after which PollHook
// presses Esc.
struct TMenuRun {
    uint64_t Base = 0;
    // Ascending, because step times only grow; Grabs fills in the same order, so Grabs[i] belongs
    // to GrabAt[i] and GrabNames[i].
    std::vector<uint64_t> GrabAt;
    std::vector<std::string> GrabNames;
    std::vector<Frame> Grabs;
    uint64_t Deadline = 0;
    bool TimedOut = false;
    void (*Watch)() = nullptr; // called at every poll
};
// Non-null only while Drive has DebugMenu running; PollHook dereferences it without a check, so
// the hook must be removed before it is cleared.
TMenuRun* g_run = nullptr;

// Runs at every platform poll while the menu is open: takes any grabs that are due, calls the
// watcher, and presses Esc once the deadline has passed.
void PollHook()
{
    TMenuRun& r = *g_run;
    const uint64_t now = Plat_NowMicros();
    while (r.Grabs.size() < r.GrabAt.size() && now >= r.GrabAt[r.Grabs.size()]) r.Grabs.push_back(GrabWindow());
    if (r.Watch) r.Watch();
    // A menu still open long after the last key is closed with Esc.
    static uint64_t lastEsc = 0;
    if (now > r.Deadline && now - lastEsc > 100000) {
        r.TimedOut = true;
        lastEsc = now;
        Headless_Key(0x011B);
    }
}

class DebugMenuTest : public SimShellTest {
protected:
    // Order matters: the shell comes first, then the mouse and event queue, the screen stack,
    // sound and media; TearDown undoes them in reverse.
    void SetUp() override
    {
        SimShellTest::SetUp();
        MW_InitMouse(0x31);
        MW_OpenEventQueue();
        GUI_ScreenStack = NewScreenStack();
        // ASSERT_EQ ends SetUp at once if sound does not start, and the test body does not run.
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        InitMedia();
        SetMasterVolume(0x7FFF);
        DBASE_SoundOn = 1;
        // All names are cleared and only ids 3 and 5 are named, so the expected pages show those
        // two names and None or nothing for any other id.
        for (int c = 0; c < NUM_COUNTRIES; c++) WORLD_CountryNames[c] = nullptr;
        WORLD_CountryNames[3] = const_cast<char*>("Avalon");
        WORLD_CountryNames[5] = const_cast<char*>("Borduria");
        // The cabinet profiles are copied by value because tests write into them; TearDown copies
        // them back.
        for (int i = 0; i < CABINET_POSTS; i++) saved_[i] = *ADV_Cabinet[i];
        std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed);
    }
    void TearDown() override
    {
        for (int i = 0; i < CABINET_POSTS; i++) *ADV_Cabinet[i] = saved_[i];
        for (int c = 0; c < NUM_COUNTRIES; c++) WORLD_CountryNames[c] = nullptr;
        // Tests point the case list at arrays on their own stack, which are gone after the test,
        // so the ends of the list are cleared here.
        VRELL_CaseListHead = VRELL_CaseListTail = nullptr;
        std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed);
        FreeAllSamples(0);
        ShutdownMedia();
        ShutdownSound();
        // The stack is released with FreeScreenStack, then each screen and the stack itself with
        // std::free.
        if (GUI_ScreenStack) {
            FreeScreenStack(GUI_ScreenStack);
            for (TScreen* screen : GUI_ScreenStack->Screens) std::free(screen);
            std::free(GUI_ScreenStack);
            GUI_ScreenStack = nullptr;
        }
        SimShellTest::TearDown();
    }

    // Opens the menu and types the steps; the grabs come back by name.
    Grabs Drive(const std::vector<Step>& steps, void (*watch)() = nullptr)
    {
        // Builds the script and grab times from the steps, runs the menu with PollHook installed,
        // then checks that the menu closed and gave its window and pointer back.
        TMenuRun run;
        std::string script;
        uint64_t t = 0;
        for (const Step& s : steps) {
            // Each step adds "wait <gap>" and "key <key>", so {"Right"} adds a wait of 40 and then
            // the key Right.
            script += "wait " + std::to_string(s.Gap) + "\nkey " + s.Key + "\n";
            // t is the time of this step's key in milliseconds since the script started.
            t += s.Gap;
            if (s.Grab) {
                // The grab time is 5 ms before the key, in microseconds: a key at t = 120 gives
                // 120 * 1000 - 5000 = 115000, made absolute once Base is known.
                run.GrabAt.push_back(t * 1000 - 5000);
                run.GrabNames.push_back(s.Grab);
            }
        }
        run.Watch = watch;
        // EXPECT rather than ASSERT, so a rejected script is reported and the run still goes on.
        EXPECT_EQ(Headless_SetScript(script.c_str()), 0) << Headless_ScriptError();
        run.Base = Plat_NowMicros();
        for (uint64_t& at : run.GrabAt) at += run.Base;
        // Two seconds after the last key; for t = 720 the deadline is Base + 2720000 microseconds.
        run.Deadline = run.Base + (t + 2000) * 1000;
        g_run = &run;
        // Window pool use and pointer level are taken before the menu opens, for the comparison
        // after it closes.
        const int windows = PoolInUse("windows"), pointer = MW_CursorLevel();
        Plat_AddPollHook(PollHook);
        // Blocks until the menu is closed, whether by the script's last key or by PollHook's Esc.
        DebugMenu(0);
        Plat_RemovePollHook(PollHook);
        g_run = nullptr;
        EXPECT_FALSE(run.TimedOut) << "the menu stayed open after the last key";
        // Closed, the menu has given its window back and shows the pointer
        // as it was.
        EXPECT_EQ(PoolInUse("windows"), windows);
        EXPECT_EQ(MW_CursorLevel(), pointer);
        Grabs grabs;
        // Names and frames are paired by index; frames that were never taken leave their names
        // out, and Shown then reports them missing, while a repeated name keeps only its later
        // frame.
        for (size_t i = 0; i < run.Grabs.size() && i < run.GrabNames.size(); ++i)
            grabs[run.GrabNames[i]] = run.Grabs[i];
        return grabs;
    }

    // The top menu page; its RAM line is formatted from LargestFreeBlock() at the time of the
    // comparison, so it matches only if that value is the same as when the menu drew it.
    static Page MainMenu()
    {
        Page p{"VexilVrell Debug Menu", {Format("RAM: %u", uint32_t(LargestFreeBlock()))}};
        for (const char* t : {"A) View World Events Queue", "B) View Advisor Profile", "C) View History File",
                              "D) View VexilVrell Events", "E) View Action Suggestions", "F) View Cinematics",
                              "G) Set Switches", "H) Free Sounds", "I) Voice Queue", "J) Memory Diagnostic",
                              "K) View Troops"})
            p.Lines.push_back(t);
        return p;
    }

    // Copies of the cabinet profiles from SetUp, restored in TearDown.
    TAdvisorProfile saved_[CABINET_POSTS];
};

// ---- the advisor browser ----------------------------------------------------------

TEST_F(DebugMenuTest, AdvisorBrowserShowsTheProfileAndItsThreeLists)
{
    // Static writable arrays, because the profile keeps char pointers to them, which must outlive
    // the menu run.
    static char title[] = "Dr.", first[] = "Ada", last[] = "Quill";
    // Post index 2, which the browser shows as "3 of 6" after two presses of Right.
    TAdvisorProfile& p = *ADV_Cabinet[2];
    p.Title = title;
    p.FirstName = first;
    p.LastName = last;
    p.Gender = 'F';
    p.Ethic = 4.5f, p.StartEthic = 4.0f, p.Ambition = 3.25f, p.StartAmbition = 3.0f;
    p.Hawkishness = 2.0f, p.Ego = 1.5f;
    p.Influence = 55.0f, p.Leadership = 40.0f, p.Popularity = 30.5f;
    p.Review[0] = 50.0f, p.Review[3] = 35.0f, p.Review[6] = 25.25f;
    p.CurrentPower = 45.75f;
    p.CabinetRank = 2, p.Mood = 20, p.MoodMax = 40;
    p.Concerns[0] = {5, CONCERN_HIGH_ANXIETY, 3, 60, 1};
    p.Concerns[1] = {3, CONCERN_HIGH_ANXIETY, 1, 40, 0};
    // Newer links to older, so newer is the first interrupt (Pending) and older is the second
    // (Expired).
    TAgendaItem older{CONCERN_HIGH_ANXIETY, AGENDA_OVERDUE, GAME_EPOCH, GAME_EPOCH + 3600, 2, 3, 7, -8, 4,
                      1.5f, 52.0f, 41.0f, 29.0f, nullptr};
    TAgendaItem newer{CONCERN_HIGH_ANXIETY, AGENDA_OPEN, GAME_EPOCH + 86400, GAME_EPOCH + 86400 + 7200, 1, 5, 0,
                      0, 0, 1.5f, 55.0f, 40.0f, 30.5f, &older};
    p.Agenda = &newer;
    TRecommendation taken{REC_TAKEN_LATE, 5, 3, 2, 4, GAME_EPOCH, GAME_EPOCH + 432000, 1,
                          1.5f, 3.25f, 55.0f, 40.0f, 30.5f, nullptr};
    p.Recommendations = &taken;

    // Right twice: the third post; Right on the last concern wraps to the
    // first, Esc goes back to the profile, Left on the first interrupt
    // wraps to the last, G redraws the profile; Left three times from the
    // third post: the second, the first, the last; any other key returns
    // to the menu.
    const Grabs g = Drive({{"b"},
                           {"Right"},
                           {"Right"},
                           {"h", "third post"},
                           {"Right", "first concern"},
                           {"Right", "second concern"},
                           {"Esc", "concerns wrapped"},
                           {"i", "profile after Esc"},
                           {"Left", "first interrupt"},
                           {"Esc", "interrupts wrapped"},
                           {"s"},
                           {"Esc", "suggestion"},
                           {"g"},
                           {"Left", "profile after G"},
                           {"Left"},
                           {"Left"},
                           {"Esc", "last post"},
                           {"Esc", "menu"}});
    // Each value in brackets comes from Review: Influence from Review[0] = 50, Leadership from
    // Review[3] = 35, Popularity from Review[6] = 25.25.
    const Page profile{"Advisor Profile",
                       {"3 of 6", "Name: Dr. Ada Quill", "Gender: Female", "Cabinet Position: Secretary of State",
                        "Ethic: 4.50 (4.00)", "Ambition: 3.25 (3.00)", "Hawkishness: 2.00", "Ego: 1.50",
                        "Influence: 55.00 (50.00)", "Leadership: 40.00 (35.00)", "Popularity: 30.50 (25.25)",
                        "Power: 45.75", "Rank: 2", "Mood: 20 of 40", "Condition: 0",
                        "Last Interrupt: January 2, 1993... 14:00"}};
    EXPECT_EQ(Shown(g, "third post", profile), "");
    const Page firstConcern{"Advisor Concerns",
                            {"1 of 2", "Type: 3", "Num Times: 1", "Urgency: Very Urgent", "HotSpot ID: 5",
                             "Country ID: Borduria", "Weight: 60"}};
    EXPECT_EQ(Shown(g, "first concern", firstConcern), "");
    EXPECT_EQ(Shown(g, "second concern",
                    {"Advisor Concerns",
                     {"2 of 2", "Type: 3", "Num Times: 0", "Urgency: Minimal Urgency", "HotSpot ID: 3",
                      "Country ID: Avalon", "Weight: 40"}}),
              "");
    // Right on the second of two concerns goes back to the first, so the page expected here is
    // firstConcern again.
    EXPECT_EQ(Shown(g, "concerns wrapped", firstConcern), "");
    EXPECT_EQ(Shown(g, "profile after Esc", profile), "");
    EXPECT_EQ(Shown(g, "first interrupt",
                    {"Advisor Interrupts",
                     {"Interrupt: 1 of 2", "Type: 3", "State: Pending",
                      "Response Time: January 2, 1993... 16:00", "Num Times: 1", "Subject ID: 5",
                      "Subject Value: 0, 0", "Urgency: No Urgency", "Ego: 1.50", "Influence: 55.00",
                      "Leadership: 40.00", "Popularity: 30.50"}}),
              "");
    EXPECT_EQ(Shown(g, "interrupts wrapped",
                    {"Advisor Interrupts",
                     {"Interrupt: 2 of 2", "Type: 3", "State: Expired",
                      "Response Time: January 1, 1993... 15:00", "Num Times: 2", "Subject ID: 3",
                      "Subject Value: 7, -8", "Urgency: Maximum Urgency", "Ego: 1.50", "Influence: 52.00",
                      "Leadership: 41.00", "Popularity: 29.00"}}),
              "");
    EXPECT_EQ(Shown(g, "suggestion",
                    {"Advisor Suggestions",
                     {"Suggestion: 1 of 1", "Action ID: 3 (" + std::string(ActionNames[3]) + ")",
                      "State: Answered Late", "Suggestion Time: January 1, 1993... 14:00",
                      "Response Time: January 6, 1993... 14:00", "Num Times: 1 of 4",
                      "Subject ID: Borduria (C)", "Ego: 1.50", "Ambition: 3.25", "Influence: 55.00",
                      "Leadership: 40.00", "Popularity: 30.50"}}),
              "");
    EXPECT_EQ(Shown(g, "profile after G", profile), "");
    // The sixth post was never set by this test; the expected page lists zeros, an empty name and
    // None for it.
    EXPECT_EQ(Shown(g, "last post",
                    {"Advisor Profile",
                     {"6 of 6", "Name: ", "Gender: Male", "Cabinet Position: Economic Advisor",
                      "Ethic: 0.00 (0.00)", "Ambition: 0.00 (0.00)", "Hawkishness: 0.00", "Ego: 0.00",
                      "Influence: 0.00 (0.00)", "Leadership: 0.00 (0.00)", "Popularity: 0.00 (0.00)",
                      "Power: 0.00", "Rank: 0", "Mood: 0 of 0", "Condition: 0", "Last Interrupt: None"}}),
              "");
    EXPECT_EQ(Shown(g, "menu", MainMenu()), "");
}

// ---- the traitor's cases and the action suggestions --------------------------------

TEST_F(DebugMenuTest, EmptyBrowsersReturnAtOnce)
{
    // With nothing to list, D, E and C each return to the main menu at once, so each next key is
    // read by the menu and each grab shows the main menu.
    const Grabs g =
        Drive({{"d"}, {"e", "after the cases"}, {"c", "after the suggestions"}, {"Esc", "after the history"}});
    for (const char* after : {"after the cases", "after the suggestions", "after the history"})
        EXPECT_EQ(Shown(g, after, MainMenu()), "");
}

// The queue browser names each entry's code as its type does: an action, a
// popularity hit, a threshold warning, an advisor interrupt.
TEST_F(DebugMenuTest, QueueBrowserNamesTheCodeByItsType)
{
    // Each entry pairs an event type and its code with the Event Code line the browser should show
    // for it.
    struct Entry {
        int16_t Type, Code, Acting, Victim;
        const char* Shown;
    } const entries[] = {{ET_COUNTRY_ACTION, 2, 3, 5, "Event Code: Dispatch Diplomatic Envoy"},
                         {ET_POPULARITY_HIT, -12, -1, -1, "Event Code: Popularity Hit -12%"},
                         {ET_WARNING, 3, 5, 3, "Event Code: Warning - Level 3"},
                         {ET_ADVISOR_INTERRUPT, 0, 3, -1, "Event Code: Advisor Interrupt: 3"}};
    const int n = 4;
    // The queue count is changed for the test and restored right after Drive, before any
    // expectation is checked.
    const int16_t savedCount = QSTUFF_QueueCount;
    for (int i = 0; i < n; i++) {
        TQueueRec q{};
        // Entry i is timed i + 1 days after GAME_EPOCH, which the page lists as its Time.
        q.timevalue = GAME_EPOCH + 86400u * uint32_t(i + 1);
        q.EventType = entries[i].Type, q.eventcode = entries[i].Code;
        q.ActingCountry = entries[i].Acting, q.VictimCountry = entries[i].Victim;
        // Shown on every page as "Who Knew: 2 255 255".
        q.WhoKnew[0] = 2, q.WhoKnew[1] = q.WhoKnew[2] = 0xFF;
        q.Parent = -1, q.Probability = 1.0, q.VVCaseId = -1;
        QSTUFF_Queue[i] = q;
    }
    QSTUFF_QueueCount = n;
    // Builds the expected page for entry i, whose Event ID is its index in the queue.
    auto page = [&](int i) {
        const char* dates[4] = {"January 2, 1993... 14:00", "January 3, 1993... 14:00", "January 4, 1993... 14:00",
                                "January 5, 1993... 14:00"};
        // Only ids 3 and 5 have names; any other id, including -1, is shown as None.
        auto name = [](int16_t c) { return c == 3 ? "Avalon" : c == 5 ? "Borduria" : "None"; };
        return Page{"World Events Queue",
                    {Format("%d of %d", i + 1, n), Format("Event ID: %d", i), Format("Time: %s", dates[i]),
                     Format("Event Type: %d", entries[i].Type), entries[i].Shown,
                     Format("Acting: %s", name(entries[i].Acting)), Format("Victim: %s", name(entries[i].Victim)),
                     "Status: Pending", "Old Ambition: 0.00", "Old Ethic: 0.00", "Hold Amount: 0",
                     "Who Knew: 2 255 255", "Parent: -1", "Probability: 1.00", "VV Event: Not a VexilVrell Event",
                     "CrisisResponses: 0"}};
    };
    // Right on the last entry wraps to the first, Left on the first to the
    // last.
    const Grabs g = Drive({{"a"},
                           {"Right", "entry 0"},
                           {"Right", "entry 1"},
                           {"Right", "entry 2"},
                           {"Right", "entry 3"},
                           {"Left", "wrapped right"},
                           {"Esc", "wrapped left"},
                           {"Esc"}});
    QSTUFF_QueueCount = savedCount;
    // Each grab shows the page before its own key, so "entry 3" is taken after three presses of
    // Right and before the fourth, which wraps back to entry 0.
    for (int i = 0; i < n; i++) EXPECT_EQ(Shown(g, "entry " + std::to_string(i), page(i)), "");
    EXPECT_EQ(Shown(g, "wrapped right", page(0)), "");
    EXPECT_EQ(Shown(g, "wrapped left", page(3)), "");
}

TEST_F(DebugMenuTest, CaseBrowserPagesAndFiltersFoundCases)
{
    // Three cases on the stack, linked both ways and set as the list's head and tail; TearDown
    // clears those pointers.
    TVVEvent cases[3] = {};
    for (int i = 0; i < 3; i++) {
        TVVEvent& e = cases[i];
        e.Status = i == 0 ? VVEVENT_HAPPENED : VVEVENT_PENDING;
        e.CaseId = uint16_t(7 + i);
        e.EventTime = GAME_EPOCH + 86400u * uint32_t(i + 1);
        e.ClueInterval = 28800u * uint32_t(i + 1);
        // Only cases 1 and 2 have their target found, so the filter leaves a list of two in which
        // case 1 is "1 of 2".
        e.TargetFound = i > 0;
        e.Stopped = i == 1;
        e.Suspects[0].Advisor = uint8_t(i), e.Suspects[1].Advisor = 4, e.Suspects[2].Advisor = 5;
        e.Drops = 3, e.DropsLeft = uint8_t(3 - i);
        // A zero next drop time is shown as None.
        e.NextDropTime = i == 2 ? 0 : GAME_EPOCH + 3600u;
        e.CurSuspect = i == 1 ? 2 : VVEVENT_NO_SUSPECT;
        e.Prev = i > 0 ? &cases[i - 1] : nullptr;
        e.Next = i < 2 ? &cases[i + 1] : nullptr;
    }
    VRELL_CaseListHead = &cases[0];
    VRELL_CaseListTail = &cases[2];
    // i is the case's index, n its position in the list shown and of the length of that list; the
    // filtered list shows case 2 as page(2, 2, 2).
    auto page = [&](int i, int n, int of) {
        const char* times[3] = {"January 2, 1993... 14:00", "January 3, 1993... 14:00", "January 4, 1993... 14:00"};
        return Page{"VexilVrell Events",
                    {Format("%d of %d", n, of), Format("Event ID: %04d", 7 + i), Format("Time: %s", times[i]),
                     i == 0 ? "State: Happened" : "State: Pending", Format("Time Between Clues: %d", 28800 * (i + 1)),
                     i == 0 ? "Is Found/Stopped: False/False" : i == 1 ? "Is Found/Stopped: True/True"
                                                                       : "Is Found/Stopped: True/False",
                     Format("Advisors: %d 4 5", i), "Num Clues: 3", Format("Num Clues Left: %d", 3 - i),
                     i == 2 ? "Next Clue Time: None" : "Next Clue Time: January 1, 1993... 15:00",
                     i == 1 ? "Under Investigation: 2" : "Under Investigation: None"}};
    };
    // Left on the first case wraps to the last; F keeps only the cases
    // whose target was found, Right on the last of them wraps; F again:
    // every case.
    const Grabs g = Drive({{"d"},
                           {"Left", "first case"},
                           {"f", "left wrapped"},
                           {"Right", "first found"},
                           {"Right", "second found"},
                           {"f", "found wrapped"},
                           {"Esc", "every case again"},
                           {"Esc"}});
    EXPECT_EQ(Shown(g, "first case", page(0, 1, 3)), "");
    EXPECT_EQ(Shown(g, "left wrapped", page(2, 3, 3)), "");
    EXPECT_EQ(Shown(g, "first found", page(1, 1, 2)), "");
    EXPECT_EQ(Shown(g, "second found", page(2, 2, 2)), "");
    // Each press of F starts again at the first case of the new list: the filtered list shows case
    // 1, and the full list after the second F shows case 0.
    EXPECT_EQ(Shown(g, "found wrapped", page(1, 1, 2)), "");
    EXPECT_EQ(Shown(g, "every case again", page(0, 1, 3)), "");
}

TEST_F(DebugMenuTest, ActionSuggestionsByCountryThenAdvisor)
{
    // Static writable arrays for the names of posts 1 and 4, which the profiles keep as pointers.
    static char first1[] = "Ben", last1[] = "Cole", first4[] = "Dora", last4[] = "Eyre";
    ADV_Cabinet[1]->FirstName = first1, ADV_Cabinet[1]->LastName = last1;
    ADV_Cabinet[4]->FirstName = first4, ADV_Cabinet[4]->LastName = last4;
    // Cole's list runs r15a, r15b, r13 and Eyre's holds only r43; the pages group them by country
    // id (3 before 5), then by post, with rows in list order.
    TRecommendation r13{REC_EXPIRED, 3, 9, 0, 1, GAME_EPOCH, GAME_EPOCH + 1, 0, 0, 0, 0, 0, 0, nullptr};
    TRecommendation r15b{REC_OPEN, 5, 2, 0, 1, GAME_EPOCH, GAME_EPOCH + 1, 0, 0, 0, 0, 0, 0, &r13};
    TRecommendation r15a{REC_TAKEN, 5, 0, 0, 1, GAME_EPOCH, GAME_EPOCH + 1, 0, 0, 0, 0, 0, 0, &r15b};
    TRecommendation r43{REC_OPEN, 3, 14, 0, 1, GAME_EPOCH, GAME_EPOCH + 1, 0, 0, 0, 0, 0, 0, nullptr};
    ADV_Cabinet[1]->Recommendations = &r15a;
    ADV_Cabinet[4]->Recommendations = &r43;
    // The action name is padded on the right to 40 characters after two spaces, and the state
    // follows.
    auto row = [](int code, const char* state) { return Format("  %-40s %s", ActionNames[code], state); };
    const Page avalonCole{"Action Suggestions", {"1 of 3", "Country: Avalon", "Advisor: Cole, Ben", row(9, "Expired")}};
    const Page avalonEyre{"Action Suggestions",
                          {"2 of 3", "Country: Avalon", "Advisor: Eyre, Dora", row(14, "Pending")}};
    const Page borduria{"Action Suggestions",
                        {"3 of 3", "Country: Borduria", "Advisor: Cole, Ben", row(0, "Answered"), row(2, "Pending")}};
    // Right on the last page wraps, and Left on the first.
    const Grabs g = Drive({{"e"},
                           {"Right", "first page"},
                           {"Right", "second page"},
                           {"Right", "third page"},
                           {"Left", "wrapped right"},
                           {"Esc", "wrapped left"},
                           {"Esc", "menu"}});
    EXPECT_EQ(Shown(g, "first page", avalonCole), "");
    EXPECT_EQ(Shown(g, "second page", avalonEyre), "");
    EXPECT_EQ(Shown(g, "third page", borduria), "");
    EXPECT_EQ(Shown(g, "wrapped right", avalonCole), "");
    EXPECT_EQ(Shown(g, "wrapped left", borduria), "");
    EXPECT_EQ(Shown(g, "menu", MainMenu()), "");
}

// ---- the taunt launcher --------------------------------------------------------------

struct TauntWatch {
    Frame Picture; // what the picture shows at the screen's top left
    bool PictureSeen = false;
    bool VoiceWithPicture = false;
    bool VoiceSeen = false;
    TMwPaletteEntry Colours[256]; // the picture's own palette
    bool ColoursWithVoice = true; // every time the voice spoke over the picture
};
// Set only for the taunt runs; WatchTaunt dereferences it without a check.
TauntWatch* g_taunt = nullptr;
constexpr int PIC_W = 16, PIC_H = 48; // left of the developer window

// Any active sample slot that holds a handle other than NULL_SAMPLE_HANDLE counts as a voice
// playing.
bool VoicePlaying()
{
    for (TActiveSample* s : DBASE_ActiveSamples)
        if (s && s->SampleHandle != NULL_SAMPLE_HANDLE) return true;
    return false;
}

// Called at every poll through TMenuRun::Watch; it records whether the picture, the voice, or both
// were seen in the same poll.
void WatchTaunt()
{
    // Compares the strip at the screen's top left with the picture's first 16 columns.
    const bool picture = Grab(0, 0, PIC_W, PIC_H) == g_taunt->Picture;
    const bool voice = VoicePlaying();
    g_taunt->PictureSeen |= picture;
    g_taunt->VoiceSeen |= voice;
    g_taunt->VoiceWithPicture |= picture && voice;
    // The palette is read only when picture and voice are seen together, so ColoursWithVoice stays
    // true if they never meet; VoiceWithPicture is checked on its own.
    if (picture && voice) {
        TMwPaletteEntry now[256];
        MW_ReadPalette(0, 256, now);
        g_taunt->ColoursWithVoice &= std::memcmp(now, g_taunt->Colours, sizeof now) == 0;
    }
}

TEST_F(DebugMenuTest, TauntLauncherPlaysThePictureAndAClipOverTheSavedScreen)
{
    // A picture 64 x 48 whose every pixel differs from the screen under it.
    const int w = 64, h = 48;
    flcfile::Bytes frame(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) frame[size_t(y) * w + x] = uint8_t(100 + (x + y) % 50);
    flcfile::Palette pal(768);
    // Each byte wraps at 256: i = 40 gives 280, stored as 24.
    for (int i = 0; i < 768; i++) pal[size_t(i)] = uint8_t(i * 7);
    const flcfile::Bytes flc = flcfile::WriteFlc(w, h, {frame}, &pal);
    // A quarter second at 22050 samples per second is 5512 samples, a sawtooth from -7500 up to
    // 7200.
    std::vector<int16_t> pcm(22050 / 4);
    for (size_t i = 0; i < pcm.size(); i++) pcm[i] = int16_t((i % 50) * 300 - 7500);
    const assetio::Bytes cmp = cmpfile::Encode(pcm);
    std::snprintf(GameConfig.DataDir, sizeof GameConfig.DataDir, "cd\\");
    std::filesystem::create_directories("cd/vvadvis");
    std::filesystem::create_directories("advisors/vos");

    struct Case {
        const char* name;
        bool picture, voice;
    };
    // One case for each combination of picture file and voice file being present.
    const Case cases[] = {
        {"picture and voice", true, true},
        {"picture only", true, false},
        {"voice only", false, true},
        {"neither", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed);
        // The clip the draw will take.
        Crt_Srand(99);
        // The draw is done here first to learn the category and clip, then the marks are cleared
        // and the generator reseeded, so the menu's draw, from the same seed, is expected to
        // repeat it.
        const int16_t category = RandomRange(0, 7);
        const int16_t clip = ChooseTauntClip(category);
        const uint32_t marked = VRELL_TauntUsed[category];
        std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed);
        Crt_Srand(99);
        // Files from the previous case are removed, so only this case's picture and clip exist.
        std::filesystem::remove_all("advisors/vos");
        std::filesystem::create_directories("advisors/vos");
        std::filesystem::remove("cd/vvadvis/v5.flc");
        // Pool character 4 (vos), picture 'F' = 5.
        if (c.voice) WriteBytes("advisors/vos/vosvvt" + std::to_string(clip) + ".cmp", cmp);
        if (c.picture) WriteBytes("cd/vvadvis/v5.flc", flc);

        // The screen under the window: a plain colour the picture never shows.
        MW_BackColor(77);
        // The whole 640 by 480 screen is filled with colour 77, so after the taunt the strip can
        // be checked as restored.
        MW_EraseRect(0, 0, 640, 480);
        TMwPaletteEntry before[256], after[256];
        MW_ReadPalette(0, 256, before);
        // The palette copy as an earlier film left it: black.
        std::memset(FLC_PaletteCopy, 0, sizeof FLC_PaletteCopy);
        TauntWatch watch;
        // The picture fades in to its own colours: 8-bit components, as
        // the palette keeps them in its upper byte.
        for (int i = 0; i < 256; i++)
            watch.Colours[i] = {uint16_t(pal[size_t(3 * i)] * 256), uint16_t(pal[size_t(3 * i + 1)] * 256),
                                uint16_t(pal[size_t(3 * i + 2)] * 256)};
        // The expected strip is the first 16 columns of the 64-wide frame, as the picture would
        // show at the screen's top left.
        watch.Picture = Frame(size_t(PIC_W) * PIC_H);
        for (int y = 0; y < PIC_H; y++)
            for (int x = 0; x < PIC_W; x++) watch.Picture[size_t(y) * PIC_W + x] = frame[size_t(y) * w + x];
        g_taunt = &watch;
        // A digit picks the advisor; back to the launcher after the taunt.
        const Grabs g = Drive(
            {{"f"}, {"6"}, {"5"}, {"f", "advisor picked"}, {"Esc", "after the taunt", 8000}, {"Esc"}, {"Esc"}},
            WatchTaunt);
        g_taunt = nullptr;
        // The advisor page has the advisor's name as its title, no rows, and the prompt centred.
        EXPECT_EQ(Shown(g, "advisor picked", {"Vos", {}, "Select 'A' thru 'V'."}), "");
        EXPECT_EQ(Shown(g, "after the taunt",
                        {"Cinematics",
                         {"1) Action", "2) Intro", "3) Outro", "4) Entrance/Transition", "5) Advisor Room",
                          "6) VexilVrell Taunt", "7) Accusation (Guilty)", "8) Accusation (Innocent)",
                          "9) Post Accusation"}}),
                  "");
        // The marks after the menu's taunt must equal those from the draw made before it.
        EXPECT_EQ(VRELL_TauntUsed[category], marked) << "the clip of the draw is marked spoken";
        EXPECT_EQ(watch.PictureSeen, c.picture);
        EXPECT_EQ(watch.VoiceSeen, c.voice);
        EXPECT_EQ(watch.VoiceWithPicture, c.picture && c.voice) << "the voice speaks over the picture";
        EXPECT_TRUE(watch.ColoursWithVoice) << "the picture is seen in its own colours";
        // The screen and the palette are as before.
        EXPECT_EQ(Grab(0, 0, PIC_W, PIC_H), Frame(size_t(PIC_W) * PIC_H, 77));
        MW_ReadPalette(0, 256, after);
        // The palette must equal the one read before the picture faded in.
        EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
        EXPECT_FALSE(VoicePlaying());
    }
}

} // namespace
