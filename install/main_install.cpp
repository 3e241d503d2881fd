// The installer's entry point: the machine set up, then the installer's own program.
#include <climits>
#include <csignal>
#include <string>

#include <unistd.h>

#include "install/INSTALL.h"
#include "install/drivemap.h"
#include "platform/plat.h"

int main()
{
    char exe[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string programDir;
    if (n > 0) {
        exe[n] = 0;
        programDir = exe;
        programDir.erase(programDir.find_last_of('/'));
        if (::access((programDir + "/vv").c_str(), X_OK) == 0)
            INSTALL_GameProgram = programDir + "/vv";
    }
    if (Plat_Init() != 0)
        return 1;
    SetUpInstallerDrives(programDir);
    int status = InstallMain();
    Plat_Shutdown();
    // Stopped by a signal, the installer ends with it, as the shell expects.
    if (status > 128 && status < 128 + NSIG) {
        std::signal(status - 128, SIG_DFL);
        std::raise(status - 128);
    }
    return status;
}
