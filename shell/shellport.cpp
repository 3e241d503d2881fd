// The shell's hooks, empty until the game installs them.
#include "shell/shellport.h"

TShellPort SHELL_Port = {};
