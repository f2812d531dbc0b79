# What the command-line test scripts share; sourced, not run (the test list
# takes *.sh only). Sets CLI, DATA and a WORK folder removed at exit.
set -u
CLI="$1"
DATA="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect STATUS COMMAND...: runs the command (a program, or a function of the
# script), keeps stdout/stderr in $out/$err. A program that hangs is stopped
# after a minute (status 124).
expect() {
  local want="$1"
  shift
  local guard=(timeout 60)
  declare -F "$1" >/dev/null && guard=()
  "${guard[@]}" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  local got=$?
  out="$(cat "$WORK/out")"
  err="$(cat "$WORK/err")"
  [[ "$got" == "$want" ]] || fail "exit $got, wanted $want: $* (stderr: $err)"
}

# fresh NAME: a folder holding a copy of the default data.cfg.
fresh() {
  rm -rf "${WORK:?}/$1"
  mkdir -p "$WORK/$1"
  cp "$DATA/data.cfg" "$WORK/$1/data.cfg"
  echo "$WORK/$1"
}
