#include "config/shipped_conventions.h"

namespace duskwheel {

namespace {

// Shafi Asr, the Sun's upper limb with refraction at sunrise and sunset
// (0.833 degrees), no fixed Zuhr and no minutes added: only the twilight
// angles, or Isha a fixed time after Maghrib, tell the conventions apart.
// The values of the data.cfg installed with the program, which a test
// compares with these.
DuskwheelConfigStruct Convention(const char* name, double fajr, double isha,
                                 int ishaAfterMaghribMinutes = 0) {
    DuskwheelConfigStruct c;
    c.Name = name;
    c.AsrShafi = true;
    c.FajrTwilightAngle = fajr;
    c.IshaTwilightAngle = isha;
    c.Sunrise_setAngle = 0.833;
    c.Isha_is_Maghrib = ishaAfterMaghribMinutes != 0;
    c.Isha_is_Maghrib_plus = ishaAfterMaghribMinutes;
    return c;
}

} // namespace

const std::array<DuskwheelConfigStruct, kConventionCount>& ShippedConventions() {
    static const std::array<DuskwheelConfigStruct, kConventionCount> kShipped = {
        Convention("Muslim World League", 18, 17),
        Convention("Islamic Society of North America", 15, 15),
        Convention("Egyptian General Authority of Survey", 19.5, 17.5),
        Convention("Umm al-Qura University, Makkah", 18.5, 0, 90),
        Convention("University of Islamic Sciences, Karachi", 18, 18),
        Convention("Union des Organisations Islamiques de France", 12, 12),
        Convention("Institute of Geophysics, University of Tehran", 17.7, 14),
        Convention("Gulf Region", 19.5, 0, 90),
        Convention("Kuwait", 18, 17.5),
    };
    return kShipped;
}

} // namespace duskwheel
