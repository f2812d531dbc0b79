#pragma once
// The one program-state object: conventions, towns, the current location, the
// computation date, the day's results and the name tables. The computations
// themselves are pure functions of astro/; the state hands them what they
// read and keeps what later commands show. The windows and the command line
// are views on it.

#include "astro/high_latitude.h"
#include "astro/hijri.h"
#include "astro/moon.h"
#include "astro/night_times.h"
#include "astro/prayer_times.h"
#include "astro/qibla.h"
#include "astro/sun_position.h"
#include "config/saved_config.h"
#include "config/shipped_conventions.h"
#include "state/host.h"
#include "state/names.h"
#include "state/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace duskwheel {

struct ParsedConfig;

// How the last ReadConfigFile ended. Only Ok means the state holds a complete,
// applied configuration.
enum class ReadStatus {
    Ok,
    OpenFailed,          // data.cfg could not be opened, or is not a file; nothing changed
    ReadError,           // a malformed line; what came before it stays
    CountMismatch,       // the town lines do not match NumberOfTowns
    SelectionOutOfRange, // TownSelected is not a town of the list (or the list is empty)
};

// The outcome of a change to the town list.
enum class TownEdit {
    Done,
    NoSuchTown, // the index is not a position of the list; nothing changed
    LastTown,   // the only town cannot be deleted: there would be nothing to compute for
};
// What to tell the user about a refused change of town `index` in a list of `count`.
std::string TownEditText(TownEdit status, int index, int count);

class ProgramState {
  public:
    ProgramState() = default;

    // --- conventions and towns
    // The shipped conventions until a reading of data.cfg or an editor
    // changes them: a file without convention lines keeps these.
    std::array<DuskwheelConfigStruct, kConventionCount> Conventions = ShippedConventions();
    TownDataArray TownList;
    std::int32_t NumberOfTowns = 0;
    std::int32_t TownSelected = 0;

    // --- current location, copied from the selected town by ApplyTown
    double CurrentLongitude = 0; // radians, east positive
    double CurrentLatitude = 0;  // radians, north positive
    std::int32_t CurrentTimeZone = 0;
    std::int32_t CurrentDST = 0;
    // The town's tz-database zone when the system knows it; else the two
    // whole-hour fields above.
    ZoneHandle CurrentZone = nullptr;
    std::int32_t CurrentConvention = 0;

    std::int32_t Verbose = 0; // used as a flag: the report is written only when not 0

    // --- computation date
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;

    // The rules for high latitudes and polar days every computation of a
    // day, a month or a year follows (Duskwheel.ini or the command line);
    // none by default.
    DayRules Rules;
    // What the night of Midnight and the last third runs between.
    NightBasis NightFrom = NightBasis::MaghribToFajr;

    // The day ComputePrayerTimes last computed: its date, times and statuses;
    // the captions, the shown times and the tray hint read it.
    DayTimes Times;
    // Which of those times a rule set, and whether a polar rule gave them.
    AdjustedTimes TimesAdjusted{};
    bool TimesPolar = false;

    // The day the live refresh last recomputed for (days since 30 December 1899).
    double LastRefreshDate = 0;

    // Months (0..11), then days (12..18, Monday first), then Hijri months (19..30).
    std::array<std::string, names::kNameCount> Names{};

    // Folder of data.cfg, read_echo.cfg, Duskwheel.ini and the written pages.
    std::string FilesDir;

    ReportSink* Sink = nullptr;
    Host* HostUi = nullptr;

    // --- name tables
    void FillNameTables();
    // Each table of the run; empty texts until filled.
    std::span<const std::string> MonthNames() const;      // 12, January first
    std::span<const std::string> DayNames() const;        // 7, Monday first
    std::span<const std::string> HijriMonthNames() const; // 12, MuHarram first
    // One entry, or an empty text outside its table.
    const std::string& MonthName(int month0) const; // 0 = January
    const std::string& DayName(int weekday) const;  // 0 = Monday
    const std::string& HijriMonthName(int month0) const;

    // --- towns
    // Makes town i the town in use. An index outside the list changes nothing
    // and returns false.
    bool ApplyTown(int i);
    // Whether the current location is that of the town at TownSelected: a
    // town was applied and no reading of data.cfg has changed the towns or
    // conventions since without applying one again. Without it the
    // computations still run on the current location, but nothing may present
    // the results as that town's times.
    bool HasTown() const;

    const TownData* SelectedTown() const;

    // The town list as the editors and the commands change it. Each keeps
    // NumberOfTowns equal to the list's length and TownSelected a position of
    // the list whenever the list has one.
    // Appends a town and returns its index; the town in use does not change.
    int AppendTown(TownData town);
    // Replaces town i in place. The current location stays as it was applied,
    // even for the town in use, until the town is applied again.
    TownEdit ChangeTown(int i, TownData town);
    // Removes town i; the towns after it move up. The town in use stays
    // selected when another one goes. When it is the one deleted, the
    // selection moves to the town now at its place (or the new last one) and
    // HasTown() turns false: the current location is then that of a town no
    // longer in the list, until a town is applied.
    TownEdit DeleteTown(int i);
    // Empties the list: no town is in use any more.
    void ClearTowns();
    // The convention the computations use; convention 0 should CurrentConvention
    // ever fall outside the table.
    const DuskwheelConfigStruct& CurrentConventionRecord() const;
    // Convention `index` of the table, or convention 0 for an index outside it.
    const DuskwheelConfigStruct& ConventionRecord(int index) const;
    // The current location as the day's computation reads it.
    DayPlace CurrentPlace() const;

    // --- computations
    void SetDate(int year, int month, int day);
    // The day of the computation date at the current location under the
    // current convention, kept in Times; with Verbose on, its report goes to
    // the sink.
    const DayTimes& ComputePrayerTimes();
    // Midnight and the last third of the night after the day last computed
    // (its Maghrib to the next day's Fajr, or as NightFrom says); empty
    // without a town or where the night has no end.
    std::optional<NightTimes> ComputeNight() const;

    // --- data.cfg
    // Reads data.cfg, writes read_echo.cfg, applies what was read and tells
    // the user about what went wrong through the host. A transcript that
    // cannot be written is reported and the reading goes on.
    ReadStatus ReadConfigFile();
    // What a reading changes, without files or messages: the conventions and
    // towns read stay even when the reading failed, as the user's file had
    // them up to the failing line; the selected town is applied when the
    // counts agree and the selection is a town of the list.
    ReadStatus ApplyConfig(ParsedConfig parsed);
    // Writes the conventions and towns, the selection and the verbose switch.
    // Refuses (and keeps the previous file) when a record would not read back.
    // The caller holds data.cfg's lock (file_lock.h).
    bool WriteConfigFile();
    // WriteConfigFile under data.cfg's lock, for a save of what the user
    // edited: another program changing the file at that moment finishes
    // first. When the lock cannot be had within kConfigLockWait the user is
    // told and nothing is written.
    bool SaveConfigFile();
    // Conventions for which the last reading of data.cfg found a name, a
    // parameter and an offset line; the others kept, in part or whole, what
    // they held before (the shipped values at start).
    std::array<bool, kConventionCount> ConventionsRead{};
    // Whether the conventions or towns differ from data.cfg as last read or
    // written (the selection and the verbose switch aside).
    bool HasUnsavedChanges() const;
    std::string DataCfgPath() const;
    std::string EchoPath() const;
    std::string FilePath(const std::string& fileName) const;

    // Appends a report line; callers build text only while Verbose is on.
    void Report(const std::string& line);
    void ShowError(const std::string& text, const std::string& title = "Error");

    // --- Sun, Qibla, Moon and Hijri reports
    // Where the report of these commands goes (the sink while Verbose is on,
    // none otherwise), the selected town's texts and the name tables.
    ReportContext ReportTarget() const;
    Observer CurrentObserver() const;
    // The Sun's position at a local civil date and clock time of the current
    // location, with its report.
    SunPosition Calc_haz(int year, int month, int day, int hour, int minute, int second) const;
    // The Qibla of the current location with the Sun at the same instant
    // (what Calc_haz returned), with its report.
    QiblaView CalculKibla(const SunPosition& sun) const;
    // The Moon's position at a local civil date and clock time, with its report.
    MoonPosition Moonposition(int year, int month, int day, int hour, int minute, int second) const;
    // The Hijri date of a civil date; keeps it as the computation date. Empty
    // for a date outside 1 March 1900 .. 28 February 2100.
    std::optional<HijriConversion> Hidjraconversion(int year, int month, int day);

  private:
    SavedConfig savedConfig_;
    bool townApplied_ = false;
};

// A town's place as the day's computation reads it.
DayPlace PlaceOfTown(const TownData& town);

} // namespace duskwheel
