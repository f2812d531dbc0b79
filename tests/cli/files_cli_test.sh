#!/usr/bin/env bash
# The command line against files that are not what they seem, files the user
# set up (permissions, links), a full disk, and options that must act on one
# run only.
source "$(dirname "$0")/harness.bash"

# An empty folder name is a usage error, not the current folder.
expect 2 "$CLI" --dir '' today
[[ "$(echo "$err" | head -1)" == "duskwheel-cli: --dir: needs a folder name, not an empty text" ]] ||
  fail "--dir '': $err"

# --verbose and --town are for this run only: save writes what was read.
d="$(fresh overrides)"
expect 0 "$CLI" --dir "$d" --verbose save
cmp -s "$DATA/data.cfg" "$d/data.cfg" || fail "--verbose save stored the switch"
expect 0 "$CLI" --dir "$d" --town 5 save
cmp -s "$DATA/data.cfg" "$d/data.cfg" || fail "--town 5 save changed the selection"
expect 0 "$CLI" --dir "$d" save --town 3 --verbose
cmp -s "$DATA/data.cfg" "$d/data.cfg" || fail "save --town 3 --verbose changed the file"
expect 0 "$CLI" --dir "$d" towns
[[ "$(echo "$out" | head -1)" == $'0\tFrance : Paris *' ]] || fail "selection after save: $out"

# A selection out of range stays as read when --town stands in for it.
printf '1 1 3 0\r\n2 France Paris 48.85 2.35 1 1 5\r\n' >"$WORK/sel.cfg"
d="$(fresh selection)"
cp "$WORK/sel.cfg" "$d/data.cfg"
expect 0 "$CLI" --dir "$d" --town 0 save
grep -q '^1 1              3             0' "$d/data.cfg" || fail "--town 0 save: $(grep '^1 ' "$d/data.cfg")"

# What stands where data.cfg should be: the open error, never a crash or a hang.
d="$WORK/notafile"
mkdir -p "$d/data.cfg"
expect 1 "$CLI" --dir "$d" today
[[ "$err" == "Error: File open error $d/data.cfg"* ]] || fail "data.cfg a folder: $err"
d="$WORK/pipe"
mkdir -p "$d"
mkfifo "$d/data.cfg"
expect 1 "$CLI" --dir "$d" today
[[ "$err" == "Error: File open error $d/data.cfg"* ]] || fail "data.cfg a pipe: $err"
d="$WORK/zero"
mkdir -p "$d"
ln -s /dev/zero "$d/data.cfg"
expect 1 "$CLI" --dir "$d" today
[[ "$err" == "Error: File open error $d/data.cfg"* ]] || fail "data.cfg /dev/zero: $err"

# A file without towns says so.
d="$WORK/empty"
mkdir -p "$d"
: >"$d/data.cfg"
expect 1 "$CLI" --dir "$d" today
[[ "$err" == "Error: The file $d/data.cfg holds no towns"* ]] || fail "empty data.cfg: $err"

# An out-of-range value is a read error naming its line.
d="$(fresh range)"
sed -i 's/^2 France           Paris            48.8566 /2 France           Paris            98.8566 /' "$d/data.cfg"
line="$(grep -n '^2 France ' "$d/data.cfg" | cut -d: -f1)"
expect 1 "$CLI" --dir "$d" today
[[ "$err" == "Error: ReadError !!! $d/data.cfg, line $line: latitude 98.8566 is outside -90..90"* ]] ||
  fail "latitude 98.8566: $err"

# The transcript cannot be written: say so and go on.
d="$(fresh echodir)"
mkdir "$d/read_echo.cfg"
expect 0 "$CLI" --dir "$d" day 2008-12-21
[[ "$err" == "Error: read_echo.cfg file open error" ]] || fail "read_echo.cfg a folder: $err"
[[ "$(echo "$out" | wc -l)" == 6 ]] || fail "no times with read_echo.cfg a folder: $out"
d="$(fresh echofull)"
ln -s /dev/full "$d/read_echo.cfg"
expect 0 "$CLI" --dir "$d" day 2008-12-21
[[ "$err" == "Error: read_echo.cfg file open error" ]] || fail "read_echo.cfg /dev/full: $err"
[[ -L "$d/read_echo.cfg" ]] || fail "the link to /dev/full was replaced"

# A full disk (a file-size limit stands in for it): the transcript write is
# reported and leaves the previous transcript; a save fails and keeps data.cfg.
d="$(fresh disk)"
printf 'old transcript' >"$d/read_echo.cfg"
(
  failures=0
  trap '' XFSZ
  ulimit -f 2
  expect 0 "$CLI" --dir "$d" day 2008-12-21
  [[ "$err" == "Error: read_echo.cfg file write error"* ]] || fail "transcript on a full disk: $err"
  expect 1 "$CLI" --dir "$d" save
  grep -q "^Error: File write error $d/data.cfg" <<<"$err" || fail "save on a full disk: $err"
  exit "$failures"
) || failures=$((failures + $?))
[[ "$(cat "$d/read_echo.cfg")" == "old transcript" ]] || fail "transcript replaced on a full disk"
cmp -s "$DATA/data.cfg" "$d/data.cfg" || fail "data.cfg changed by a failed save"
# data.cfg, read_echo.cfg and the save's lock file: no temporary file.
[[ "$(ls -A "$d" | wc -l)" == 3 && -f "$d/data.cfg.lock" ]] || fail "files left by failed writes: $(ls -A "$d")"

# Saving keeps the file's permissions and writes through a link.
d="$(fresh private)"
chmod 600 "$d/data.cfg"
expect 0 "$CLI" --dir "$d" save
[[ "$(stat -c %a "$d/data.cfg")" == 600 ]] || fail "save made data.cfg $(stat -c %a "$d/data.cfg")"
d="$(fresh linked)"
mkdir -p "$WORK/elsewhere"
mv "$d/data.cfg" "$WORK/elsewhere/towns.cfg"
ln -s ../elsewhere/towns.cfg "$d/data.cfg"
expect 0 "$CLI" --dir "$d" --town 2 save
[[ -L "$d/data.cfg" ]] || fail "save replaced the link with a file"
cmp -s "$DATA/data.cfg" "$WORK/elsewhere/towns.cfg" || fail "the link's target was not written"

# Pages keep an older page's permissions too.
d="$(fresh pages)"
expect 0 "$CLI" --dir "$d" month 2008-03
page="$out"
chmod 640 "$page"
expect 0 "$CLI" --dir "$d" month 2008-03
[[ "$(stat -c %a "$page")" == 640 ]] || fail "page made $(stat -c %a "$page")"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "command line files: all checks passed"
