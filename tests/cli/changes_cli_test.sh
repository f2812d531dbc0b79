#!/usr/bin/env bash
# Changes of data.cfg that must not be lost or go wrong silently: several
# programs changing the file at once, a file without its conventions or
# towns, town words with control characters, and links another user planted.
source "$(dirname "$0")/harness.bash"

# --- Four programs adding towns at once, round after round: each waits for
# the others' change, so every addition reported done is in the file, and no
# two got the same index.
d="$(fresh parallel)"
rounds=40
for ((r = 1; r <= rounds; r++)); do
  for w in 1 2 3 4; do
    "$CLI" --dir "$d" town add Test "R${r}W${w}" 10 10 0 0 0 \
      >"$WORK/add.$r.$w.out" 2>"$WORK/add.$r.$w.err" </dev/null &
  done
  for job in $(jobs -p); do
    wait "$job" || fail "round $r: a town add exited $?: $(cat "$WORK"/add."$r".*.err)"
  done
done
expect 0 "$CLI" --dir "$d" towns
lost=0
for ((r = 1; r <= rounds; r++)); do
  for w in 1 2 3 4; do
    index="$(cat "$WORK/add.$r.$w.out")"
    [[ "$out" == *$'\n'"$index"$'\tTest : R'"${r}W${w}"* ]] || lost=$((lost + 1))
  done
done
((lost == 0)) || fail "$lost of $((rounds * 4)) additions reported done are not in data.cfg"
[[ "$(echo "$out" | wc -l)" == $((17 + rounds * 4)) ]] || fail "towns after the adds: $(echo "$out" | wc -l)"
[[ "$(cat "$WORK"/add.*.out | sort -n | uniq -d)" == "" ]] || fail "two adds printed the same index"

# A rename, a selection and an addition at once: none of the three is undone.
d="$(fresh mixed)"
for ((r = 1; r <= 10; r++)); do
  "$CLI" --dir "$d" town set 1 --name "Renamed$r" >/dev/null 2>"$WORK/mixed.err" &
  "$CLI" --dir "$d" select $((r % 2 + 2)) >/dev/null 2>>"$WORK/mixed.err" &
  "$CLI" --dir "$d" town add Test "Mixed$r" 10 10 0 0 0 >/dev/null 2>>"$WORK/mixed.err" &
  wait
  expect 0 "$CLI" --dir "$d" towns
  [[ "$out" == *$'\n1\tSaudi_Arabia : Renamed'"$r"* ]] || fail "round $r: the rename was lost"
  [[ "$(grep ' \*$' <<<"$out" | cut -f1)" == $((r % 2 + 2)) ]] || fail "round $r: the selection was lost"
  [[ "$out" == *$'\tTest : Mixed'"$r"* ]] || fail "round $r: the addition was lost"
done

# A lock another program does not let go of: the change waits its bound,
# then gives up with exit 1 and leaves the file alone.
d="$(fresh locked)"
(
  exec 9>>"$d/data.cfg.lock"
  flock 9 && : >"$WORK/held" && exec sleep 30
) &
holder=$!
for _ in $(seq 100); do [[ -e "$WORK/held" ]] && break; sleep 0.05; done
[[ -e "$WORK/held" ]] || fail "the test could not take the lock"
expect 1 "$CLI" --dir "$d" town add Test Late 10 10 0 0 0
[[ "$err" == "duskwheel-cli: nothing changed: another program is changing $d/data.cfg (it holds $d/data.cfg.lock; waited 5 s)" ]] ||
  fail "lock held: $err"
cmp -s "$DATA/data.cfg" "$d/data.cfg" || fail "a change was written without the lock"
# Readers do not wait for it.
expect 0 timeout 2 "$CLI" --dir "$d" towns
kill "$holder"
wait "$holder" 2>/dev/null
expect 0 "$CLI" --dir "$d" select 2

# A folder that does not exist has no lock to take: the reading says what is wrong.
expect 1 "$CLI" --dir "$WORK/missing" select 0
[[ "$err" == "Error: File open error $WORK/missing/data.cfg"$'\n'* ]] || fail "change in a missing folder: $err"

# --- A file without convention lines computes with the shipped conventions,
# not with blank angles (Fajr at sunrise, Isha at sunset).
shipped="$(fresh shipped)"
d="$WORK/noconventions"
mkdir -p "$d"
grep -v '^[345] ' "$DATA/data.cfg" >"$d/data.cfg"
for town in $(seq 0 16); do
  expect 0 "$CLI" --dir "$shipped" --town "$town" day 2008-12-21
  want="$out"
  expect 0 "$CLI" --dir "$d" --town "$town" day 2008-12-21
  [[ "$out" == "$want" ]] || fail "town $town without convention lines: $out, wanted $want"
done
expect 0 "$CLI" --dir "$shipped" conventions
want="$out"
expect 0 "$CLI" --dir "$d" conventions
[[ "$out" == "$want" ]] || fail "conventions without their lines: $out"

# An empty file: the town is added, and the command says what it wrote.
d="$WORK/emptyfile"
mkdir -p "$d"
: >"$d/data.cfg"
expect 0 "$CLI" --dir "$d" town add France Paris 48.8566 2.3522 1 1 5
[[ "$out" == 0 ]] || fail "town add on an empty file printed '$out'"
[[ "$err" == *"duskwheel-cli: $d/data.cfg did not define conventions 0-8: wrote the shipped values for what was missing"* ]] ||
  fail "town add on an empty file, conventions: $err"
[[ "$err" == *"duskwheel-cli: $d/data.cfg held no towns: France : Paris is its first town and the selected one"* ]] ||
  fail "town add on an empty file, towns: $err"
expect 0 "$CLI" --dir "$shipped" --town 0 day 2008-12-21
want="$out"
expect 0 "$CLI" --dir "$d" day 2008-12-21
[[ "$out" == "$want" ]] || fail "times after town add on an empty file: $out, wanted $want"
# Once written, the file defines them all: no more notes.
expect 0 "$CLI" --dir "$d" select 0
[[ -z "$err" ]] || fail "select after the conventions were written: $err"

# A save of a file without towns fails, and writes nothing.
d="$WORK/notowns"
mkdir -p "$d"
printf '1 0 0 0\r\n' >"$d/data.cfg"
expect 1 "$CLI" --dir "$d" save
[[ "$err" == *"duskwheel-cli: nothing written: $d/data.cfg holds no towns; add one with 'town add'" ]] ||
  fail "save without towns: $err"
[[ "$(cat "$d/data.cfg")" == $'1 0 0 0\r' ]] || fail "save without towns wrote the file"

# --- Town words with control characters are refused; the message shows
# the byte rather than sending it to the terminal.
d="$(fresh control)"
expect 1 "$CLI" --dir "$d" town add France $'Par\e[2Jis' 48.85 2.35 1 1 0
[[ "$err" == 'duskwheel-cli: town name "Par\x1B[2Jis" is not one word of 1..31 characters without blanks or control characters' ]] ||
  fail "ESC in a town name: $err"
expect 1 "$CLI" --dir "$d" town set 0 --country $'Fr\aance'
[[ "$err" == 'duskwheel-cli: country "Fr\x07ance" is not one word'* ]] || fail "BEL in a country: $err"
cmp -s "$DATA/data.cfg" "$d/data.cfg" || fail "a control character reached data.cfg"

# --- Links another user planted are not followed for writing; the user's
# own links (and root's) are, as files_cli_test shows.
if [[ "$(id -u)" == 0 ]]; then
  d="$(fresh planted)"
  cp "$DATA/data.cfg" "$WORK/victim.cfg"
  rm "$d/data.cfg"
  ln -s "$WORK/victim.cfg" "$d/data.cfg"
  chown -h nobody "$d/data.cfg"
  expect 1 "$CLI" --dir "$d" town add Test Planted 10 10 0 0 0
  [[ "$err" == *"not following the symbolic link $d/data.cfg: it belongs to nobody (uid 65534), not to you or root"* ]] ||
    fail "town add through a planted link: $err"
  cmp -s "$DATA/data.cfg" "$WORK/victim.cfg" || fail "town add wrote through a planted link"

  d="$(fresh plantedecho)"
  printf 'kept' >"$WORK/victim.txt"
  ln -s "$WORK/victim.txt" "$d/read_echo.cfg"
  chown -h nobody "$d/read_echo.cfg"
  expect 0 "$CLI" --dir "$d" towns
  [[ "$err" == "Error: read_echo.cfg file open error (not following the symbolic link $d/read_echo.cfg: it belongs to nobody (uid 65534), not to you or root)" ]] ||
    fail "towns with a planted read_echo.cfg: $err"
  [[ "$(cat "$WORK/victim.txt")" == kept ]] || fail "towns wrote through a planted link"

  d="$(fresh plantedpage)"
  expect 0 "$CLI" --dir "$d" month 2008-03
  page="$out"
  rm "$page"
  ln -s "$WORK/victim.txt" "$page"
  chown -h nobody "$page"
  expect 1 "$CLI" --dir "$d" month 2008-03
  [[ "$err" == *"File open error $page (not following the symbolic link"* ]] ||
    fail "month through a planted link: $err"
  [[ "$(cat "$WORK/victim.txt")" == kept ]] || fail "month wrote through a planted link"
else
  echo "not root: the planted-link checks need chown -h and are skipped"
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "command line changes of data.cfg: all checks passed"
