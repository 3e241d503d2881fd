// The action code of an entry of the command box's lists.
#include "sim/ACTINDEX.h"

const char* const ActionCategoryTitles[5] = {"SOCIAL AND DIPLOMATIC ACTIONS", "ECONOMIC ACTIONS", "CIA/COVERT ACTIONS",
                                             "MILITARY ACTIONS", "NUCLEAR ACTIONS"};

int16_t ActionFromMenuItem(uint16_t item, uint16_t category)
{
    static const uint16_t first[5] = {0, 7, 12, 17, 22};
    static const uint16_t count[5] = {7, 5, 5, 5, 3};
    if (category >= 5 || item >= count[category]) return -1;
    return (int16_t)(first[category] + item);
}
