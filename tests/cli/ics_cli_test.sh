#!/usr/bin/env bash
# The calendar export as a user's calendar program reads it: the file is
# parsed back with Debian's python3-icalendar, and every event must start at
# the instant of the time 'days' prints for that date, on the town's clock.
# Usage: bash ics_cli_test.sh CLI REPO_DATA_DIR TEST_DATA_DIR
source "$(dirname "$0")/harness.bash"
TESTDATA=$3

# Debian's interpreter, where python3-icalendar is installed (scripts/deps.sh).
PY=/usr/bin/python3
if ! "$PY" -c 'import icalendar, zoneinfo' 2>/dev/null; then
  echo "SKIP: python3-icalendar is not installed, nothing to read the export back with"
  exit 77
fi

work=$(cd "$WORK" && pwd -P)
dir=$work/files
mkdir "$dir"
cp "$DATA/data.cfg" "$dir/"
cli() { "$CLI" --dir "$dir" "$@"; }

# check_export FILE DAYS ZONE PRAYERS [ALARM]: every event of FILE against the
# lines of 'days' in DAYS, read on the tz-database clock ZONE (an independent
# reference for the town's own daylight-saving rule); PRAYERS is the list of
# columns expected, ALARM the reminder's minutes.
check_export() {
  "$PY" - "$@" <<'EOF'
import datetime, sys, zoneinfo
import icalendar

path, days_path, zone, wanted = sys.argv[1:5]
alarm = int(sys.argv[5]) if len(sys.argv) > 5 else None
names = ["Fajr", "Chourouk", "Zuhr", "Asr", "Maghrib", "Isha"]
wanted = wanted.split(",")
tz = zoneinfo.ZoneInfo(zone)
utc = datetime.timezone.utc
problems = []

raw = open(path, "rb").read()
if b"\n" in raw.replace(b"\r\n", b""):
    problems.append("a line ends without CR LF")
cal = icalendar.Calendar.from_ical(raw)
if str(cal.get("VERSION")) != "2.0" or "Duskwheel" not in str(cal.get("PRODID")):
    problems.append("VERSION %s PRODID %s" % (cal.get("VERSION"), cal.get("PRODID")))

events = {}
for ev in cal.walk("VEVENT"):
    start = ev.decoded("DTSTART")
    if start.tzinfo is None or start.utcoffset() != datetime.timedelta(0):
        problems.append("DTSTART not in UTC: %s" % ev.get("DTSTART").to_ical())
    uid = str(ev.get("UID"))
    day = uid.split("-")[0]
    key = (datetime.datetime.strptime(day, "%Y%m%d").date(), str(ev.get("SUMMARY")))
    if key in events:
        problems.append("two events for %s" % (key,))
    events[key] = ev
    alarms = ev.walk("VALARM")
    if alarm is None and alarms:
        problems.append("an alarm nobody asked for")
    if alarm is not None:
        if len(alarms) != 1 or alarms[0].decoded("TRIGGER") != datetime.timedelta(minutes=-alarm):
            problems.append("alarm of %s: %s" % (key, [a.get("TRIGGER") for a in alarms]))

expected = 0
for line in open(days_path):
    fields = line.split()
    date = datetime.date.fromisoformat(fields[0])
    for name, shown in zip(names, fields[1:]):
        if name not in wanted:
            continue
        expected += 1
        h, m = (int(x) for x in shown.split(":"))
        local = datetime.datetime.combine(date, datetime.time()) + datetime.timedelta(hours=h, minutes=m)
        instant = local.replace(tzinfo=tz).astimezone(utc)
        ev = events.get((date, name))
        if ev is None:
            problems.append("no %s event on %s" % (name, date))
        elif ev.decoded("DTSTART") != instant:
            problems.append("%s %s: DTSTART %s, 'days' says %s local = %s"
                            % (date, name, ev.decoded("DTSTART"), shown, instant))
if len(events) != expected:
    problems.append("%d events, expected %d" % (len(events), expected))
for p in problems[:20]:
    print(p)
sys.exit(1 if problems else 0)
EOF
}

# --- a month across the switch to summer time (29 March), the five prayers
expect 0 cli ics 2026-03-01 2026-03-31
file=$dir/Duskwheel_Paris_2026-03-01_2026-03-31.ics
[ "$out" = "$file" ] || fail "ics printed '$out'"
expect 0 cli days 2026-03-01 2026-03-31
cp "$WORK/out" "$work/march.days"
expect 0 check_export "$file" "$work/march.days" Europe/Paris Fajr,Zuhr,Asr,Maghrib,Isha
[ -z "$out" ] || fail "March export: $out"

# --- chosen prayers, an alarm, another file; the same UID for the same event
expect 0 cli ics 2026-03-01 2026-03-31 --prayers chourouk,ISHA --alarm 20 --output "$work/mine.ics"
[ "$out" = "$work/mine.ics" ] || fail "--output printed '$out'"
expect 0 check_export "$work/mine.ics" "$work/march.days" Europe/Paris Chourouk,Isha 20
[ -z "$out" ] || fail "chosen prayers: $out"
isha_uid() { tr -d '\r' <"$1" | grep '^UID:20260315-isha-'; }
[ -n "$(isha_uid "$file")" ] && [ "$(isha_uid "$file")" = "$(isha_uid "$work/mine.ics")" ] ||
  fail "the 15 March Isha has two UIDs: $(isha_uid "$file") / $(isha_uid "$work/mine.ics")"
expect 0 cli ics 2026-03-15 2026-03-15 --prayers all --output "$work/all.ics"
[ "$(grep -c '^BEGIN:VEVENT' "$work/all.ics")" -eq 6 ] || fail "--prayers all: not six events"

# --- London at midsummer: Fajr and Isha at 18 and 17 degrees are never
# reached, 'days' shows 00:00 for them, the export leaves them out
expect 0 cli --town 4 days 2026-06-21 2026-06-21
cp "$WORK/out" "$work/london.days"
[[ "$out" == "2026-06-21 00:00 "* ]] || fail "London's Fajr is no longer unreached: $out"
expect 0 cli --town 4 ics 2026-06-21 2026-06-21 --prayers all --output "$work/london.ics"
expect 0 check_export "$work/london.ics" "$work/london.days" Europe/London Chourouk,Zuhr,Asr,Maghrib
[ -z "$out" ] || fail "London at midsummer: $out"

# --- a Latin-1 town name: a UTF-8 file name, and UTF-8 in the file
latin=$work/latin
mkdir "$latin"
cp "$TESTDATA/calendar/data.cfg" "$latin/"
expect 0 "$CLI" --dir "$latin" --town 1 ics 2026-03-01 2026-03-02
expected=$(printf '%s/Duskwheel_Besan\303\247on_2026-03-01_2026-03-02.ics' "$latin")
[ "$out" = "$expected" ] || fail "Latin-1 town printed '$out'"
expect 0 "$PY" -c '
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
locs = {str(e.get("LOCATION")) for e in cal.walk("VEVENT")}
sys.exit(0 if locs == {"Besan\u00e7on, France"} else print(locs) or 1)' "$expected"

# --- refused: status 2, a message, nothing written
before=$(ls "$dir" | sort)
for args in "ics 2026-03-31 2026-03-01" "ics 2026-01-01 2029-01-01" "ics 1900-02-28 1900-03-02" \
  "ics 2100-02-28 2100-03-01" "ics 2026-03-01" "ics 2026-03-01 2026-03-02 --prayers fajr,dawn" \
  "ics 2026-03-01 2026-03-02 --prayers fajr,,isha" "ics 2026-03-01 2026-03-02 --alarm -5" \
  "ics 2026-03-01 2026-03-02 --alarm 1441" "ics 2026-03-01 2026-03-02 --alarm soon"; do
  # shellcheck disable=SC2086
  expect 2 cli $args
  grep -q "duskwheel-cli: " "$WORK/err" || fail "'$args': no message"
  [ -s "$WORK/out" ] && fail "'$args': printed '$(cat "$WORK/out")'"
done
expect 2 cli ics 2026-03-01 2026-03-02 --output ""
[ "$(ls "$dir" | sort)" = "$before" ] || fail "a refused command wrote a file"

# --- a file that cannot be written: status 1, the message, no path printed
expect 1 cli ics 2026-03-01 2026-03-02 --output "$work/no/such/folder/x.ics"
grep -q "^Error: File open error $work/no/such/folder/x.ics" "$WORK/err" ||
  fail "unwritable file: message was '$(cat "$WORK/err")'"
[ -s "$WORK/out" ] && fail "unwritable file: printed a path"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "calendar export command line: all checks passed"
