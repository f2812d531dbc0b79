// The Sun, Qibla, Moon and Hijri commands on the program state: they hand the
// current location, the report target and the picked instant to the pure
// computations and keep what later commands read.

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
    return {CurrentLatitude, CurrentLongitude, CurrentTimeZone, CurrentDST, CurrentConvention};
}

SunPosition ProgramState::Calc_haz(int year, int month, int day, int hour, int minute, int second) {
    const SunPosition p =
        SunPositionAt(CurrentObserver(), {year, month, day, hour, minute, second}, ReportTarget());
    SetDate(p.instant.date.year, p.instant.date.month, p.instant.date.day);
    TZ_eff = p.instant.tzEff;
    UT = p.instant.ut;
    T = p.T;
    L = p.L;
    RA = p.RA;
    Delta = p.delta;
    Theta0 = p.theta0;
    Theta = p.theta;
    Tau = p.tau;
    SunAltitude = p.altitude;
    SunAzimuth = p.azimuth;
    return p;
}

QiblaView ProgramState::CalculKibla() const {
    SunPosition sun;
    sun.instant.date = {Year, Month, Day};
    sun.instant.ut = UT;
    sun.instant.tzEff = TZ_eff;
    sun.T = T;
    sun.azimuth = SunAzimuth;
    return ComputeQibla(CurrentObserver(), sun, ReportTarget());
}

MoonPosition ProgramState::Moonposition(int year, int month, int day, int hour, int minute,
                                        int second) {
    const MoonPosition p =
        MoonPositionAt(CurrentObserver(), {year, month, day, hour, minute, second}, ReportTarget());
    SetDate(p.instant.date.year, p.instant.date.month, p.instant.date.day);
    TZ_eff = p.instant.tzEff;
    UT = p.instant.ut;
    T = p.T;
    return p;
}

std::optional<HijriConversion> ProgramState::Hidjraconversion(int year, int month, int day) {
    std::optional<HijriConversion> c = ConvertToHijri(year, month, day, ReportTarget());
    if (c) {
        SetDate(year, month, day);
    }
    return c;
}

} // namespace duskwheel
