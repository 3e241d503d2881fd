// The game's entry point.
#include "shell/NIMBRA.h"

int main(int argc, char** argv)
{
    GameMain(argc, argv);
}
