#!/usr/bin/env bash
# duskwheel-cli gps on a real serial line: a pseudo-terminal pair made by
# socat, the command on one end, this script writing a receiver's sentences
# into the other at 38400 bit/s. Without socat only the cases that need no
# line run, and the test reports itself skipped (status 77).
source "$(dirname "$0")/harness.bash"
socat_pid=""
cli_pid=""

cleanup() {
  exec 3>&- 2>/dev/null
  [[ -n "$cli_pid" ]] && kill "$cli_pid" 2>/dev/null
  [[ -n "$socat_pid" ]] && kill "$socat_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

MUNICH='$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A'
SOUTH_WEST='$GPRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W*65'
NO_FIX='$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D'

# --- without a line
expect 1 "$CLI" gps /dev/duskwheel-no-such-port
[[ "$err" == *'/dev/duskwheel-no-such-port'* ]] || fail "missing port not named: $err"

for args in "--baud abc" "--baud 0" "--count 0" "--count -1" "--timeout 0" "--timeout x" ""; do
  # shellcheck disable=SC2086
  expect 2 "$CLI" gps $args ${args:+/dev/null}
done

# Seconds are written with a point whatever the locale, as every number of
# the command line: under a decimal-comma locale 0.5 is read, 0,5 refused.
if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  expect 1 env LC_ALL=fr_FR.UTF-8 "$CLI" gps /dev/duskwheel-no-such-port --timeout 0.5
  expect 2 env LC_ALL=fr_FR.UTF-8 "$CLI" gps /dev/duskwheel-no-such-port --timeout 0,5
fi

if ! command -v socat >/dev/null; then
  echo "SKIP: socat is not installed, no pseudo-terminal pair for the serial-line cases"
  ((failures == 0)) && exit 77
  exit 1
fi

# --- a line: start_line sets $receiver (the end the command opens) and
# opens the other end as file descriptor 3 at 38400 bit/s. Keeping it open
# keeps socat running until stop_line.
start_line() {
  socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$WORK/socat.log" &
  socat_pid=$!
  local ptys=()
  for _ in $(seq 100); do
    mapfile -t ptys < <(sed -n 's/.*PTY is \(\/dev\/[^ ]*\).*/\1/p' "$WORK/socat.log")
    ((${#ptys[@]} == 2)) && break
    sleep 0.05
  done
  ((${#ptys[@]} == 2)) || { fail "socat printed no two pseudo-terminals: $(cat "$WORK/socat.log")"; return 1; }
  receiver="${ptys[0]}"
  stty -F "${ptys[1]}" 38400 raw -echo || fail "stty on ${ptys[1]}"
  exec 3>"${ptys[1]}"
}

stop_line() {
  exec 3>&-
  kill "$socat_pid" 2>/dev/null
  wait "$socat_pid" 2>/dev/null
  socat_pid=""
}

# run_gps ARGS...: starts the command on $receiver in the background and
# waits until it holds the port open, so that nothing written is lost.
run_gps() {
  "$CLI" gps "$receiver" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null &
  cli_pid=$!
  for _ in $(seq 200); do
    # -ef is the shell's own test: no process to start while the clock runs.
    for fd in /proc/"$cli_pid"/fd/*; do
      [[ "$fd" -ef "$receiver" ]] && return 0
    done
    kill -0 "$cli_pid" 2>/dev/null || break
    sleep 0.02
  done
  fail "gps $* never opened $receiver (stderr: $(cat "$WORK/err"))"
}

# finish_gps WANTED_STATUS: waits for the command's end.
finish_gps() {
  wait "$cli_pid"
  local status=$?
  cli_pid=""
  [[ $status == "$1" ]] || fail "exit $status, wanted $1 (stderr: $(cat "$WORK/err"))"
  out="$(cat "$WORK/out")"
}

send() { printf '%s' "$1" >&3; }

# The Munich sentence: its report, then its fix.
start_line && {
  run_gps --timeout 5
  send "$MUNICH"$'\r\n'
  finish_gps 0
  [[ "$(printf '%s\n' "$out" | tail -1)" == "fix 48.1173 11.5166666666667" ]] || fail "Munich fix: $out"
  [[ "$(printf '%s\n' "$out" | head -1)" == $'re\xe7u:'"$MUNICH" ]] || fail "first report line: $(printf '%s\n' "$out" | head -1)"
  for line in "1stCS:6" "2ndCS:A" "RedCheckSum:106" "LocalCheckSum:106" "  Status:A" \
    "  Latitude:4807.038" "  E_W_Indicator:E" "  Magnetic_Variation:003.1" "  Mode:"; do
    grep -qxF -- "$line" "$WORK/out" || fail "report lacks '$line'"
  done
  [[ "$(wc -l <"$WORK/out")" == 20 ]] || fail "report of one sentence: $(wc -l <"$WORK/out") lines, wanted 19 and the fix"
  stop_line
}

# Noise, the sentence cut in two, a corrupted one, the southern one: the
# last valid fix is the southern one.
start_line && {
  run_gps --count 3 --timeout 5
  send $'\xff\x00 noise $GPRMC,12'"${MUNICH:0:30}"
  sleep 0.1
  send "${MUNICH:30}"$'\r\n'"${SOUTH_WEST/\*65/*66}"$'\r\n'"$SOUTH_WEST"$'\r\n'"$MUNICH"$'\r\n'
  finish_gps 0
  [[ "$(printf '%s\n' "$out" | tail -1)" == "fix -48.1173 -11.5166666666667" ]] || fail "south-west fix: $(printf '%s\n' "$out" | tail -1)"
  [[ "$(grep -c $'^re\xe7u:' "$WORK/out")" == 3 ]] || fail "three sentences wanted: $out"
  grep -qxF "RedCheckSum:102" "$WORK/out" || fail "corrupted checksum not reported"
  stop_line
}

# Sentences whose checksum holds but whose fields are out of their forms
# (minutes of 75, a hemisphere X, an empty field moving the others up) give
# no fix, and each is told as a bad sentence naming its field.
start_line && {
  run_gps --count 3 --timeout 5
  send $'$GPRMC,123519,A,4875.000,N,01131.000,E,022.4,084.4,230394,003.1,W*64\r\n'
  send $'$GPRMC,123519,A,4807.038,N,01131.000,X,022.4,084.4,230394,003.1,W*77\r\n'
  send $'$GPRMC,123519,A,,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*46\r\n'
  finish_gps 1
  [[ "$(printf '%s\n' "$out" | tail -1)" == "no fix" ]] || fail "bad fields gave: $(printf '%s\n' "$out" | tail -1)"
  for line in "bad sentence 1: Not valid: bad Latitude field" "bad sentence 2: Not valid: bad E_W_Indicator field" \
    "bad sentence 3: Not valid: bad Latitude field" "3 of 3 sentences were bad"; do
    grep -qF -- "$line" "$WORK/err" || fail "stderr lacks '$line': $(cat "$WORK/err")"
  done
  stop_line
}

# A receiver without a fix, then silence.
start_line && {
  run_gps --count 2 --timeout 1
  send "$NO_FIX"$'\r\n'
  finish_gps 1
  [[ "$(printf '%s\n' "$out" | tail -1)" == "no fix" ]] || fail "no fix: $out"
  grep -qxF "  Status:V" "$WORK/out" || fail "the V sentence is not reported"
  grep -q "only 1 of 2" "$WORK/err" || fail "time-out not told: $(cat "$WORK/err")"
  stop_line
}

# Nothing at all.
start_line && {
  expect 1 "$CLI" gps "$receiver" --timeout 0.3
  [[ "$out" == "no fix" ]] || fail "silence printed: $out"
  grep -q "nothing from $receiver" "$WORK/err" || fail "silence not told: $(cat "$WORK/err")"
  stop_line
}

# The receiver goes away while the command waits.
start_line && {
  run_gps --timeout 5
  stop_line
  finish_gps 1
  grep -q "stopped" "$WORK/err" || fail "vanished line not told: $(cat "$WORK/err")"
}

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "gps: all passed"
