// An Xvfb server for a run that needs a real window system: started on a
// display it finds free, stopped when the object goes.
#pragma once
#include <poll.h>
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
        // The server picks a free display itself and writes its number to
        // the pipe: tests started together never take one display twice.
        int fds[2];
        if (::pipe(fds) != 0) return false;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Not holding the caller's output open after it has gone.
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) std::_Exit(2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                     (char*)nullptr);
            std::_Exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return false;
        }
        // A loaded machine may take long to start it: a minute.
        std::string number;
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) break;
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            return false;
        }
        pid_ = pid;
        display_ = ":" + number;
        return true;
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
