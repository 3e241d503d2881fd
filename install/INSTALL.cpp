// The installer: menu boxes, CD installation, sound set-up and test, vv.cfg.
#include "install/INSTALL.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include <sys/stat.h>

#include "engine/sosui.h"
#include "platform/bios_kbd.h"
#include "platform/dos.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "platform/textscr.h"

// ============================================================================
// Program state

TMenuBox* INSTALL_CurrentBox = nullptr;
uint8_t INSTALL_ExitRequested = 0;
uint8_t INSTALL_MessagePending = 0;
TMenuBox* INSTALL_TitleBox = nullptr;
TMenuBox* INSTALL_MainMenu = nullptr;
TMenuBox* INSTALL_HelpBox = nullptr;
TMenuBox* INSTALL_InstallMenu = nullptr;
TMenuBox* INSTALL_DriveMenu = nullptr;
TMenuBox* INSTALL_SizeMenu = nullptr;
TMenuBox* INSTALL_SoundMenu = nullptr;
TMenuBox* INSTALL_CardList = nullptr;
TMenuBox* INSTALL_DetectMenu = nullptr;
TMenuBox* INSTALL_SettingsMenu = nullptr;
TMenuBox* INSTALL_IoList = nullptr;
TMenuBox* INSTALL_IrqList = nullptr;
TMenuBox* INSTALL_DmaList = nullptr;
std::string INSTALL_FailureText;
int INSTALL_ExitStatus = 0;
std::string INSTALL_GameProgram;
std::string INSTALL_StartError;

std::string INSTALL_SourcePath = "D:\\";
std::string INSTALL_DestPath = "C:\\VV";
int32_t INSTALL_Size = 1;
const uint32_t INSTALL_RequiredBytes[2] = {20971520, 26214400};
uint8_t INSTALL_Installed = 0;

const char* const INSTALL_AdvisorCodes[10] = {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"};
const char* const INSTALL_AdvisorTextKinds[8] = {"doss", "prof", "accu", "room", "clue", "desc", "gest", "pass"};
const char* const INSTALL_BaseMusicFiles[6] = {"rmapicon.cmp", "rciaicon.cmp", "budget.cmp",
                                               "rsysicon.cmp", "warsol.cmp",   "intro24.cmp"};
const char* const INSTALL_MusicFiles[8] = {"IBUDSCR.CMP", "VORSCRE.CMP", "ICE1.CMP",   "ICONADV.CMP",
                                           "WAROOM.CMP",  "OUTRO.CMP",   "CVIEW1.CMP", "ACCROOM.CMP"};
const char* const INSTALL_IntroFiles[38] = {
    "VV_01.CMP",    "VV_02.CMP",    "VV_03.CMP",    "VV_04.CMP",    "VV_05.CMP",    "VV_06.CMP",    "VV_07.CMP",
    "VV_08.CMP",    "ICE1.CMP",     "INTRO12.CMP",  "INTRO14.CMP",  "INTRO15.CMP",  "INTRO18.CMP",  "INTRO19.CMP",
    "INTRO2.CMP",   "INTRO20.CMP",  "INTRO22.CMP",  "INTRO23.CMP",  "INTRO3.CMP",   "INTRO4.CMP",   "INTRO5.CMP",
    "INTRO8.CMP",   "INTRO9.CMP",   "OUTRO.CMP",    "PANELMU1.CMP", "SYSOPEN1.CMP", "SYSOPEN2.CMP", "SYSOPEN7.CMP",
    "WARSOL.CMP",   "INTRO11.SND",  "INTRO12.SND",  "INTRO13.SND",  "INTRO14.SND",  "INTRO16.SND",  "INTRO18.SND",
    "INTRO19.SND",  "INTRO20.SND",  "INTRO21.SND",
};

const TSoundCardRow INSTALL_CardTable[INSTALL_CARD_COUNT] = {
    {0xE000, 0xE001, "Sound Blaster 8-bit"},
    {0xE00F, 0xE001, "Sound Blaster Pro 8-bit"},
    {0xE002, 0xFFFF, "Sound Master II 8-bit"},
    {0xE003, 0xE005, "MV PAS 8-bit"},
    {0xE004, 0xE006, "MV PAS 16-bit"},
    {0xE009, 0xE007, "AdLib Gold 8-bit"},
    {0xE00A, 0xE008, "AdLib Gold 16-bit"},
    {0xE00B, 0xE00C, "Microsoft 8-bit"},
    {0xE00D, 0xE00E, "Microsoft 16-bit"},
    {0xE010, 0xFFFF, "Sound Source PC 8-bit"},
    {0xE011, 0xFFFF, "Sound Source Tandy 8-bit"},
    {0xE012, 0xFFFF, "General Port 8-bit"},
    {0xE014, 0xFFFF, "Sierra 8-bit"},
    {0xE015, 0xE016, "Sound Blaster 16 8-bit"},
    {0xE017, 0xE018, "Sound Blaster 16 16-bit"},
    {0xE019, 0xE01A, "ESS AudioDrive 8-bit"},
    {0xE01B, 0xE01C, "ESS AudioDrive 16-bit"},
    {0xE01D, 0xE01E, "SoundScape 8-bit"},
    {0xE01F, 0xE020, "SoundScape 16-bit"},
    {0xE021, 0xFFFF, "RAP10 8-bit"},
    {0xE022, 0xFFFF, "RAP10 16-bit"},
    {0xE023, 0xE024, "Gravis Ultrasound 8-bit"},
    {0xE025, 0xE026, "Gravis Ultrasound 16-bit"},
    {0xE027, 0xE028, "Gravis Ultrasound Max 8-bit"},
    {0xE029, 0xE02A, "Gravis Ultrasound Max 16-bit"},
    {0xE02B, 0xE02C, "WaveJammer 8-bit"},
    {0xE02D, 0xE02E, "WaveJammer 16-bit"},
    {0xE02F, 0xE030, "Tempocs 8-bit"},
    {0xE031, 0xE032, "Tempocs 16-bit"},
    {0xE090, 0xFFFF, "Speech Thing 8-bit"},
    {0xE106, 0xFFFF, "Yamaha 8-bit"},
    {0xE107, 0xFFFF, "Internal Speaker 8-bit"},
};
int32_t INSTALL_TimerRates[INSTALL_CARD_COUNT];
int32_t INSTALL_CardListStart = 0;
int32_t INSTALL_IoListStart = 0;
int32_t INSTALL_IrqListStart = 0;
int32_t INSTALL_DmaListStart = 0;
uint8_t INSTALL_SoundStarted = 0;
std::string INSTALL_TestSample = "D:\\advisors\\dwy\\dwygr1.cmp";

int32_t INSTALL_CdRate = 0;
int32_t INSTALL_StreamBufferBytes = 10240;
int32_t INSTALL_StreamBufferMs = 0;
int32_t INSTALL_SoundCardId = 0;
int32_t INSTALL_SoundReserved1 = 8192;
int32_t INSTALL_SoundReserved2 = 102400;
int32_t INSTALL_SoundTimerValue = 0;
int32_t INSTALL_SoundIrq = 0;
int32_t INSTALL_SoundDma = 0;
int32_t INSTALL_SoundPort = 0;
uint8_t INSTALL_CdTestPending = 1;

namespace {

// What the start found and the end puts back.
uint16_t g_savedCursor = 0x0607;
int g_savedTextColour = 7;
int g_savedBackColour = 0;
bool g_screenOn = false;
// A working installation found at the start (empty: none).
std::string g_earlierDest, g_earlierSource;
// The files this run copied, and after an interruption the host folder that
// holds them.
int g_copiedFiles = 0;
std::string g_leftPlace;

bool InstallationPlayable(const std::string& dest, const std::string& source);
std::string DestinationFaultOf(const std::string& dst, const std::string& src);
int SourceIsCdAt(const std::string& source);
int32_t SavedCardId(const std::string& dest);

const char* const kNeedsInstalling = "VexilVrell Directory: Needs to be installed.";
const char* const kNoSoundCard = "Sound Card: Needs to be installed.                   IO:000h IRQ:00 DMA:00";
const char* const kSizeNames[2] = {"Minimum (20 Megabytes)", "Recommended (25 Megabytes)"};
const char* const kUnknownCardName = "Unknown sound card";

// The stream buffer steps of the memory rule, from the top.
struct TStreamRamStep {
    uint32_t From;
    uint32_t Bytes; // 0: M - 8,704,000
};
const TStreamRamStep INSTALL_StreamRamSteps[] = {
    {24576000, 12288000}, {12288000, 0}, {9216000, 3072000}, {8192000, 1536000}, {0, 1024000}};

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

void PrintAt(int row, int column, const std::string& text)
{
    GR_SetTextPosition(row, column);
    GR_OutText(text.c_str());
}

// A message of the sound set-up: row 18 at a fixed column.
void MessageAt(int column, const std::string& text)
{
    GR_SetTextColor(INSTALL_MESSAGE_COLOUR);
    GR_SetBackColor(0);
    PrintAt(INSTALL_MESSAGE_ROW, column, text);
}

void BlanksAt(int column, int count)
{
    MessageAt(column, std::string((size_t)count, ' '));
}

// A message, a key, and the blanks that take it away.
void MessageWaitBlank(int column, const std::string& text, int blanks, int blankColumn = -1)
{
    MessageAt(column, text);
    WaitForKey();
    BlanksAt(blankColumn < 0 ? column : blankColumn, blanks);
}

// A pause the user's keys do not end. Waiting lets time pass, so it also
// runs headless; the program sleeps rather than polls while it can.
void PauseMillis(uint32_t ms)
{
    const uint64_t end = Plat_NowMicros() + uint64_t(ms) * 1000;
    while (Plat_NowMicros() < end)
        if (!Plat_Rest(end))
            Plat_Yield();
}

bool Quitting() { return Plat_QuitRequested(); }

// A centred question answered with Y or N (other keys are ignored); the
// question is blanked afterwards. A quit request answers N.
bool AskYesNo(const std::string& question)
{
    ShowCentredMessage(question);
    char answer = 0;
    while (!answer) {
        uint16_t key = WaitForKey();
        char c = (char)(key & 0xFF);
        if (c == 'Y' || c == 'y' || c == 'N' || c == 'n')
            answer = c;
        else if (Quitting())
            answer = 'n';
    }
    BlanksAt((80 - (int)question.size()) / 2, (int)question.size());
    return answer == 'Y' || answer == 'y';
}

void ShowCentredLines(std::initializer_list<std::string> texts);

// A message on rows 18 and 19, both centred, taken away by the next key.
void ShowTwoLineMessage(const std::string& first, const std::string& second)
{
    ShowCentredLines({first, second});
    INSTALL_MessagePending = 1;
}

void OpenBox(TMenuBox* from, TMenuBox* to, int id)
{
    CloseMenuBox(from);
    DrawMenuBox(to);
    SelectMenuItem(to, id);
}

// Ends the run with a failing status; the text is printed when the screen
// is back.
void InstallFail(const std::string& text)
{
    if (INSTALL_FailureText.empty())
        INSTALL_FailureText = text;
    INSTALL_ExitStatus = 1;
    INSTALL_ExitRequested = 1;
}

bool Failed() { return INSTALL_ExitStatus != 0; }

// A write that failed, with the system's reason: "<what> cannot be
// <done>: <reason>."
std::string CannotBe(const std::string& what, const char* done, int err)
{
    return what + " cannot be " + done + ": " + WriteFailureReason(err) + ".";
}

// A Ctrl-C (SIGTERM, a hang-up) held during the installation ends the run
// with that signal; the words say what was copied and where.
bool Interrupted()
{
    const int sig = GR_HeldSignal();
    if (!sig)
        return false;
    if (INSTALL_ExitStatus == 0) {
        INSTALL_FailureText =
            Format("INSTALLATION INTERRUPTED: %d file%s copied into %s before it stopped; install again to "
                   "finish it.",
                   g_copiedFiles, g_copiedFiles == 1 ? " was" : "s were", INSTALL_DestPath.c_str());
        char host[4096];
        if (Dos_ResolvePath(INSTALL_DestPath.c_str(), host, sizeof host, DOS_RESOLVE_EXISTING) == 0)
            g_leftPlace = host;
        INSTALL_ExitStatus = 128 + sig;
        INSTALL_ExitRequested = 1;
    }
    return true;
}

// The width lines are printed in outside the screen: the terminal's, at most
// the screen's 80 columns.
size_t PrintWidth()
{
    int rows = 0, cols = 0;
    if (GR_TerminalSize(&rows, &cols) == 0 && cols > 0 && cols < GR_TEXT_COLS)
        return (size_t)cols;
    return GR_TEXT_COLS;
}

// A text printed outside the screen, broken between words where the terminal
// would break it in the middle of one.
void PrintWrapped(FILE* out, const std::string& text)
{
    for (const std::string& line : WrapWords(text, PrintWidth(), false))
        if (!line.empty())
            std::fprintf(out, "%s\n", line.c_str());
}

std::string TooSmallText(int cols, int rows)
{
    return Format("The installer needs a terminal of at least 80 x 25 characters (this one is %d x %d).", cols, rows);
}

// A host path as one word of the shell, whatever it holds.
std::string ShellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::string WriteFailureReason(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "the disk is full";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "no permission to write there";
    case ENOENT: return "a folder of its path is not there";
    case ENOTDIR: return "a file stands where a folder should be";
    case EEXIST: return "a file of that name is in the way";
    default: break;
    }
    std::string text = std::strerror(err);
    if (!text.empty())
        text[0] = (char)std::tolower((unsigned char)text[0]);
    return text;
}

// ============================================================================
// Menu boxes

TMenuBox* NewMenuBox(int row, int column, int rows, int width)
{
    TMenuBox* box = new (std::nothrow) TMenuBox;
    if (!box)
        return nullptr;
    box->Row = (uint8_t)row;
    box->Column = (uint8_t)column;
    box->Rows = (uint8_t)rows;
    box->Width = (uint8_t)width;
    box->FirstItem = nullptr;
    box->LastItem = nullptr;
    box->FrameColour = 1;
    box->ColourA = 0;
    box->ColourB = 15;
    box->SelectedItem = nullptr;
    return box;
}

TMenuItem* FindMenuItem(TMenuBox* box, int id)
{
    if (!box)
        return nullptr;
    for (TMenuItem* it = box->FirstItem; it; it = it->Next)
        if (it->Id == id)
            return it;
    return nullptr;
}

TMenuItem* AddMenuItem(TMenuBox* box, int id, int alignment, const char* text, TMenuAction action)
{
    if (!box || id <= 0 || id > box->Rows)
        return nullptr;
    if (TMenuItem* old = FindMenuItem(box, id)) {
        old->Text = text ? text : "";
        old->Alignment = (uint8_t)alignment;
        old->Action = action;
        return old;
    }
    TMenuItem* item = new (std::nothrow) TMenuItem;
    if (!item)
        return nullptr;
    item->Id = (uint8_t)id;
    item->Text = text ? text : "";
    item->Alignment = (uint8_t)alignment;
    item->Action = action;
    item->Previous = nullptr;
    item->Next = nullptr;
    // Linked in at its place in id order.
    TMenuItem* after = nullptr;
    for (TMenuItem* it = box->FirstItem; it && it->Id < id; it = it->Next)
        after = it;
    item->Previous = after;
    item->Next = after ? after->Next : box->FirstItem;
    if (item->Next)
        item->Next->Previous = item;
    else
        box->LastItem = item;
    if (after)
        after->Next = item;
    else
        box->FirstItem = item;
    return item;
}

namespace {
// A text longer than the inside of its box (a long path read from vv.cfg)
// would run over the frame and onto the next row: its middle gives way to
// "...", so that the drive and the last folder still show.
std::string FitInBox(const std::string& text, int room)
{
    if (room < 5 || (int)text.size() <= room)
        return text;
    const size_t tail = (size_t)(room - 3) / 2, head = (size_t)(room - 3) - tail;
    return text.substr(0, head) + "..." + text.substr(text.size() - tail);
}
} // namespace

void DrawMenuItem(TMenuBox* box, TMenuItem* item)
{
    if (!box || !item)
        return;
    const std::string text = FitInBox(item->Text, box->Width - 2);
    switch (item->Alignment) {
    case 0:
        PrintAt(box->Row + item->Id - 1, box->Column + 1, text);
        break;
    case 1:
        PrintAt(box->Row + item->Id - 1, box->Column + (box->Width - (int)text.size()) / 2, text);
        break;
    case 2:
        PrintAt(box->Row + item->Id, box->Column + 1, text);
        break;
    default:
        break;
    }
}

void BlankMenuLine(TMenuBox* box, int id)
{
    GR_SetBackColor(box->ColourA);
    PrintAt(box->Row + id - 1, box->Column + 1, std::string((size_t)(box->Width - 2), ' '));
}

void DrawBoxFrame(int row, int column, int rows, int width, int frameColour)
{
    int old = GR_SetBackColor(frameColour);
    PrintAt(row, column, std::string((size_t)width, ' '));
    for (int r = row + 1; r < row + rows - 1; ++r) {
        PrintAt(r, column, " ");
        PrintAt(r, column + width - 1, " ");
    }
    PrintAt(row + rows - 1, column, std::string((size_t)width, ' '));
    GR_SetBackColor(old);
}

void DrawMenuBox(TMenuBox* box)
{
    if (!box)
        return;
    DrawBoxFrame(box->Row, box->Column, box->Rows, box->Width, box->FrameColour);
    GR_SetTextColor(box->ColourB);
    GR_SetBackColor(box->ColourA);
    for (TMenuItem* it = box->FirstItem; it; it = it->Next)
        DrawMenuItem(box, it);
}

void CloseMenuBox(TMenuBox* box)
{
    if (!box)
        return;
    GR_SetTextWindow(box->Row, box->Column, box->Row + box->Rows - 1, box->Column + box->Width - 1);
    GR_SetBackColor(0);
    GR_ClearScreen(GR_WINDOW);
    GR_SetTextWindow(1, 1, GR_TEXT_ROWS, GR_TEXT_COLS);
}

void ClearMenuBoxInside(TMenuBox* box)
{
    if (!box)
        return;
    GR_SetTextWindow(box->Row + 1, box->Column + 1, box->Row + box->Rows - 2, box->Column + box->Width - 2);
    GR_SetBackColor(box->ColourA);
    GR_ClearScreen(GR_WINDOW);
    GR_SetTextWindow(1, 1, GR_TEXT_ROWS, GR_TEXT_COLS);
}

void SelectMenuItem(TMenuBox* box, int id)
{
    INSTALL_CurrentBox = box;
    if (!box)
        return;
    if (id >= 0) {
        TMenuItem* it = FindMenuItem(box, id);
        if (it && it->Action)
            box->SelectedItem = it;
    }
    if (box->SelectedItem) {
        GR_SetTextColor(box->ColourA);
        GR_SetBackColor(box->ColourB);
        DrawMenuItem(box, box->SelectedItem);
    }
}

namespace {
void MoveSelection(bool down)
{
    TMenuBox* box = INSTALL_CurrentBox;
    if (!box || !box->SelectedItem)
        return;
    TMenuItem* sel = box->SelectedItem;
    GR_SetTextColor(box->ColourB);
    GR_SetBackColor(box->ColourA);
    DrawMenuItem(box, sel);
    TMenuItem* it = sel;
    for (;;) {
        it = down ? (it->Next ? it->Next : box->FirstItem) : (it->Previous ? it->Previous : box->LastItem);
        if (it == sel || it->Action)
            break;
    }
    box->SelectedItem = it;
    GR_SetTextColor(box->ColourA);
    GR_SetBackColor(box->ColourB);
    DrawMenuItem(box, it);
}
} // namespace

void MenuDown() { MoveSelection(true); }
void MenuUp() { MoveSelection(false); }

void MenuEnter()
{
    TMenuBox* box = INSTALL_CurrentBox;
    if (!box || !box->SelectedItem || !box->SelectedItem->Action)
        return;
    box->SelectedItem->Action(box, box->SelectedItem->Id);
}

void FreeMenuItems(TMenuItem* item)
{
    while (item) {
        TMenuItem* next = item->Next;
        delete item;
        item = next;
    }
}

void FreeMenuBox(TMenuBox* box)
{
    if (!box)
        return;
    FreeMenuItems(box->FirstItem);
    delete box;
}

void ReturnToInstallMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_InstallMenu, 2); }
void ReturnToMainMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_MainMenu, 2); }
void ReturnToCardList(TMenuBox* box, int) { OpenBox(box, INSTALL_CardList, 2); }
void ReturnToSettingsMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_SettingsMenu, 2); }
void ExitWithoutSaving(TMenuBox*, int) { INSTALL_ExitRequested = 1; }

namespace {
void OpenInstallMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_InstallMenu, 2); }
void OpenSoundMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_SoundMenu, 2); }
void OpenDriveMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_DriveMenu, 2); }
void OpenSizeMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_SizeMenu, 2); }
void OpenCardList(TMenuBox* box, int) { OpenBox(box, INSTALL_CardList, 2); }
void OpenDetectMenu(TMenuBox* box, int) { OpenBox(box, INSTALL_DetectMenu, 2); }
void OpenIoList(TMenuBox* box, int) { OpenBox(box, INSTALL_IoList, 2); }
void OpenIrqList(TMenuBox* box, int) { OpenBox(box, INSTALL_IrqList, 2); }
void OpenDmaList(TMenuBox* box, int) { OpenBox(box, INSTALL_DmaList, 2); }
void SizeMenuReturn(TMenuBox* box, int) { OpenBox(box, INSTALL_InstallMenu, 4); }
void CardChosen(TMenuBox* box, int id)
{
    ChooseSoundCard(box, id);
    OpenBox(box, INSTALL_SettingsMenu, 2);
}

std::string SourceDriveText() { return Format("Source (CD-ROM) Drive: %c:\\", INSTALL_SourcePath[0]); }
std::string DestinationText() { return "Destination Path: " + INSTALL_DestPath; }
std::string SizeText() { return Format("Install Size: %s", kSizeNames[INSTALL_Size == 0 ? 0 : 1]); }

std::string CardName(int row) { return INSTALL_CardTable[row].Name; }
std::string IoText(int k) { return Format("IO: %03xh", (unsigned)IoListEntry(k)); }
std::string IrqText(int k) { return Format("IRQ: %2d", IrqListEntry(k)); }
std::string DmaText(int k) { return Format("DMA: %2d", DmaListEntry(k)); }

void FillCardItems()
{
    for (int i = 2; i <= 6; ++i)
        AddMenuItem(INSTALL_CardList, i, 0, CardName((INSTALL_CardListStart + i - 2) % INSTALL_CARD_COUNT).c_str(),
                    CardChosen);
}

void FillValueItems(TMenuBox* box, int start, int count, std::string (*text)(int), TMenuAction action)
{
    for (int i = 2; i <= 8; ++i)
        AddMenuItem(box, i, 0, text((start + i - 2) % count).c_str(), action);
}
} // namespace

void CreateInstallBoxes()
{
    INSTALL_TitleBox = NewMenuBox(1, 1, 5, 80);
    AddMenuItem(INSTALL_TitleBox, 2, 1, "VexilVrell Setup and Install", nullptr);
    AddMenuItem(INSTALL_TitleBox, 3, 0, kNeedsInstalling, nullptr);
    AddMenuItem(INSTALL_TitleBox, 4, 0, kNoSoundCard, nullptr);

    INSTALL_MainMenu = NewMenuBox(10, 23, 6, 34);
    AddMenuItem(INSTALL_MainMenu, 2, 0, "Install & setup VexilVrell.", OpenInstallMenu);
    AddMenuItem(INSTALL_MainMenu, 3, 0, "Setup sound.", OpenSoundMenu);
    AddMenuItem(INSTALL_MainMenu, 4, 0, "Exit without saving changes.", ExitWithoutSaving);
    AddMenuItem(INSTALL_MainMenu, 5, 0, "Exit and save changes.", SaveAndExit);

    INSTALL_HelpBox = NewMenuBox(22, 1, 3, 80);
    AddMenuItem(INSTALL_HelpBox, 2, 0, "Press [ENTER] to select, and the up and down arrow keys to choose.", nullptr);

    INSTALL_InstallMenu = NewMenuBox(10, 12, 7, 55);
    AddMenuItem(INSTALL_InstallMenu, 2, 0, "Source (CD-ROM) Drive: D:\\", OpenDriveMenu);
    AddMenuItem(INSTALL_InstallMenu, 3, 0, "Destination Path: C:\\VV", EditDestinationPath);
    AddMenuItem(INSTALL_InstallMenu, 4, 0, "Install Size: Recommended (25 Megabytes)", OpenSizeMenu);
    AddMenuItem(INSTALL_InstallMenu, 5, 0, "Install VexilVrell now.", InstallNow);
    AddMenuItem(INSTALL_InstallMenu, 6, 0, "Return to the previous menu.", ReturnToMainMenu);

    INSTALL_DriveMenu = NewMenuBox(10, 20, 9, 40);
    const char* drives[] = {"C:", "D:", "E:", "F:", "G:", "H:"};
    for (int i = 0; i < 6; ++i)
        AddMenuItem(INSTALL_DriveMenu, i + 2, 0, drives[i], ChooseSourceDrive);
    AddMenuItem(INSTALL_DriveMenu, 8, 0, "Return to the previous menu.", ReturnToInstallMenu);

    INSTALL_SizeMenu = NewMenuBox(10, 20, 5, 40);
    AddMenuItem(INSTALL_SizeMenu, 2, 0, kSizeNames[0], ChooseInstallSize);
    AddMenuItem(INSTALL_SizeMenu, 3, 0, kSizeNames[1], ChooseInstallSize);
    AddMenuItem(INSTALL_SizeMenu, 4, 0, "Return to the previous menu.", SizeMenuReturn);

    INSTALL_SoundMenu = NewMenuBox(10, 20, 6, 40);
    AddMenuItem(INSTALL_SoundMenu, 2, 0, "Auto detect sound card & settings.", AutoDetectSound);
    AddMenuItem(INSTALL_SoundMenu, 3, 0, "Manually select sound card & settings.", OpenCardList);
    AddMenuItem(INSTALL_SoundMenu, 4, 0, "Sound test.", SoundTest);
    AddMenuItem(INSTALL_SoundMenu, 5, 0, "Return to the previous menu.", ReturnToMainMenu);

    INSTALL_CardList = NewMenuBox(10, 15, 9, 50);
    FillCardItems();
    AddMenuItem(INSTALL_CardList, 7, 0, "More sound cards.", MoreSoundCards);
    AddMenuItem(INSTALL_CardList, 8, 0, "Return to the previous menu.", OpenDetectMenu);

    INSTALL_DetectMenu = NewMenuBox(10, 18, 4, 44);
    AddMenuItem(INSTALL_DetectMenu, 2, 0, "Attempt to detect the selected card.", DetectSelectedCard);
    AddMenuItem(INSTALL_DetectMenu, 3, 0, "Use the selected card, no questions asked.", DetectSelectedCard);

    INSTALL_SettingsMenu = NewMenuBox(10, 20, 6, 40);
    AddMenuItem(INSTALL_SettingsMenu, 2, 0, "Set IO", OpenIoList);
    AddMenuItem(INSTALL_SettingsMenu, 3, 0, "Set IRQ", OpenIrqList);
    AddMenuItem(INSTALL_SettingsMenu, 4, 0, "Set DMA", OpenDmaList);
    AddMenuItem(INSTALL_SettingsMenu, 5, 0, "Return to the main menu.", ReturnToCardList);

    INSTALL_IoList = NewMenuBox(10, 20, 11, 40);
    FillValueItems(INSTALL_IoList, INSTALL_IoListStart, INSTALL_IO_COUNT, IoText, ChooseIoPort);
    AddMenuItem(INSTALL_IoList, 9, 0, "More IO Ports.", MoreIoPorts);
    AddMenuItem(INSTALL_IoList, 10, 0, "Return to the previous menu.", ReturnToSettingsMenu);

    INSTALL_IrqList = NewMenuBox(10, 20, 11, 40);
    FillValueItems(INSTALL_IrqList, INSTALL_IrqListStart, INSTALL_IRQ_COUNT, IrqText, ChooseIrq);
    AddMenuItem(INSTALL_IrqList, 9, 0, "More IRQs.", MoreIrqs);
    AddMenuItem(INSTALL_IrqList, 10, 0, "Return to the previous menu.", ReturnToSettingsMenu);

    INSTALL_DmaList = NewMenuBox(10, 20, 11, 40);
    FillValueItems(INSTALL_DmaList, INSTALL_DmaListStart, INSTALL_DMA_COUNT, DmaText, ChooseDma);
    AddMenuItem(INSTALL_DmaList, 9, 0, "More DMAs.", MoreDmas);
    AddMenuItem(INSTALL_DmaList, 10, 0, "Return to the previous menu.", ReturnToSettingsMenu);
}

// ============================================================================
// Keyboard and messages

int PollScanCode() { return BIOS_KeyReady() ? BIOS_ReadKey() >> 8 : 0; }
uint16_t PollKeyWord() { return BIOS_KeyReady() ? BIOS_ReadKey() : 0; }

namespace {
// Nothing to do but wait for a key: the program sleeps until the terminal
// (or the input script) has something, where it cannot it yields a step.
void AwaitInput()
{
    if (!Plat_Rest(UINT64_MAX))
        Plat_Yield();
}
} // namespace

uint16_t WaitForKey()
{
    while (!BIOS_KeyReady() && !Quitting())
        AwaitInput();
    return BIOS_ReadKey();
}

std::vector<std::string> WrapWords(const std::string& text, size_t width, bool cutLongWords)
{
    if (text.size() <= width)
        return {text};
    std::vector<std::string> lines;
    std::string line;
    for (size_t b = text.find_first_not_of(' '); b != std::string::npos; b = text.find_first_not_of(' ', b)) {
        size_t e = std::min(text.find(' ', b), text.size());
        std::string word = text.substr(b, e - b);
        b = e;
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += " " + word;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        // Only a word longer than a line is cut (on the screen; printed, it
        // stays whole on a line of its own, so that a path pastes).
        for (; cutLongWords && word.size() > width; word.erase(0, width))
            lines.push_back(word.substr(0, width));
        line = word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

namespace {
// Messages on the message rows, each centred and wrapped between words.
void ShowCentredLines(std::initializer_list<std::string> texts)
{
    GR_SetTextColor(INSTALL_MESSAGE_COLOUR);
    GR_SetBackColor(0);
    int row = INSTALL_MESSAGE_ROW;
    for (const std::string& text : texts)
        for (const std::string& line : WrapWords(text, GR_TEXT_COLS)) {
            if (row > INSTALL_MESSAGE_ROW + 1)
                break;
            PrintAt(row, 1, std::string(GR_TEXT_COLS, ' '));
            PrintAt(row, (GR_TEXT_COLS - (int)line.size()) / 2, line);
            ++row;
        }
    // A message that took the second row goes with the next key, as a
    // two-line message does.
    if (row > INSTALL_MESSAGE_ROW + 1)
        INSTALL_MessagePending = 1;
}
} // namespace

void ShowCentredMessage(const std::string& text) { ShowCentredLines({text}); }

void ClearMessageRows()
{
    GR_SetTextColor(INSTALL_MESSAGE_COLOUR);
    GR_SetBackColor(0);
    PrintAt(INSTALL_MESSAGE_ROW, 1, std::string(80, ' '));
    PrintAt(INSTALL_MESSAGE_ROW + 1, 1, std::string(80, ' '));
}

// ============================================================================
// Start, key loop and end

void ResetInstaller()
{
    for (TMenuBox** b : {&INSTALL_TitleBox, &INSTALL_MainMenu, &INSTALL_HelpBox, &INSTALL_InstallMenu,
                         &INSTALL_DriveMenu, &INSTALL_SizeMenu, &INSTALL_SoundMenu, &INSTALL_CardList,
                         &INSTALL_DetectMenu, &INSTALL_SettingsMenu, &INSTALL_IoList, &INSTALL_IrqList,
                         &INSTALL_DmaList}) {
        FreeMenuBox(*b);
        *b = nullptr;
    }
    INSTALL_CurrentBox = nullptr;
    INSTALL_ExitRequested = 0;
    INSTALL_MessagePending = 0;
    INSTALL_FailureText.clear();
    INSTALL_ExitStatus = 0;
    INSTALL_StartError.clear();
    INSTALL_SourcePath = "D:\\";
    INSTALL_DestPath = "C:\\VV";
    INSTALL_Size = 1;
    INSTALL_Installed = 0;
    for (int32_t& r : INSTALL_TimerRates)
        r = 0;
    INSTALL_CardListStart = INSTALL_IoListStart = INSTALL_IrqListStart = INSTALL_DmaListStart = 0;
    INSTALL_SoundStarted = 0;
    INSTALL_TestSample = "D:\\advisors\\dwy\\dwygr1.cmp";
    INSTALL_CdRate = 0;
    INSTALL_StreamBufferBytes = 10240;
    INSTALL_StreamBufferMs = 0;
    INSTALL_SoundCardId = 0;
    INSTALL_SoundReserved1 = 8192;
    INSTALL_SoundReserved2 = 102400;
    INSTALL_SoundTimerValue = 0;
    INSTALL_SoundIrq = INSTALL_SoundDma = INSTALL_SoundPort = 0;
    INSTALL_CdTestPending = 1;
    g_screenOn = false;
    g_earlierDest.clear();
    g_earlierSource.clear();
    g_copiedFiles = 0;
    g_leftPlace.clear();
}

int InstallStart()
{
    std::printf("\nINSTALL v1.0\n\n");
    std::fflush(stdout);
    if (!INSTALL_StartError.empty()) {
        PrintWrapped(stdout, INSTALL_StartError);
        std::fflush(stdout);
        return 1;
    }
    FILE* f = Dos_fopen("sc.txt", "rt");
    if (!f) {
        std::printf("Cannot find sc.txt.\n");
        std::fflush(stdout);
        return 0;
    }
    for (int i = 0; i < INSTALL_CARD_COUNT; ++i)
        if (std::fscanf(f, "%d\n", &INSTALL_TimerRates[i]) != 1)
            break;
    std::fclose(f);

    // Without a terminal on both sides nothing would be shown or no key
    // read: the installer would wait for ever.
    if (GR_TerminalMissing()) {
        std::fflush(stdout);
        PrintWrapped(stderr, "The installer needs a terminal: start it from one, with neither its input nor its "
                             "output sent to a file or a pipe.");
        std::fflush(stderr);
        return 1;
    }

    CreateInstallBoxes();

    // The menus need the whole 80 x 25 screen: at the start and whenever
    // the terminal is made smaller while it runs.
    int rows, cols;
    if (GR_TerminalSize(&rows, &cols) == 0 && (rows < GR_TEXT_ROWS || cols < GR_TEXT_COLS)) {
        PrintWrapped(stdout, TooSmallText(cols, rows));
        std::fflush(stdout);
        ResetInstaller();
        return 1;
    }

    g_savedCursor = GR_GetCursorShape();
    g_savedTextColour = GR_GetTextColor();
    g_savedBackColour = GR_GetBackColor();
    GR_SetSmallTerminalText(TooSmallText);
    GR_SetVideoMode(GR_TEXTC80);
    g_screenOn = true;
    GR_SetCursorShape(0x2000);
    GR_ClearScreen(GR_CLEARSCREEN);

    // A working installation found at the start is named at the end should
    // this run leave none.
    if (ReadExistingConfig() && InstallationPlayable(INSTALL_DestPath, INSTALL_SourcePath)) {
        g_earlierDest = INSTALL_DestPath;
        g_earlierSource = INSTALL_SourcePath;
    }

    DrawMenuBox(INSTALL_TitleBox);
    DrawMenuBox(INSTALL_HelpBox);
    DrawMenuBox(INSTALL_MainMenu);

    FindCdDrive();

    GR_SetTextPosition(10, 40);
    SelectMenuItem(INSTALL_MainMenu, 2);
    return -1;
}

int InstallKeyStep()
{
    for (int scan; !INSTALL_ExitRequested && (scan = PollScanCode()) != 0;) {
        if (INSTALL_MessagePending) {
            ClearMessageRows();
            INSTALL_MessagePending = 0;
        }
        switch (scan) {
        case 0x48: MenuUp(); break;
        case 0x50: MenuDown(); break;
        case 0x1C: MenuEnter(); break;
        default: break;
        }
    }
    return INSTALL_ExitRequested ? 0 : 1;
}

void InstallKeyLoop()
{
    // The platform's quit request (a closed session, the end of a script)
    // leaves like "Exit without saving changes.".
    while (InstallKeyStep()) {
        if (Quitting())
            break;
        AwaitInput();
    }
}

namespace {
// The game can be started from the destination: its settings saved there,
// the CD they name in its drive, the destination a place the game may be,
// and a sound card chosen (the game does not start without one).
bool InstallationPlayable(const std::string& dest, const std::string& source)
{
    return SourceIsCdAt(source) && DestinationFaultOf(dest, source).empty() &&
           Dos_IsPlainFile((dest + "\\vv.cfg").c_str()) && SavedCardId(dest) != 0 && !InstallationUnfinished(dest);
}

// Where the game is and how to start it from the host's shell: the command
// quoted so that it pastes whatever the paths hold.
void PrintWhereToPlay(const std::string& dest)
{
    char host[4096];
    if (Dos_ResolvePath(dest.c_str(), host, sizeof host, DOS_RESOLVE_EXISTING) != 0)
        return;
    if (INSTALL_GameProgram.empty())
        std::printf("The game is in %s.\n", host);
    else
        std::printf("cd %s && %s\n", ShellQuoted(host).c_str(), ShellQuoted(INSTALL_GameProgram).c_str());
}
} // namespace

int InstallEnd()
{
    if (INSTALL_SoundStarted)
        CloseSOSClock();
    if (SOSUI_DetectionStarted)
        CloseSoundDetection();
    if (SOSUI_DriverLoaded)
        ShutdownSound();
    INSTALL_SoundStarted = 0;

    Dos_chdir(INSTALL_DestPath.c_str());

    if (g_screenOn) {
        GR_SetTextColor(g_savedTextColour);
        GR_SetBackColor(g_savedBackColour);
        GR_ClearScreen(GR_CLEARSCREEN);
        GR_SetCursorShape(g_savedCursor);
        // The terminal is handed back before the last words are printed.
        GR_SetVideoMode(GR_DEFAULTMODE);
        g_screenOn = false;
    }

    // The terminal would break a long line in the middle of a word.
    PrintWrapped(stdout, INSTALL_FailureText);
    if (!g_leftPlace.empty())
        std::printf("%s is %s\n", INSTALL_DestPath.c_str(), g_leftPlace.c_str());
    const bool whole = INSTALL_Installed && !Failed() && SourceIsCd() && DestinationFault().empty() &&
                       Dos_IsPlainFile((INSTALL_DestPath + "\\vv.cfg").c_str()) &&
                       !InstallationUnfinished(INSTALL_DestPath);
    if (whole && SavedCardId(INSTALL_DestPath) != 0) {
        std::printf("Type \"VV\" to play.\n");
        PrintWhereToPlay(INSTALL_DestPath);
    } else if (whole) {
        PrintWrapped(stdout, "No sound card is chosen, so the game will not start: start the installer again and "
                             "choose one under \"Setup sound.\".");
    } else if (!g_earlierDest.empty() && InstallationPlayable(g_earlierDest, g_earlierSource)) {
        // A reinstall that failed (or was left) does not undo the one before.
        PrintWrapped(stdout, "The earlier installation in " + g_earlierDest + " is still there; to play it:");
        PrintWhereToPlay(g_earlierDest);
    } else if (!Failed() && InstallationUnfinished(INSTALL_DestPath)) {
        // Settings saved over a copy cut short do not make a game.
        PrintWrapped(stdout, "The installation in " + INSTALL_DestPath +
                                 " is not finished: start the installer again and choose \"Install VexilVrell "
                                 "now.\" to finish it.");
    } else {
        std::printf("You must install VexilVrell before you can play.\n");
    }
    std::fflush(stdout);

    int status = INSTALL_ExitStatus;
    ResetInstaller();
    return status;
}

int InstallMain()
{
    int status = InstallStart();
    if (status >= 0)
        return status;
    InstallKeyLoop();
    return InstallEnd();
}

// ============================================================================
// Installation from the CD

namespace {

std::string MarkerPath(const std::string& root) { return root + INSTALL_CD_MARKER; }

bool MarkerOpens(const std::string& path)
{
    if (!Dos_IsPlainFile(path.c_str()))
        return false;
    FILE* f = Dos_fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

bool HasDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

// Selects the drive a path names; false when the current drive is not that
// drive afterwards.
bool SelectDriveOf(const std::string& path)
{
    if (!HasDrive(path))
        return true;
    Dos_SelectDrive(path[0]);
    return Dos_CurrentDrive() == std::toupper((unsigned char)path[0]);
}

// Makes sure of a subdirectory of the current directory, coming back to
// `back` after looking into it. False when it cannot be made.
bool MakeSureOfDirectory(const char* name, const std::string& back)
{
    if (Dos_chdir(name) == 0)
        return Dos_chdir(back.c_str()) == 0;
    return Dos_mkdir(name) == 0;
}

// errno still tells why the folder could not be made.
void FailDirectory(const std::string& path)
{
    InstallFail("INSTALLATION FAILED: " + CannotBe("the directory " + path, "created", errno));
}

// The copies are only looked at, for one that would land on its source.
bool g_checkOnly = false;
bool g_copyOntoSource = false;
void CopyGameFiles(const std::string& src, const std::string& dst);
void MakeAndCopy(const std::string& src, const std::string& dst);
const char* CopiesOntoTheSource();

// Two DOS paths that reach one file or folder on the host (through links or
// drives mapped onto one place); false when either is not there.
bool SameHostFile(const std::string& a, const std::string& b)
{
    char ha[4096], hb[4096];
    struct stat sa, sb;
    return Dos_ResolvePath(a.c_str(), ha, sizeof ha, DOS_RESOLVE_EXISTING) == 0 &&
           Dos_ResolvePath(b.c_str(), hb, sizeof hb, DOS_RESOLVE_EXISTING) == 0 && ::stat(ha, &sa) == 0 &&
           ::stat(hb, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The real place on the host of a DOS path, whether it is there yet or
// not; empty when its drive is not mapped.
std::string HostPlace(const std::string& dosPath)
{
    char host[PATH_MAX];
    return Dos_ResolvePath(dosPath.c_str(), host, sizeof host, DOS_RESOLVE_PLACE) == 0 ? std::string(host)
                                                                                        : std::string();
}

// The host place inner is outer or lies inside it.
bool InsideOrSame(const std::string& inner, const std::string& outer)
{
    if (inner.empty() || outer.empty())
        return false;
    return inner == outer || (inner.compare(0, outer.size(), outer) == 0 &&
                              (outer.back() == '/' || (inner.size() > outer.size() && inner[outer.size()] == '/')));
}

// A drive whose root is the destination or lies inside it: an installed
// game's folder (it holds a copy of the CD's marker), never the CD.
bool DriveInDestination(char drive)
{
    return InsideOrSame(HostPlace(std::string(1, drive) + ":\\"), HostPlace(INSTALL_DestPath));
}

} // namespace

namespace {
std::string DestinationFaultOf(const std::string& dst, const std::string& src)
{
    // Relative to nothing the player can see, a path without a drive would be
    // made wherever the installer stands (on the CD).
    if (dst.size() < 4 || !std::isalpha((unsigned char)dst[0]) || dst[1] != ':' || dst[2] != '\\' || dst[3] == '\\')
        return "the Destination Path needs a drive and a folder, as C:\\VV.";
    if (!Dos_DriveRoot(dst[0]))
        return Format("there is no drive %c: on this machine for the Destination.",
                      std::toupper((unsigned char)dst[0]));
    const std::string d = HostPlace(dst), c = HostPlace(src);
    if (!d.empty() && d == c)
        return "the Source and the Destination are the same folder.";
    if (std::toupper((unsigned char)dst[0]) == std::toupper((unsigned char)src[0]) || InsideOrSame(d, c))
        return "the Destination lies on the CD.";
    if (InsideOrSame(c, d))
        return "the CD lies inside the Destination.";
    return std::string();
}
} // namespace

std::string DestinationFault() { return DestinationFaultOf(INSTALL_DestPath, INSTALL_SourcePath); }

void FindCdDrive()
{
    char found = 0;
    for (char d = 'C'; d <= 'Y' && !found; ++d) {
        TDosDiskFree df;
        // An installed game's folder holds a copy of the marker, and the
        // installer's record beside it.
        const std::string root = std::string(1, d) + ":\\";
        if (Dos_GetDiskFree(d, &df) != 0 || DriveInDestination(d) ||
            Dos_IsPlainFile((root + INSTALL_RECORD_NAME).c_str()))
            continue;
        if (MarkerOpens(MarkerPath(root)))
            found = d;
    }
    if (found) {
        INSTALL_SourcePath[0] = found;
        AddMenuItem(INSTALL_InstallMenu, 2, 0, SourceDriveText().c_str(), OpenDriveMenu);
        ShowCentredMessage(Format("VEXILVRELL CD found in Drive %c.", found));
    } else {
        ShowCentredMessage("VEXILVRELL CD not found.");
        std::string second = "Please go to the Install Menu and select your Source Drive.";
        PrintAt(INSTALL_MESSAGE_ROW + 1, (80 - (int)second.size()) / 2, second);
    }
    INSTALL_MessagePending = 1;
}

namespace {
int SourceIsCdAt(const std::string& source) { return MarkerOpens(MarkerPath(source)) ? 1 : 0; }
} // namespace

int SourceIsCd() { return SourceIsCdAt(INSTALL_SourcePath); }

void ChooseSourceDrive(TMenuBox* box, int id)
{
    INSTALL_SourcePath[0] = (char)('C' + id - 2);
    AddMenuItem(INSTALL_InstallMenu, 2, 0, SourceDriveText().c_str(), OpenDriveMenu);
    OpenBox(box, INSTALL_InstallMenu, 2);
}

void ChooseInstallSize(TMenuBox* box, int id)
{
    INSTALL_Size = id - 2;
    AddMenuItem(INSTALL_InstallMenu, 4, 0, SizeText().c_str(), OpenSizeMenu);
    OpenBox(box, INSTALL_InstallMenu, 4);
}

void EditPathText(std::string* buffer, int maximum)
{
    std::string typed;
    for (;;) {
        uint16_t key = PollKeyWord();
        if (!key) {
            // Nothing more can come: what was typed stands (or the old path).
            if (Quitting()) {
                if (!typed.empty())
                    *buffer = typed;
                return;
            }
            AwaitInput();
            continue;
        }
        unsigned char c = (unsigned char)(key & 0xFF);
        int scan = key >> 8;
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':' ||
                       c == '\\';
        if (allowed) {
            if ((int)typed.size() < maximum) {
                typed += (char)c;
                GR_OutText(std::string(1, (char)c).c_str());
            }
        } else if (c == 8) {
            if (!typed.empty()) {
                typed.pop_back();
                TGrTextPos p = GR_GetTextPosition();
                GR_SetTextPosition(p.row, p.col - 1);
                GR_OutText(" ");
                GR_SetTextPosition(p.row, p.col - 1);
            }
        } else if (scan == 0x1C && !typed.empty()) {
            *buffer = typed;
            return;
        } else if (scan == 0x01) {
            // Escape leaves the path as it was.
            return;
        }
    }
}

void EditDestinationPath(TMenuBox* box, int)
{
    BlankMenuLine(box, 3);
    GR_SetTextColor(box->ColourB);
    GR_SetBackColor(box->ColourA);
    DrawMenuItem(box, FindMenuItem(box, 3));

    ClearMenuBoxInside(INSTALL_HelpBox);
    INSTALL_CurrentBox = INSTALL_HelpBox;
    GR_SetTextColor(15);
    GR_SetBackColor(0);
    PrintAt(INSTALL_HelpBox->Row + 1, INSTALL_HelpBox->Column + 1, "Enter new destination directory path: ");
    GR_SetCursorShape(0x0607);

    EditPathText(&INSTALL_DestPath, 35);
    if (!INSTALL_DestPath.empty() && INSTALL_DestPath.back() == '\\')
        INSTALL_DestPath.pop_back();

    GR_SetCursorShape(0x2000);
    AddMenuItem(INSTALL_InstallMenu, 3, 0, DestinationText().c_str(), EditDestinationPath);
    ClearMenuBoxInside(INSTALL_HelpBox);
    DrawMenuBox(INSTALL_HelpBox);
    BlankMenuLine(INSTALL_InstallMenu, 3);
    GR_SetTextColor(INSTALL_InstallMenu->ColourB);
    GR_SetBackColor(INSTALL_InstallMenu->ColourA);
    DrawMenuItem(INSTALL_InstallMenu, FindMenuItem(INSTALL_InstallMenu, 3));
    SelectMenuItem(INSTALL_InstallMenu, 3);
}

uint64_t DestinationFreeBytes()
{
    int64_t b = Dos_PathFreeBytes64(INSTALL_DestPath.c_str());
    return b < 0 ? 0 : (uint64_t)b;
}

int CopyOneFile(const std::string& source, const std::string& destination)
{
    if (Failed() || Interrupted())
        return 0;
    // Only plain files inside the CD: a pipe or device would hang the copy,
    // and a link must not lead out of the source.
    if (!Dos_IsPlainFile(source.c_str()))
        return 0;
    if (g_checkOnly) {
        if (SameHostFile(source, destination))
            g_copyOntoSource = true;
        return 1;
    }
    FILE* in = Dos_fopen(source.c_str(), "rb");
    if (!in)
        return 0;
    // Written whole under another name first: the file it replaces stays as
    // it was until the copy is complete.
    const std::string temp = destination + "~";
    FILE* out = Dos_fopen(temp.c_str(), "wb");
    if (!out) {
        const int err = errno;
        std::fclose(in);
        InstallFail("INSTALLATION FAILED: " + CannotBe(destination, "created", err));
        return 0;
    }
    constexpr size_t kBufferBytes = 307200;
    char* buffer = static_cast<char*>(std::malloc(kBufferBytes));
    if (!buffer) {
        std::fclose(in);
        std::fclose(out);
        Dos_remove(temp.c_str());
        return 0;
    }
    ShowCentredMessage(source);
    bool ok = true;
    int err = 0;
    size_t n;
    bool stopped = false;
    while ((n = std::fread(buffer, 1, kBufferBytes, in)) > 0) {
        if (std::fwrite(buffer, 1, n, out) != n) {
            ok = false;
            err = errno;
            break;
        }
        // Ctrl-C: the half-written copy goes, the file it would replace stays.
        if (GR_HeldSignal()) {
            stopped = true;
            break;
        }
    }
    bool readError = !stopped && std::ferror(in) != 0;
    std::fclose(in);
    if (ok && !readError && !stopped && Dos_fsync(out) != 0) {
        ok = false;
        err = errno;
    }
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::free(buffer);
    if (readError || !ok || stopped)
        Dos_remove(temp.c_str());
    if (stopped) {
        Interrupted();
        return 0;
    }
    if (readError) {
        InstallFail("INSTALLATION FAILED: " + source + " cannot be read.");
        return 0;
    }
    if (!ok) {
        InstallFail("INSTALLATION FAILED: " + CannotBe(destination, "written", err));
        return 0;
    }
    if (Dos_Replace(temp.c_str(), destination.c_str()) != 0) {
        err = errno;
        Dos_remove(temp.c_str());
        InstallFail("INSTALLATION FAILED: " + CannotBe(destination, "created", err));
        return 0;
    }
    ++g_copiedFiles;
    return 1;
}

int CopyDirectoryFiles(const std::string& sourceDir, const std::string& destinationDir)
{
    if (Failed())
        return 0;
    std::string pattern = sourceDir + "*.*";
    if (!SelectDriveOf(pattern))
        return 0;
    TDosFind find;
    if (Dos_FindFirst(pattern.c_str(), DOS_A_NORMAL, &find) != 0)
        return 0;
    if (!SelectDriveOf(destinationDir)) {
        Dos_FindClose(&find);
        return 0;
    }
    do {
        CopyOneFile(sourceDir + find.name, destinationDir + "\\" + find.name);
    } while (!Failed() && Dos_FindNext(&find) == 0);
    Dos_FindClose(&find);
    return 1;
}

void InstallNow(TMenuBox*, int)
{
    const std::string& src = INSTALL_SourcePath;
    const std::string& dst = INSTALL_DestPath;

    if (INSTALL_Installed && !AskYesNo("Install VEXILVRELL again?"))
        return;

    // Without the CD there is nothing to install.
    if (!SourceIsCd()) {
        ShowTwoLineMessage(Format("VEXILVRELL CD not found in Drive %c: it holds no %s.", src[0], INSTALL_CD_MARKER),
                           "Nothing was installed. Please select your Source Drive.");
        return;
    }

    // Nothing is made or written for a destination that cannot take the
    // game, nor when a copy would land on its own source (writing a file
    // empties it before it is read).
    static const char kNothingCopied[] = "Nothing was copied: choose the CD as Source Drive, or another Destination.";
    if (const std::string why = DestinationFault(); !why.empty()) {
        ShowTwoLineMessage("CANNOT INSTALL: " + why, kNothingCopied);
        return;
    }

    if (!SelectDriveOf(dst))
        return;

    if (DestinationFreeBytes() < INSTALL_RequiredBytes[INSTALL_Size == 0 ? 0 : 1]) {
        ShowCentredMessage("NOT ENOUGH HARD DRIVE SPACE");
        return;
    }

    if (const char* why = CopiesOntoTheSource()) {
        ShowTwoLineMessage(why, kNothingCopied);
        SelectDriveOf(dst);
        return;
    }
    if (!SelectDriveOf(dst))
        return;

    // From the first folder made to the last file copied, Ctrl-C ends the
    // installation only between two blocks of a copy, saying what is left.
    GR_HoldEndSignals(true);
    MakeAndCopy(src, dst);
    GR_HoldEndSignals(false);
    if (Failed() || Interrupted())
        return;

    SelectDriveOf(dst);
    Dos_chdir(dst.c_str());
    INSTALL_Installed = 1;
    AddMenuItem(INSTALL_TitleBox, 3, 0, ("VexilVrell Directory: " + dst).c_str(), nullptr);
    BlankMenuLine(INSTALL_TitleBox, 3);
    GR_SetTextColor(INSTALL_TitleBox->ColourB);
    GR_SetBackColor(INSTALL_TitleBox->ColourA);
    DrawMenuItem(INSTALL_TitleBox, FindMenuItem(INSTALL_TitleBox, 3));

    ShowCentredMessage("INSTALLATION COMPLETE");

    Dos_SelectDrive('C');
    Dos_chdir("C:\\");
    FILE* inf = Dos_fopen("c:\\vv.inf", "wt");
    if (!inf)
        return;
    std::fprintf(inf, "%s\n", dst.c_str());
    std::fclose(inf);

    if (HasDrive(dst) && !SelectDriveOf(dst))
        return;
    Dos_chdir(dst.c_str());

    Plat_Beep(1043, 50);
    PauseMillis(25);
    Plat_Beep(1043, 50);
    GR_RedrawScreen();
}

namespace {

// The installer's record in the destination: its path, and once every file
// is copied the mark that the copy finished. False (the installation failed)
// when it cannot be written.
bool WriteRecord(const std::string& dst, bool finished)
{
    const std::string record = dst + "\\" + INSTALL_RECORD_NAME;
    const std::string text = dst + "\n" + (finished ? std::string(INSTALL_RECORD_FINISHED) + "\n" : "");
    const char* const paths[] = {record.c_str()};
    const void* const data[] = {text.data()};
    const size_t sizes[] = {text.size()};
    if (Dos_ReplaceFilesOwnTemps(1, paths, data, sizes) != 0) {
        InstallFail("INSTALLATION FAILED: " + CannotBe(record, "written", errno));
        return false;
    }
    return true;
}

// The destination and its folders made, marked as the game's, and the game's
// files copied into it.
void MakeAndCopy(const std::string& src, const std::string& dst)
{
    if (Dos_chdir(dst.c_str()) != 0 && (Dos_mkdir(dst.c_str()) != 0 || Dos_chdir(dst.c_str()) != 0)) {
        FailDirectory(dst);
        return;
    }
    // The copy of the CD's root brings its marker file: what the installer
    // writes first tells the game's folder from the CD, even before the
    // settings are saved or when the copy stops half-way.
    // Until the copy is whole the record has only its first line, the path.
    if (!WriteRecord(dst, false))
        return;

    std::vector<const char*> subdirs = {"temp", "advisors", "hotspots", "music"};
    if (INSTALL_Size != 0) {
        subdirs.push_back("tracer");
        subdirs.push_back("sysvoice");
    }
    subdirs.push_back("intro");
    for (const char* d : subdirs)
        if (!MakeSureOfDirectory(d, dst)) {
            FailDirectory(dst + "\\" + d);
            return;
        }

    CopyGameFiles(src, dst);
    if (!Failed() && !GR_HeldSignal())
        WriteRecord(dst, true);
}

// Steps of the installation that copy: the CD's root, the lists and the
// advisors' files (the directories they go to made first). With g_checkOnly
// nothing is made or written: the copies are only looked at.
void CopyGameFiles(const std::string& src, const std::string& dst)
{
    CopyDirectoryFiles(src, dst);
    CopyDirectoryFiles(src + "hotspots\\", dst + "\\hotspots");
    for (const char* m : INSTALL_BaseMusicFiles)
        CopyOneFile(src + "music\\" + m, dst + "\\music\\" + m);
    if (INSTALL_Size != 0) {
        for (const char* m : INSTALL_MusicFiles)
            CopyOneFile(src + "music\\" + m, dst + "\\music\\" + m);
        CopyDirectoryFiles(src + "tracer\\", dst + "\\tracer");
        CopyDirectoryFiles(src + "sysvoice\\", dst + "\\sysvoice");
    }
    for (const char* name : INSTALL_IntroFiles)
        CopyOneFile(src + "intro\\" + name, dst + "\\intro\\" + name);
    // The CD keeps the interruption films where the game reads them, in
    // advisors\ itself, not in the advisor's folder.
    for (const char* x : INSTALL_AdvisorCodes)
        CopyOneFile(Format("%sadvisors\\%s_rupt.flc", src.c_str(), x),
                    Format("%s\\advisors\\%s_rupt.flc", dst.c_str(), x));
    if (Failed())
        return;

    const std::string advisors = dst + "\\advisors";
    if (!g_checkOnly && (!SelectDriveOf(dst) || Dos_chdir(advisors.c_str()) != 0)) {
        FailDirectory(advisors);
        return;
    }
    for (const char* x : INSTALL_AdvisorCodes) {
        if (!g_checkOnly && !MakeSureOfDirectory(x, advisors)) {
            FailDirectory(advisors + "\\" + x);
            return;
        }
        for (const char* k : INSTALL_AdvisorTextKinds)
            CopyOneFile(Format("%sadvisors\\%s\\%s_%s.txt", src.c_str(), x, k, x),
                        Format("%s\\%s\\%s_%s.txt", advisors.c_str(), x, k, x));
    }
    for (const char* x : INSTALL_AdvisorCodes) {
        for (const char* kind : {"glt", "inn"})
            CopyOneFile(Format("%sadvisors\\%s\\%s_%s.cin", src.c_str(), x, x, kind),
                        Format("%s\\%s\\%s_%s.cin", advisors.c_str(), x, x, kind));
        if (std::strcmp(x, "yzo") == 0) {
            for (const char* kind : {"pst1", "pst2"})
                CopyOneFile(Format("%sadvisors\\yzo\\yzo_%s.cin", src.c_str(), kind),
                            Format("%s\\yzo\\yzo_%s.cin", advisors.c_str(), kind));
        } else {
            CopyOneFile(Format("%sadvisors\\%s\\%s_pst.cin", src.c_str(), x, x),
                        Format("%s\\%s\\%s_pst.cin", advisors.c_str(), x, x));
        }
    }
}

// The message that refuses an installation whose copies would land on their
// own sources, or null.
const char* CopiesOntoTheSource()
{
    g_checkOnly = true;
    g_copyOntoSource = false;
    CopyGameFiles(INSTALL_SourcePath, INSTALL_DestPath);
    g_checkOnly = false;
    return g_copyOntoSource ? "CANNOT INSTALL: the Destination holds the Source's own files." : nullptr;
}

} // namespace

// ============================================================================
// Sound card set-up and test

int32_t IoListEntry(int k) { return k < 10 ? 0x200 + 16 * k : 0x260 + 16 * k; }
int32_t IrqListEntry(int k) { return k + 2; }
int32_t DmaListEntry(int k) { return k; }

int FindCardRow(int32_t cardId)
{
    // 0xFFFF stands for "no second driver", not for a card.
    for (int i = 0; i < INSTALL_CARD_COUNT; ++i)
        if ((int32_t)INSTALL_CardTable[i].FirstId == cardId ||
            (INSTALL_CardTable[i].SecondId != 0xFFFF && (int32_t)INSTALL_CardTable[i].SecondId == cardId))
            return i;
    return -1;
}

namespace {
void TakeTimerValue(int row) { INSTALL_SoundTimerValue = INSTALL_TimerRates[row]; }

const char* const kNoDevice = "No sound device was found: the game will play without sound.";

// The word after a detection that found the card: success, or, when the
// kit found only its null device, that nothing will be heard.
void SayCardDetected()
{
    if (SOS_AudioDevicePresent())
        MessageWaitBlank(17, "A sound device has been SUCCESSFULLY detected.", 46);
    else
        MessageWaitBlank((80 - (int)std::strlen(kNoDevice)) / 2, kNoDevice, (int)std::strlen(kNoDevice));
}
} // namespace

std::string FormatSoundStatusLine()
{
    if (INSTALL_SoundCardId == 0)
        return kNoSoundCard;
    int row = FindCardRow(INSTALL_SoundCardId);
    std::string name;
    if (row >= 0) {
        name = INSTALL_CardTable[row].Name;
    } else {
        // An id of no row: the kit's own name for it, when it has one.
        const char* kit = SOS_DriverName((uint32_t)INSTALL_SoundCardId);
        name = kit ? kit : kUnknownCardName;
    }
    return Format("Sound Card: %-41sIO:%03xh IRQ:%02d DMA:%02d", name.c_str(), (unsigned)INSTALL_SoundPort,
                  INSTALL_SoundIrq, INSTALL_SoundDma);
}

void UpdateSoundStatusLine()
{
    std::string line = FormatSoundStatusLine();
    AddMenuItem(INSTALL_TitleBox, 4, 0, line.c_str(), nullptr);
    BlankMenuLine(INSTALL_TitleBox, 4);
    GR_SetTextColor(INSTALL_TitleBox->ColourB);
    GR_SetBackColor(INSTALL_TitleBox->ColourA);
    DrawMenuItem(INSTALL_TitleBox, FindMenuItem(INSTALL_TitleBox, 4));
}

void AutoDetectSound(TMenuBox*, int)
{
    const char* const error = "An ERROR occurred during auto detection. Try manual select.";
    MessageAt(19, "Auto detecting sound card and settings...");
    const int32_t r =
        DetectSoundCard(0, nullptr, &INSTALL_SoundCardId, &INSTALL_SoundPort, &INSTALL_SoundIrq, &INSTALL_SoundDma);
    // The audio library may have written on the terminal.
    GR_RedrawScreen();
    if (r != 0) {
        MessageWaitBlank(10, error, 59);
        return;
    }
    int row = FindCardRow(INSTALL_SoundCardId);
    if (row < 0) {
        INSTALL_SoundCardId = 0;
        MessageWaitBlank(10, error, 59);
        return;
    }
    TakeTimerValue(row);
    UpdateSoundStatusLine();
    SayCardDetected();
}

void ChooseSoundCard(TMenuBox*, int id)
{
    INSTALL_SoundCardId = (int32_t)INSTALL_CardTable[(INSTALL_CardListStart + id - 2) % INSTALL_CARD_COUNT].FirstId;
    int row = FindCardRow(INSTALL_SoundCardId);
    if (row >= 0) {
        TakeTimerValue(row);
        UpdateSoundStatusLine();
    }
}

namespace {

// Scrolls a list's entry lines up by one and prints the new last entry.
void ScrollList(TMenuBox* box, int entries, const std::string& lastText)
{
    GR_SetTextWindow(box->Row + 1, box->Column + 1, box->Row + entries, box->Column + box->Width - 2);
    GR_SetTextColor(box->ColourB);
    GR_SetBackColor(box->ColourA);
    GR_ScrollTextWindow(GR_SCROLLUP);
    GR_SetTextWindow(1, 1, GR_TEXT_ROWS, GR_TEXT_COLS);
    PrintAt(box->Row + entries, box->Column + 1, lastText);
}

void MoreValues(TMenuBox* box, int32_t* start, int count, std::string (*text)(int), TMenuAction action)
{
    *start = (*start + 1) % count;
    FillValueItems(box, *start, count, text, action);
    ScrollList(box, 7, text((*start + 6) % count));
}

} // namespace

void MoreSoundCards(TMenuBox* box, int)
{
    INSTALL_CardListStart = (INSTALL_CardListStart + 1) % INSTALL_CARD_COUNT;
    FillCardItems();
    ScrollList(box, 5, CardName((INSTALL_CardListStart + 4) % INSTALL_CARD_COUNT));
}

void ChooseIoPort(TMenuBox*, int id)
{
    INSTALL_SoundPort = IoListEntry((INSTALL_IoListStart + id - 2) % INSTALL_IO_COUNT);
    UpdateSoundStatusLine();
}
void ChooseIrq(TMenuBox*, int id)
{
    INSTALL_SoundIrq = IrqListEntry((INSTALL_IrqListStart + id - 2) % INSTALL_IRQ_COUNT);
    UpdateSoundStatusLine();
}
void ChooseDma(TMenuBox*, int id)
{
    INSTALL_SoundDma = DmaListEntry((INSTALL_DmaListStart + id - 2) % INSTALL_DMA_COUNT);
    UpdateSoundStatusLine();
}
void MoreIoPorts(TMenuBox* box, int) { MoreValues(box, &INSTALL_IoListStart, INSTALL_IO_COUNT, IoText, ChooseIoPort); }
void MoreIrqs(TMenuBox* box, int) { MoreValues(box, &INSTALL_IrqListStart, INSTALL_IRQ_COUNT, IrqText, ChooseIrq); }
void MoreDmas(TMenuBox* box, int) { MoreValues(box, &INSTALL_DmaListStart, INSTALL_DMA_COUNT, DmaText, ChooseDma); }

void DetectSelectedCard(TMenuBox* box, int id)
{
    if (id == 2) {
        MessageAt(19, "Detecting sound card settings...");
        int p = DetectSoundCard(15, nullptr, &INSTALL_SoundCardId, &INSTALL_SoundPort, &INSTALL_SoundIrq,
                                &INSTALL_SoundDma);
        GR_RedrawScreen();
        int q = 0;
        if (p != 0) {
            // The second look is for the chosen card's other (stereo) driver,
            // with the settings the card reports.
            int row = FindCardRow(INSTALL_SoundCardId);
            int32_t other = row >= 0 ? (int32_t)INSTALL_CardTable[row].SecondId : INSTALL_SoundCardId;
            q = DetectSoundCard(1, nullptr, &other, &INSTALL_SoundPort, &INSTALL_SoundIrq, &INSTALL_SoundDma);
            GR_RedrawScreen();
            if (q == 0)
                INSTALL_SoundCardId = other;
            else
                MessageWaitBlank(8, "An ERROR occurred during auto detection. Try a different card.", 64);
        }
        bool partial = (p == 4 && q >= 1 && q <= 3) || (q == 4 && p >= 1 && p <= 3);
        if (partial) {
            MessageWaitBlank(22, "The selected card has been detected.", 64, 8);
            MessageWaitBlank(13, "However, DMA/IO/Port settings were not detected properly.", 64, 8);
            MessageWaitBlank(23, "Try manually setting these values.", 64, 8);
            int row = FindCardRow(INSTALL_SoundCardId);
            if (row >= 0) {
                TakeTimerValue(row);
                UpdateSoundStatusLine();
            }
        } else if (p == 0 || q == 0) {
            int row = FindCardRow(INSTALL_SoundCardId);
            if (row >= 0) {
                TakeTimerValue(row);
                UpdateSoundStatusLine();
                SayCardDetected();
            }
        }
    }
    OpenBox(box, INSTALL_SoundMenu, 2);
}

void SoundTest(TMenuBox*, int)
{
    INSTALL_TestSample[0] = INSTALL_SourcePath[0];
    const int32_t r = InitSound(INSTALL_SoundCardId, INSTALL_SoundPort, INSTALL_SoundIrq, INSTALL_SoundDma, 22050,
                                INSTALL_SoundTimerValue, 102400, INSTALL_StreamBufferBytes);
    GR_RedrawScreen();
    if (r != 0) {
        MessageWaitBlank(10, "Cannot find Sound Card. Have you selected your Sound Card?", 65);
        return;
    }
    OpenSOSClock();
    INSTALL_SoundStarted = 1;
    int32_t length = 0;
    uint8_t* data = LoadAdpcmFile(INSTALL_TestSample.c_str(), 16, &length);
    if (!data)
        return;
    // The sample still plays its time on the null device; the words say why
    // nothing is heard. They stay until the next key.
    if (!SOS_AudioDevicePresent()) {
        ShowCentredMessage("No sound device was found: the sound test cannot be heard.");
        INSTALL_MessagePending = 1;
    }
    TSampleStart* sample = NewSampleStart(4096, length, data);
    if (!sample) {
        FreeSampleBuffer(data, length);
        return;
    }
    ToggleSampleFlags(sample, 0x80);
    HSOS handle = SOS_StartSample(SOSUI_DriverHandle, sample);
    if (handle != -1) {
        // The sample's own length and two seconds more: a driver that never
        // reports the end cannot keep the installer waiting.
        const int32_t rate = SOSUI_SampleRate > 0 ? SOSUI_SampleRate : 22050;
        const uint64_t limit = Plat_NowMicros() + uint64_t(length / 2) * 1000000 / uint64_t(rate) + 2000000;
        while (!SampleHandleDone(handle) && Plat_NowMicros() < limit)
            Plat_Yield();
        StopSampleIfPlaying(handle);
    }
    std::free(sample);
    FreeSampleBuffer(data, length);
    GR_RedrawScreen();
}

// ============================================================================
// The configuration file

namespace {

// One line without its end, whatever its length; false at the end.
bool ReadLine(FILE* f, std::string* line)
{
    line->clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        *line += (char)c;
    }
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return any;
}

std::string FirstWord(const std::string& line)
{
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = line.find_first_of(" \t", b);
    return line.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

bool EndsWithTemp(const std::string& s)
{
    static const char kTail[] = "\\temp\\";
    if (s.size() <= 6)
        return false;
    for (size_t i = 0; i < 6; ++i)
        if (std::tolower((unsigned char)s[s.size() - 6 + i]) != kTail[i])
            return false;
    return true;
}

} // namespace

namespace {

FILE* OpenConfigIn(const std::string& dir)
{
    const std::string path = dir.empty() || dir.back() == '\\' ? dir + "vv.cfg" : dir + "\\vv.cfg";
    return Dos_IsPlainFile(path.c_str()) ? Dos_fopen(path.c_str(), "rt") : nullptr;
}

// An installation's vv.cfg: in the current directory; else in the
// destination c:\vv.inf names (the installer is started again on the CD, not
// in the game's directory); else in the default destination.
FILE* OpenExistingConfig()
{
    if (FILE* f = OpenConfigIn(""))
        return f;
    if (Dos_IsPlainFile("c:\\vv.inf")) {
        if (FILE* inf = Dos_fopen("c:\\vv.inf", "rt")) {
            std::string dest;
            ReadLine(inf, &dest);
            std::fclose(inf);
            dest = FirstWord(dest);
            if (!dest.empty())
                if (FILE* f = OpenConfigIn(dest))
                    return f;
        }
    }
    return OpenConfigIn(INSTALL_DestPath);
}

// The sound card of the vv.cfg saved in a folder, 0 when none is or there
// is no such file.
int32_t SavedCardId(const std::string& dest)
{
    FILE* f = OpenConfigIn(dest);
    if (!f)
        return 0;
    std::string line;
    unsigned id = 0;
    for (int i = 0; i < 3 && ReadLine(f, &line); ++i)
        if (i == 2 && std::sscanf(line.c_str(), "0x%x", &id) != 1)
            id = 0;
    std::fclose(f);
    return (int32_t)id;
}

} // namespace

bool InstallationUnfinished(const std::string& dest)
{
    const std::string record = dest + "\\" + INSTALL_RECORD_NAME;
    if (!Dos_IsPlainFile(record.c_str()))
        return false;
    FILE* f = Dos_fopen(record.c_str(), "rt");
    if (!f)
        return false;
    // The first line is the path; the mark may follow.
    std::string line;
    bool finished = false;
    for (ReadLine(f, &line); !finished && ReadLine(f, &line);)
        finished = FirstWord(line) == INSTALL_RECORD_FINISHED;
    std::fclose(f);
    return !finished;
}

int ReadExistingConfig()
{
    FILE* f = OpenExistingConfig();
    if (!f)
        return 0;
    INSTALL_Installed = 1;
    INSTALL_CdTestPending = 0;
    std::string line;
    if (ReadLine(f, &line))
        std::sscanf(line.c_str(), "%d", &INSTALL_Size);
    if (ReadLine(f, &line))
        std::sscanf(line.c_str(), "%d %d %d", &INSTALL_CdRate, &INSTALL_StreamBufferBytes, &INSTALL_StreamBufferMs);
    if (ReadLine(f, &line)) {
        unsigned id = (unsigned)INSTALL_SoundCardId, port = (unsigned)INSTALL_SoundPort;
        int n = std::sscanf(line.c_str(), "0x%x %d %d %d %d %d 0x%x", &id, &INSTALL_SoundReserved1,
                            &INSTALL_SoundReserved2, &INSTALL_SoundTimerValue, &INSTALL_SoundIrq, &INSTALL_SoundDma,
                            &port);
        if (n >= 1)
            INSTALL_SoundCardId = (int32_t)id;
        if (n >= 7)
            INSTALL_SoundPort = (int32_t)port;
    }
    if (ReadLine(f, &line)) {
        std::string w = FirstWord(line);
        if (!w.empty())
            INSTALL_SourcePath = w;
    }
    if (ReadLine(f, &line)) {
        // The writer appended "\temp\" to the destination; a line without it
        // gives no destination back.
        std::string w = FirstWord(line);
        if (EndsWithTemp(w))
            INSTALL_DestPath = w.substr(0, w.size() - 6);
    }
    std::fclose(f);

    AddMenuItem(INSTALL_InstallMenu, 2, 0, SourceDriveText().c_str(), OpenDriveMenu);
    AddMenuItem(INSTALL_InstallMenu, 3, 0, DestinationText().c_str(), EditDestinationPath);
    AddMenuItem(INSTALL_InstallMenu, 4, 0, SizeText().c_str(), OpenSizeMenu);
    // Settings saved over a copy that was cut short: the folder still needs
    // installing, and installing is not asked as "again".
    if (InstallationUnfinished(INSTALL_DestPath)) {
        INSTALL_Installed = 0;
        const std::string line = "VexilVrell Directory: " + INSTALL_DestPath + " - Needs to be installed.";
        AddMenuItem(INSTALL_TitleBox, 3, 0, line.c_str(), nullptr);
    } else {
        AddMenuItem(INSTALL_TitleBox, 3, 0, ("VexilVrell Directory: " + INSTALL_DestPath).c_str(), nullptr);
    }
    AddMenuItem(INSTALL_TitleBox, 4, 0, FormatSoundStatusLine().c_str(), nullptr);
    return 1;
}

uint32_t LargestFreeRam()
{
    uint32_t info[12];
    Dpmi_GetFreeMemInfo(info);
    return info[0];
}

uint32_t StreamRamFor(uint32_t freeBytes)
{
    for (const TStreamRamStep& s : INSTALL_StreamRamSteps)
        if (freeBytes >= s.From)
            return s.Bytes ? s.Bytes : freeBytes - 8704000;
    return 1024000;
}

int32_t StreamBufferBytesFor(int32_t rate)
{
    if (rate < 512000)
        return 10240;
    if (rate < 614400)
        return 15360;
    return 20480;
}

int32_t TimeCdRead(const std::string& path, int32_t bytes)
{
    if (bytes <= 0)
        return -1;
    char* buffer = static_cast<char*>(std::malloc((size_t)bytes));
    if (!buffer)
        return -1;
    FILE* f = Dos_IsPlainFile(path.c_str()) ? Dos_fopen(path.c_str(), "rb") : nullptr;
    if (!f) {
        std::free(buffer);
        return -2;
    }
    std::fseek(f, 0, SEEK_SET);
    const uint64_t start = Plat_NowMicros();
    size_t got = std::fread(buffer, 1, (size_t)bytes, f);
    std::fclose(f);
    uint64_t elapsed = Plat_NowMicros() - start;
    std::free(buffer);
    // The bytes really read, over at least a millisecond: a read from memory
    // takes no measurable time.
    if (elapsed < 1000)
        elapsed = 1000;
    uint64_t rate = (uint64_t)got * 1000000 / elapsed;
    if (rate > 0x7FFFFFFF)
        rate = 0x7FFFFFFF;
    return (int32_t)rate;
}

std::string FormatConfigFile(uint32_t streamRam)
{
    const std::string& src = INSTALL_SourcePath;
    const std::string& dst = INSTALL_DestPath;
    std::string out;
    out += Format("%d\n", INSTALL_Size);
    out += Format("%d %d %d\n", INSTALL_CdRate, INSTALL_StreamBufferBytes, INSTALL_StreamBufferMs);
    out += Format("0x%x %d %d %d %d %d 0x%x\n", (unsigned)INSTALL_SoundCardId, INSTALL_SoundReserved1,
                  INSTALL_SoundReserved2, INSTALL_SoundTimerValue, INSTALL_SoundIrq, INSTALL_SoundDma,
                  (unsigned)INSTALL_SoundPort);
    out += src + "\n";
    std::string dirs[10];
    dirs[0] = dst + "\\temp\\";
    dirs[1] = src + "intro\\";
    dirs[2] = src + "outro\\";
    dirs[3] = src + "cinema\\";
    dirs[4] = INSTALL_Size != 0 ? dst + "\\sysvoice\\" : src + "sysvoice\\";
    dirs[5] = INSTALL_Size != 0 ? dst + "\\tracer\\" : src + "tracer\\";
    dirs[6] = src + "vexflics\\";
    dirs[7] = src + "vexsound\\";
    dirs[8] = src + "vexmaps\\";
    dirs[9] = src + "advisors\\";
    for (const std::string& d : dirs)
        out += d + "\n";
    for (int i = 0; i < 4; ++i)
        out += Format("2 %u 0\n", streamRam);
    out += "\n";
    return out;
}

void SaveAndExit(TMenuBox*, int)
{
    // The game does not start without a card: saving none is asked first.
    if (INSTALL_SoundCardId == 0 &&
        !AskYesNo("No sound card is chosen: the game will not start. Save anyway (Y/N)?"))
        return;
    const uint32_t m = LargestFreeRam();
    ShowCentredMessage(Format("System RAM: %u bytes", m));
    PauseMillis(4000);
    if (m < 4096000) {
        ShowCentredMessage("NOT ENOUGH RAM TO PLAY VEXILVRELL.");
        return;
    }
    if (!SourceIsCd()) {
        ShowCentredMessage("ERROR - SOURCE not set to CD-ROM Drive.");
        return;
    }
    if (const std::string why = DestinationFault(); !why.empty()) {
        ShowCentredMessage("ERROR - " + why);
        return;
    }
    // vv.cfg is not made where there is no directory for it yet.
    TDosStat dir;
    if (Dos_stat(INSTALL_DestPath.c_str(), &dir) != 0 || !(dir.attrib & DOS_A_SUBDIR))
        return;

    if (INSTALL_CdTestPending) {
        ShowCentredMessage("Testing CD-ROM Drive...");
        const std::string src = INSTALL_SourcePath;
        const struct {
            const char* name;
            int32_t bytes;
        } reads[3] = {{"intro\\intro16.flc", 3072000}, {"vexflics\\adviro_e.flc", 1024000},
                      {"vexflics\\vv_enter.flc", 1024000}};
        // Failed reads stay out of the mean; with none timed the rate is the
        // one the game assumes without a measurement.
        int64_t sum = 0;
        int timed = 0;
        for (int round = 0; round < 2; ++round)
            for (const auto& r : reads) {
                int32_t rate = TimeCdRead(src + r.name, r.bytes);
                if (rate > 0) {
                    sum += rate;
                    ++timed;
                }
            }
        INSTALL_CdRate = timed ? (int32_t)(sum / timed) : INSTALL_FALLBACK_CD_RATE;
        ShowCentredMessage(Format("CD-ROM Transfer Rate: %u bytes/sec", (unsigned)INSTALL_CdRate));
        PauseMillis(4000);
        INSTALL_StreamBufferBytes = StreamBufferBytesFor(INSTALL_CdRate);
        INSTALL_StreamBufferMs = (int32_t)((int64_t)INSTALL_StreamBufferBytes * 1000 / INSTALL_CdRate);
    }

    // The game finds the drives of vv.cfg's paths through the drive file
    // beside it. Both are replaced whole, together: a write that fails (a
    // full disk) leaves the old ones as they were.
    const std::string text = FormatConfigFile(StreamRamFor(m));
    const std::string drives = Dos_DriveFileText();
    const std::string cfgPath = INSTALL_DestPath + "\\vv.cfg";
    const std::string drivesPath = INSTALL_DestPath + "\\" + DOS_DRIVE_FILE_NAME;
    const char* const paths[] = {cfgPath.c_str(), drivesPath.c_str()};
    const void* const data[] = {text.data(), drives.data()};
    const size_t sizes[] = {text.size(), drives.size()};
    if (Dos_ReplaceFilesOwnTemps(2, paths, data, sizes) != 0) {
        ShowCentredMessage("ERROR - " + CannotBe("vv.cfg", "written", errno));
        return;
    }
    INSTALL_ExitRequested = 1;
}
