// The game's entry point. Start-up is not there yet: say so plainly.
#include <cstdio>

int main()
{
    std::printf("\nVEXILVRELL v1.0\n\n");
    std::printf("The game cannot start yet: start-up, the data set and the screens are still being built.\n");
    return 0;
}
