// An Xvfb server for a run that needs a real window system: started on the
// first free display, stopped when the object goes.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

class TXvfb {
public:
    // screen: Xvfb's WIDTHxHEIGHTxDEPTH.
    bool Start(const char* screen = "1024x768x24")
    {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return false;
        for (int n = 90; n < 190 && pid_ <= 0; ++n) {
            const std::string num = std::to_string(n);
            const std::string lock = std::string("/tmp/.X").append(num).append("-lock");
            const std::string sock = std::string("/tmp/.X11-unix/X").append(num);
            struct stat st;
            if (::stat(lock.c_str(), &st) == 0 || ::stat(sock.c_str(), &st) == 0) continue;
            const std::string display = std::string(":").append(num);
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                // Not holding the caller's output open after it has gone.
                if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
                    std::_Exit(2);
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                         (char*)nullptr);
                std::_Exit(127);
            }
            // Up when its socket is there; another server may take the display
            // first. A loaded machine may take long to start it: a minute.
            for (int i = 0; i < 1200; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (::stat(sock.c_str(), &st) == 0) {
                    pid_ = pid;
                    display_ = display;
                    break;
                }
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) == pid) break;
            }
            if (pid_ <= 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
        return pid_ > 0;
    }
    ~TXvfb()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
