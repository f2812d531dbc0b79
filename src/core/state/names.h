#pragma once
// The program's name tables: the French month names, the French day names
// (Monday first, the weekday numbering of the solar model) and the Hijri
// month names, in 8-bit Latin-1 ("é" and "û" are single bytes), and the six
// prayer names, Fajr first as the Prayer index counts. They never change, so
// any window or command reads them here without a program state.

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

// The names every window and command gives the six times (ASCII).
inline constexpr std::array<std::string_view, 6> kPrayers = {"Fajr", "Chourouk", "Zuhr",
                                                             "Asr",  "Maghrib",  "Isha"};

// The Arabic captions of the windows. Latin-1 has no Arabic letters, so these
// alone are UTF-8; the original kept them as Windows-1256 bytes (DD CC D1,
// D4 D1 E6 DE, D9 E5 D1, DA D5 D1, E3 DB D1 C8, DA D4 C7 C1), the same letters.
inline constexpr std::array<std::string_view, 6> kArabicPrayers = {
    "\u0641\u062C\u0631",       // fajr
    "\u0634\u0631\u0648\u0642", // shuruq
    "\u0638\u0647\u0631",       // zuhr
    "\u0639\u0635\u0631",       // asr
    "\u0645\u063A\u0631\u0628", // maghrib
    "\u0639\u0634\u0627\u0621", // isha
};

// The program state keeps the three as one run (months, then days, then Hijri
// months); where each starts in it, and its length.
inline constexpr std::size_t kMonthsFirst = 0;
inline constexpr std::size_t kDaysFirst = kMonthsFirst + kMonths.size();
inline constexpr std::size_t kHijriMonthsFirst = kDaysFirst + kDays.size();
inline constexpr std::size_t kNameCount = kHijriMonthsFirst + kHijriMonths.size();

} // namespace duskwheel::names
