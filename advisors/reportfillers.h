// The fillers of the seven staff report kinds and the routines of their own
// that the tests and the template check reach.
#pragma once
#include <cstdint>
#include <string>

// Chief of Staff (kind 0).
void FillChiefOfStaffReport();
void PickAdvicePhrase(double value, int16_t cls);

// National Security (kind 1): three fillers on one text.
void FillSecurityReport();
void FillSecurityFigures();
void FillInfluenceReport();
void PutMoneyRight(double amount, int width);
// The influence share of a list: four significant digits.
std::string InfluenceShareText(double value, double largest);
// The ordinal ending's line of a rank (67 "st", 68 "nd", 69 "rd", 70 others).
int OrdinalLine(int rank);

// News (kind 4).
void FillNewsReport();

// Economic (kind 6).
void FillEconomicReport();
void CompareFractions(double current, double previous);
void PutGradeWord(int16_t grade);
void PutPeaceWord(double value);
void PutPeaceNote(double value);

// State (kind 2).
void FillStateReport();
std::string TenthsText(double value, int style, char suffix);
std::string MoneyFieldText(double amount);
std::string MoneyColumnText(double amount, bool wideTrillions);
void PutTenthsField(double value, int style, char suffix);
void PutCountFields(int16_t a, int16_t b, int16_t c);
void PutMoneyField(double amount, int width);
void PutMoneyColumns(const double amounts[4], int width);
void PutAidRankLine(int16_t country, double current, double suggested);

// Defense (kind 3).
void FillDefenseReport();
std::string ThousandsText(double amount);
std::string DefenseMoneyColumnText(double amount);
std::string InsertMoneyTextOf(double amount);
std::string CountText(uint32_t count);
std::string CountColumnText(double value);
void PutThousandsField(double amount);
void PutRankField(int16_t n);
void PutLevelNumber(int16_t level);
void PutDefenseMoneyField(double amount, int width);
void InsertMoneyText(double amount);
void InsertCountText(uint32_t count);
void PutCountColumns(const double values[4]);
void PutDefenseMoneyColumns(const double amounts[4], int width);
void PutNuclearLevelName(int16_t level);
void PutNuclearLevelWord(int16_t level);

// Intelligence (kind 5).
void FillIntelligenceReport();
std::string RoundPercentText(double fraction);
std::string SmallDollarsText(double amount);
void PutAnxietyFields(const double values[5], int style, char unit);
void PutDecimalColumns(const double values[4], int style, char unit);
void PutRoundPercent(double fraction);
void PutCountField(double value);
void PutSmallDollars(double amount);
void PutIntelMoney(double amount, int width);
void PutIntelMoneyColumns(const double amounts[4], int width);
