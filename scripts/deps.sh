#!/usr/bin/env bash
# Installs the Debian 12 packages a script needs, only those that are
# missing. Sourced with the groups wanted:
#   source scripts/deps.sh run            build and run the two programs
#   source scripts/deps.sh run test       ... and build and run every test
#   source scripts/deps.sh run package    ... and build the Debian package
#   source scripts/deps.sh run screenshots ... and take the README's pictures
# With no group, all of them.
set -euo pipefail

# The release build of duskwheel and duskwheel-cli, and what they show.
DUSKWHEEL_RUN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-serialport-dev libgl1-mesa-dev
  # command-line parsing, the Umm al-Qura calendar
  libcli11-dev libicu-dev
  # the time zones: the date library on the system's tz database
  libhowardhinnant-date-dev tzdata
  # Noto Sans for the windows, Noto Naskh/Sans Arabic for the Arabic prayer names
  fonts-dejavu-core fonts-noto-core
  # the desktop's notices on the session bus, the alert sounds (Ogg, MP3, WAV)
  libqt6dbus6 qt6-multimedia-dev libqt6multimedia6
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
)
# The tests, the benchmarks, the sanitizer and fuzzer builds.
DUSKWHEEL_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # the ITL prayer-time library, the yardstick of the speed benchmark
  libitl-dev
  xvfb xauth clang-format locales
  # a pseudo-terminal pair standing in for a GPS receiver in the tests
  socat
  # the peak memory of a command in the tests (/usr/bin/time)
  time
  # libFuzzer targets of the core's parsers
  clang libclang-rt-14-dev
  # the test of the Debian package
  dpkg-dev file lintian desktop-file-utils
  # reads the calendar export back in the tests
  python3-icalendar
  # a session bus and an audio server with a null output for the alert tests
  dbus-daemon dbus-bin pulseaudio pulseaudio-utils
)
# The Debian package and its checks.
DUSKWHEEL_PACKAGE_PACKAGES=(
  dpkg-dev file lintian desktop-file-utils
)
# A desktop of its own for the README's pictures: a virtual screen, a window
# manager that draws frames, a clock set to a fixed instant, a way to find
# the windows and their frames, and to grab and crop the screen.
DUSKWHEEL_SCREENSHOTS_PACKAGES=(
  xvfb xauth openbox faketime xdotool x11-utils x11-xserver-utils x11-apps netpbm
)

duskwheel_groups=("$@")
((${#duskwheel_groups[@]})) || duskwheel_groups=(run test package screenshots)
wanted=()
for group in "${duskwheel_groups[@]}"; do
  case "$group" in
    run) wanted+=("${DUSKWHEEL_RUN_PACKAGES[@]}") ;;
    test) wanted+=("${DUSKWHEEL_TEST_PACKAGES[@]}") ;;
    package) wanted+=("${DUSKWHEEL_PACKAGE_PACKAGES[@]}") ;;
    screenshots) wanted+=("${DUSKWHEEL_SCREENSHOTS_PACKAGES[@]}") ;;
    *)
      echo "deps.sh: no group '$group' (run, test, package, screenshots)" >&2
      return 2 2>/dev/null || exit 2
      ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    [[ " ${missing[*]-} " == *" $p "* ]] || missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
