#!/usr/bin/python3
"""Writes the independent reference tables of the Sun, Moon and Qibla tests.

Run with Debian's python3 and its packages python3-ephem (PyEphem, the
XEphem libastro) and python3-geographiclib (GeographicLib's geodesic
routines):  /usr/bin/python3 make_reference_tables.py
The tests read only the tables this writes; they never run it.
"""
import math
import os

import ephem
import geographiclib
from geographiclib.geodesic import Geodesic

HERE = os.path.dirname(os.path.abspath(__file__))

# The Kaaba, as the program places it.
KAABA = (21.422509756558238, 39.82620120048523)

# Places: name, latitude (north +), longitude (east +), whole-hour zone.
PLACES = [
    ("Paris", 48.85, 2.35, 1),
    ("NewYork", 40.7128, -74.0060, -5),
    ("Jakarta", -6.2088, 106.8456, 7),
    ("Tokyo", 35.6895, 139.6917, 9),
    ("CapeTown", -33.9249, 18.4241, 2),
    ("Sydney", -33.8688, 151.2093, 10),
    ("Moscow", 55.7558, 37.6173, 3),
    ("RioDeJaneiro", -22.9068, -43.1729, -3),
    ("Anchorage", 61.2181, -149.9003, -9),
    ("Reykjavik", 64.1466, -21.9426, 0),
    ("LosAngeles", 34.0522, -118.2437, -8),
    ("Medina", 24.4672, 39.6024, 3),
    ("Tromso", 69.6492, 18.9553, 1),
]

# Local civil instants (no daylight saving: the zone column is the offset).
INSTANTS = [
    ("2008-12-21", "12:00:00"),
    ("2008-06-21", "07:30:00"),
    ("1991-05-19", "15:00:00"),
    ("2026-03-20", "17:45:10"),
    ("1950-09-23", "09:15:00"),
    ("2090-11-02", "14:00:00"),
    ("2000-01-01", "00:30:00"),
]


def ut_of(date, time, zone):
    y, m, d = (int(x) for x in date.split("-"))
    hh, mm, ss = (int(x) for x in time.split(":"))
    local = ephem.Date("%04d/%02d/%02d %02d:%02d:%02d" % (y, m, d, hh, mm, ss))
    return ephem.Date(local - zone * ephem.hour)


def observer(lat, lon, ut):
    o = ephem.Observer()
    o.lat = str(lat)
    o.lon = str(lon)
    o.elevation = 0
    o.pressure = 0  # no refraction: the program's altitudes are geometric
    o.date = ut
    return o


def sun_table():
    rows = []
    for name, lat, lon, zone in PLACES:
        for date, time in INSTANTS:
            sun = ephem.Sun(observer(lat, lon, ut_of(date, time, zone)))
            rows.append("%-13s %9.4f %10.4f %3d %s %s %12.6f %11.6f" % (
                name, lat, lon, zone, date, time,
                math.degrees(float(sun.az)), math.degrees(float(sun.alt))))
    with open(os.path.join(HERE, "sun_positions.txt"), "w") as out:
        out.write(
            "# The Sun's apparent topocentric azimuth (from north, clockwise) and altitude,\n"
            "# without refraction, at local civil instants of places at sea level.\n"
            "# Source: PyEphem %s (XEphem's libastro, VSOP87), Debian python3-ephem, written by\n"
            "# make_reference_tables.py beside this file.\n"
            "# Tolerance: 0.02 degree in altitude and 0.02 / cos(altitude) in azimuth. The\n"
            "# program's solar model (Meeus' low-accuracy theory, mean sidereal time, no\n"
            "# nutation, aberration or parallax, UT taken for TT) stays within about 0.015\n"
            "# degree of it over this table.\n"
            "# place lat lon zone date local_time azimuth altitude\n" % ephem.__version__)
        out.write("\n".join(rows) + "\n")


def moon_table():
    rows = []
    for name, lat, lon, zone in PLACES[:4]:
        for date, time in INSTANTS:
            moon = ephem.Moon(observer(lat, lon, ut_of(date, time, zone)))
            rows.append("%-13s %9.4f %10.4f %3d %s %s %12.6f %11.6f" % (
                name, lat, lon, zone, date, time,
                math.degrees(float(moon.g_ra)), math.degrees(float(moon.g_dec))))
    with open(os.path.join(HERE, "moon_positions.txt"), "w") as out:
        out.write(
            "# The Moon's apparent geocentric right ascension and declination (degrees, equinox\n"
            "# of date) at local civil instants.\n"
            "# Source: PyEphem %s (XEphem's libastro), Debian python3-ephem,\n"
            "# written by make_reference_tables.py beside this file.\n"
            "# Tolerance: 0.1 degree in each (right ascension measured on the sky, times the\n"
            "# cosine of the declination). The program's lunar theory keeps twelve periodic\n"
            "# terms in longitude and five in latitude and moves its elements linearly; what it\n"
            "# leaves out stays within a few hundredths of a degree over this table.\n"
            "# place lat lon zone date local_time ra dec\n" % ephem.__version__)
        out.write("\n".join(rows) + "\n")


def qibla_table():
    sphere = Geodesic(Geodesic.WGS84.a, 0)  # the program's model: a sphere
    wgs84 = Geodesic.WGS84
    rows = []
    for name, lat, lon, _zone in PLACES:
        s = sphere.Inverse(lat, lon, KAABA[0], KAABA[1])["azi1"]
        e = wgs84.Inverse(lat, lon, KAABA[0], KAABA[1])["azi1"]
        rows.append("%-15s %-19.15g %-19.15g %13.8f %13.8f" % (name, lat, lon, s, e))
    # A town due west of the Kaaba on its latitude.
    for name, lon in (("WestOfKaaba", 0.0), ("FarWestOfKaaba", -100.0)):
        lat = KAABA[0]
        s = sphere.Inverse(lat, lon, KAABA[0], KAABA[1])["azi1"]
        e = wgs84.Inverse(lat, lon, KAABA[0], KAABA[1])["azi1"]
        rows.append("%-15s %-19.15g %-19.15g %13.8f %13.8f" % (name, lat, lon, s, e))
    with open(os.path.join(HERE, "qibla_geodesic.txt"), "w") as out:
        out.write(
            "# Initial bearing (degrees from north, clockwise, in (-180, 180]) from a place\n"
            "# to the Kaaba at 21.422509756558238 N, 39.82620120048523 E.\n"
            "# Source: GeographicLib %s geodesic inverse (Debian python3-geographiclib),\n"
            "# written by make_reference_tables.py beside this file; 'sphere' on a sphere\n"
            "# (flattening 0), 'wgs84' on the WGS84 ellipsoid.\n"
            "# Tolerance: 1e-6 degree against the sphere (the program computes on a sphere);\n"
            "# 0.25 degree against the ellipsoid, whose flattening of 1/298 turns the course\n"
            "# by up to about 0.2 degree.\n"
            "# place lat lon sphere wgs84\n" % geographiclib.__version__)
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    sun_table()
    moon_table()
    qibla_table()
