#!/usr/bin/env bash
# Builds Zelbrin and runs the whole test suite; exits non-zero on any failure.
# Usage: scripts/test.sh            normal build (build/)
#        scripts/test.sh --sanitize address and undefined-behaviour sanitizers (build-asan/),
#                                   then the core tests under the thread sanitizer (build-tsan/)
#        scripts/test.sh --all      both, one after the other
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-}"

# Each stage's time, printed when the run ends (also when it fails).
stages=()
stage_start=$SECONDS
stage() { # name, command...
    local name="$1" start=$SECONDS; shift
    "$@"
    stages+=("$(printf '%-34s %4d s' "$name" $((SECONDS - start)))")
}
print_stages() {
    [[ ${#stages[@]} -eq 0 ]] && return
    echo "--- stage times (${mode:-normal}) ---"
    printf '%s\n' "${stages[@]}"
    printf '%-34s %4d s\n' "total" $((SECONDS - stage_start))
}
[[ "$mode" != "--all" ]] && trap print_stages EXIT

stage "dependencies" bash scripts/deps.sh
# The printing tests print through a CUPS queue of their own.
stage "printing queue" bash scripts/cups_queue.sh

# The sources keep the project's clang-format style.
check_format() {
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
    echo "clang-format: every tracked source is formatted"
}

# Debugging information as line tables only: backtraces and sanitizer reports
# keep their files and lines, and the builds take less time.
lines_only="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

# Each library's sources are compiled in batches (a unity build): the builds
# take a quarter less time.
run_suite() {
    local dir="$1"; shift
    cmake -S . -B "$dir" -DZELBRIN_UNITY=ON "$@" >/dev/null
    stage "build $dir" cmake --build "$dir" -j2
    stage "tests $dir" bash -c "cd '$dir' && QT_QPA_PLATFORM=offscreen \
        ctest --output-on-failure -j2 --timeout 300"
}

# The core tests, the parallel decoder's among them, under ThreadSanitizer:
# a data race fails the suite.
run_thread_checks() {
    cmake -S . -B build-tsan -DZELBRIN_UNITY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "$lines_only" \
        -DZELBRIN_TSAN=ON -DZELBRIN_BENCH=OFF >/dev/null
    stage "build build-tsan" cmake --build build-tsan -j2 --target core_tests
    stage "tests build-tsan" env TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
        build-tsan/tests/core_tests --gtest_brief=1
}

case "$mode" in
    "")         stage "clang-format" check_format
                run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$lines_only"
                # The real program on a real X display, also on a dense one.
                stage "xvfb" bash scripts/xvfb_check.sh build
                stage "xvfb at scale 2" env QT_SCALE_FACTOR=2 ZELBRIN_XVFB_SCREEN=1920x1080x24 \
                    bash scripts/xvfb_check.sh build
                # Every reader fuzzed briefly; any crash, hang or wrong result fails.
                stage "fuzzing" bash scripts/fuzz.sh 20 ;;
    --sanitize) ASAN_OPTIONS=detect_leaks=1 run_suite build-asan -DCMAKE_BUILD_TYPE=Debug \
                    -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
                    -DZELBRIN_SANITIZE=ON -DZELBRIN_BENCH=OFF
                run_thread_checks ;;
    --all)      "$0" && "$0" --sanitize ;;
    *)          echo "usage: $0 [--sanitize|--all]" >&2; exit 2 ;;
esac
