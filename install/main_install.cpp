// The installer's entry point. The installer is not there yet: say so plainly.
#include <cstdio>

int main()
{
    std::printf("The installer is not built yet.\n");
    return 0;
}
