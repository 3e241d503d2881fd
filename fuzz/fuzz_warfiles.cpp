// Fuzzing harness: the world files the war and the threat calculations read
// whole (CONFLICT.FIL, TROOPS.FIL, DAMAGE.FIL) or by record (CONTIG.FIL's
// neighbour lists), and the world event queue as a saved world holds it.
// The input's first byte chooses the file.
#include "fuzz/fuzz_common.h"

#include "shell/datastore.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::TInput in{data, size};
    const int which = int(in.Take(1) % 5);
    static const int files[4] = {GDF_CONFLICT, GDF_TROOPS, GDF_DAMAGE, GDF_CONTIG};
    const char* name = which < 4 ? GAME_DataFileNames[files[which]] : "queue.in";
    fuzz::WriteInput(name, in.Data, in.Size);
    // A missing or short CONTIG.FIL ends the game with its code, as written.
    fuzz::Run([&] {
        switch (which) {
        case 0: SaveConflictFile(LoadConflictFile()); break;
        case 1: SaveTroopFile(LoadTroopFile()); break;
        case 2: {
            TWarDamage damage;
            LoadDamageFile(damage);
            SaveDamageFile(damage);
            break;
        }
        case 3:
            for (int16_t c = 0; c < NUM_COUNTRIES; c += 7) {
                TAreaList list;
                ReadNeighbours(c, &list);
                (void)IsNeighbour(c, int16_t(173 - c));
            }
            break;
        default: {
            FILE* f = std::fopen(name, "rb");
            if (!f) std::abort();
            LoadQueue(f);
            std::fclose(f);
            PurgeQueue();
            QSTUFF_QueueCount = 0;
            break;
        }
        }
        std::remove(name);
    },
              {}, {613});
    return 0;
}
