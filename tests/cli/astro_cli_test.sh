#!/usr/bin/env bash
# The Sun, Qibla, Moon and Hijri commands: the reports as the desktop program
# writes them, Latin-1 bytes, for the default data.cfg's Paris (48.8566 N,
# 2.3522 E, UTC+1 with the Sunday summer-time rule, convention 5).
# Usage: bash astro_cli_test.sh CLI REPO_DATA_DIR TEST_DATA_DIR
source "$(dirname "$0")/harness.bash"

# expect_text STATUS COMMAND...: as expect, with the Latin-1 report in $out
# turned into UTF-8 to compare with this file's text.
expect_text() {
  expect "$@"
  out="$(iconv -f ISO-8859-1 -t UTF-8 "$WORK/out")"
}

# same NAME EXPECTED: $out is EXPECTED, or the first differing line is shown.
same() {
  [[ "$out" == "$2" ]] && return
  fail "$1 differs:"
  diff <(echo "$2") <(echo "$out") | head -6
}

paris="$WORK/paris"
mkdir -p "$paris"
cp "$DATA/data.cfg" "$paris/data.cfg"
cli=("$CLI" --dir "$paris")

expect_text 0 "${cli[@]}" sun 2008-12-21 12:00:00
same "sun 2008-12-21 12:00:00" "_____________________________________________________________
__ Lieu : France, Paris latitude= 48°51'24\"   longitude=  2°21'08\" Convention 5
latitude=48.8566°  longitude=2.3522°
__ Date : Dimanche 21/12/2008 à 11 h UT    *DST does not apply*  TZ (include DST)=1
T=0.0897182295231619 JC
Soleil Longitude L=269.962214989007°  ie 17h59'51\"
theta0=255.385972240707°  ie 17h01'33\"
theta=257.738172240707°  ie heure sidérale 17h10'57\"
RA=-90.0411830166526°  ie -6h00'-10\"
delta=-23.438128261637°  ie DE -23°-26'-17\"
tau=347.77935525736°  ie angle horaire 23h11'07\"
az=348.289859095703° (orgine Sud) ie : azimut348°17'23\"
------az=168.289859095703° (orgine Nord) ie -180 : azimut168°17'23\"
h=16.884396701294°  ie altitude  16°53'04\""
[[ -z "$err" ]] || fail "sun wrote to stderr: $err"
# Latin-1 on the wire: "à" is the single byte E0.
grep -q $'^__ Date : Dimanche 21/12/2008 \xe0 11 h UT' "$WORK/out" || fail "sun: not Latin-1"

# Before TZ o'clock on the first of a month: the universal date is the last
# day of the month before, with its own weekday.
expect_text 0 "${cli[@]}" sun 2008-03-01 00:30:00
[[ "$(sed -n 4p <<<"$out")" == "__ Date : Vendredi 29/2/2008 à 23.5 h UT    *DST does not apply*  TZ (include DST)=1" ]] ||
  fail "sun before 01:00: $(sed -n 4p <<<"$out")"

# The Qibla: the compass's four lines; with --verbose the two reports first.
qibla_labels="Date : Dimanche 21/12/2008 à 11h00'00\" UT  TZ (include DST)=1
Quibla de ce lieu à partir du Nord :  119.163127° ie 119°09'47\"
Soleil à partir du Nord à 12:00 :  168.289859°  ie  168°17'23\"
Angle entre le soleil et la Quibla à 12:00 :  -49.126732°  ie  -49°-7'-36\""
expect_text 0 "${cli[@]}" qibla 2008-12-21 12:00:00
same "qibla 2008-12-21 12:00:00" "$qibla_labels"
expect_text 0 "${cli[@]}" --verbose qibla 2008-12-21 12:00:00
[[ "$(wc -l <<<"$out")" == 25 ]] || fail "qibla --verbose: $(wc -l <<<"$out") lines, wanted 14 + 7 + 4"
[[ "$(sed -n 4p <<<"$out")" == "__ Date : Dimanche 21/12/2008 à 11 h UT    *DST does not apply*  TZ (include DST)=1" ]] ||
  fail "qibla --verbose: no Sun report first"
same "qibla --verbose report and labels" "$(sed -n 1,14p <<<"$out")

_____________________________________________________________
__ Date : Dimanche 21/12/2008 à 11 h UT  TZ (include DST)=1
$(sed -n 2,4p <<<"$qibla_labels")
    (dans le sens des aiguilles d'une montre)
$qibla_labels"
# Another town with --town: Jakarta (15), whose Qibla is west of north
# (about 295.2 degrees), so shown negative; its noon Sun is in the north.
expect_text 0 "${cli[@]}" --town 15 qibla 2008-12-21 12:00:00
same "--town 15 qibla" "Date : Dimanche 21/12/2008 à 05h00'00\" UT  TZ (include DST)=7
Quibla de ce lieu à partir du Nord :  -64.848253° ie -64°-50'-54\"
Soleil à partir du Nord à 12:00 :  -172.903931°  ie  -172°-54'-14\"
Angle entre le soleil et la Quibla à 12:00 :  108.055677°  ie  108°03'20\""

# A Saturday evening in Montreal (UTC-5, no summer time in December) is
# already Sunday in UT: the date turns over with the clock, in the labels and
# in both reports, and so does the year on New Year's Eve.
montreal="$WORK/montreal"
mkdir -p "$montreal"
cp "$DATA/data.cfg" "$montreal/data.cfg"
expect 0 "$CLI" --dir "$montreal" town add Canada "Montr"$'\xc3\xa9'"al" 45.5017 -73.5673 -5 sunday 1
mtl=("$CLI" --dir "$montreal" --town "$out")
expect_text 0 "${mtl[@]}" qibla 2026-12-12 21:09:10
[[ "$(head -1 <<<"$out")" == "Date : Dimanche 13/12/2026 à 02h09'10\" UT  TZ (include DST)=-5" ]] ||
  fail "qibla in a Montreal evening: $(head -1 <<<"$out")"
grep -q "à 21:09 :" <<<"$out" || fail "qibla in a Montreal evening: the local clock is not 21:09"
expect_text 0 "${mtl[@]}" --verbose qibla 2026-12-12 21:09:10
for line in \
  "__ Date : Dimanche 13/12/2026 à 2.15277777777778 h UT    *DST does not apply*  TZ (include DST)=-5" \
  "__ Date : Dimanche 13/12/2026 à 2.15277777777778 h UT  TZ (include DST)=-5"; do
  grep -qxF -- "$line" <<<"$out" || fail "qibla --verbose in a Montreal evening: no line '$line'"
done
grep -q "26.15277" <<<"$out" && fail "qibla --verbose in a Montreal evening: a UT past 24 h"
# The instant is the one of 02:09:10 UT on the 13th, whatever clock it is
# read on: the same bearings (the labels without their local clock).
bearings() { sed -n 2,4p <<<"$out" | sed -E 's/ à [0-9]{2}:[0-9]{2} :/ :/'; }
expect_text 0 "${mtl[@]}" qibla 2026-12-12 21:09:10
west_bearings="$(bearings)"
expect 0 "$CLI" --dir "$montreal" town add Canada MontrealUT 45.5017 -73.5673 0 none 1
expect_text 0 "$CLI" --dir "$montreal" --town "$out" qibla 2026-12-13 02:09:10
[[ "$(head -1 <<<"$out")" == "Date : Dimanche 13/12/2026 à 02h09'10\" UT  TZ (include DST)=0" ]] ||
  fail "qibla at 02:09:10 UT: $(head -1 <<<"$out")"
[[ "$(bearings)" == "$west_bearings" ]] ||
  fail "qibla in a Montreal evening: not the Sun of 02:09:10 UT: $west_bearings"
expect_text 0 "${mtl[@]}" sun 2026-12-31 21:09:10
[[ "$(sed -n 4p <<<"$out")" == "__ Date : Vendredi 1/1/2027 à 2.15277777777778 h UT    *DST does not apply*  TZ (include DST)=-5" ]] ||
  fail "sun on New Year's Eve in Montreal: $(sed -n 4p <<<"$out")"
expect_text 0 "${mtl[@]}" moon 2026-12-31 21:09:10
[[ "$(sed -n 4p <<<"$out")" == "__ Date : Vendredi 1/1/2027 à 2.15277777777778 h UT    *DST does not apply*  TZ (include DST)=-5" ]] ||
  fail "moon on New Year's Eve in Montreal: $(sed -n 4p <<<"$out")"

# The Moon at the lunar theory's worked example: 15:00 in Paris on
# 19 May 1991, summer time, is 13:00 UT.
expect_text 0 "${cli[@]}" moon 1991-05-19 15:00:00
[[ "$(wc -l <<<"$out")" == 42 ]] || fail "moon: $(wc -l <<<"$out") lines, wanted 4 + 36 + 2 Kepler passes"
for line in \
  "__ Date : Dimanche 19/5/1991 à 13 h UT    *DST Applies*  TZ (include DST)=2" \
  "d=-3147.45833333333 days depuis le 1/1/2000 à 0h" \
  "M=33.8444617485366°" \
  "E1 final=35.6790801768516°" \
  "moonlongitude=131.541917861494°" \
  "RA=133.46160409342°  ie 133°27'42\"" \
  "delta=15.5126689066899°  ie DE  15°30'46\"" \
  "h=31.6024264966315°  ie altitude  31°36'09\""; do
  grep -qxF -- "$line" <<<"$out" || fail "moon: no line '$line'"
done
[[ "$(grep -c '^E1=' <<<"$out")" == 2 ]] || fail "moon: Kepler passes"
# Another instant, another Moon.
expect_text 0 "${cli[@]}" moon 2008-12-21 12:00:00
grep -q '^__ Date : Dimanche 21/12/2008 à 11 h UT' <<<"$out" || fail "moon 2008: date line"
grep -qxF "RA=133.46160409342°  ie 133°27'42\"" <<<"$out" && fail "moon 2008: the 1991 Moon"

# The Hijri date needs no town, not even a data.cfg.
expect_text 0 "$CLI" --dir "$WORK/nowhere" hijri 2026-12-12
same "hijri 2026-12-12" "Miladi date =  le Samedi 12 Décembre (12) 2026
Hijri date = 3 Rajab (7) 1448"
while IFS='|' read -r date miladi hijri; do
  expect_text 0 "${cli[@]}" hijri "$date"
  same "hijri $date" "$miladi
$hijri"
done <<'CASES'
2000-01-01|Miladi date =  le Samedi 1 Janvier (1) 2000|Hijri date = 24 RamaDHaan (9) 1420
2008-03-15|Miladi date =  le Samedi 15 Mars (3) 2008|Hijri date = 7 Raby` al-awal (3) 1429
2024-03-10|Miladi date =  le Dimanche 10 Mars (3) 2024|Hijri date = 29 SHa`baan (8) 1445
2024-03-11|Miladi date =  le Lundi 11 Mars (3) 2024|Hijri date = 1 RamaDHaan (9) 1445
CASES

# Bad dates and times: status 2 and a message that says what is wrong.
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  expect_text 2 "${cli[@]}" $args
  [[ "$(head -1 <<<"$err")" == "duskwheel-cli: $message" ]] || fail "'$args' said: $err"
  [[ -z "$out" ]] || fail "'$args' printed: $out"
done <<'CASES'
sun 2008-12-21 25:00:00|TIME: '25:00:00' is not a time of the day (00:00:00 .. 23:59:59)
qibla 2008-12-21 12:60:00|TIME: '12:60:00' is not a time of the day (00:00:00 .. 23:59:59)
moon 2008-12-21 12h00|TIME: '12h00' is not a time of the form HH:MM:SS
sun 2008-02-30 12:00:00|DATE: '2008-02-30' is not a date of the calendar
qibla 2100-03-01 12:00:00|DATE: '2100-03-01' is outside 1900-03-01 .. 2100-02-28, the range of the solar model
moon 1900-02-28 12:00:00|DATE: '1900-02-28' is outside 1900-03-01 .. 2100-02-28, the range of the solar model
hijri 2008-02-30|DATE: '2008-02-30' is not a date of the calendar
hijri 2100-03-01|DATE: '2100-03-01' is outside 1900-03-01 .. 2100-02-28, the range of the solar model
sun 2008-12-21|TIME is required
CASES
# A whole minute may be given without its seconds.
expect_text 0 "${cli[@]}" qibla 2008-12-21 12:00
same "qibla HH:MM" "$qibla_labels"
# The edges of the range are fine.
expect_text 0 "${cli[@]}" sun 1900-03-01 00:00:00
expect_text 0 "${cli[@]}" sun 2100-02-28 23:59:59

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "astro commands: all passed"
