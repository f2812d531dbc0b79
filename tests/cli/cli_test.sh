#!/usr/bin/env bash
# Drives duskwheel-cli as a script would and checks its output, exit status
# and the files it leaves behind.
source "$(dirname "$0")/harness.bash"

# A reference town of our own: Paris with Fajr 18 / Isha 17, selected.
ref="$WORK/ref"
mkdir -p "$ref"
cp "$DATA/data.cfg" "$ref/data.cfg"
sed -i 's/^3 5 .*$/3 5          1               18                17                0.833            0                    0     0        0              \r/' "$ref/data.cfg"
sed -i 's/^2 France .*$/2 France           Paris            48.85       2.35        1        1   5 \r/' "$ref/data.cfg"

expect 0 "$CLI" --dir "$ref" day 2008-12-21
[[ "$out" == $'Fajr 06:45\nChourouk 08:42\nZuhr 12:49\nAsr 14:40\nMaghrib 16:56\nIsha 18:46' ]] ||
  fail "day 2008-12-21 printed: $out"
[[ -z "$err" ]] || fail "day wrote to stderr: $err"
[[ -f "$ref/read_echo.cfg" ]] || fail "no read_echo.cfg beside data.cfg"

expect 0 "$CLI" --dir "$ref" days 2008-12-20 2008-12-22
[[ "$(echo "$out" | sed -n 2p)" == "2008-12-21 06:45 08:42 12:49 14:40 16:56 18:46" ]] ||
  fail "days line: $out"
[[ "$(echo "$out" | wc -l)" == 3 ]] || fail "days printed $(echo "$out" | wc -l) lines"

# Across the spring change, and across a year end.
expect 0 "$CLI" --dir "$ref" days 2008-12-31 2009-01-01
[[ "$(echo "$out" | cut -d' ' -f1 | tr '\n' ' ')" == "2008-12-31 2009-01-01 " ]] || fail "year end: $out"

expect 0 "$CLI" --dir "$ref" towns
[[ "$(echo "$out" | head -2)" == $'0\tFrance : Paris *\n1\tSaudi_Arabia : Makkah' ]] ||
  fail "towns: $out"
[[ "$(echo "$out" | wc -l)" == 17 ]] || fail "towns count"

# Makkah (21.4225 N, 39.8262 E, UTC+3, Umm al-Qura: Isha 90 minutes after Maghrib).
expect 0 "$CLI" --dir "$ref" --town 1 day 2008-03-21
[[ "$out" == $'Fajr 05:08\nChourouk 06:24\nZuhr 12:28\nAsr 15:53\nMaghrib 18:32\nIsha 20:02' ]] ||
  fail "--town 1: $out"

# The verbose report comes before the times, in Latin-1, with a point under LC_ALL=C.
expect 0 "$CLI" --dir "$ref" --verbose day 2008-12-21
[[ "$(echo "$out" | sed -n 2p)" == "Lieu : France, Paris" ]] || fail "verbose header: $(echo "$out" | head -3)"
echo "$out" | grep -q $'^Passage au m\xe9ridien (Zuhr)=12.8151' || fail "verbose Latin-1/point"
[[ "$(echo "$out" | tail -6 | head -1)" == "Fajr 06:45" ]] || fail "verbose then times"

# The user's decimal separator, where such a locale exists.
if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  LC_ALL=fr_FR.UTF-8 "$CLI" --dir "$ref" --verbose day 2008-12-21 >"$WORK/fr" 2>&1
  # A UTF-8 locale: the report comes in UTF-8 too.
  grep -q '^Passage au méridien (Zuhr)=12,8151' "$WORK/fr" || fail "no decimal comma (or no UTF-8) under fr_FR"
  grep -q '^Fajr 06:45$' "$WORK/fr" || fail "times changed under fr_FR"
  mkdir -p "$WORK/frsave"
  cp "$DATA/data.cfg" "$WORK/frsave/"
  LC_ALL=fr_FR.UTF-8 "$CLI" --dir "$WORK/frsave" save || fail "save under fr_FR"
  cmp -s "$DATA/data.cfg" "$WORK/frsave/data.cfg" || fail "data.cfg numbers changed under fr_FR"
fi

# Saving writes the same bytes it read, and leaves no temporary file.
cp "$DATA/data.cfg" "$WORK/data.cfg"
expect 0 "$CLI" --dir "$WORK" save
cmp -s "$DATA/data.cfg" "$WORK/data.cfg" || fail "save changed the default data.cfg"
leftover="$(cd "$WORK" && ls -A | grep '^\.data\.cfg\.' || true)"
[[ -z "$leftover" ]] || fail "temporary file left behind: $leftover"

# Usage errors: status 2 and a message that says what is wrong in the
# user's terms, at the command it concerns, never a crash.
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  expect 2 "$CLI" --dir "$ref" $args
  [[ "$(echo "$err" | head -1)" == "duskwheel-cli: $message" ]] || fail "'$args' said: $err"
  [[ -z "$out" ]] || fail "'$args' printed: $out"
done <<'CASES'
|no command given
frobnicate|unknown command 'frobnicate'
--bogus today|unknown option '--bogus'
day --bogus 2008-12-21|unknown option '--bogus'
--town x today|--town: needs a town index (0, 1, ...), not 'x'
--town -1 today|--town: needs a town index (0, 1, ...), not '-1'
--town 17 today|--town 17: there is no town 17: the list has 17 towns, numbered from 0
--dir|--dir needs a value
today --town|--town needs a value
day 2008-12-21 --town|--town needs a value
day|DATE is required
day 2008-02-30|DATE: '2008-02-30' is not a date of the calendar
day 2008-13-01|DATE: '2008-13-01' is not a date of the calendar
day 21/12/2008|DATE: '21/12/2008' is not a date of the form YYYY-MM-DD
day 1850-01-01|DATE: '1850-01-01' is outside 1900-03-01 .. 2100-02-28, the range of the solar model
day 2100-03-01|DATE: '2100-03-01' is outside 1900-03-01 .. 2100-02-28, the range of the solar model
days 2008-12-22 2008-12-21|the first date comes after the second
today extra|too many arguments for 'today': 'extra'
towns extra|too many arguments for 'towns': 'extra'
select 1 2|too many arguments for 'select': '2'
town delete 1 2|too many arguments for 'town delete': '2'
town|'town' needs a command: add, set or delete
town frob|unknown command 'town frob'
CASES
expect 0 "$CLI" --dir "$ref" day 2008-02-29

# Every command has its own help, with its arguments in the usage line and
# each argument and option described; the main help lists each command with
# its arguments. No help touches data.cfg.
expect 0 "$CLI" --help
[[ "$out" == usage:* ]] || fail "--help"
mainhelp="$out"
[[ "$mainhelp" == *"Exit status: 0 done"* ]] || fail "--help has no exit statuses"
while IFS='|' read -r cmd synopsis; do
  # shellcheck disable=SC2086
  expect 0 "$CLI" --dir "$WORK/nowhere" $cmd --help
  [[ "$(echo "$out" | head -1)" == "usage: duskwheel-cli [--dir DIR] [--town N] [--verbose] $cmd${synopsis:+ $synopsis}" ]] ||
    fail "$cmd --help: $(echo "$out" | head -1)"
  # CLI11's own type names and an argument named twice read as noise.
  grep -Eq '\b(TEXT|INT|FLOAT|UINT)\b|^  ([A-Z]+) \2\b' <<<"$out" && fail "$cmd --help: $(grep -E '\b(TEXT|INT|FLOAT|UINT)\b|^  ([A-Z]+) \2\b' <<<"$out")"
  # Every argument and option described, beside its name or on the next line.
  awk '/^(Arguments|Options):/ { section = 1; next }
       /^$/ { section = 0 }
       section {
         if (pending && $0 !~ /^ {25}[^ ]/) bad = 1
         pending = $0 ~ /^  [^ ]/ && substr($0, 26) !~ /[^ ]/
       }
       END { exit !(bad || pending) }' <<<"$out" && fail "$cmd --help has an undescribed entry: $out"
  [[ "$cmd" == "town "* ]] || grep -qF -- "  ${cmd}${synopsis:+ $synopsis}" <<<"$mainhelp" ||
    fail "--help does not list '$cmd${synopsis:+ $synopsis}'"
done <<'CASES'
today|
day|YYYY-MM-DD
days|FROM TO
towns|
save|
month|YYYY-MM
year|YYYY
sun|YYYY-MM-DD HH:MM:SS
qibla|YYYY-MM-DD HH:MM:SS
moon|YYYY-MM-DD HH:MM:SS
hijri|YYYY-MM-DD
town|add|set|delete ...
town add|COUNTRY NAME LATITUDE LONGITUDE TIMEZONE DST CONVENTION
town set|N [--country C] [--name N] [--latitude X] [--longitude X] [--timezone Z] [--dst D] [--convention C]
town delete|N
select|N
conventions|
gps|PORT [--baud SPEED] [--count N] [--timeout SECONDS]
lookup|COUNTRY TOWN [--service URL] [--format osm|line] [--timeout S]
about|
check-version|
CASES
[[ ! -e "$WORK/nowhere" ]] || fail "a help made $WORK/nowhere"

# The options before the command may also follow it.
expect 0 "$CLI" --dir "$ref" --town 1 day 2008-03-21
before="$out"
expect 0 "$CLI" day 2008-03-21 --dir "$ref" --town 1
[[ "$out" == "$before" ]] || fail "options after the command: $out"

# A missing or broken data.cfg: status 1 with the reader's message.
expect 1 "$CLI" --dir "$WORK/nowhere" today
[[ "$err" == "Error: File open error $WORK/nowhere/data.cfg"* ]] || fail "missing file: $err"
bad="$WORK/bad"
mkdir -p "$bad"
printf '1 1 0 0\n2 France Paris 48.85 2.35 1 1 5\n7 oops\n' >"$bad/data.cfg"
expect 1 "$CLI" --dir "$bad" day 2008-12-21
[[ "$err" == "Error: ReadError !!! $bad/data.cfg"* ]] || fail "read error: $err"
[[ -z "$out" ]] || fail "times printed after a read error: $out"
expect 1 "$CLI" --dir "$bad" save
cmp -s "$bad/data.cfg" <(printf '1 1 0 0\n2 France Paris 48.85 2.35 1 1 5\n7 oops\n') ||
  fail "save after a failed read overwrote the user's file"

# A selection out of range can be overridden by --town.
sel="$WORK/sel"
mkdir -p "$sel"
printf '1 1 3 0\n2 France Paris 48.85 2.35 1 1 5\n' >"$sel/data.cfg"
expect 1 "$CLI" --dir "$sel" today
[[ "$err" == "Error: Selected town out of range"* ]] || fail "selection: $err"
expect 0 "$CLI" --dir "$sel" --town 0 today

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "command line: all checks passed"
