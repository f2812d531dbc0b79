#!/usr/bin/env bash
# Runs a test with a desktop's services of its own: a session bus
# (dbus-run-session, with no service started on demand) and an audio server
# whose only output is a null sink, in a runtime folder nobody else uses, so
# the test hears nothing and disturbs no one's session. Exits 77 (skipped) when a tool is missing.
#   with_desktop_services.sh COMMAND [ARG...]
set -euo pipefail

for tool in dbus-run-session pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/deps.sh test)" >&2
    exit 77
  fi
done

scratch=$(mktemp -d)
pulse_pid=
cleanup() {
  if [[ -n "$pulse_pid" ]]; then
    kill "$pulse_pid" 2>/dev/null || true
    wait "$pulse_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$scratch/run"
export HOME="$scratch/home"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
unset DBUS_SESSION_BUS_ADDRESS

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm --log-target=stderr \
  -L module-native-protocol-unix -L "module-null-sink sink_name=duskwheel_null" \
  -L module-always-sink 2>"$scratch/pulseaudio.log" &
pulse_pid=$!
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "the audio server did not start:" >&2
  cat "$scratch/pulseaudio.log" >&2
  exit 1
fi
pactl set-default-sink duskwheel_null

# A bus of its own that starts no service on demand: a notification daemon
# installed on this machine must not answer in place of the test's own.
cat >"$scratch/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-run-session --config-file="$scratch/session.conf" -- "$@"
