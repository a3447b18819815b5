#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the program (run) or the tests (test).
#   scripts/cartabel.sh run    build and start cartabel in ~/Cartabel (or $CARTABEL_WORKDIR)
#   scripts/cartabel.sh test   build and run every test
#   scripts/cartabel.sh build  build only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${CARTABEL_BUILD_DIR:-$root/build}"

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev googletest
          libbenchmark-dev fonts-dejavu-core fonts-liberation fonts-symbola qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

case "${1:-build}" in
  test)
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  run)
    work="${CARTABEL_WORKDIR:-$HOME/Cartabel}"
    mkdir -p "$work"
    # Files the program looks for in the working folder: copied once, never over a user's file.
    if [ -d "$root/data/trabajo" ]; then
      for f in "$root"/data/trabajo/*; do
        [ -e "$f" ] || continue
        [ -e "$work/$(basename "$f")" ] || cp "$f" "$work/"
      done
    fi
    # The full planetary series for the accuracy report live in vsop/ of the working folder.
    if [ -d "$root/data/vsop87" ]; then
      mkdir -p "$work/vsop"
      for f in "$root"/data/vsop87/*.dat; do
        [ -e "$f" ] || continue
        [ -e "$work/vsop/$(basename "$f")" ] || cp "$f" "$work/vsop/"
      done
    fi
    cd "$work"
    exec "$build/app/cartabel"
    ;;
  build) ;;
  *) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
