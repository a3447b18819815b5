#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the program (run) or the tests (test).
#   scripts/cartabel.sh run    build and start cartabel in ~/Cartabel (or $CARTABEL_WORKDIR)
#   scripts/cartabel.sh test   build and run every test
#   scripts/cartabel.sh build  build only
#   scripts/cartabel.sh figuras  build, run the tests that write pictures and make a contact sheet of
#                                them in build/figuras/index.html (test name and what each one shows)
#   scripts/cartabel.sh imagenes  build the program's tests and draw the manual's pictures
#                                 (docs/imagenes/) anew from the pages they show; tests/app
#                                 fails while one of them is out of date
#   scripts/cartabel.sh clang  every source of the fuzz build through clang's front end (-fsyntax-only)
#   scripts/cartabel.sh fuzz [seconds]  fuzz every reader with clang, libFuzzer and sanitizers (build-fuzz/)
#   scripts/cartabel.sh sanitize [base] build with AddressSanitizer and UBSan (build-asan/) and run every test;
#                                       with "base" only the replays of the core libraries' readers
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${CARTABEL_BUILD_DIR:-$root/build}"

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev googletest
          libbenchmark-dev fonts-dejavu-core fonts-liberation fonts-symbola qt6-translations-l10n qt6-image-formats-plugins)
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

jobs="${CARTABEL_JOBS:-$(nproc)}"

# The fuzz build: clang with libFuzzer and the sanitizers.
configurar_fuzz() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCARTABEL_FUZZ=ON -DCARTABEL_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
}

case "${1:-build}" in
  clang)
    # Every source the fuzz build compiles, through clang's front end only
    # (-fsyntax-only): a construct Debian's clang rejects or crashes on shows here
    # in minutes, without building the fuzz targets.
    if ! command -v clang++ >/dev/null; then
      sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
      DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang
    fi
    fb="$root/build-clang"
    configurar_fuzz "$fb"
    # Only the generated sources (moc, autogen) are left out: a Qt-using library's own
    # sources name the autogen folders in their include paths and stay in.
    ninja -C "$fb" -t commands fuzz_todos | grep -E ' -c [^ ]+\.cpp$' | grep -vE ' -c [^ ]*_autogen/[^ ]+$' \
      | sed -E 's/ -o [^ ]+ / /; s/ -M[DTF]( [^ -][^ ]*)?//g; s/ -c / -fsyntax-only /' >"$fb/sintaxis.txt"
    fallos="$fb/fallos.txt"; : >"$fallos"
    # Each line is a compile command of the fuzz build's own; cd as ninja would.
    (cd "$fb" && xargs -P "$jobs" -d '\n' -n 1 sh -c 'eval "$1" >/dev/null 2>&1 || echo "${1##* }" >>"$0"' "$fallos" \
      <"$fb/sintaxis.txt")
    if [ -s "$fallos" ]; then
      echo "clang's front end fails on:" >&2; sort "$fallos" >&2; exit 1
    fi
    echo "clang: $(wc -l <"$fb/sintaxis.txt") sources pass its front end"
    exit 0
    ;;
  fuzz)
    # Each target runs for the given time (default 60 s), side by side on the cores
    # given by CARTABEL_JOBS; findings go to build-fuzz/hallazgos/<target>/. In fork
    # mode a crash or an input over one second is saved and counted, and the run goes
    # on for its whole time; the last line of each log gives executions and counts.
    command -v clang++ >/dev/null || { echo "fuzz needs clang (apt-get install clang)" >&2; exit 2; }
    segundos="${2:-60}"
    fb="$root/build-fuzz"
    configurar_fuzz "$fb"
    cmake --build "$fb" -j"$jobs" --target fuzz_todos
    export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    mkdir -p "$fb/hallazgos" "$fb/corpus"
    objetivos=$(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
    printf '%s\n' $objetivos | xargs -P "$jobs" -I{} sh -c '
      mkdir -p "$0/corpus/{}" "$0/hallazgos/{}"
      # libFuzzer stops at a folder that does not exist: regression inputs only where a target has some.
      reg=""; [ -d "$1/fuzz/regresiones/{}" ] && reg="$1/fuzz/regresiones/{}"
      "$0/fuzz/fuzz_{}" "$0/corpus/{}" "$1/fuzz/corpus/{}" $reg \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$2" -timeout=1 -rss_limit_mb=4096 -max_len=4096 \
        -artifact_prefix="$0/hallazgos/{}/" >"$0/hallazgos/{}.log" 2>&1
      echo "{}: $? $(grep -a "^#[0-9]*: cov" "$0/hallazgos/{}.log" | tail -1)"' "$fb" "$root" "$segundos"
    exit 0
    ;;
  imagenes)
    # The pages drawn by the program's own page drawing, 1000 pixels a side, with the
    # clock and the random numbers fixed as in the tests (tests/app/test_imagenes_manual.cpp).
    # Only the program's test build is needed for it.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j"$jobs" --target app_tests
    export QT_QPA_PLATFORM=offscreen
    export TMPDIR="$build/tmp-imagenes"
    rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
    (cd "$build" && CARTABEL_IMAGENES_MANUAL="$root/docs/imagenes" "$build/tests/app/app_tests" \
      --gtest_filter='Docs/ImagenesManual.*' --gtest_brief=1)
    echo "docs/imagenes/: $(ls "$root/docs/imagenes" | wc -l) pictures drawn"
    exit 0
    ;;
  sanitize)
    sb="$root/build-asan"
    # -O1 with line tables only: the quickest build whose reports still name file and line.
    cmake -S "$root" -B "$sb" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1" \
      -DCARTABEL_ASAN=ON -DCARTABEL_COMPARTIDAS=ON -DCARTABEL_BENCH=OFF >/dev/null
    objetivos=(); filtro=()
    if [ "${2:-}" = base ]; then objetivos=(--target fuzz_base); filtro=(-L lectores_base); fi
    cmake --build "$sb" -j"$jobs" "${objetivos[@]}"
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export TMPDIR="$sb/tmp-pruebas"
    rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
    ctest --test-dir "$sb" --output-on-failure -j"$jobs" --timeout 1800 "${filtro[@]}"
    exit 0
    ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

case "${1:-build}" in
  test)
    export QT_QPA_PLATFORM=offscreen
    # Scratch folders of the tests live under this build: two checkouts tested at
    # once on one machine never share (and delete) each other's folders.
    export TMPDIR="$build/tmp-pruebas"
    rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  run)
    work="${CARTABEL_WORKDIR:-$HOME/Cartabel}"
    mkdir -p "$work"
    # Files the program looks for in the working folder, with their sub-folders
    # (wdc_txt/, ...): copied once, never over a user's file.
    if [ -d "$root/data/trabajo" ]; then
      (cd "$root/data/trabajo" && find . -type f -print) | while IFS= read -r f; do
        [ -e "$work/$f" ] && continue
        mkdir -p "$work/$(dirname "$f")"
        cp "$root/data/trabajo/$f" "$work/$f"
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
  figuras)
    export QT_QPA_PLATFORM=offscreen
    # Scratch folders under the build, so pictures written there are found for the sheet.
    export TMPDIR="$build/tmp-figuras"
    rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
    # Each test program adds the pictures its tests write to this list (tests/comun/figuras.h).
    # One program at a time: a program takes every new picture in the build folder for its own.
    export CARTABEL_FIGURAS="$build/figuras/lista.txt"
    mkdir -p "$build/figuras" && rm -f "$CARTABEL_FIGURAS"
    fallos=0
    while read -r carpeta filtro; do
      prog="$build/tests/$carpeta/${carpeta//\//_}_tests"
      [ -x "$prog" ] || continue
      echo "== $carpeta"
      (cd "$build" && "$prog" --gtest_filter="$filtro" --gtest_brief=1) || fallos=1
    done < <(python3 "$root/scripts/figuras.py" lista "$root")
    [ "$fallos" = 0 ] ||
      echo "Some figure tests failed (see above); the sheet shows what was written." >&2
    # Fails, naming them, when a picture has no line saying what it shows.
    python3 "$root/scripts/figuras.py" hoja "$root" "$build"
    ;;
  build) ;;
  *) echo "usage: $0 run|test|build|figuras|imagenes|fuzz [seconds]|sanitize|clang" >&2; exit 2 ;;
esac
