// The game's entry point.
#include "game/NIMBRA.h"

int main(int argc, char** argv)
{
    GameMain(argc, argv);
}
