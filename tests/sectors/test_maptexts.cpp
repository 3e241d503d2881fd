// The small texts of the maps sector: the country title line, the article,
// the quote of a foreign action, and the Country Locator's keys.
#include "map_world_fixture.h"
#include "sectors/actquote.h"
#include "sectors/mapdata.h"
#include "sectors/mapstats.h"
#include "shell/sectorscreens.h"

namespace {

class MapTexts : public MapWorldTest {};

TEST_F(MapTexts, TheTitleLineNamesOwnerAndRegion)
{
    std::free(WORLD_CountryNames[10]);
    WORLD_CountryNames[10] = strdup("Abcdefghijklmnopqrstuvwxyz");
    EditNumbers([](int c, TCountryNumbers& n) { n.Owner = int16_t(c == 10 ? 11 : c == 12 ? 200 : c); });
    struct Case {
        int16_t country;
        const char* title;
    };
    // Every country is a core member of region country % 17.
    const Case cases[] = {
        {-1, "Country Data Not Available"},
        {5, "Country5 / Region5"},
        {10, "Abcdefghijklmnopqrs (Country11) / Region10"}, // cut to 19 before the owner
        {12, "Country12 / Region12"},                       // no country owns it
    };
    for (const Case& c : cases) {
        FormatCountryTitle(c.country);
        EXPECT_STREQ(MAP_CountryTitle, c.title) << c.country;
    }
    // The selected country's owner and region come from the buffers.
    SelectCountry(10);
    FormatCountryTitle(10);
    EXPECT_STREQ(MAP_CountryTitle, "Abcdefghijklmnopqrs (Country11) / Region10");
    // A long owner's name: the line is cut to 51 characters.
    std::free(WORLD_CountryNames[11]);
    WORLD_CountryNames[11] = strdup("Zyxwvutsrqponmlkjihgfedcbazyxwvutsrqponmlkjihgfedcba");
    FormatCountryTitle(10);
    EXPECT_EQ(std::strlen(MAP_CountryTitle), 51u);
    // A country in no region's core list has no region part.
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (int r = 0; r < NUM_REGIONS; ++r) blocks[size_t(r)].Head[0] = REGION_BLOCK_HEAD;
    blocks[3].Members.push_back({20, 'X'});
    std::vector<uint8_t> members = EncodeRegionMembers(blocks);
    std::memcpy(WORLD_RegionMembers, members.data(), std::min(members.size(), size_t(WORLD_RegionMembersBytes)));
    WORLD_RegionMembersBytes = int32_t(members.size());
    FormatCountryTitle(20);
    EXPECT_STREQ(MAP_CountryTitle, "Country20");
}

TEST_F(MapTexts, NineCountriesTakeTheArticle)
{
    char article[5];
    for (int16_t c : {28, 42, 50, 99, 110, 123, 160, 161, 162}) {
        CountryArticle(c, article);
        EXPECT_STREQ(article, "The ") << c;
    }
    for (int16_t c : {-1, 0, 27, 163, 173}) {
        CountryArticle(c, article);
        EXPECT_STREQ(article, "") << c;
    }
}

TEST_F(MapTexts, TheQuotePicksItsBlockByTheResult)
{
    std::vector<std::string> lines(55);
    for (int i = 0; i < 55; ++i) lines[size_t(i)] = std::string("L").append(std::to_string(i));
    EXPECT_EQ(ActionQuoteText(lines, 2, 4, 9, 21, 1), "\"L2 Country4 L26 Country9.\"");
    EXPECT_EQ(ActionQuoteText(lines, 0, 4, 9, 21, 0), "\"L0 Country4 L51 Country9.\"");
    EXPECT_EQ(ActionQuoteText(lines, 4, 4, 9, 0, 0), "\"L4 Country4 L30 Country9.\"");
    // A short file gives empty phrases, never a read past its lines.
    lines.resize(6);
    EXPECT_EQ(ActionQuoteText(lines, 1, 4, 9, 24, 0), "\"L1 Country4  Country9.\"");
    // The U.S. acting, or a code outside 0..24, shows no quote: the file is
    // not even opened (without it the program would end).
    ASSERT_FALSE(Exists("actdscrp.txt"));
    ShowActionQuote(US_COUNTRY, 9, 3, 1);
    ShowActionQuote(4, 9, 25, 1);
    ShowActionQuote(4, 9, 26, 1);
    ShowActionQuote(4, 9, -1, 1);
}

TEST(CountryLocator, KeysMoveWithinTheListAndLettersJump)
{
    struct Case {
        int16_t from;
        int32_t key;
        bool regions;
        int16_t to;
    };
    const Case cases[] = {
        {0, 0x4800, false, 0},     {5, 0x48E0, false, 4},     {5, 0x4900, false, 0},   {25, 0x49E0, false, 15},
        {173, 0x5000, false, 173}, {172, 0x50E0, false, 173}, {170, 0x5100, false, 173}, {3, 0x51E0, false, 13},
        {0, 0x2D78, false, 170},   {0, 0x2D58, false, 170},   {0, 0x1579, false, 170}, {50, 0x1E61, false, 0},
        {0, 0x2C7A, false, 171},   {16, 0x5000, true, 16},    {3, 0x5100, true, 13},   {9, 0x1265, true, 4},
        {9, 0x3062, true, 9},      {2, 0x1F53, true, 12},     {0, 0x1C0D, false, -1},  {0, 0x011B, true, -2},
        {7, 0x3B00, false, 7}, // any other key changes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocatorStep(c.from, c.key, c.regions), c.to) << c.from << " 0x" << std::hex << c.key;
}

} // namespace
