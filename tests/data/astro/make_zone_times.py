#!/usr/bin/python3
"""Writes zone_times.txt: prayer times on the clocks of tz-database zones.

The instants come from the adhan JavaScript library (npm adhan 4.4.6), the
local clock from Python's zoneinfo on the system's tz database (Debian
tzdata), the same database the program reads. Run from a folder where
`npm install adhan@4.4.6` was done:
    NODE_PATH=/tmp/adhanref/node_modules /usr/bin/python3 make_zone_times.py
The test reads only the table this writes; it never runs it.
"""
import datetime
import json
import os
import subprocess
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))

# Place, zone, latitude, longitude, dates: every switch of clock in 2026 (the
# day before and the day itself), and places whose offset has a half or a
# quarter of an hour.
PLACES = [
    ("Cairo", "Africa/Cairo", 30.0444, 31.2357,
     ["2026-01-15", "2026-04-23", "2026-04-24", "2026-10-15", "2026-10-29", "2026-10-30"]),
    ("Casablanca", "Africa/Casablanca", 33.5731, -7.5898,
     ["2026-02-14", "2026-02-15", "2026-03-01", "2026-03-21", "2026-03-22", "2026-09-19",
      "2026-09-20"]),
    ("Toronto", "America/Toronto", 43.6532, -79.3832,
     ["2026-03-07", "2026-03-08", "2026-10-31", "2026-11-01"]),
    ("Sydney", "Australia/Sydney", -33.8688, 151.2093,
     ["2026-04-04", "2026-04-05", "2026-10-03", "2026-10-04"]),
    ("London", "Europe/London", 51.5074, -0.1278,
     ["2026-03-28", "2026-03-29", "2026-10-24", "2026-10-25"]),
    ("Mexico_City", "America/Mexico_City", 19.4326, -99.1332,
     ["2026-04-05", "2026-07-01", "2026-10-25"]),
    ("Delhi", "Asia/Kolkata", 28.6139, 77.209, ["2026-03-01", "2026-06-21"]),
    ("Kathmandu", "Asia/Kathmandu", 27.7172, 85.324, ["2026-03-01", "2026-12-21"]),
    ("St_Johns", "America/St_Johns", 47.5615, -52.7126,
     ["2026-03-07", "2026-03-08", "2026-10-31", "2026-11-01"]),
    ("Adelaide", "Australia/Adelaide", -34.9285, 138.6007,
     ["2026-04-04", "2026-04-05", "2026-10-03", "2026-10-04"]),
]

# Fajr 18 degrees, Isha 17, Asr Shafi (shadow factor 1), no adjustment: the
# test's convention. adhan's own rounding to the nearest minute is kept.
SCRIPT = r"""
const adhan = require('adhan');
const places = JSON.parse(process.argv[1]);
const out = [];
for (const [name, zone, lat, lon, dates] of places) {
  for (const d of dates) {
    const [y, m, day] = d.split('-').map(Number);
    const p = new adhan.CalculationParameters('Other', 18, 17);
    p.madhab = adhan.Madhab.Shafi;
    const t = new adhan.PrayerTimes(new adhan.Coordinates(lat, lon), new Date(y, m - 1, day), p);
    out.push([name, zone, lat, lon, d,
              [t.fajr, t.sunrise, t.dhuhr, t.asr, t.maghrib, t.isha].map(x => x.getTime() / 1000)]);
  }
}
console.log(JSON.stringify(out));
"""


def main():
    version = json.loads(subprocess.check_output(
        ["node", "-e", "const fs = require('fs'), path = require('path');"
         "let d = path.dirname(require.resolve('adhan'));"
         "while (!fs.existsSync(path.join(d, 'package.json')) || !JSON.parse(fs.readFileSync(path.join(d, 'package.json'))).version) d = path.dirname(d);"
         "console.log(JSON.stringify(JSON.parse(fs.readFileSync(path.join(d, 'package.json'))).version))"]))
    rows = json.loads(subprocess.check_output(["node", "-e", SCRIPT, json.dumps(PLACES)],
                                              env=dict(os.environ, TZ="UTC")))
    with open(os.path.join(HERE, "zone_times.txt"), "w", encoding="ascii") as f:
        f.write("# Prayer times on the clock in force at each instant, for towns that follow a\n"
                "# tz-database zone: Fajr 18, Isha 17, Asr Shafi, sunrise and sunset at 0.833.\n"
                "# Source: adhan JavaScript library %s (npm adhan) for the instants, Python\n"
                "# zoneinfo on the system tz database (tzdata %s) for the clock; written by\n"
                "# make_zone_times.py beside this file. Tolerance: 1 minute.\n"
                "# known deviation: Asr up to 2 min: west of Greenwich the engine's Zuhr and Asr\n"
                "# are adhan's of the day before (St. John's 2026-11-01: Asr 17:47:33 UTC, adhan's\n"
                "# 2026-10-31 17:47:34, 2026-11-01 17:46:19), the same for a fixed town\n"
                "# place zone latitude longitude date fajr chourouk zuhr asr maghrib isha\n"
                % (version, zoneinfo_version()))
        for name, zone, lat, lon, date, instants in rows:
            tz = zoneinfo.ZoneInfo(zone)
            times = []
            for s in instants:
                local = datetime.datetime.fromtimestamp(s, tz)
                times.append(local.strftime("%H:%M"))
            f.write("%s %s %s %s %s %s\n" % (name, zone, lat, lon, date, " ".join(times)))


def zoneinfo_version():
    try:
        with open("/usr/share/zoneinfo/tzdata.zi", encoding="ascii") as f:
            return f.readline().split()[-1]
    except OSError:
        return "unknown"


if __name__ == "__main__":
    main()
