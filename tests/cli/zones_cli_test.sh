#!/usr/bin/env bash
# Towns on the clock of a tz-database zone, as a script sets them up: the
# zone given with the town, its times on that clock, the zone kept in
# data.cfg's comment lines, and a zone the system does not know refused.
source "$(dirname "$0")/harness.bash"

dir="$(fresh zones)"
cli() { "$CLI" --dir "$dir" "$@"; }
unchanged() {
  cmp -s "$dir/before" "$dir/data.cfg" || fail "$1 changed data.cfg"
}

# Delhi on Indian clocks (UTC+5:30): the whole-hour town one zone apart is
# 30 minutes off every day.
expect 0 cli town add India Delhi 28.6139 77.209 5 0 0 --zone Asia/Kolkata
[[ "$out" == 17 ]] || fail "town add --zone printed '$out'"
[[ -z "$err" ]] || fail "5 and 0 are Delhi's closest whole-hour fields, yet: $err"
expect 0 cli town add India Delhi_fixed 28.6139 77.209 5 0 0
expect 0 cli --town 17 day 2026-03-01
zoned="$out"
expect 0 cli --town 18 day 2026-03-01
fixed="$out"
[[ "$zoned" == $'Fajr 05:28\nChourouk 06:46\nZuhr 12:34\nAsr 15:52\nMaghrib 18:21\nIsha 19:35' ]] ||
  fail "Delhi on Indian clocks: $zoned"
[[ "$(echo "$fixed" | head -1)" == "Fajr 04:58" ]] || fail "Delhi at UTC+5: $fixed"

# Cairo follows Egypt's own summer time: on 2026-10-15 the times of a fixed
# UTC+3 town, on 2026-01-15 those of a fixed UTC+2 town.
expect 0 cli town add Egypt Cairo_tz 30.0444 31.2357 2 2 2 --zone Africa/Cairo
cairo="$out"
# Its whole-hour fields become the closest ones, and the user hears so.
[[ "$err" == *"follows Africa/Cairo"*"are now 2 and 1 (were 2 and 2)"* ]] || fail "Cairo's fields: $err"
expect 0 cli town add Egypt Cairo_3 30.0444 31.2357 3 0 2
expect 0 cli town add Egypt Cairo_2 30.0444 31.2357 2 0 2
for pair in 2026-10-15:20 2026-01-15:21; do
  date="${pair%%:*}"
  expect 0 cli --town "$cairo" day "$date"
  a="$out"
  expect 0 cli --town "${pair##*:}" day "$date"
  [[ "$a" == "$out" && -n "$a" ]] || fail "Cairo on $date: '$a' against '$out'"
done
grep -q '^2 Egypt  *Cairo_tz  *30.0444  *31.2357  *2  *1  *2 ' "$dir/data.cfg" ||
  fail "Cairo's whole-hour fields: $(grep Cairo_tz "$dir/data.cfg")"

# The calendar export starts each event at the instant of the time shown:
# Delhi's Fajr at 05:28 IST is 23:58 UTC the day before; Cairo's, the day
# before and the day of its switch to summer time.
expect 0 cli --town 17 ics 2026-03-01 2026-03-01 --output "$dir/delhi.ics"
grep -q $'^DTSTART:20260228T235800Z
$' "$dir/delhi.ics" || fail "Delhi's Fajr event: $(grep DTSTART "$dir/delhi.ics")"
for pair in 2026-04-23:+0200 2026-04-24:+0300; do
  date="${pair%%:*}"
  expect 0 cli --town "$cairo" day "$date"
  fajr="$(echo "$out" | sed -n 's/^Fajr //p')"
  want="$(date -u -d "$date $fajr ${pair##*:}" +%Y%m%dT%H%M00Z)"
  expect 0 cli --town "$cairo" ics "$date" "$date" --prayers fajr --output "$dir/cairo.ics"
  grep -q "^DTSTART:$want"$'\r$' "$dir/cairo.ics" ||
    fail "Cairo's Fajr $fajr on $date: wanted $want, $(grep DTSTART "$dir/cairo.ics")"
done

# The zones, all or of a country, each with its offset now.
expect 0 cli zones IN
[[ "$out" == $'Asia/Kolkata\tUTC+05:30' ]] || fail "zones IN: $out"
expect 0 cli zones np
[[ "$out" == $'Asia/Kathmandu\tUTC+05:45' ]] || fail "zones np: $out"
expect 0 cli zones
grep -q $'^America/St_Johns\tUTC-0[23]:30$' <<<"$out" || fail "zones lacks St. John's"
grep -q '^posix/\|^right/' <<<"$out" && fail "zones lists the database's copies"
expect 1 cli zones XX
[[ "$err" == *'no time zones for the country code "XX"'* ]] || fail "zones XX: $err"

# An unknown or malformed zone is refused and nothing changes.
cp "$dir/data.cfg" "$dir/before"
for zone in Africa/Kairo ../../etc/passwd ""; do
  expect 1 cli town add Egypt X 30 31 2 0 0 --zone "$zone"
  [[ "$err" == *"unknown time zone \"$zone\""* ]] || fail "--zone '$zone': $err"
  unchanged "town add --zone '$zone'"
  expect 1 cli town set 0 --zone "$zone"
  unchanged "town set --zone '$zone'"
done
expect 2 cli town set 0 --zone Europe/Paris --no-zone
unchanged "town set with both --zone and --no-zone"

# set --zone, then --no-zone: the zone line comes and goes, and the file is
# the file it was.
expect 0 cli town set 18 --zone Asia/Kolkata
grep -q $'^8 zone 18 India Delhi_fixed Asia/Kolkata\r$' "$dir/data.cfg" || fail "no zone line for town 18"
expect 0 cli town set 18 --no-zone
grep -q 'zone 18 ' "$dir/data.cfg" && fail "town 18 kept its zone line"
cmp -s "$dir/before" "$dir/data.cfg" || fail "set --zone then --no-zone changed the file"
# Without any zoned town there is no block of zone lines at all.
plain="$(fresh plain)"
printf '1 1 0 0\r\n2 France Paris 48.85 2.35 1 1 5\r\n' >"$plain/data.cfg"
expect 0 "$CLI" --dir "$plain" town set 0 --zone Europe/Paris
grep -q '^8 - Time zones (tz database)' "$plain/data.cfg" || fail "no block for the zoned town"
expect 0 "$CLI" --dir "$plain" town set 0 --no-zone
grep -q 'zone' "$plain/data.cfg" && fail "a block of zone lines without a zoned town"

# A list reordered by hand keeps its zones (matched by the names); a line
# naming no town is told by its line number and dropped, nothing else changes.
python3 - "$dir/data.cfg" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, "rb").read().split(b"\r\n")
towns = [i for i, l in enumerate(lines) if l.startswith(b"2 ")]
delhi = next(i for i in towns if b" Delhi " in lines[i])
paris = towns[0]
lines[paris], lines[delhi] = lines[delhi], lines[paris]
at = next(i for i, l in enumerate(lines) if l.startswith(b"8 zone "))
lines.insert(at, b"8 zone 3 Atlantis Poseidonia Europe/Athens")
open(path, "wb").write(b"\r\n".join(lines))
PY
bad_line=$(grep -n 'Atlantis' "$dir/data.cfg" | cut -d: -f1)
expect 0 cli towns
[[ "$(echo "$out" | head -1)" == $'0\tIndia : Delhi *' ]] || fail "the reordered list: $(echo "$out" | head -1)"
[[ "$err" == *"line $bad_line: no town Atlantis Poseidonia"*"dropped"* ]] || fail "bad zone line: $err"
expect 0 cli --town 0 day 2026-03-01
[[ "$out" == "$zoned" ]] || fail "reordered Delhi's times: $out"
expect 0 cli save
grep -q Atlantis "$dir/data.cfg" && fail "the bad zone line was written back"
grep -q $'^8 zone 0 India Delhi Asia/Kolkata\r$' "$dir/data.cfg" || fail "Delhi's zone line after save"

((failures == 0)) || exit 1
echo "zones: all checks passed"
