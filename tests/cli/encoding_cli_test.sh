#!/usr/bin/env bash
# The command line writes its texts in the character set of the user's
# locale: UTF-8 where the locale says so, the program's own Latin-1 bytes in
# the C or POSIX locale and in Latin-1 locales. File names and arguments
# echoed as typed keep their bytes.
# Usage: bash encoding_cli_test.sh CLI REPO_DATA_DIR ...
source "$(dirname "$0")/harness.bash"

dir="$WORK/files"
mkdir -p "$dir"
cp "$DATA/data.cfg" "$dir/data.cfg"

# in_locale VARIABLE=VALUE... -- COMMAND...: the command with only these
# locale variables set.
in_locale() {
  local vars=()
  while [[ "$1" != -- ]]; do
    vars+=("$1")
    shift
  done
  shift
  env -u LC_ALL -u LC_CTYPE -u LANG -u LC_MESSAGES "${vars[@]}" "$@"
}

valid_utf8() { iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; }

# The C locale: the bytes as they always were, "à" the single byte E0.
expect 0 in_locale LC_ALL=C -- "$CLI" --dir "$dir" sun 2008-12-21 12:00:00
cp "$WORK/out" "$WORK/sun.latin1"
grep -q $'^__ Date : Dimanche 21/12/2008 \xe0 11 h UT' "$WORK/sun.latin1" || fail "C: not Latin-1"
grep -q $'^latitude=48.8566\xb0  longitude=2.3522\xb0$' "$WORK/sun.latin1" || fail "C: no Latin-1 degree"
valid_utf8 "$WORK/sun.latin1" && fail "C: the report is UTF-8"

# A UTF-8 locale: the same text, every character encoded once.
iconv -f ISO-8859-1 -t UTF-8 "$WORK/sun.latin1" >"$WORK/sun.utf8"
while IFS= read -r vars; do
  # shellcheck disable=SC2086
  expect 0 in_locale $vars -- "$CLI" --dir "$dir" sun 2008-12-21 12:00:00
  valid_utf8 "$WORK/out" || fail "$vars: not UTF-8"
  cmp -s "$WORK/out" "$WORK/sun.utf8" || fail "$vars: not the report in UTF-8: $(head -4 "$WORK/out" | tail -1)"
  grep -q '^__ Date : Dimanche 21/12/2008 à 11 h UT' "$WORK/out" || fail "$vars: no UTF-8 'à'"
  grep -q '^latitude=48.8566°  longitude=2.3522°$' "$WORK/out" || fail "$vars: no UTF-8 '°'"
done <<'LOCALES'
LANG=C.UTF-8
LC_ALL=C.UTF-8 LANG=C
LC_CTYPE=C.UTF-8
LANG=C.utf8
LANG=xx_YY.UTF-8
LANG=xx_YY.utf8@euro
LOCALES

# Locales that are not UTF-8: Latin-1 bytes, whatever LANG says beneath.
while IFS= read -r vars; do
  # shellcheck disable=SC2086
  expect 0 in_locale $vars -- "$CLI" --dir "$dir" sun 2008-12-21 12:00:00
  cmp -s "$WORK/out" "$WORK/sun.latin1" || fail "$vars: not the Latin-1 bytes"
done <<'LOCALES'
LC_ALL=POSIX
LANG=C
LC_ALL=C LANG=C.UTF-8
LC_CTYPE=C LANG=C.UTF-8
LANG=xx_YY.ISO-8859-1
LANG=xx_YY
LOCALES

# The other commands' texts too: names of months and towns, and messages.
expect 0 in_locale LANG=C.UTF-8 -- "$CLI" hijri 2026-12-12
[[ "$out" == "Miladi date =  le Samedi 12 Décembre (12) 2026
Hijri date = 3 Rajab (7) 1448" ]] || fail "hijri in UTF-8: $out"
expect 0 in_locale LANG=C.UTF-8 -- "$CLI" --dir "$dir" town add Canada "Montréal" 45.5017 -73.5673 -5 sunday 1
montreal="$out"
expect 0 in_locale LANG=C.UTF-8 -- "$CLI" --dir "$dir" towns
grep -qP "^$montreal\tCanada : Montréal\b" <<<"$out" || fail "towns in UTF-8: $(tail -1 <<<"$out")"
expect 0 in_locale LC_ALL=C -- "$CLI" --dir "$dir" towns
grep -qP "^$montreal\tCanada : Montr\xe9al\b" "$WORK/out" || fail "towns in C: not Latin-1"
# A message on the standard error naming a town: deleting the selected last
# town selects the one before it, Montréal.
expect 0 in_locale LANG=C.UTF-8 -- "$CLI" --dir "$dir" town add Canada "Québec" 46.81 -71.21 -5 sunday 1
quebec="$out"
expect 0 in_locale LANG=C.UTF-8 -- "$CLI" --dir "$dir" select "$quebec"
expect 0 in_locale LANG=C.UTF-8 -- "$CLI" --dir "$dir" town delete "$quebec"
[[ "$err" == "duskwheel-cli: the selected town is now $montreal (Canada : Montréal"* ]] ||
  fail "town delete in UTF-8 said: $err"

# What was typed beyond Latin-1 is echoed as typed, not encoded twice.
expect 1 in_locale LANG=C.UTF-8 -- "$CLI" --dir "$dir" town add Japan "東京" 35.68 139.69 9 none 0
grep -qF '"東京"' <<<"$err" || fail "town add 東京 said: $err"
valid_utf8 "$WORK/err" || fail "town add 東京: message not UTF-8"

# A file name keeps its bytes in both locales: a script opens what it reads.
pages="$WORK/pages-été"
mkdir -p "$pages"
cp "$DATA/data.cfg" "$pages/data.cfg"
for vars in LANG=C.UTF-8 LC_ALL=C; do
  expect 0 in_locale "$vars" -- "$CLI" --dir "$pages" month 2026-12
  [[ -f "$out" && "$out" == "$pages/"* ]] || fail "$vars: month printed '$out'"
done

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "encoding: all passed"
