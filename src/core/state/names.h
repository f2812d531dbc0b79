#pragma once
// The program's three name tables: the French month names, the French day
// names (Monday first, the weekday numbering of the solar model) and the
// Hijri month names, in 8-bit Latin-1 ("é" and "û" are single bytes). They
// never change, so any window or command reads them here without a program
// state.

#include <array>
#include <cstddef>
#include <string_view>

namespace duskwheel::names {

// Octal escapes: a hex escape would swallow the letters after it ("\xE9c").
inline constexpr std::array<std::string_view, 12> kMonths = {
    "Janvier", "F\351vrier", "Mars",      "Avril",   "Mai",      "Juin",
    "Juillet", "Ao\373t",    "Septembre", "Octobre", "Novembre", "D\351cembre"};

inline constexpr std::array<std::string_view, 7> kDays = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                                          "Vendredi", "Samedi", "Dimanche"};

// Four of them hold the grave accent (0x60) of the transliteration.
inline constexpr std::array<std::string_view, 12> kHijriMonths = {
    "MuHarram",          "Safar",        "Raby` al-awal", "Raby` al-THaany", "Jumaada al-awal",
    "Jumaada al-THaany", "Rajab",        "SHa`baan",      "RamaDHaan",       "SHawwal",
    "Thw al-Qi`dah",     "Thw al-Hijjah"};

// The program state keeps the three as one run (months, then days, then Hijri
// months); where each starts in it, and its length.
inline constexpr std::size_t kMonthsFirst = 0;
inline constexpr std::size_t kDaysFirst = kMonthsFirst + kMonths.size();
inline constexpr std::size_t kHijriMonthsFirst = kDaysFirst + kDays.size();
inline constexpr std::size_t kNameCount = kHijriMonthsFirst + kHijriMonths.size();

} // namespace duskwheel::names
