#!/usr/bin/env bash
# The high-latitude rules for one run and from Duskwheel.ini, and the night's
# midnight and last third, as a script meets them.
source "$(dirname "$0")/harness.bash"

dir="$(fresh rules)"
london=4 # United_Kingdom London, convention 0: Fajr 18, Isha 17, no offsets

# Without a rule London's June day is as it has always been: the Sun does not
# go down to 17 or 18 degrees, and those times show 00:00.
expect 0 "$CLI" --dir "$dir" --town "$london" day 2026-06-21
today="$out"
[[ "$today" == $'Fajr 00:00\nChourouk 04:43\nZuhr 13:02\nAsr 17:25\nMaghrib 21:22\nIsha 00:00' ]] ||
  fail "London without a rule: $today"
expect 0 "$CLI" --dir "$dir" --high-latitude none --town "$london" day 2026-06-21
[[ "$out" == "$today" ]] || fail "--high-latitude none changed the day: $out"

# A seventh of the night (adhan 4.4.6 gives 03:40 and 22:25 with the same
# angles); the other times do not move.
expect 0 "$CLI" --dir "$dir" --high-latitude "one seventh" --town "$london" day 2026-06-21
[[ "$out" == $'Fajr 03:40\nChourouk 04:43\nZuhr 13:02\nAsr 17:25\nMaghrib 21:22\nIsha 22:25' ]] ||
  fail "London, one seventh: $out"
[[ "$out" != *00:00* ]] || fail "a time still 00:00 under a rule: $out"

# The rule chosen in the desktop program holds for the command line too; an
# option given wins for its run.
printf '[Computation]\r\nHigh Latitude Rule=one seventh\r\n' >"$dir/Duskwheel.ini"
expect 0 "$CLI" --dir "$dir" --town "$london" day 2026-06-21
[[ "$(echo "$out" | head -1)" == "Fajr 03:40" ]] || fail "Duskwheel.ini's rule not followed: $out"
expect 0 "$CLI" --dir "$dir" --high-latitude none --town "$london" day 2026-06-21
[[ "$out" == "$today" ]] || fail "--high-latitude none did not win over the file: $out"
rm "$dir/Duskwheel.ini"

# Words that are no rule are refused with the list, and nothing is computed.
for bad in "seventh" "" "Middle"; do
  expect 2 "$CLI" --dir "$dir" --high-latitude "$bad" --town "$london" day 2026-06-21
  [[ -z "$out" ]] || fail "--high-latitude '$bad' printed: $out"
  [[ "$err" == *"'one seventh', 'twilight angle' or 'recommended'"* ]] ||
    fail "--high-latitude '$bad': $err"
done
expect 2 "$CLI" --dir "$dir" --polar-rule "aqrab balad" day 2026-06-21
[[ "$err" == *"'none', 'nearest latitude' or 'nearest day'"* ]] || fail "--polar-rule: $err"

# Tromso (69.65 N) at midsummer: no sunset at all; the nearest latitude with
# one gives a whole day.
expect 0 "$CLI" --dir "$dir" town add Norway Tromso 69.6492 18.9553 1 1 0
tromso=$(("$("$CLI" --dir "$dir" towns | wc -l)" - 1))
expect 0 "$CLI" --dir "$dir" --town "$tromso" day 2026-06-21
[[ "$(echo "$out" | grep -c ' 00:00$')" -ge 3 ]] || fail "Tromso midsummer without a rule: $out"
expect 0 "$CLI" --dir "$dir" --town "$tromso" --high-latitude "one seventh" \
  --polar-rule "nearest latitude" day 2026-06-21
[[ "$out" != *00:00* ]] || fail "Tromso with the nearest latitude: $out"

# The night after a date: before midnight as a clock time, after it with the
# date it falls on.
expect 0 "$CLI" --dir "$dir" --high-latitude "one seventh" --town "$london" night 2026-06-21
[[ "$out" == $'Midnight 2026-06-22 00:31\nLast third 2026-06-22 01:34' ]] || fail "night: $out"
# Paris (town 0) at a year end: Maghrib 17:03, the next Fajr 07:27, a night
# of 14 h 24 min.
expect 0 "$CLI" --dir "$dir" night 2026-12-31
[[ "$out" == $'Midnight 2027-01-01 00:15\nLast third 2027-01-01 02:39' ]] ||
  fail "night at a year end: $out"
# No Fajr to end the night, no rule to give one: said, not a made-up time.
expect 1 "$CLI" --dir "$dir" --town "$london" night 2026-06-21
[[ -z "$out" ]] || fail "night without an end printed: $out"
[[ "$err" == *"has no end"*"--high-latitude"* ]] || fail "night without an end: $err"
# The night from sunset to sunrise, from Duskwheel.ini: longer than Maghrib to Fajr.
printf '[Computation]\r\nNight Basis=sunset to sunrise\r\n' >"$dir/Duskwheel.ini"
expect 0 "$CLI" --dir "$dir" --town "$london" night 2026-06-21
[[ "$(echo "$out" | head -1)" == "Midnight 2026-06-22 01:0"[0-9] ]] || fail "night by the Sun: $out"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "high-latitude rules and night times: all checks passed"
