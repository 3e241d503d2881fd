#include "shell/shellport.h"

TShellPort SHELL_Port = {};
