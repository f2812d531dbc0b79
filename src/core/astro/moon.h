#pragma once
// The Moon's geocentric position at a picked local instant, from Keplerian
// elements that move linearly with the day number, Kepler's equation by
// Newton's method and the main periodic terms (P. Schlyter, "How to compute
// planetary positions"), then its equatorial and horizontal coordinates for
// the place. No parallax: the position is the Earth centre's.

#include "astro/observer.h"
#include "astro/sun_position.h"

namespace duskwheel {

// Angles in degrees unless named otherwise; distances in Earth radii.
struct MoonPosition {
    UniversalInstant instant;
    int weekday = 0; // of instant.date, 0 = Monday
    double T = 0;    // Julian centuries of the instant
    int d0 = 0;      // whole days from 31 December 1999
    double d = 0;    // d0 + UT / 24
    // Orbital elements for d.
    double N = 0; // longitude of the ascending node, not reduced
    double i = 0;
    double w = 0; // argument of perigee, not reduced
    double a = 0;
    double e = 0;
    double meanAnomalyUnreduced = 0;
    double M = 0; // in [0, 360)
    // Kepler's equation.
    double eccentricAnomalyFirst = 0;
    double E = 0;
    int keplerPasses = 0;
    // In the orbital plane and on the ecliptic before the perturbations.
    double orbitRadius = 0;
    double v = 0; // true anomaly
    double xeclip = 0;
    double yeclip = 0;
    double zeclip = 0;
    double longitudeUnperturbed = 0; // (-180, 180]
    double latitudeUnperturbed = 0;
    // The arguments of the periodic terms.
    double Ms = 0; // the Sun's mean anomaly
    double Ls = 0; // the Sun's mean longitude
    double Lm = 0; // the Moon's mean longitude
    double D = 0;  // mean elongation
    double F = 0;  // argument of latitude
    // Perturbed.
    double longitude = 0; // [0, 360) for every date of the model's range
    double latitude = 0;
    double distance = 0;
    // Equatorial and local.
    double RA = 0; // [0, 360)
    double delta = 0;
    double theta0 = 0;   // Greenwich mean sidereal time
    double theta = 0;    // local sidereal time, not reduced
    double tau = 0;      // hour angle, not reduced
    double altitude = 0; // radians
    double azimuth = 0;  // radians from the south, growing towards the west, [0, 2pi)
};

// Computes the Moon's position for a local civil instant of a place; with the
// report on, writes the Sun report's four header lines and the Moon's own.
MoonPosition MoonPositionAt(const Observer& where, const LocalDateTime& when,
                            const ReportContext& report);

} // namespace duskwheel
