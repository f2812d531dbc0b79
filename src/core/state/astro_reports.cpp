// The Sun, Qibla, Moon and Hijri commands on the program state: they hand the
// current location, the report target and the picked instant to the pure
// computations and return their values; only the Hijri date is kept.

#include "state/program_state.h"

namespace duskwheel {

ReportContext ProgramState::ReportTarget() const {
    ReportContext r;
    // Without a sink nothing is written, but the labels and the returned
    // lines still carry the names.
    r.sink = Verbose != 0 ? Sink : nullptr;
    if (const TownData* town = SelectedTown()) {
        r.country = town->Country;
        r.town = town->Name;
    }
    r.monthNames = MonthNames();
    r.dayNames = DayNames();
    r.hijriMonthNames = HijriMonthNames();
    return r;
}

Observer ProgramState::CurrentObserver() const {
    return {CurrentLatitude, CurrentLongitude,  CurrentTimeZone,
            CurrentDST,      CurrentConvention, CurrentZone};
}

SunPosition ProgramState::Calc_haz(int year, int month, int day, int hour, int minute,
                                   int second) const {
    return SunPositionAt(CurrentObserver(), {year, month, day, hour, minute, second},
                         ReportTarget());
}

QiblaView ProgramState::CalculKibla(const SunPosition& sun) const {
    return ComputeQibla(CurrentObserver(), sun, ReportTarget());
}

MoonPosition ProgramState::Moonposition(int year, int month, int day, int hour, int minute,
                                        int second) const {
    return MoonPositionAt(CurrentObserver(), {year, month, day, hour, minute, second},
                          ReportTarget());
}

std::optional<HijriConversion> ProgramState::Hidjraconversion(int year, int month, int day) {
    std::optional<HijriConversion> c = ConvertToHijri(year, month, day, ReportTarget());
    if (c) {
        SetDate(year, month, day);
    }
    return c;
}

} // namespace duskwheel
