// Fuzzing harness: the scenario's records (numbers.0 and country.0) as the
// return to autonomy puts them back into the world. The input's first byte
// chooses the file (bit 0: numbers.0 or country.0) and the case (bit 1: a
// country the theatre held goes back, or the theatre itself, held by
// another); the second byte chooses the country given back. The other file
// is the plain world's own records. The world then goes on with the records
// put back: the current country's working set is made from them and the
// war's teams move their growth.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_plainworld.h"

#include <string>
#include <vector>

#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/records.h"
#include "sim/COMBAT.h"
#include "sim/simwork.h"

namespace {
std::vector<uint8_t> g_numbers, g_countries;

std::vector<uint8_t> ReadWhole(const char* name)
{
    std::vector<uint8_t> v;
    FILE* f = std::fopen(name, "rb");
    if (!f) std::abort();
    int c;
    while ((c = std::fgetc(f)) != EOF) v.push_back(uint8_t(c));
    std::fclose(f);
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    static bool made = false;
    if (!made) {
        fuzz::MakePlainWorld();
        g_numbers = ReadWhole(DATA_FileNames[NUMBERS_FILE]);
        g_countries = ReadWhole(DATA_FileNames[COUNTRY_FILE]);
        made = true;
    }
    fuzz::TInput in{data, size};
    const uint32_t pick = in.Take(1);
    const int16_t given = int16_t(in.Take(1) % NUM_COUNTRIES);
    const int16_t theatre = given == 11 ? 12 : 11, winner = given == 10 || theatre == 10 ? 13 : 10;
    // The world as the plain world has it, then the scenario's two files.
    ResetDataStore();
    fuzz::WriteInput(DATA_FileNames[NUMBERS_FILE], g_numbers.data(), g_numbers.size());
    fuzz::WriteInput(DATA_FileNames[COUNTRY_FILE], g_countries.data(), g_countries.size());
    fuzz::WriteInput("numbers.0", g_numbers.data(), g_numbers.size());
    fuzz::WriteInput("country.0", g_countries.data(), g_countries.size());
    fuzz::WriteInput(pick & 1 ? "country.0" : "numbers.0", in.Data, in.Size);
    std::string report;
    WAR_ReportText = &report;
    // A file that is missing or too short for the country ends the game with
    // its own code.
    fuzz::Run(
        [&] {
            uint8_t* countries = GetDataFile(COUNTRY_FILE);
            uint8_t* numbers = GetDataFile(NUMBERS_FILE);
            if (!countries || !numbers) std::abort();
            TCountryRecord teamed = CountryAt(countries, winner);
            teamed.Bloc = 2;
            PutCountryAt(countries, winner, teamed);
            if (pick & 2) {
                // The theatre, held by the given country, goes back to itself.
                TCountryNumbers n = NumbersAt(numbers, theatre);
                n.Owner = given;
                PutNumbersAt(numbers, theatre, n);
                TCountryNumbers g = NumbersAt(numbers, given);
                g.Owner = given;
                PutNumbersAt(numbers, given, g);
                (void)ReturnToAutonomy(theatre, winner, countries, numbers);
            } else {
                // The given country, held by the theatre, goes back to itself.
                TCountryNumbers n = NumbersAt(numbers, given);
                n.Owner = theatre;
                PutNumbersAt(numbers, given, n);
                (void)ReturnToAutonomy(theatre, winner, countries, numbers);
            }
            ReleaseDataFile(COUNTRY_FILE, 1);
            ReleaseDataFile(NUMBERS_FILE, 1);
            for (int16_t c : {given, theatre, winner}) SelectCountry(c);
        },
        {}, {258, 259});
    WAR_ReportText = nullptr;
    return 0;
}
