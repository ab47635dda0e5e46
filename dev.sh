#!/usr/bin/env bash
# Developer entry point.
#   ./dev.sh run [file|folder|url]   install what is missing, build, start the player
#   ./dev.sh test                    install what is missing, build, run every test
#   ./dev.sh build | deps | ts       build only | install packages only | refresh .ts files
#   ./dev.sh fuzz [seconds] [target] run the libFuzzer targets (default 600 s each, all targets)
#                                    after replaying each one's kept inputs
#   ./dev.sh fuzz-ci [seconds]       CI's step: every target replays its kept inputs, then fuzzes
#                                    60 s with a fixed seed, all at once; fails on any finding
#   ./dev.sh bench [--rounds N]      release build (build-bench), side-by-side table against plain libVLC, cvlc, mpv
#   ./dev.sh format-check            every source against .clang-format
#   ./dev.sh screenshots             the README's pictures, made under Xvfb into docs/screenshots
#   ./dev.sh package                 a Debian package (.deb) of the installed tree, in build/
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${RH_BUILD_DIR:-$ROOT/build}"
JOBS="${RH_JOBS:-$(nproc)}"

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev
    libvlc-dev libvlccore-dev vlc-plugin-base vlc-plugin-video-output
    libbluray-dev libbluray-bin libx11-dev genisoimage python3
    qttranslations5-l10n
    ffmpeg dvdauthor lsdvd xvfb xauth dbus dbus-x11 fonts-dejavu-core openbox clang-format xdotool
    desktop-file-utils appstream dpkg-dev file playerctl
)

# Only for ./dev.sh fuzz.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# Only for ./dev.sh bench: the players it compares with.
BENCH_PACKAGES=(mpv vlc-bin libxtst-dev)
# libFuzzer targets and the program that writes each one's seed inputs.
declare -A FUZZ_SEEDS=(
    [fuzz_ferrule]="Companions/Ferrule/fuzz/make_seeds.py"
    [fuzz_kvbd_nav]="EngineModules/kvbd/fuzz/make_seeds.py"
    [fuzz_handover]="Reelhall/handover/fuzz/make_seeds.py"
    [fuzz_settings]="Companions/Framework/fuzz/make_seeds.py"
    [fuzz_product_info]="Companions/Framework/fuzz/make_seeds.py"
    [fuzz_media_list]="Reelhall/mainwindow/fuzz/make_seeds.py"
    [fuzz_disc_root]="Reelhall/disc/fuzz/make_seeds.py"
    [fuzz_mount_table]="Reelhall/platform/fuzz/make_seeds.py"
    [fuzz_volume_id]="Reelhall/platform/fuzz/make_seeds.py"
)

log() { printf '\033[1;34m[dev]\033[0m %s\n' "$*" >&2; }

deps() {
    local missing=()
    local wanted=("${PACKAGES[@]}" "$@")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        local gen=()
        command -v ninja >/dev/null && gen=(-G Ninja)
        local werror=OFF
        [ "${RH_WERROR:-0}" = 1 ] && werror=ON
        cmake -S "$ROOT" -B "$BUILD" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DRH_WARNINGS_AS_ERRORS="$werror"
    fi
    cmake --build "$BUILD" --parallel "$JOBS"
}

sample_clip() {
    local dir="${XDG_CACHE_HOME:-$HOME/.cache}/reelhall-dev"
    local clip="$dir/sample.mp4"
    if [ ! -s "$clip" ]; then
        mkdir -p "$dir"
        log "generating $clip"
        ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=20" \
            -f lavfi -i "sine=frequency=440:duration=20" -pix_fmt yuv420p \
            -c:v libx264 -preset veryfast -c:a aac -shortest "$clip.tmp.mp4"
        mv "$clip.tmp.mp4" "$clip"
    fi
    printf '%s\n' "$clip"
}

run() {
    if [ $# -eq 0 ]; then
        set -- "$(sample_clip)"
    fi
    exec "$BUILD/bin/Loader" "$@"
}

run_tests() {
    # One X server and one session bus for the whole suite; widget-only
    # suites use the offscreen platform on their own.
    cd "$BUILD"
    xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
        dbus-run-session -- ctest --output-on-failure -j "$JOBS" "$@"
}

FUZZ_BUILD="${RH_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

fuzz_configure() {
    if [ ! -f "$FUZZ_BUILD/CMakeCache.txt" ]; then
        CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRH_FUZZ=ON
    fi
}

fuzz() {
    local seconds="${1:-600}" only="${2:-}"
    local fbuild="$FUZZ_BUILD"
    fuzz_configure
    local target
    for target in "${!FUZZ_SEEDS[@]}"; do
        [ -n "$only" ] && [ "$only" != "$target" ] && continue
        cmake --build "$fbuild" --target "$target"
        local corpus="$fbuild/corpus/$target" findings="$fbuild/findings/$target"
        mkdir -p "$corpus" "$findings"
        python3 "$ROOT/${FUZZ_SEEDS[$target]}" "$corpus"
        log "fuzzing $target for $seconds s (corpus $corpus, findings $findings)"
        local dir="$ROOT/$(dirname "${FUZZ_SEEDS[$target]}")"
        local supp="$dir/lsan.supp"
        if [ -f "$supp" ]; then
            export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
        else
            unset LSAN_OPTIONS
        fi
        # Inputs that once crashed a target are replayed before it fuzzes.
        local kept="$dir/regressions/$target"
        if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
            log "replaying the kept inputs of $target"
            "$fbuild/bin/$target" -runs=1 "$kept"/*
        fi
        (cd "$findings" && "$fbuild/bin/$target" -max_total_time="$seconds" -max_len=65536 \
            -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus")
    done
}

# The side-by-side table of docs/performance.md, from a release build of its own.
bench() {
    local bbuild="${RH_BENCH_BUILD_DIR:-$ROOT/build-bench}"
    if [ ! -f "$bbuild/CMakeCache.txt" ]; then
        local gen=()
        command -v ninja >/dev/null && gen=(-G Ninja)
        cmake -S "$ROOT" -B "$bbuild" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build "$bbuild" --parallel "$JOBS"
    python3 "$ROOT/bench/side_by_side.py" --build "$bbuild" "$@"
}

# CI's fuzz step, the same on every run: the targets are built, each replays
# its kept inputs and then fuzzes a scratch copy of its seed corpus with one
# fixed seed (RH_FUZZ_SEED), so the same binary meets the same inputs; all
# targets run at once. The source tree is not written. On a finding the
# scratch folder stays and the input's path is printed.
fuzz_ci() {
    local seconds="${1:-60}" seed="${RH_FUZZ_SEED:-1}"
    fuzz_configure
    cmake --build "$FUZZ_BUILD" --parallel "$JOBS" --target "${!FUZZ_SEEDS[@]}"
    local scratch target
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/reelhall-fuzz-ci.XXXXXX")"
    log "fuzzing ${#FUZZ_SEEDS[@]} targets for $seconds s each, seed $seed, in $scratch"
    local -A pids=()
    for target in "${!FUZZ_SEEDS[@]}"; do
        fuzz_ci_target "$target" "$seconds" "$seed" "$scratch/$target" &
        pids[$target]=$!
    done
    local failed=() rc
    for target in $(printf '%s\n' "${!FUZZ_SEEDS[@]}" | sort); do
        rc=0
        wait "${pids[$target]}" || rc=$?
        local dir="$scratch/$target" runs cov input
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz.log" 2>/dev/null || true)"
        cov="$(grep -o 'cov: [0-9]*' "$dir/fuzz.log" 2>/dev/null | tail -n 1 || true)"
        if [ "$rc" -eq 0 ]; then
            log "$target: clean, ${runs:-?} runs, ${cov:-cov: ?}"
            continue
        fi
        failed+=("$target")
        log "$target FAILED: $(cat "$dir/stage" 2>/dev/null || echo "exit $rc")"
        tail -n 30 "$dir/$(cat "$dir/logname" 2>/dev/null || echo fuzz.log)" >&2 || true
        for input in "$dir"/findings/*; do
            [ -f "$input" ] && log "$target: input at $input (replay: $FUZZ_BUILD/bin/$target $input)"
        done
    done
    if [ ${#failed[@]} -gt 0 ]; then
        log "fuzzing found faults in: ${failed[*]} (kept in $scratch)"
        return 1
    fi
    rm -rf "$scratch"
}

# One target of fuzz_ci in its own folder: seeds, kept inputs, the run.
# The corpus folder bears the target's name, as a seed program shared by
# two targets tells them apart by it.
fuzz_ci_target() {
    local target="$1" seconds="$2" seed="$3" dir="$4"
    local src="$ROOT/$(dirname "${FUZZ_SEEDS[$target]}")"
    local bin="$FUZZ_BUILD/bin/$target" corpus="$dir/corpus/$target"
    mkdir -p "$corpus" "$dir/findings"
    if [ -f "$src/lsan.supp" ]; then
        export LSAN_OPTIONS="suppressions=$src/lsan.supp:print_suppressions=0"
    else
        unset LSAN_OPTIONS
    fi
    python3 "$ROOT/${FUZZ_SEEDS[$target]}" "$corpus" >"$dir/seeds.log" 2>&1 || {
        echo "seed program failed" >"$dir/stage"; echo seeds.log >"$dir/logname"; return 1
    }
    local kept="$src/regressions/$target" rc=0
    if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
        (cd "$dir/findings" && "$bin" -runs=1 "$kept"/*) >"$dir/replay.log" 2>&1 || rc=$?
        if [ "$rc" -ne 0 ]; then
            echo "a kept input fails again: $(grep '^Running: ' "$dir/replay.log" | tail -n 1 | cut -c 10-)" \
                >"$dir/stage"
            echo replay.log >"$dir/logname"
            return 1
        fi
    fi
    # The outer limit only stops a target that does not end by itself.
    (cd "$dir/findings" && timeout -k 10 $((seconds + 120)) "$bin" -seed="$seed" -max_total_time="$seconds" \
        -max_len=65536 -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/" \
        "$corpus") >"$dir/fuzz.log" 2>&1 || rc=$?
    echo fuzz.log >"$dir/logname"
    case "$rc" in
        0) return 0 ;;
        124 | 137) echo "did not end within $((seconds + 120)) s" >"$dir/stage" ;;
        *) echo "a crash, leak or timeout (exit $rc)" >"$dir/stage" ;;
    esac
    return 1
}

# The .deb of the installed tree; dpkg-shlibdeps names the libraries it needs.
package() {
    (cd "$BUILD" && cpack -G DEB)
    ls -1 "$BUILD"/reelhall_*.deb
}

# Every C and C++ source of the project against .clang-format.
source_files() {
    if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$ROOT" ls-files -z '*.cpp' '*.h' '*.c'
    else
        (cd "$ROOT" && find Companions EngineModules Reelhall Tools tests bench \
            -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)
    fi
}

format_check() {
    cd "$ROOT"
    source_files | xargs -0 clang-format --dry-run -Werror
}

update_ts() {
    local lupdate
    lupdate="$(command -v lupdate || echo /usr/lib/qt5/bin/lupdate)"
    for ts in "$ROOT"/resources/translations/*.ts; do
        "$lupdate" -no-obsolete -locations none "$ROOT/Reelhall" "$ROOT/Companions" "$ROOT/Tools" -ts "$ts"
    done
}

cmd="${1:-}"
[ $# -gt 0 ] && shift
case "$cmd" in
    run)   deps; build; run "$@" ;;
    test)  deps; build; run_tests "$@" ;;
    build) deps; build ;;
    deps)  deps ;;
    ts)    deps; update_ts ;;
    fuzz)  deps "${FUZZ_PACKAGES[@]}"; fuzz "$@" ;;
    fuzz-ci) deps "${FUZZ_PACKAGES[@]}"; fuzz_ci "$@" ;;
    bench) deps "${BENCH_PACKAGES[@]}"; bench "$@" ;;
    format-check) deps; format_check ;;
    package) deps; build; package ;;
    screenshots) deps; build; python3 "$ROOT/docs/screenshots.py" "$BUILD" "$ROOT/docs/screenshots" ;;
    *)     sed -n '2,13p' "$0"; exit 2 ;;
esac
