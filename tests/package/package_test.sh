#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch
# root (dpkg -x) and runs the installed command line as a user would, with
# HOME and the XDG folders in a scratch place: the user's data.cfg must be
# made there on the first start and nothing installed may change.
set -u
BUILD="$1"
SOURCE="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! (cd "$BUILD" && cpack -G DEB -B "$WORK/out") >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
deb="$(ls "$WORK"/out/*.deb 2>/dev/null | head -1)"
[[ -f "$deb" ]] || { echo "FAIL: no .deb in $WORK/out"; exit 1; }

# Dependencies come from dpkg-shlibdeps: Qt and the C++ runtime are there.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6core6 libqt6widgets6 libstdc++6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Package)" == duskwheel ]] || fail "package name"

root="$WORK/root"
dpkg -x "$deb" "$root"
for f in usr/bin/duskwheel usr/bin/duskwheel-cli usr/share/duskwheel/data.cfg \
  usr/share/duskwheel/style.css usr/share/duskwheel/chime.wav \
  usr/share/applications/duskwheel.desktop \
  usr/share/icons/hicolor/48x48/apps/duskwheel.png \
  usr/share/icons/hicolor/128x128/apps/duskwheel.png \
  usr/share/icons/hicolor/scalable/apps/duskwheel.svg \
  usr/share/man/man1/duskwheel-cli.1.gz usr/share/doc/duskwheel/copyright; do
  [[ -e "$root/$f" ]] || fail "the package lacks /$f"
done
cmp -s "$root/usr/share/duskwheel/data.cfg" "$SOURCE/data/data.cfg" ||
  fail "the installed data.cfg is not the default one"
[[ "$(file -b "$root/usr/share/icons/hicolor/48x48/apps/duskwheel.png")" == *"48 x 48"* ]] ||
  fail "the 48-pixel icon is not 48 x 48"

installed_before="$(cd "$root" && find . -type f -exec sha256sum {} + | sort)"

export HOME="$WORK/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"
cli="$root/usr/bin/duskwheel-cli"

"$cli" --help >"$WORK/help" 2>&1 || fail "duskwheel-cli --help exited $?"
grep -q "usage: duskwheel-cli" "$WORK/help" || fail "--help printed: $(cat "$WORK/help")"

"$cli" today >"$WORK/today" 2>"$WORK/today.err" || fail "today exited $? ($(cat "$WORK/today.err"))"
[[ "$(cut -d' ' -f1 "$WORK/today" | tr '\n' ' ')" == "Fajr Chourouk Zuhr Asr Maghrib Isha " ]] ||
  fail "today printed: $(cat "$WORK/today")"
cmp -s "$XDG_DATA_HOME/duskwheel/data.cfg" "$SOURCE/data/data.cfg" ||
  fail "no default data.cfg in $XDG_DATA_HOME/duskwheel"
[[ -f "$XDG_DATA_HOME/duskwheel/read_echo.cfg" ]] || fail "read_echo.cfg not beside the user's data.cfg"
[[ -d "$XDG_CONFIG_HOME/duskwheel" ]] || fail "no $XDG_CONFIG_HOME/duskwheel"

# A page goes into the user's folder, with the style sheet it links.
"$cli" month 2008-03 >"$WORK/month" 2>&1 || fail "month exited $?: $(cat "$WORK/month")"
[[ "$(cat "$WORK/month")" == "$XDG_DATA_HOME/duskwheel/"*.html ]] || fail "month wrote $(cat "$WORK/month")"
[[ -f "$XDG_DATA_HOME/duskwheel/style.css" ]] || fail "no style.css beside the user's pages"

# The user's own towns survive the next start.
printf '8 my own file\r\n' >>"$XDG_DATA_HOME/duskwheel/data.cfg"
mine="$(sha256sum <"$XDG_DATA_HOME/duskwheel/data.cfg")"
"$cli" today >/dev/null 2>&1 || fail "today after an edit exited $?"
[[ "$(sha256sum <"$XDG_DATA_HOME/duskwheel/data.cfg")" == "$mine" ]] || fail "the user's data.cfg was replaced"

installed_after="$(cd "$root" && find . -type f -exec sha256sum {} + | sort)"
[[ "$installed_before" == "$installed_after" ]] || fail "running the program changed installed files"
[[ -z "$(cd "$root" && find . -newer "$WORK/help" -type f)" ]] || fail "files written under the installed tree"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/duskwheel.desktop" >"$WORK/dfv" 2>&1 ||
    fail "desktop-file-validate: $(cat "$WORK/dfv")"
fi
if command -v lintian >/dev/null; then
  lintian --no-cfg "$deb" >"$WORK/lintian" 2>&1
  if grep -q '^E:' "$WORK/lintian"; then
    fail "lintian reports errors:"
    grep '^E:' "$WORK/lintian"
  fi
fi

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "package: all checks passed ($(basename "$deb"))"
