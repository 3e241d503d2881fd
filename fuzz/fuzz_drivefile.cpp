// Fuzzing harness: drives.cfg beside the game, as the first file call reads
// it and maps its drive letters. The input is the file; an '@' in it stands
// for the scratch directory, so that a seed can name the directories made
// under it (a, b/c). Every letter's root is then asked after, listed and
// walked into, read-only, as the game's paths do; afterwards drive C is the
// scratch directory again.
#include "fuzz/fuzz_common.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    static bool made = false;
    if (!made) {
        std::filesystem::create_directories(fuzz::ScratchDir() + "/a");
        std::filesystem::create_directories(fuzz::ScratchDir() + "/b/c");
        fuzz::WriteInput("a/file.txt", (const uint8_t*)"x", 1);
        made = true;
    }
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '@') text += fuzz::ScratchDir();
        else text.push_back(char(data[i]));
    }
    fuzz::WriteInput(DOS_DRIVE_FILE_NAME, (const uint8_t*)text.data(), text.size());
    Dos_ResetDrives();
    fuzz::Run([&] {
        (void)Dos_CurrentDrive();
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string root = std::string(1, letter) + ":\\";
            TDosStat st;
            (void)Dos_stat(root.c_str(), &st);
            TDosFind fd;
            if (Dos_FindFirst((root + "*.*").c_str(), DOS_A_NORMAL | DOS_A_SUBDIR, &fd) == 0) {
                for (int n = 0; n < 4 && Dos_FindNext(&fd) == 0; ++n) {}
                Dos_FindClose(&fd);
            }
            if (FILE* f = Dos_fopen((root + "a\\file.txt").c_str(), "rb")) std::fclose(f);
            (void)Dos_stat((root + "b\\c").c_str(), &st);
            if (Dos_chdir((root + "b\\c").c_str()) == 0) {
                char cwd[16];
                (void)Dos_getcwd(cwd, sizeof cwd);
            }
        }
    });
    // Drive C is the scratch directory for the next input.
    std::remove(DOS_DRIVE_FILE_NAME);
    Dos_ResetDrives();
    if (Dos_MapDrive('C', fuzz::ScratchDir().c_str()) != 0) std::abort();
    if (chdir(fuzz::ScratchDir().c_str()) != 0) std::abort();
    return 0;
}
