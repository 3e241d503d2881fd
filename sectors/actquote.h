// Small texts shared by the sector screens: the quote of a foreign action
// carried out, the country title line of the status line and the article
// some country names take.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The countries that take "The " (the United States among them), -1 ends.
extern const int16_t ARTICLE_COUNTRIES[10];

// The quote of an action carried out by a country other than the U.S.: the
// first block of phrases when the executor's result is not 0, the second
// when it is. Nothing for the U.S. or a code outside 0..24; a missing
// actdscrp.txt ends the program (74).
void ShowActionQuote(int16_t actor, int16_t target, int16_t code, int16_t result);
// The quote's sentence from the 55 lines of actdscrp.txt and the opening 0..4.
std::string ActionQuoteText(const std::vector<std::string>& lines, int opening, int16_t actor, int16_t target,
                            int16_t code, int16_t result);
// The title line of a country into MAP_CountryTitle: its name, its owner
// when another country owns it, its region; "Country Data Not Available"
// for none.
void FormatCountryTitle(int16_t country);
// "The " or "" into out (5 bytes).
void CountryArticle(int16_t country, char* out);
