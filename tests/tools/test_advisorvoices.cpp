// The advisor pool's voices the media tools speak in: one for each
// character of the game's pool, in its order and of its gender.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "shell/cabinet.h"
#include "tools/advisorvoices.h"

TEST(AdvisorVoices, EachCharacterSpeaksInAVoiceOfHisOwn)
{
    std::set<std::string> voices;
    for (const advisorvoices::Character& c : advisorvoices::kPool) {
        voices.insert(std::string(c.voice) + "/" + std::to_string(c.pitch) + "/" + std::to_string(c.speed));
        EXPECT_EQ(c.gender, ADV_Pool[&c - advisorvoices::kPool].Gender) << c.code;
        EXPECT_STREQ(c.code, ADV_Pool[&c - advisorvoices::kPool].FileCode);
    }
    EXPECT_EQ(voices.size(), 10u);
}
