#!/usr/bin/env bash
# next and watch against a clock of the test's own (--now, --clock-rate,
# hidden from the help), so an alert falls due within seconds. The expected
# instants come from 'day' for Makkah (UTC+3, no daylight saving).
# Usage: bash alerts_cli_test.sh CLI REPO_DATA_DIR
source "$(dirname "$0")/harness.bash"

dir=$(fresh files)
cli() { "$CLI" --dir "$dir" --town 1 "$@"; }

# utc DATE HH:MM SHIFT: the instant of a Makkah clock time, shifted by SHIFT
# (a 'date -d' text such as "-64 minutes"), in UTC.
utc() { date -u -d "$1 $2 +0300 $3" +%Y-%m-%dT%H:%M:%SZ; }
time_of() { grep "^$1 " <<<"$2" | cut -d' ' -f2; }

expect 0 cli day 2026-03-01
today=$out
expect 0 cli day 2026-03-02
tomorrow=$out
asr=$(time_of Asr "$today")
isha=$(time_of Isha "$today")
maghrib=$(time_of Maghrib "$today")
fajr2=$(time_of Fajr "$tomorrow")
[[ "$asr" =~ ^[0-9][0-9]:[0-9][0-9]$ && "$fajr2" =~ ^[0-9][0-9]:[0-9][0-9]$ ]] ||
  fail "no times from day: $today"

# --- next: the coming time, its date and the whole minutes left (rounded up)
expect 0 cli next --now "$(utc 2026-03-01 "$asr" "-64 minutes")"
[ "$out" = "Asr 2026-03-01 $asr in 64 min" ] || fail "next before Asr: '$out'"
expect 0 cli next --now "$(utc 2026-03-01 "$asr" "-90 seconds")"
[ "$out" = "Asr 2026-03-01 $asr in 2 min" ] || fail "next 90 s before Asr: '$out'"
# After Isha, tomorrow's Fajr, with tomorrow's date.
expect 0 cli next --now "$(utc 2026-03-01 "$isha" "+1 minute")"
[[ "$out" == "Fajr 2026-03-02 $fajr2 in "*" min" ]] || fail "next after Isha: '$out'"
expect 2 cli next --now "tomorrow"
grep -q "duskwheel-cli: .*not an instant" "$WORK/err" || fail "bad --now: $err"

# --- watch: the alert as it falls due, the command run with its variables
start=$(utc 2026-03-01 "$asr" "-2 minutes")
expect 0 cli watch --count 1 --now "$start" --clock-rate 60 \
  --exec 'echo "$DUSKWHEEL_PRAYER|$DUSKWHEEL_TIME|$DUSKWHEEL_DATE|$DUSKWHEEL_TOWN|$DUSKWHEEL_EVENT"'
[ "$out" = "2026-03-01 $asr Asr Makkah
Asr|$asr|2026-03-01|Makkah|time" ] || fail "watch --count 1: '$out'"

# A reminder one minute before, marked, then the time.
printf '[Alerts]\r\nAsr Reminders=1\r\n' >"$dir/Duskwheel.ini"
expect 0 cli watch --count 2 --now "$start" --clock-rate 60 \
  --exec 'echo "$DUSKWHEEL_EVENT $DUSKWHEEL_MINUTES_BEFORE"'
[ "$out" = "2026-03-01 $asr Asr Makkah (reminder: in 1 min)
reminder 1
2026-03-01 $asr Asr Makkah
time 0" ] || fail "watch with a reminder: '$out'"

# Started ten minutes after Asr: Asr is over and not played; Maghrib is next.
expect 0 cli watch --count 1 --now "$(utc 2026-03-01 "$asr" "+10 minutes")" --clock-rate 600 \
  --exec 'echo "$DUSKWHEEL_PRAYER"'
[ "$out" = "2026-03-01 $maghrib Maghrib Makkah
Maghrib" ] || fail "watch started late: '$out'"

# --- SIGINT and SIGTERM stop it cleanly, nothing printed, status 0
for sig in TERM INT; do
  "$CLI" --dir "$dir" --town 1 watch --now "$start" --clock-rate 1 >"$WORK/w.out" 2>"$WORK/w.err" &
  pid=$!
  sleep 1
  kill -"$sig" "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "SIG$sig did not stop watch"
    kill -KILL "$pid"
  fi
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || fail "watch stopped by SIG$sig: status $status"
  [ -s "$WORK/w.out" ] && fail "watch stopped by SIG$sig printed '$(cat "$WORK/w.out")'"
done

# --- nothing to watch, or a bad count: refused
printf '[Alerts]\r\nFajr Notify=0\r\nZuhr Notify=0\r\nAsr Notify=0\r\nMaghrib Notify=0\r\nIsha Notify=0\r\n' \
  >"$dir/Duskwheel.ini"
expect 1 cli watch --count 1
grep -q "no prayer has its alerts switched on" "$WORK/err" || fail "all off: $err"
expect 2 cli watch --count 0

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "alerts command line: all checks passed"
