/*
 * Holds the towns, the conventions, the current location and the last computed day, and runs the
 * day and night computations on them. ApplyTown copies a listed town into the Current* fields and
 * sets townApplied_. The list edits keep NumberOfTowns and TownSelected in step with TownList, and
 * they clear that flag when the applied town's place is lost. Times describes a town's day only
 * when ComputePrayerTimes ran after SetDate and ApplyTown, and ComputeNight reads Times.
 */
#include "state/program_state.h"
#include "astro/civil_calendar.h"
#include "astro/solar_model.h"

#include <algorithm>

namespace duskwheel {

std::string TownLabel(const TownData& town) {
    return town.Country + " : " + town.Name;
}

// Copies the three tables into the single Names run at their offsets. Until this runs, the span
// accessors return empty strings.
void ProgramState::FillNameTables() {
    std::copy(names::kMonths.begin(), names::kMonths.end(), Names.begin() + names::kMonthsFirst);
    std::copy(names::kDays.begin(), names::kDays.end(), Names.begin() + names::kDaysFirst);
    std::copy(names::kHijriMonths.begin(), names::kHijriMonths.end(),
              Names.begin() + names::kHijriMonthsFirst);
}

std::span<const std::string> ProgramState::MonthNames() const {
    return std::span<const std::string>(Names).subspan(names::kMonthsFirst, names::kMonths.size());
}
std::span<const std::string> ProgramState::DayNames() const {
    return std::span<const std::string>(Names).subspan(names::kDaysFirst, names::kDays.size());
}
std::span<const std::string> ProgramState::HijriMonthNames() const {
    return std::span<const std::string>(Names).subspan(names::kHijriMonthsFirst,
                                                       names::kHijriMonths.size());
}

// The index is looked up within the subspan, not in Names, so it counts from the table's start.
// For example, DayName(0) is Names[12].
const std::string& ProgramState::MonthName(int month0) const {
    return NameAt(MonthNames(), month0);
}
const std::string& ProgramState::DayName(int weekday) const {
    return NameAt(DayNames(), weekday);
}
const std::string& ProgramState::HijriMonthName(int month0) const {
    return NameAt(HijriMonthNames(), month0);
}

// Copies the town into the Current* fields and turns degrees into radians. The location stays
// fixed until the next ApplyTown, even if the town is then changed or deleted.
bool ProgramState::ApplyTown(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= TownList.size()) {
        return false;
    }
    const TownData& town = TownList[static_cast<std::size_t>(i)];
    TownSelected = i;
    CurrentLongitude = town.longitude * kDegToRad;
    CurrentLatitude = town.latitude * kDegToRad;
    CurrentTimeZone = town.TimeZone;
    CurrentDST = town.DST;
    CurrentZone = FindZone(town.Zone);
    CurrentConvention = town.Convention;
    townApplied_ = true;
    return true;
}

// Both checks are needed. townApplied_ is cleared by edits that lose the applied town, and
// SelectedTown() is null whenever TownSelected falls outside the list.
bool ProgramState::HasTown() const {
    return townApplied_ && SelectedTown() != nullptr;
}

const TownData* ProgramState::SelectedTown() const {
    if (TownSelected < 0 || static_cast<std::size_t>(TownSelected) >= TownList.size()) {
        return nullptr;
    }
    return &TownList[static_cast<std::size_t>(TownSelected)];
}

// For example, NoSuchTown for index 5 in a list of 3 gives "there is no town 5: the list has 3
// towns, numbered from 0". A count of 1 uses the singular.
std::string TownEditText(TownEdit status, int index, int count) {
    switch (status) {
    case TownEdit::Done:
        return {};
    case TownEdit::NoSuchTown:
        return "there is no town " + std::to_string(index) + ": the list has " +
               std::to_string(count) + (count == 1 ? " town" : " towns") + ", numbered from 0";
    case TownEdit::LastTown:
        return "the last town cannot be deleted: the times need a town to be computed for";
    }
    return {};
}

int ProgramState::AppendTown(TownData town) {
    TownList.push_back(std::move(town));
    NumberOfTowns = static_cast<std::int32_t>(TownList.size());
    // This is checked after push_back. A TownSelected that is still outside the longer list is
    // reset to 0. Appending to an empty list with TownSelected 0 makes it valid, so the branch is
    // skipped.
    if (SelectedTown() == nullptr) {
        // A list that had no valid selection gets one; nothing is applied.
        TownSelected = 0;
        townApplied_ = false;
    }
    return NumberOfTowns - 1;
}

TownEdit ProgramState::ChangeTown(int i, TownData town) {
    if (i < 0 || static_cast<std::size_t>(i) >= TownList.size()) {
        return TownEdit::NoSuchTown;
    }
    TownList[static_cast<std::size_t>(i)] = std::move(town);
    NumberOfTowns = static_cast<std::int32_t>(TownList.size());
    return TownEdit::Done;
}

TownEdit ProgramState::DeleteTown(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= TownList.size()) {
        return TownEdit::NoSuchTown;
    }
    // Refusing here means a deletion never empties the list; ClearTowns does that instead.
    if (TownList.size() == 1) {
        return TownEdit::LastTown;
    }
    // This is taken before the erase, because the erase shifts the positions that TownSelected
    // refers to.
    const bool selectionValid = SelectedTown() != nullptr;
    TownList.erase(TownList.begin() + i);
    NumberOfTowns = static_cast<std::int32_t>(TownList.size());
    // For example, with three towns and TownSelected 2, deleting town 2 clamps the selection to 1
    // and clears townApplied_. Deleting town 0 instead moves the selection to 1, which is still
    // the same town, and HasTown() is unchanged.
    if (!selectionValid || i == TownSelected) {
        // The town the current location came from is gone (or was never
        // known): keep a valid index, but nothing is in use until a town is
        // applied again.
        townApplied_ = false;
        if (TownSelected < 0) {
            TownSelected = 0;
        } else if (TownSelected >= NumberOfTowns) {
            TownSelected = NumberOfTowns - 1;
        }
    } else if (i < TownSelected) {
        --TownSelected; // the same town, one place up
    }
    return TownEdit::Done;
}

void ProgramState::ClearTowns() {
    TownList.clear();
    NumberOfTowns = 0;
    TownSelected = 0;
    townApplied_ = false;
}

const DuskwheelConfigStruct& ProgramState::CurrentConventionRecord() const {
    return ConventionRecord(CurrentConvention);
}

const DuskwheelConfigStruct& ProgramState::ConventionRecord(int index) const {
    // Falls back to convention 0, so a convention number outside 0..8 never indexes past the
    // table.
    if (index < 0 || index >= kConventionCount) {
        return Conventions[0];
    }
    return Conventions[static_cast<std::size_t>(index)];
}

DayPlace ProgramState::CurrentPlace() const {
    return {CurrentLatitude, CurrentLongitude,  static_cast<double>(CurrentTimeZone),
            CurrentDST,      CurrentConvention, CurrentZone};
}

DayPlace PlaceOfTown(const TownData& town) {
    // The same conversion as ApplyTown's, so that a town's times do not
    // depend on whether it is the town in use.
    return {town.latitude * kDegToRad,
            town.longitude * kDegToRad,
            static_cast<double>(town.TimeZone),
            town.DST,
            town.Convention,
            FindZone(town.Zone)};
}

const DayTimes& ProgramState::ComputePrayerTimes() {
    const CivilDate date{Year, Month, Day};
    // A report target is built only when Verbose is set and a sink exists; otherwise an empty
    // ReportContext is passed.
    const ReportContext report = Verbose != 0 && Sink != nullptr ? ReportTarget() : ReportContext{};
    // The day comes from the stored Year, Month and Day fields. Its times, adjusted flags and
    // polar flag are kept so that the display texts can read them later.
    RuledDay day = ComputeRuledDay(CurrentPlace(), CurrentConventionRecord(), date, Rules, report);
    Times = day.times;
    TimesAdjusted = day.adjusted;
    TimesPolar = day.polar;
    return Times;
}

std::optional<NightTimes> ProgramState::ComputeNight() const {
    if (!HasTown()) {
        return std::nullopt;
    }
    // The night ends in the next morning, so the day after Times.date is computed with the same
    // place, convention and rules, passing an empty ReportContext. This uses Times.date, not the
    // date fields.
    const CivilDate next = NextDay(Times.date.year, Times.date.month, Times.date.day);
    const RuledDay morning =
        ComputeRuledDay(CurrentPlace(), CurrentConventionRecord(), next, Rules, {});
    return ComputeNightTimes(Times, morning.times, NightFrom);
}

void ProgramState::SetDate(int year, int month, int day) {
    Year = static_cast<std::uint16_t>(year);
    Month = static_cast<std::uint16_t>(month);
    Day = static_cast<std::uint16_t>(day);
}

// For example, FilesDir "cfg" gives "cfg/data.cfg", "cfg/" gives the same, and an empty FilesDir
// leaves the bare "data.cfg".
std::string ProgramState::FilePath(const std::string& fileName) const {
    if (FilesDir.empty()) {
        return fileName;
    }
    if (FilesDir.back() == '/') {
        return FilesDir + fileName;
    }
    return FilesDir + "/" + fileName;
}

std::string ProgramState::DataCfgPath() const {
    return FilePath("data.cfg");
}
std::string ProgramState::EchoPath() const {
    return FilePath("read_echo.cfg");
}

void ProgramState::Report(const std::string& line) {
    // Without a sink the line is dropped, and ShowError below likewise does nothing without a
    // host.
    if (Sink != nullptr) {
        Sink->AppendLine(line);
    }
}

void ProgramState::ShowError(const std::string& text, const std::string& title) {
    if (HostUi != nullptr) {
        HostUi->ShowError(text, title);
    }
}

} // namespace duskwheel
