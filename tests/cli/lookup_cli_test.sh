# The web location lookup from the command line, against a web service on
# the loopback interface: the request as the service receives it, the
# explained answer and the fix, both service formats, the defaults of
# Duskwheel.ini, and every way a lookup can fail.
# Usage: bash lookup_cli_test.sh CLI REPO_DATA_DIR TEST_DATA_DIR FAKE_SERVICE
# Nominatim's pace is noted in the runtime folder: this test's own.
source "$(dirname "$0")/harness.bash"
service=$4
work=$WORK

server_pid=
stop() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
        server_pid=
    fi
}
trap 'stop; rm -rf "$WORK"' EXIT

# Starts the service with its reply options; sets $base. Requests go to $work/record.
serve() {
    stop
    rm -f "$work/port" "$work/record"
    "$service" --port-file "$work/port" --record "$work/record" --lifetime-ms 20000 "$@" &
    server_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/port" ] && break
        sleep 0.05
    done
    base="http://127.0.0.1:$(cat "$work/port")/"
}

export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"

# A failure (status 1, checked by expect): a message on the error stream, no fix.
check_failure() { # name, expected message part
    grep -q "^duskwheel-cli: .*$2" "$work/err" || fail "$1: message was '$(cat "$work/err")'"
    grep -q '^fix ' "$work/out" && fail "$1: printed a fix"
}

# The program on the folder of this test's files.
cli() { "$CLI" --dir "$work/files" "$@"; }
mkdir "$work/files"

explained_rue=$(printf 'Status=200  Accuracy=6  Latitude=48.8566  Longitude=2.3522\nCoordonn\351es corrects.\nPr\351cision de la localisation : Rue.')

# --- the one-line service: the explained answer, then the fix
serve --body '200 6 48.8566 2.3522'
expect 0 cli lookup France Paris --service "$base" --format line
[ "$(cat "$work/out")" = "$explained_rue
fix 48.8566 2.3522" ] || fail "line: printed '$(cat "$work/out")'"
grep -qx 'GET /maj.php?paysinput=France&villeinput=Paris&adresseinput=Paris&Timezoneinput=0&DSTinput=0&ConventionSelected=0' "$work/record" ||
    fail "line: the service received '$(cat "$work/record")'"
grep -q '^User-Agent: Duskwheel/1.4 ' "$work/record" || fail "line: no User-Agent naming the program"

# A blank and an ampersand stay in the town's name; the request's numbers as given.
expect 0 cli lookup France 'Saint-Denis & Co' --service "$base" --format line --timezone 1 --dst 1 --convention 2
grep -q 'villeinput=Saint-Denis%20%26%20Co&adresseinput=Saint-Denis%20%26%20Co&Timezoneinput=1&DSTinput=1&ConventionSelected=2$' "$work/record" ||
    fail "Saint-Denis: the service received '$(cat "$work/record")'"

# A name that looks like more of the request reaches the service as one
# value, in either format: no field of its own, nothing else changed.
rm -f "$work/record"
expect 0 cli lookup France 'Paris&Timezoneinput=zz' --service "$base" --format line --timezone 1
grep -qx 'GET /maj.php?paysinput=France&villeinput=Paris%26Timezoneinput%3Dzz&adresseinput=Paris%26Timezoneinput%3Dzz&Timezoneinput=1&DSTinput=0&ConventionSelected=0' "$work/record" ||
    fail "injection (line): the service received '$(cat "$work/record")'"
serve --content-type application/json --body '[]'
expect 1 cli lookup 'France&city=Lyon' 'Paris&q=x' --service "$base" --format osm
grep -qx 'GET /search?format=jsonv2&addressdetails=1&country=France%26city%3DLyon&city=Paris%26q%3Dx&limit=1' "$work/record" ||
    fail "injection (osm): the service received '$(cat "$work/record")'"
serve --body '200 6 48.8566 2.3522'

# A name is sent the same whether the terminal typed it in UTF-8 or in
# Latin-1, as town add stores it; a name beyond Latin-1 is refused unasked.
rm -f "$work/record"
expect 0 cli lookup France "Montr"$'\xc3\xa9'"al" --service "$base" --format line
utf8_request=$(grep '^GET ' "$work/record")
rm -f "$work/record"
expect 0 cli lookup France $'Montr\xe9al' --service "$base" --format line
[ "$(grep '^GET ' "$work/record")" = "$utf8_request" ] ||
    fail "Latin-1 name: the service received '$(cat "$work/record")', wanted '$utf8_request'"
rm -f "$work/record"
expect 1 cli lookup Japan $'\xe6\x9d\xb1\xe4\xba\xac' --service "$base" --format line
grep -q $'^duskwheel-cli: town name "\xe6\x9d\xb1\xe4\xba\xac" has characters that data.cfg cannot hold' "$work/err" ||
    fail "name beyond Latin-1: message was '$(cat "$work/err")'"
[ -e "$work/record" ] && fail "name beyond Latin-1: the service was asked"

# --verbose shows the page under the report's heading first.
expect 0 cli --verbose lookup France Paris --service "$base" --format line
[ "$(head -2 "$work/out")" = "________ HTML recuperation ________
200 6 48.8566 2.3522" ] || fail "--verbose printed '$(cat "$work/out")'"

# --- Nominatim: the same explanation and fix from its JSON
serve --content-type 'application/json; charset=utf-8' --body '[{"place_id":1,"lat":"48.8588897","lon":"2.3200410","category":"boundary","type":"administrative","addresstype":"city","name":"Paris"}]'
expect 0 cli lookup France Paris --service "$base" --format osm
[ "$(head -1 "$work/out")" = "Status=200  Accuracy=4  Latitude=48.8588897  Longitude=2.320041" ] ||
    fail "osm: printed '$(cat "$work/out")'"
[ "$(tail -1 "$work/out")" = "fix 48.8588897 2.320041" ] || fail "osm: last line '$(tail -1 "$work/out")'"
grep -qx 'GET /search?format=jsonv2&addressdetails=1&country=France&city=Paris&limit=1' "$work/record" ||
    fail "osm: the service received '$(cat "$work/record")'"

# --- Nominatim's pace among the user's processes: four lookups at once
# reach the service a second apart.
serve --content-type application/json --body '[]'
pids=()
for _ in 1 2 3 4; do
    cli lookup France Paris --service "$base" --format osm >/dev/null 2>&1 &
    pids+=($!)
done
wait "${pids[@]}"
mapfile -t arrivals < <(sed -n 's/^At: //p' "$work/record" | sort -n)
[ "${#arrivals[@]}" = 4 ] || fail "pace: ${#arrivals[@]} requests arrived, wanted 4"
for ((i = 1; i < ${#arrivals[@]}; i++)); do
    gap=$((arrivals[i] - arrivals[i - 1]))
    # A second apart, less what a loaded machine may delay the earlier one;
    # without the pace they come within a few milliseconds.
    ((gap >= 500)) || fail "pace: two requests ${gap} ms apart"
done

# Another lookup holds the pace's lock: this one waits for it rather than
# going ahead, and takes the turn the other noted.
pace="$work/run/duskwheel/pace-127.0.0.1_${base#http://127.0.0.1:}"
pace=${pace%/}
sleep 30 &
holder=$!
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$pace.lock"
turn=$(($(date +%s%3N) + 1500))
echo "$turn" >"$pace"
rm -f "$work/record"
(sleep 0.6 && rm -f "$pace.lock") &
expect 1 cli lookup France Paris --service "$base" --format osm --timeout 5
at=$(sed -n 's/^At: //p' "$work/record")
[ -n "$at" ] && ((at >= turn - 20)) || fail "pace lock: the request arrived at ${at:-never}, its turn was $turn"
wait $!

# A lock that stays held for the whole time-out: nothing is sent, and the
# message says why.
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$pace.lock"
rm -f "$work/record"
expect 1 cli lookup France Paris --service "$base" --format osm --timeout 1
check_failure "pace lock held" "$(printf 'Tour de requ\352te non obtenu en 1 secondes')"
[ -e "$work/record" ] && fail "pace lock held: the service was asked"
kill "$holder"
rm -f "$pace.lock"

# --- the service and its format from Duskwheel.ini in DIR
serve --body '200 4 45.75 4.85'
printf '[Internet]\r\nLookup Service=%s\r\nLookup Format=line\r\n' "$base" >"$work/files/Duskwheel.ini"
expect 0 cli lookup France Lyon
[ "$(tail -1 "$work/out")" = "fix 45.75 4.85" ] || fail "Duskwheel.ini: printed '$(cat "$work/out")'"
rm "$work/files/Duskwheel.ini"

# A Duskwheel.ini that cannot be read (here a folder) leaves the default
# service: the user is told so, once, before it is asked. (The default
# service's pace lock is held, so that nothing leaves for the internet.)
mkdir "$work/files/Duskwheel.ini"
sleep 30 &
holder=$!
mkdir -p "$work/run/duskwheel"
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$work/run/duskwheel/pace-nominatim.openstreetmap.org.lock"
expect 1 cli lookup France Lyon --timeout 1
[ "$(grep -c 'Duskwheel.ini' "$work/err")" = 1 ] &&
    grep -q "^duskwheel-cli: cannot read .*Duskwheel.ini (.*); asking the default lookup service https://nominatim.openstreetmap.org/" "$work/err" ||
    fail "unreadable ini: '$(cat "$work/err")'"
kill "$holder"
rm "$work/run/duskwheel/pace-nominatim.openstreetmap.org.lock"
# With a service given, the file's settings are not missed.
expect 1 cli lookup France Lyon --service http://127.0.0.1:1/ --format line
grep -q 'Duskwheel.ini' "$work/err" && fail "unreadable ini with --service: '$(cat "$work/err")'"
expect 1 cli check-version
grep -q "^duskwheel-cli: cannot read .*Duskwheel.ini" "$work/err" || fail "unreadable ini, check-version: '$(cat "$work/err")'"
rmdir "$work/files/Duskwheel.ini"

# --- failures (status 1, checked by expect): a message on the error stream, no fix
serve --body '602 0 0 0'
expect 1 cli lookup Nowhere Atlantis --service "$base" --format line
check_failure "not found" "status 602"
grep -q "^Status=602 " "$work/out" || fail "not found: the answer was not explained"

serve --content-type application/json --body '[]'
expect 1 cli lookup Nowhere Atlantis --service "$base" --format osm
check_failure "osm not found" "status 602"

serve --status 500 --reason 'Internal Server Error' --body 'oops'
expect 1 cli lookup France Paris --service "$base" --format line
check_failure "HTTP error" "HTTP 500 Internal Server Error"

serve --body 'garbage'
expect 1 cli lookup France Paris --service "$base" --format line
check_failure "garbage" "$(printf 'R\351ponse incompl\350te')"

# A JSON answer in the Latin-1 it declares reads as well as UTF-8.
printf '[{"lat":"47.2378","lon":"6.0241","addresstype":"city","name":"Besan\347on"}]' >"$work/latin1.json"
serve --content-type 'application/json; charset=ISO-8859-1' --body-file "$work/latin1.json"
expect 0 cli lookup France Besancon --service "$base" --format osm
[ "$(tail -1 "$work/out")" = "fix 47.2378 6.0241" ] || fail "Latin-1 JSON: printed '$(cat "$work/out")' ($(cat "$work/err"))"

# Answers past 1 MiB are refused, whatever their length says, without taking
# the memory they would: declared, undeclared, and a stream without end.
for how in "--padding-bytes 200000000" "--padding-bytes 200000000 --no-length" "--endless"; do
    # shellcheck disable=SC2086
    serve --body '200 6 48.8566 2.3522' $how
    expect 1 /usr/bin/time -f 'rss %M' "$CLI" --dir "$work/files" lookup France Paris --service "$base" --format line
    check_failure "$how" "trop longue"
    rss=$(sed -n 's/^rss //p' "$work/err")
    # A measure of the bound rather than of speed: the answer alone would be 200 MB.
    [ -n "$rss" ] && ((rss < 150000)) || fail "$how: ${rss:-?} kB of memory"
done

# Headers that never end count toward the time-out.
serve --body '200 6 48.8566 2.3522' --header-bytes 500000000
start=$(date +%s%3N)
expect 1 cli lookup France Paris --service "$base" --format line --timeout 1
check_failure "endless headers" "en 1 secondes"
(($(date +%s%3N) - start < 4000)) || fail "endless headers: the time-out of 1 s took $(($(date +%s%3N) - start)) ms"

# A redirect loop says so rather than "HTTP error 302".
serve --redirect-loop
expect 1 cli lookup France Paris --service "$base" --format line
check_failure "redirect loop" "too many redirects"

serve --silent
expect 1 cli lookup France Paris --service "$base" --format line --timeout 1
check_failure "no answer" "en 1 secondes"
stop

expect 1 cli lookup France Paris --service http://127.0.0.1:1/ --format line
check_failure "no network" "injoignable"

# --- usage errors: status 2, nothing asked
for args in "lookup France" "lookup France Paris --format json" "lookup France Paris --timeout 0" \
    "lookup France Paris --dst 3"; do
    # shellcheck disable=SC2086
    expect 2 cli $args
done

# --- about: the About box's text
expect 0 cli about
[ "$(head -1 "$work/out")" = "Duskwheel v1.4" ] || fail "about: first line '$(head -1 "$work/out")'"
[ "$(tail -1 "$work/out" | tail -c 5)" = "V1.4" ] || fail "about: last line '$(tail -1 "$work/out")'"

# --- check-version: nothing asked without a service; the service's page with one
expect 0 cli check-version
[ "$(head -1 "$work/out")" = "Duskwheel v1.4 is running." ] ||
    fail "check-version without a service printed '$(cat "$work/out")'"
serve --content-type 'text/html; charset=UTF-8' --body '<html><body><p>Version 1.5 is out.</p></body></html>'
printf '[Internet]\r\nVersion Service=%supdates\r\n' "$base" >"$work/files/Duskwheel.ini"
expect 0 cli check-version
[ "$(cat "$work/out")" = "Version 1.5 is out." ] || fail "check-version printed '$(cat "$work/out")'"
grep -qx 'GET /updates/checkversion.php?pcversion=1.4' "$work/record" ||
    fail "check-version: the service received '$(cat "$work/record")'"
stop

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "lookup command line: all checks passed"
