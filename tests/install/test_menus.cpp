// The installer's menu boxes, its start on the CD and the walk through its
// menu tree with the arrow keys and Enter.
#include "install_fixture.h"

using namespace install_test;

namespace {

int g_actionCalls = 0;
int g_actionId = 0;
void CountAction(TMenuBox*, int id)
{
    ++g_actionCalls;
    g_actionId = id;
}

} // namespace

class MenuBox : public InstallTest {};

TEST_F(MenuBox, ItemsKeepIdOrderAndAnIdAppearsOnce)
{
    TMenuBox* box = NewMenuBox(10, 20, 6, 40);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->FrameColour, 1);
    EXPECT_EQ(box->ColourA, 0);
    EXPECT_EQ(box->ColourB, 15);
    // Ids 1..rows are taken, anything else refused without a change.
    EXPECT_EQ(AddMenuItem(box, 0, 0, "zero", CountAction), nullptr);
    EXPECT_EQ(AddMenuItem(box, -1, 0, "minus", CountAction), nullptr);
    EXPECT_EQ(AddMenuItem(box, 7, 0, "seven", CountAction), nullptr);
    EXPECT_EQ(box->FirstItem, nullptr);
    AddMenuItem(box, 5, 0, "five", CountAction);
    AddMenuItem(box, 2, 0, "two", CountAction);
    AddMenuItem(box, 6, 0, "six", nullptr);
    AddMenuItem(box, 3, 0, "three", CountAction);
    TMenuItem* again = AddMenuItem(box, 3, 1, "THREE", nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, FindMenuItem(box, 3)) << "the item of that id is replaced, not added";
    std::vector<int> ids;
    std::vector<std::string> texts;
    for (TMenuItem* it = box->FirstItem; it; it = it->Next) {
        ids.push_back(it->Id);
        texts.push_back(it->Text);
        if (it->Next) {
            EXPECT_EQ(it->Next->Previous, it);
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 5, 6}));
    EXPECT_EQ(texts, (std::vector<std::string>{"two", "THREE", "five", "six"}));
    EXPECT_EQ(box->LastItem->Id, 6);
    EXPECT_EQ(again->Alignment, 1);
    EXPECT_EQ(again->Action, nullptr);
    FreeMenuBox(box);
    FreeMenuBox(nullptr);
}

TEST_F(MenuBox, DrawsFrameAndItemsWhereTheirAlignmentSays)
{
    GR_SetVideoMode(GR_TEXTC80);
    TMenuBox* box = NewMenuBox(10, 20, 6, 40);
    AddMenuItem(box, 2, 0, "left", CountAction);
    AddMenuItem(box, 3, 1, "centred", CountAction); // column 20 + (40 - 7) / 2 = 36
    AddMenuItem(box, 4, 2, "lower", CountAction);   // row 10 + 4 = 14
    AddMenuItem(box, 5, 7, "nowhere", CountAction);
    DrawMenuBox(box);
    EXPECT_EQ(RowAt(10, 20, 40), std::string(40, ' '));
    EXPECT_EQ(Attr(10, 20) >> 4, 1) << "frame in blue";
    EXPECT_EQ(Attr(10, 59) >> 4, 1);
    EXPECT_EQ(Attr(10, 60) >> 4, 0) << "not wider than the box";
    for (int r = 11; r <= 14; ++r) {
        EXPECT_EQ(Attr(r, 20) >> 4, 1) << r;
        EXPECT_EQ(Attr(r, 59) >> 4, 1) << r;
        EXPECT_EQ(Attr(r, 30) >> 4, 0) << "the inside is not painted: " << r;
    }
    EXPECT_EQ(Attr(15, 40) >> 4, 1) << "bottom frame line";
    EXPECT_EQ(RowAt(11, 21, 4), "left");
    EXPECT_EQ(Attr(11, 21), 0x0F) << "white on black";
    EXPECT_EQ(RowAt(12, 36, 7), "centred");
    EXPECT_EQ(RowAt(14, 21, 5), "lower");
    EXPECT_EQ(Row(13).find("lower"), std::string::npos);
    EXPECT_EQ(Row(14).find("nowhere"), std::string::npos);

    SelectMenuItem(box, 3);
    EXPECT_EQ(INSTALL_CurrentBox, box);
    EXPECT_EQ(Attr(12, 36), 0x70) << "selected: black on the light background";
    // Closing clears the whole rectangle, frame included.
    CloseMenuBox(box);
    for (int r = 10; r <= 15; ++r)
        EXPECT_EQ(RowAt(r, 20, 40), std::string(40, ' ')) << r;
    EXPECT_EQ(Attr(10, 20), 0x00);
    FreeMenuBox(box);
}

TEST_F(MenuBox, UpAndDownSkipItemsWithoutActionAndWrap)
{
    GR_SetVideoMode(GR_TEXTC80);
    TMenuBox* box = NewMenuBox(10, 20, 9, 40);
    AddMenuItem(box, 2, 0, "title", nullptr);
    AddMenuItem(box, 3, 0, "first", CountAction);
    AddMenuItem(box, 4, 0, "note", nullptr);
    AddMenuItem(box, 5, 0, "second", CountAction);
    AddMenuItem(box, 7, 0, "third", CountAction);
    DrawMenuBox(box);
    SelectMenuItem(box, 2); // no action: nothing is selected
    EXPECT_EQ(box->SelectedItem, nullptr);
    MenuDown(); // no selection: nothing moves
    EXPECT_EQ(box->SelectedItem, nullptr);
    SelectMenuItem(box, 3);
    struct Step {
        bool down;
        const char* expect;
    };
    const Step steps[] = {{true, "second"}, {true, "third"}, {true, "first"},  // wraps past the end
                          {false, "third"}, {false, "second"}, {false, "first"}};
    for (const Step& s : steps) {
        s.down ? MenuDown() : MenuUp();
        EXPECT_EQ(Selected(), s.expect);
    }
    // The old line goes back to the normal colours.
    EXPECT_EQ(Attr(13, 21), 0x0F);
    EXPECT_EQ(Attr(12, 21), 0x70);
    SelectMenuItem(box, 4); // no action, and an absent id: the selection stays
    SelectMenuItem(box, 8);
    SelectMenuItem(box, -1);
    EXPECT_EQ(Selected(), "first");
    g_actionCalls = 0;
    MenuEnter();
    EXPECT_EQ(g_actionCalls, 1);
    EXPECT_EQ(g_actionId, 3);
    FreeMenuBox(box);

    // With one item that acts, Up and Down keep it.
    TMenuBox* one = NewMenuBox(5, 5, 5, 20);
    AddMenuItem(one, 2, 0, "help", nullptr);
    AddMenuItem(one, 3, 0, "only", CountAction);
    AddMenuItem(one, 4, 0, "line", nullptr);
    SelectMenuItem(one, 3);
    MenuDown();
    EXPECT_EQ(Selected(), "only");
    MenuUp();
    EXPECT_EQ(Selected(), "only");
    EXPECT_EQ(Attr(7, 6), 0x70);
    FreeMenuBox(one);
}

class InstallerStart : public InstallTest {};

TEST_F(InstallerStart, WithoutScTxtItEndsBeforeTheScreen)
{
    fs::remove(D() / "sc.txt");
    testing::internal::CaptureStdout();
    EXPECT_EQ(InstallMain(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nINSTALL v1.0\n\nCannot find sc.txt.\n");
    EXPECT_EQ(INSTALL_TitleBox, nullptr);
    EXPECT_EQ(Row(1), std::string(80, ' ')) << "the screen was never switched";
}

TEST_F(InstallerStart, ReadsTheTimerRatesAndShowsTheMenuWithTheCdFound)
{
    WriteText(D() / "sc.txt", "45\n60\n12\n"); // fewer than 32 numbers: the rest stay 0
    Start();
    EXPECT_EQ(startOutput_, "\nINSTALL v1.0\n\n");
    EXPECT_EQ(INSTALL_TimerRates[0], 45);
    EXPECT_EQ(INSTALL_TimerRates[2], 12);
    EXPECT_EQ(INSTALL_TimerRates[3], 0);
    EXPECT_EQ(INSTALL_TimerRates[31], 0);
    EXPECT_EQ(GR_GetCursorShape(), 0x2000) << "the cursor is hidden";

    EXPECT_EQ(RowAt(2, 27, 28), "VexilVrell Setup and Install"); // 1 + (80 - 28) / 2
    EXPECT_EQ(RowAt(3, 2, 44), "VexilVrell Directory: Needs to be installed.");
    EXPECT_EQ(RowAt(4, 2, 74), "Sound Card: Needs to be installed.                   IO:000h IRQ:00 DMA:00");
    EXPECT_EQ(RowAt(11, 24, 27), "Install & setup VexilVrell.");
    EXPECT_EQ(RowAt(14, 24, 22), "Exit and save changes.");
    EXPECT_EQ(RowAt(23, 2, 66), "Press [ENTER] to select, and the up and down arrow keys to choose.");
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_MainMenu);
    EXPECT_EQ(Selected(), "Install & setup VexilVrell.");
    EXPECT_EQ(Attr(11, 24), 0x70);

    // The CD was found on D: centred on row 18 at (80 - 31) / 2, in cyan.
    const std::string found = "VEXILVRELL CD found in Drive D.";
    EXPECT_EQ(RowAt(18, 24, 31), found);
    EXPECT_EQ(Attr(18, 24), 0x03);
    EXPECT_EQ(INSTALL_SourcePath, "D:\\");
    EXPECT_EQ(INSTALL_MessagePending, 1);

    // The next key takes the message away and is handled as usual.
    Press({"Down"});
    EXPECT_EQ(Row(18), std::string(80, ' '));
    EXPECT_EQ(INSTALL_MessagePending, 0);
    EXPECT_EQ(Selected(), "Setup sound.");
    // Left, Right, Escape and letters do nothing.
    Press({"Left", "Right", "Esc", "a", "Q"});
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_MainMenu);
    EXPECT_EQ(Selected(), "Setup sound.");
    EXPECT_EQ(End(), 0);
    EXPECT_EQ(endOutput_, "You must install VexilVrell before you can play.\n");
}

TEST_F(InstallerStart, CdOnAnotherDriveOrOnNone)
{
    // The marker on drive F only: the search goes from C upwards. Drive E is
    // an installed game's folder, whose copy of the marker does not make it
    // the CD: the installer's record beside it says so.
    std::string f = MakeTempDir("cdf");
    fs::rename(D() / INSTALL_CD_MARKER, fs::path(f) / INSTALL_CD_MARKER);
    ASSERT_EQ(Dos_MapDrive('F', f.c_str()), 0);
    const std::string e = MakeTempDir("game");
    WriteText(fs::path(e) / INSTALL_CD_MARKER, "VexilVrell CD\n");
    WriteText(fs::path(e) / INSTALL_RECORD_NAME, "E:\\\n");
    ASSERT_EQ(Dos_MapDrive('E', e.c_str()), 0);
    Start();
    Dos_MapDrive('E', nullptr);
    fs::remove_all(e);
    EXPECT_EQ(INSTALL_SourcePath, "F:\\");
    EXPECT_EQ(FindMenuItem(INSTALL_InstallMenu, 2)->Text, "Source (CD-ROM) Drive: F:\\");
    EXPECT_NE(Row(18).find("VEXILVRELL CD found in Drive F."), std::string::npos);
    End();
    fs::remove_all(f);

    // The search ends at Y: the marker on Y is found, on Z it is not.
    Dos_MapDrive('F', nullptr);
    for (char drive : {'Y', 'Z'}) {
        ResetInstaller();
        const std::string d = MakeTempDir(drive == 'Y' ? "cdy" : "cdz");
        std::ofstream(fs::path(d) / INSTALL_CD_MARKER) << "VexilVrell\n";
        ASSERT_EQ(Dos_MapDrive(drive, d.c_str()), 0);
        Start();
        EXPECT_EQ(INSTALL_SourcePath, drive == 'Y' ? "Y:\\" : "D:\\") << drive;
        End();
        Dos_MapDrive(drive, nullptr);
        fs::remove_all(d);
    }

    // Nowhere: two lines, and the source stays D.
    ResetInstaller();
    Dos_MapDrive('F', nullptr);
    Start();
    EXPECT_EQ(INSTALL_SourcePath, "D:\\");
    EXPECT_EQ(RowAt(18, 28, 24), "VEXILVRELL CD not found.");
    const std::string second = "Please go to the Install Menu and select your Source Drive.";
    EXPECT_EQ(RowAt(19, (80 - int(second.size())) / 2, int(second.size())), second);
    Press({"Up"});
    EXPECT_EQ(Row(19), std::string(80, ' ')) << "both message rows are erased";
    EXPECT_EQ(Selected(), "Exit and save changes.");
    End();
}

class MenuTree : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        Start();
    }
};

TEST_F(MenuTree, EveryBoxOpensAndReturnsWhereTheTreeSays)
{
    // Each step: keys, then the box on screen and its selected item.
    struct Step {
        std::vector<const char*> keys;
        TMenuBox** box;
        const char* selected;
    };
    const Step steps[] = {
        {{"Enter"}, &INSTALL_InstallMenu, "Source (CD-ROM) Drive: D:\\"},
        {{"Enter"}, &INSTALL_DriveMenu, "C:"},
        {{"Up", "Enter"}, &INSTALL_InstallMenu, "Source (CD-ROM) Drive: D:\\"}, // Return
        {{"Down", "Down", "Enter"}, &INSTALL_SizeMenu, "Minimum (20 Megabytes)"},
        {{"Up", "Enter"}, &INSTALL_InstallMenu, "Install Size: Recommended (25 Megabytes)"}, // back on item 4
        {{"Down", "Down", "Enter"}, &INSTALL_MainMenu, "Install & setup VexilVrell."},
        {{"Down", "Enter"}, &INSTALL_SoundMenu, "Auto detect sound card & settings."},
        {{"Down", "Enter"}, &INSTALL_CardList, "Sound Blaster 8-bit"},
        // The card list's Return goes to the detect menu, not the sound menu.
        {{"Up", "Enter"}, &INSTALL_DetectMenu, "Attempt to detect the selected card."},
        {{"Down", "Enter"}, &INSTALL_SoundMenu, "Auto detect sound card & settings."},
        {{"Down", "Enter", "Enter"}, &INSTALL_SettingsMenu, "Set IO"}, // a card chosen
        {{"Enter"}, &INSTALL_IoList, "IO: 200h"},
        {{"Up", "Enter"}, &INSTALL_SettingsMenu, "Set IO"},
        {{"Down", "Enter"}, &INSTALL_IrqList, "IRQ:  2"},
        {{"Up", "Enter"}, &INSTALL_SettingsMenu, "Set IO"},
        {{"Down", "Down", "Enter"}, &INSTALL_DmaList, "DMA:  0"},
        {{"Up", "Enter"}, &INSTALL_SettingsMenu, "Set IO"},
        // "Return to the main menu." goes back to the card list.
        {{"Up", "Enter"}, &INSTALL_CardList, "Sound Blaster 8-bit"},
        {{"Up", "Enter", "Down", "Enter"}, &INSTALL_SoundMenu, "Auto detect sound card & settings."},
        {{"Up", "Enter"}, &INSTALL_MainMenu, "Install & setup VexilVrell."},
    };
    int n = 0;
    for (const Step& s : steps) {
        for (const char* k : s.keys)
            Press({k});
        EXPECT_EQ(INSTALL_CurrentBox, *s.box) << "step " << n;
        EXPECT_EQ(Selected(), s.selected) << "step " << n;
        ++n;
    }
    // The box on screen is the current one: its first item's text is there,
    // the frame of the one before is gone.
    EXPECT_EQ(RowAt(11, 24, 27), "Install & setup VexilVrell.");
    EXPECT_EQ(Row(17), std::string(80, ' ')) << "the list box's bottom line was cleared";
    Press({"Down", "Down", "Enter"}); // Exit without saving changes.
    EXPECT_EQ(INSTALL_ExitRequested, 1);
    EXPECT_EQ(End(), 0);
}

TEST_F(MenuTree, EveryBoxStandsWhereTheTreePutsItWithItsItemsInOrder)
{
    // Each box as the player reaches it: its blue frame from (row, column)
    // over rows x width cells, and its items' texts one a line from the line
    // below the top frame line, one column in from the left.
    struct Box {
        std::vector<const char*> keys; // from the box before
        TMenuBox** box;
        int row, column, rows, width;
        std::vector<const char*> items; // ids 2, 3, ...
    };
    const char* const back = "Return to the previous menu.";
    const Box boxes[] = {
        {{}, &INSTALL_TitleBox, 1, 1, 5, 80, {}},
        {{}, &INSTALL_HelpBox, 22, 1, 3, 80, {}},
        {{},
         &INSTALL_MainMenu,
         10, 23, 6, 34,
         {"Install & setup VexilVrell.", "Setup sound.", "Exit without saving changes.", "Exit and save changes."}},
        {{"Enter"},
         &INSTALL_InstallMenu,
         10, 12, 7, 55,
         {"Source (CD-ROM) Drive: D:\\", "Destination Path: C:\\VV", "Install Size: Recommended (25 Megabytes)",
          "Install VexilVrell now.", back}},
        {{"Enter"}, &INSTALL_DriveMenu, 10, 20, 9, 40, {"C:", "D:", "E:", "F:", "G:", "H:", back}},
        {{"Up", "Enter", "Down", "Down", "Enter"},
         &INSTALL_SizeMenu,
         10, 20, 5, 40,
         {"Minimum (20 Megabytes)", "Recommended (25 Megabytes)", back}},
        {{"Up", "Enter", "Down", "Down", "Enter", "Down", "Enter"},
         &INSTALL_SoundMenu,
         10, 20, 6, 40,
         {"Auto detect sound card & settings.", "Manually select sound card & settings.", "Sound test.", back}},
        {{"Down", "Enter"},
         &INSTALL_CardList,
         10, 15, 9, 50,
         {"Sound Blaster 8-bit", "Sound Blaster Pro 8-bit", "Sound Master II 8-bit", "MV PAS 8-bit", "MV PAS 16-bit",
          "More sound cards.", back}},
        {{"Up", "Enter"},
         &INSTALL_DetectMenu,
         10, 18, 4, 44,
         {"Attempt to detect the selected card.", "Use the selected card, no questions asked."}},
        {{"Down", "Enter", "Down", "Enter", "Enter"},
         &INSTALL_SettingsMenu,
         10, 20, 6, 40,
         {"Set IO", "Set IRQ", "Set DMA", "Return to the main menu."}},
        {{"Enter"},
         &INSTALL_IoList,
         10, 20, 11, 40,
         {"IO: 200h", "IO: 210h", "IO: 220h", "IO: 230h", "IO: 240h", "IO: 250h", "IO: 260h", "More IO Ports.", back}},
        {{"Up", "Enter", "Down", "Enter"},
         &INSTALL_IrqList,
         10, 20, 11, 40,
         {"IRQ:  2", "IRQ:  3", "IRQ:  4", "IRQ:  5", "IRQ:  6", "IRQ:  7", "IRQ:  8", "More IRQs.", back}},
        {{"Up", "Enter", "Down", "Down", "Enter"},
         &INSTALL_DmaList,
         10, 20, 11, 40,
         {"DMA:  0", "DMA:  1", "DMA:  2", "DMA:  3", "DMA:  4", "DMA:  5", "DMA:  6", "More DMAs.", back}},
    };
    for (const Box& b : boxes) {
        for (const char* k : b.keys)
            Press({k});
        SCOPED_TRACE(b.row * 1000 + b.column);
        if (!b.items.empty()) {
            EXPECT_EQ(INSTALL_CurrentBox, *b.box);
        }
        const int bottom = b.row + b.rows - 1, right = b.column + b.width - 1;
        for (int r : {b.row, bottom})
            for (int c : {b.column, right})
                EXPECT_EQ(Attr(r, c) >> 4, 1) << "frame at " << r << "," << c;
        EXPECT_EQ(Attr(b.row + 1, b.column + 1) >> 4 == 1, false) << "the inside is not frame";
        if (right < 80) {
            EXPECT_EQ(Attr(b.row, right + 1) >> 4, 0) << "no wider";
        }
        if (b.column > 1) {
            EXPECT_EQ(Attr(b.row, b.column - 1) >> 4, 0) << "no further left";
        }
        if (bottom < 21) {
            EXPECT_EQ(Attr(bottom + 1, b.column) >> 4, 0) << "no taller";
        }
        int line = b.row + 1;
        for (const char* text : b.items) {
            const std::string t = text;
            EXPECT_EQ(RowAt(line, b.column + 1, int(t.size()) + 1), t + " ") << "line " << line;
            ++line;
        }
        // Nothing more below the last item, up to the bottom frame line.
        for (; !b.items.empty() && line < bottom; ++line)
            EXPECT_EQ(RowAt(line, b.column + 1, b.width - 2), std::string(size_t(b.width - 2), ' ')) << line;
    }
    End();
}
namespace {
// The screen while the path editor waits for a key.
uint16_t g_typingShape = 0;
std::string g_typingRow;
int g_promptAttr = 0;
void LookWhileTyping()
{
    if (INSTALL_CurrentBox != INSTALL_HelpBox)
        return;
    g_typingShape = GR_GetCursorShape();
    g_typingRow = Row(23);
    g_promptAttr = Attr(23, 2);
}
} // namespace

TEST_F(MenuTree, TheDestinationIsTypedAfterItsPromptWithTheCursorShown)
{
    Press({"Enter", "Down"});
    g_typingShape = 0;
    g_typingRow.clear();
    Plat_AddPollHook(LookWhileTyping);
    Run({"Enter", "text:C:\\GAME", "Enter"});
    Plat_RemovePollHook(LookWhileTyping);
    // The prompt in the help box's first line from column 2, white on black,
    // what is typed right after it, under an underline cursor.
    const std::string prompt = "Enter new destination directory path: ";
    EXPECT_EQ(g_typingRow.substr(1, prompt.size() + 8), prompt + "C:\\GAME ");
    EXPECT_EQ(g_promptAttr, 0x0F);
    EXPECT_EQ(g_typingShape, 0x0607);
    EXPECT_EQ(GR_GetCursorShape(), 0x2000) << "hidden again afterwards";
    EXPECT_EQ(INSTALL_DestPath, "C:\\GAME");
    End();
}

TEST_F(MenuTree, ChoosingTheSourceDriveAndTheSize)
{
    Press({"Enter", "Enter"});
    for (int i = 0; i < 5; ++i)
        Press({"Down"}); // H:
    EXPECT_EQ(Selected(), "H:");
    Press({"Enter"});
    // Nothing is tested on the chosen drive.
    EXPECT_EQ(INSTALL_SourcePath, "H:\\");
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_InstallMenu);
    EXPECT_EQ(Selected(), "Source (CD-ROM) Drive: H:\\");
    EXPECT_EQ(RowAt(11, 13, 26), "Source (CD-ROM) Drive: H:\\");
    EXPECT_EQ(SourceIsCd(), 0);

    Press({"Down", "Down", "Enter", "Enter"}); // Minimum
    EXPECT_EQ(INSTALL_Size, 0);
    EXPECT_EQ(Selected(), "Install Size: Minimum (20 Megabytes)");
    Press({"Enter", "Down", "Enter"});
    EXPECT_EQ(INSTALL_Size, 1);
    EXPECT_EQ(RowAt(13, 13, 40), "Install Size: Recommended (25 Megabytes)");
    End();
}

TEST_F(MenuTree, TypingTheDestination)
{
    Press({"Enter", "Down"});
    // Typed anew; characters outside A-Z, a-z, 0-9, ":" and "\" are ignored,
    // Backspace takes the last one back, Enter ends (the old text is gone).
    // Backspace and Enter on nothing typed do nothing.
    Run({"Enter", "Backspace", "Enter", "text:d:/x.\\Gamzz", "Backspace", "Backspace", "text:es\\", "Enter"});
    EXPECT_EQ(INSTALL_DestPath, "d:x\\Games") << "the trailing backslash is removed";
    EXPECT_EQ(GR_GetCursorShape(), 0x2000);
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_InstallMenu);
    EXPECT_EQ(Selected(), "Destination Path: d:x\\Games");
    EXPECT_EQ(RowAt(12, 13, 28), "Destination Path: d:x\\Games ");
    EXPECT_EQ(RowAt(23, 2, 66), "Press [ENTER] to select, and the up and down arrow keys to choose.");
    EXPECT_EQ(Row(23).find("Enter new"), std::string::npos);
    EXPECT_EQ(FindMenuItem(INSTALL_TitleBox, 3)->Text, "VexilVrell Directory: Needs to be installed.")
        << "the title line changes only with an installation";

    // At most 35 characters: the 36th and later are ignored.
    Run({"Enter", "text:ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789XYZ", "Enter"});
    EXPECT_EQ(INSTALL_DestPath, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678");
    // "C:\" leaves "C:".
    Run({"Enter", "text:C:\\", "Enter"});
    EXPECT_EQ(INSTALL_DestPath, "C:");
    End();
}

TEST_F(MenuTree, TheEditorEchoesAtTheCursorAndBacksUpOverBackspace)
{
    GR_SetTextPosition(23, 40);
    TypeText("ABC");
    Type({"Backspace", "Enter"});
    std::string path = "old";
    EditPathText(&path, 35);
    EXPECT_EQ(path, "AB");
    EXPECT_EQ(RowAt(23, 40, 3), "AB ");
    EXPECT_EQ(GR_GetTextPosition().col, 42);
    End();
}
