// The installer: its text-mode menu boxes, the installation from the CD, the
// sound card set-up and test, and the configuration file vv.cfg it writes for
// the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- menu boxes -------------------------------------------------------------

struct TMenuBox;
using TMenuAction = void (*)(TMenuBox* box, int id);

struct TMenuItem {
    uint8_t Id;         // line inside the box (row = box row + id - 1)
    std::string Text;   // the box's own copy
    uint8_t Alignment;  // 0 left, 1 centred, 2 left one row lower
    TMenuAction Action; // null: shown, never selected
    TMenuItem* Previous;
    TMenuItem* Next;
};

struct TMenuBox {
    uint8_t Row; // top frame line, 1..25
    uint8_t Column;
    uint8_t Rows; // frame lines included
    uint8_t Width;
    TMenuItem* FirstItem; // ascending ids
    TMenuItem* LastItem;
    int32_t FrameColour; // 1
    int32_t ColourA;     // 0: background of items, text of the selection
    int32_t ColourB;     // 15: text of items, background of the selection
    TMenuItem* SelectedItem;
};

TMenuBox* NewMenuBox(int row, int column, int rows, int width);
TMenuItem* AddMenuItem(TMenuBox* box, int id, int alignment, const char* text, TMenuAction action);
void DrawMenuItem(TMenuBox* box, TMenuItem* item);
void BlankMenuLine(TMenuBox* box, int id);
void DrawBoxFrame(int row, int column, int rows, int width, int frameColour);
void DrawMenuBox(TMenuBox* box);
void CloseMenuBox(TMenuBox* box);
void ClearMenuBoxInside(TMenuBox* box);
void SelectMenuItem(TMenuBox* box, int id);
void MenuDown();
void MenuUp();
void MenuEnter();
void FreeMenuBox(TMenuBox* box);
void FreeMenuItems(TMenuItem* item);
// The item of that id, null when the box has none.
TMenuItem* FindMenuItem(TMenuBox* box, int id);

void ReturnToInstallMenu(TMenuBox* box, int id);
void ReturnToMainMenu(TMenuBox* box, int id);
void ReturnToCardList(TMenuBox* box, int id);
void ReturnToSettingsMenu(TMenuBox* box, int id);
void ExitWithoutSaving(TMenuBox* box, int id);

// ---- keyboard -----------------------------------------------------------------
int PollScanCode();     // scan code of a waiting key (taken), 0 for none
uint16_t PollKeyWord(); // its whole key word, 0 for none
uint16_t WaitForKey();

// ---- screen conventions ---------------------------------------------------------
constexpr int INSTALL_MESSAGE_ROW = 18;
constexpr int INSTALL_MESSAGE_COLOUR = 3;
// 80 blanks on row 18, then the text at column (80 - length) / 2. A text
// longer than the row is wrapped between words onto row 19 too, which the
// next key clears.
void ShowCentredMessage(const std::string& text);
// The text as lines of at most width characters, broken between words (a
// word longer than a line is cut, or without cutLongWords stands alone on a
// longer line); a text that fits is one line as it is.
std::vector<std::string> WrapWords(const std::string& text, size_t width, bool cutLongWords = true);
// Rows 18 and 19 blanked.
void ClearMessageRows();

// ---- program state ------------------------------------------------------------------
extern TMenuBox* INSTALL_CurrentBox;
extern uint8_t INSTALL_ExitRequested;
extern uint8_t INSTALL_MessagePending;
extern TMenuBox* INSTALL_TitleBox;
extern TMenuBox* INSTALL_MainMenu;
extern TMenuBox* INSTALL_HelpBox;
extern TMenuBox* INSTALL_InstallMenu;
extern TMenuBox* INSTALL_DriveMenu;
extern TMenuBox* INSTALL_SizeMenu;
extern TMenuBox* INSTALL_SoundMenu;
extern TMenuBox* INSTALL_CardList;
extern TMenuBox* INSTALL_DetectMenu;
extern TMenuBox* INSTALL_SettingsMenu;
extern TMenuBox* INSTALL_IoList;
extern TMenuBox* INSTALL_IrqList;
extern TMenuBox* INSTALL_DmaList;

// The end of a run that failed (a directory that cannot be made, a file that
// cannot be written): the text printed when the screen is back, and the
// program's exit status.
extern std::string INSTALL_FailureText;
extern int INSTALL_ExitStatus;
// Shown with "Type "VV" to play." at the end: how to start the game from the
// host's shell (set by the program's entry; empty leaves it out).
extern std::string INSTALL_GameProgram;
// Why the machine could not be set up for the installer (a drive folder the
// environment names is missing, the CD's marker file is not where sc.txt
// is): set by the program's entry; InstallStart prints it after the banner
// and ends with status 1.
extern std::string INSTALL_StartError;

// The program: start, key loop, end. Returns the exit status: 128 + the
// signal after Ctrl-C (SIGTERM, a hang-up) stopped the copy, which the
// program then ends with.
int InstallMain();
// The pieces of InstallMain. InstallStart returns 0 when the key loop may
// run, else the exit status (sc.txt missing, terminal too small).
int InstallStart();
// Handles the waiting keys; 1 while the installer goes on. InstallKeyLoop
// runs until an exit item (or the platform's quit request) ends it.
int InstallKeyStep();
void InstallKeyLoop();
int InstallEnd();
// Everything back to its program-start values, the boxes released (tests).
void ResetInstaller();
// Step 3 of the start: the thirteen boxes and their items.
void CreateInstallBoxes();

// ---- installation from the CD ----------------------------------------------------------
constexpr const char* INSTALL_CD_MARKER = "vv.cd";
// Written into the destination before anything is copied there, holding its
// path: the folder is an installed game's, never the CD, though it holds a
// copy of the marker.
constexpr const char* INSTALL_RECORD_NAME = "vv.inf";
// The record's line after the path once every file of the copy is written;
// a record without it is a copy cut short, which still needs installing.
constexpr const char* INSTALL_RECORD_FINISHED = "finished";
// The folder holds the record of a copy that did not finish.
bool InstallationUnfinished(const std::string& dest);
// Why a file or folder could not be written, from the system's error number
// ("the disk is full", "the disk is read-only", "no permission to write
// there" ...).
std::string WriteFailureReason(int err);
extern std::string INSTALL_SourcePath; // "D:\" : the CD's root
extern std::string INSTALL_DestPath;   // "C:\VV" : no trailing backslash
extern int32_t INSTALL_Size;           // 0 Minimum, 1 Recommended
extern const uint32_t INSTALL_RequiredBytes[2];
extern uint8_t INSTALL_Installed;
extern const char* const INSTALL_AdvisorCodes[10];
extern const char* const INSTALL_AdvisorTextKinds[8];
extern const char* const INSTALL_BaseMusicFiles[6];
extern const char* const INSTALL_MusicFiles[8];
extern const char* const INSTALL_IntroFiles[38];

void FindCdDrive();
int SourceIsCd();
void ChooseSourceDrive(TMenuBox* box, int id);
void ChooseInstallSize(TMenuBox* box, int id);
void EditDestinationPath(TMenuBox* box, int id);
void InstallNow(TMenuBox* box, int id);
void EditPathText(std::string* buffer, int maximum);
// The free bytes of the file system the destination is (or will be) on (64
// bits; 0 when the query fails).
uint64_t DestinationFreeBytes();
// Why the destination cannot take the game, empty when it can: it needs a
// drive and a folder (C:\VV), and it may not be the CD, lie on it or hold it.
std::string DestinationFault();
// 1 copied; 0 not copied (source missing or not a plain file). The copy is
// written under the destination's name followed by '~' and replaces the
// destination only when whole. A write or read error also returns 0 and ends
// the installation (INSTALL_FailureText).
int CopyOneFile(const std::string& source, const std::string& destination);
int CopyDirectoryFiles(const std::string& sourceDir, const std::string& destinationDir);

// ---- sound card set-up and test -----------------------------------------------------------
struct TSoundCardRow {
    uint32_t FirstId;
    uint32_t SecondId; // 0xFFFF none
    char Name[50];
};
constexpr int INSTALL_CARD_COUNT = 32;
extern const TSoundCardRow INSTALL_CardTable[INSTALL_CARD_COUNT];
extern int32_t INSTALL_TimerRates[INSTALL_CARD_COUNT];
extern int32_t INSTALL_CardListStart;
extern int32_t INSTALL_IoListStart;
extern int32_t INSTALL_IrqListStart;
extern int32_t INSTALL_DmaListStart;
extern uint8_t INSTALL_SoundStarted;
extern std::string INSTALL_TestSample;
constexpr int INSTALL_IO_COUNT = 15;
constexpr int INSTALL_IRQ_COUNT = 14;
constexpr int INSTALL_DMA_COUNT = 10;
int32_t IoListEntry(int k);  // the port of entry k
int32_t IrqListEntry(int k); // k + 2
int32_t DmaListEntry(int k); // k

// The first row whose first or second id is the card id; -1 for none.
int FindCardRow(int32_t cardId);
std::string FormatSoundStatusLine();
void UpdateSoundStatusLine();
void AutoDetectSound(TMenuBox* box, int id);
void SoundTest(TMenuBox* box, int id);
void ChooseSoundCard(TMenuBox* box, int id);
void MoreSoundCards(TMenuBox* box, int id);
void ChooseIoPort(TMenuBox* box, int id);
void MoreIoPorts(TMenuBox* box, int id);
void ChooseIrq(TMenuBox* box, int id);
void MoreIrqs(TMenuBox* box, int id);
void ChooseDma(TMenuBox* box, int id);
void MoreDmas(TMenuBox* box, int id);
void DetectSelectedCard(TMenuBox* box, int id);

// ---- configuration file -------------------------------------------------------------------
extern int32_t INSTALL_CdRate;
extern int32_t INSTALL_StreamBufferBytes;
extern int32_t INSTALL_StreamBufferMs;
extern int32_t INSTALL_SoundCardId;
extern int32_t INSTALL_SoundReserved1;
extern int32_t INSTALL_SoundReserved2;
extern int32_t INSTALL_SoundTimerValue;
extern int32_t INSTALL_SoundIrq;
extern int32_t INSTALL_SoundDma;
extern int32_t INSTALL_SoundPort;
extern uint8_t INSTALL_CdTestPending;
// The rate the game assumes when nothing could be timed.
constexpr int32_t INSTALL_FALLBACK_CD_RATE = 307200;

int ReadExistingConfig();
void SaveAndExit(TMenuBox* box, int id);
int32_t TimeCdRead(const std::string& path, int32_t bytes);
uint32_t LargestFreeRam();
// The memory rule: the animation stream buffer for M bytes of free memory.
uint32_t StreamRamFor(uint32_t freeBytes);
// The CD transfer piece for a rate, and the milliseconds between pieces.
int32_t StreamBufferBytesFor(int32_t rate);
// The 19 lines of vv.cfg from the installer's values.
std::string FormatConfigFile(uint32_t streamRam);
