// The shell's small world with the simulation's state cleared beside it: an
// empty event queue and no hooks installed in the simulation's port.
#pragma once
#include "shell/shell_fixture.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"

class SimShellTest : public ShellWorldTest {
protected:
    void SetUp() override
    {
        ShellWorldTest::SetUp();
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
        SIM_Port = TSimPort{};
    }
};
