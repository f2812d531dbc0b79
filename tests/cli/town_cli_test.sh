#!/usr/bin/env bash
# The town and convention commands as a script uses them: each change reads
# data.cfg, checks the whole change and writes the file back only when it is
# valid; a refused change leaves the file byte for byte as it was.
source "$(dirname "$0")/harness.bash"

# unchanged WHAT: data.cfg is still the copy taken before the command.
unchanged() {
  cmp -s "$dir/before" "$dir/data.cfg" || fail "$1 changed data.cfg"
}

dir="$WORK/towns"
mkdir -p "$dir"
cp "$DATA/data.cfg" "$dir/data.cfg"
cli() { "$CLI" --dir "$dir" "$@"; }

# Adding: the index printed, blanks in the name made underscores, the town
# listed and its times computed.
expect 0 cli town add Canada "Saint Jean" 45.3 -73.26 -5 1 2
[[ "$out" == 17 ]] || fail "town add printed '$out'"
expect 0 cli towns
[[ "$(echo "$out" | tail -1)" == $'17\tCanada : Saint_Jean' ]] || fail "towns: $(echo "$out" | tail -1)"
[[ "$(echo "$out" | head -1)" == $'0\tFrance : Paris *' ]] || fail "the selection moved: $out"
grep -q '^2 Canada  *Saint_Jean  *45.3  *-73.26  *-5  *1  *2 *'$'\r''$' "$dir/data.cfg" ||
  fail "data.cfg line: $(grep Saint_Jean "$dir/data.cfg")"
# Its times: 45.3 N, 73.26 W, UTC-5, Egyptian convention (Fajr 19.5, Isha 17.5).
expect 0 cli --town 17 day 2008-12-21
[[ "$out" == $'Fajr 05:33\nChourouk 07:30\nZuhr 11:51\nAsr 13:56\nMaghrib 16:13\nIsha 17:58' ]] ||
  fail "times of the new town: $out"
# A name typed in UTF-8 is stored in Latin-1, like every text of data.cfg;
# the DST rule may be given by name, and the option may follow the command.
expect 0 "$CLI" town add Canada "Montr"$'\xc3\xa9'"al" 45.5019 -73.5674 -5 sunday 1 --dir "$dir"
[[ "$out" == 18 ]] || fail "second town add printed '$out'"
grep -q $'^2 Canada  *Montr\xe9al  *45.5019  *-73.5674  *-5  *1  *1 ' "$dir/data.cfg" ||
  fail "Montreal not stored in Latin-1"

# Refusals: exit 1, every problem named with its field and value, and the
# file untouched.
cp "$dir/data.cfg" "$dir/before"
while IFS='|' read -r args message; do
  read -ra words <<<"$args"
  expect 1 cli town add "${words[@]}"
  [[ "$err" == *"$message"* ]] || fail "town add $args: stderr '$err', wanted '$message'"
  [[ -z "$out" ]] || fail "town add $args printed '$out'"
  unchanged "town add $args"
done <<'CASES'
X Y 95 0 0 0 0|duskwheel-cli: latitude 95 is outside -90..90
X Y 0 -180.5 0 0 0|duskwheel-cli: longitude -180.5 is outside -180..180
X Y 0 0 14 0 0|duskwheel-cli: time zone 14 is outside -12..13
X Y 0 0 5.5 0 0|duskwheel-cli: time zone "5.5" is not a whole number
X Y 0 0 0 3 0|duskwheel-cli: DST rule 3 is outside 0..2
X Y 0 0 0 monday 0|duskwheel-cli: DST rule "monday" is not 0, 1, 2, none, sunday or friday
X Y 0 0 0 0 9|duskwheel-cli: convention 9 is outside 0..8
X Y 48,8 0 0 0 0|duskwheel-cli: latitude "48,8" is not a number
X Y nan 0 0 0 0|duskwheel-cli: latitude "nan" is not a number
X abcdefghijklmnopqrstuvwxyz012345 0 0 0 0 0|duskwheel-cli: town name "abcdefghijklmnopqrstuvwxyz012345" is not one word of 1..31 characters without blanks or control characters
CASES
# Several faults at once: all of them, in the record's order.
expect 1 cli town add X Y abc 200 0 7 9
[[ "$err" == $'duskwheel-cli: latitude "abc" is not a number\nduskwheel-cli: longitude 200 is outside -180..180\nduskwheel-cli: DST rule 7 is outside 0..2\nduskwheel-cli: convention 9 is outside 0..8' ]] ||
  fail "several faults: $err"
unchanged "town add with several faults"
expect 1 cli town add "  " Y 0 0 0 0 0
[[ "$err" == *'country "" is not one word'* ]] || fail "blank country: $err"
expect 1 cli town add $'\xe6\x9d\xb1\xe4\xba\xac' Tokyo 35.68 139.69 9 0 0
[[ "$err" == *$'country "\xe6\x9d\xb1\xe4\xba\xac" has characters that data.cfg cannot hold'* ]] ||
  fail "non-Latin-1 name: $err"
unchanged "a name beyond Latin-1"
# Usage errors: exit 2.
expect 2 cli town add X Y 0 0 0 0
unchanged "town add with six arguments"
expect 2 cli town
expect 2 cli town set 1
[[ "$err" == *"give at least one field"* ]] || fail "town set without a field: $err"
expect 2 cli town delete -1
expect 2 cli select first
unchanged "usage errors"

# Changing: only the fields given; the town keeps its place.
expect 0 cli town set 17 --name "Saint Jean sur Richelieu" --latitude -45.3 --dst friday
expect 0 cli towns
[[ "$(echo "$out" | sed -n 18p)" == $'17\tCanada : Saint_Jean_sur_Richelieu' ]] || fail "town set: $out"
grep -q '^2 Canada  *Saint_Jean_sur_Richelieu  *-45.3  *-73.26  *-5  *2  *2 ' "$dir/data.cfg" ||
  fail "town set line: $(grep Richelieu "$dir/data.cfg")"
cp "$dir/data.cfg" "$dir/before"
expect 1 cli town set 17 --longitude 181 --name "Ok"
[[ "$err" == "duskwheel-cli: longitude 181 is outside -180..180" ]] || fail "town set refusal: $err"
unchanged "a refused town set"
expect 1 cli town set 40 --dst 1
[[ "$err" == "duskwheel-cli: there is no town 40: the list has 19 towns, numbered from 0" ]] ||
  fail "town set of no town: $err"
unchanged "town set of no town"

# Selecting writes the selection only; --town and --verbose never reach the file.
expect 0 cli --verbose --town 2 select 18
grep -q '^1 19  *18  *0 ' "$dir/data.cfg" || fail "select: $(grep '^1 ' "$dir/data.cfg")"
expect 0 cli towns
[[ "$(echo "$out" | tail -1)" == $'18\tCanada : Montr\xe9al *' ]] || fail "select not marked: $out"
cp "$dir/data.cfg" "$dir/before"
expect 1 cli select 19
unchanged "select of no town"

# Deleting a town before the selected one keeps the same town selected.
expect 0 cli town delete 0
expect 0 cli towns
[[ "$(echo "$out" | grep '\*$')" == $'17\tCanada : Montr\xe9al *' ]] || fail "selection after delete: $out"
[[ "$(echo "$out" | head -1)" == $'0\tSaudi_Arabia : Makkah' ]] || fail "delete 0: $out"
# Deleting the selected town selects the one now at its place, and says so.
expect 0 cli town delete 17
[[ "$err" == "duskwheel-cli: the selected town is now 16 (Canada : Saint_Jean_sur_Richelieu)" ]] ||
  fail "delete of the selected town: $err"
# The times are those of the town now selected: 45.3 S in its summer, the
# Friday rule not applying in December.
expect 0 cli day 2008-12-21
[[ "$out" == $'Fajr 01:00\nChourouk 04:02\nZuhr 11:51\nAsr 16:01\nMaghrib 19:41\nIsha 22:10' ]] ||
  fail "times after deleting the selected town: $out"

# The last town cannot be deleted.
one="$WORK/one"
mkdir -p "$one"
cp "$DATA/data.cfg" "$one/data.cfg"
for _ in $(seq 16); do "$CLI" --dir "$one" town delete 1 >/dev/null 2>&1 || fail "emptying"; done
cp "$one/data.cfg" "$WORK/one.cfg"
expect 1 "$CLI" --dir "$one" town delete 0
[[ "$err" == *"the last town cannot be deleted"* ]] || fail "last town: $err"
cmp -s "$WORK/one.cfg" "$one/data.cfg" || fail "deleting the last town changed data.cfg"

# A file that was not read whole is never written back.
broken="$WORK/broken"
mkdir -p "$broken"
sed 's/^1 17 /1 18 /' "$DATA/data.cfg" >"$broken/data.cfg"
cp "$broken/data.cfg" "$WORK/broken.cfg"
expect 1 "$CLI" --dir "$broken" town add A B 0 0 0 0 0
[[ "$err" == *"Number of towns does not match NTowns"* ]] || fail "broken file: $err"
cmp -s "$WORK/broken.cfg" "$broken/data.cfg" || fail "a broken data.cfg was rewritten"
expect 1 "$CLI" --dir "$WORK/nowhere" select 0

# The conventions: nine lines, index, name and parameters as in data.cfg.
expect 0 "$CLI" --dir "$DATA" conventions
[[ "$(echo "$out" | wc -l)" == 9 ]] || fail "conventions: $(echo "$out" | wc -l) lines"
[[ "$(echo "$out" | head -1)" == $'0\tMuslim World League\tasr=Shafi fajr=18 isha=17 sunrise_set=0.833 isha_is_maghrib=0 isha_is_maghrib_plus=0 zuhr_fixe=0 zuhr_fixe_hour=0 offsets=0,0,0,0,0,0' ]] ||
  fail "convention 0: $(echo "$out" | head -1)"
[[ "$(echo "$out" | sed -n 4p)" == $'3\tUmm al-Qura University, Makkah\t'*'isha_is_maghrib=1 isha_is_maghrib_plus=90 '* ]] ||
  fail "convention 3: $(echo "$out" | sed -n 4p)"
# Numbers with a point under a decimal-comma locale too.
if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  LC_ALL=fr_FR.UTF-8 "$CLI" --dir "$DATA" conventions | grep -q 'sunrise_set=0.833' ||
    fail "conventions under fr_FR"
  fr="$WORK/fr"
  mkdir -p "$fr"
  cp "$DATA/data.cfg" "$fr/data.cfg"
  LC_ALL=fr_FR.UTF-8 "$CLI" --dir "$fr" town add A B 12.5 -3.25 0 0 0 >/dev/null || fail "add under fr_FR"
  grep -q '^2 A  *B  *12.5  *-3.25 ' "$fr/data.cfg" || fail "fr_FR numbers: $(grep '^2 A ' "$fr/data.cfg")"
fi

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all town command tests passed"
