#!/usr/bin/env bash
# The whole-run script over stub test programs, each bad one beside one that passes in a build
# folder of its own: one that fails, one that fails only when shuffled, one that fails only in
# order, one that hangs past the time limit. The script must fail on each and name the bad
# program's failed runs (the hung one as timed out), and every program must have run from its
# tests folder in both modes, the shuffled one given a seed. Then over two programs that pass
# it must pass, having run both twice.
#
#   TestWholeCheck.sh TEST_WHOLE_SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A stub: notes each run in the folder it runs from as NAME.order or NAME.shuffle, then acts.
stub() {
  local build=$1 name=$2 act=$3
  mkdir -p "$build/tests"
  cat >"$build/tests/$name" <<EOF
#!/usr/bin/env bash
mode=order
for arg in "\$@"; do
  case "\$arg" in
    --gtest_shuffle) mode=shuffle ;;
    --gtest_random_seed=*) echo "\$arg" >seed.$name ;;
  esac
done
touch "$name.\$mode"
$act
EOF
  chmod +x "$build/tests/$name"
}
failing='echo "[  FAILED  ] Stub.Fails (0 ms)"; exit 1'

# Runs the script over BUILD with a two-second limit; its output lands in BUILD/out.txt.
run() {
  LIMIT=2 JOBS=2 bash "$script" "$1" >"$1/out.txt" 2>&1
}
ran_both() {
  local build=$1 name=$2
  for mode in order shuffle; do
    [ -e "$build/tests/$name.$mode" ] || fail "$name did not run in the $mode mode from its tests folder"
  done
  grep -qx -- '--gtest_random_seed=[0-9]*' "$build/tests/seed.$name" 2>/dev/null ||
    fail "$name's shuffled run was given no seed"
}

# One bad program beside one that passes, in a set of their own, so that no other bad program's
# failure makes up for a fault: the script must fail, name the bad program for each run that
# failed (the hung one as timed out) and for no other, never name the good one, and run both.
# bad_set NAME ACT FAILED_MODES WHY
bad_set() {
  local name=$1 act=$2 failed=$3 why=$4 build="$work/$1" before=$failures code
  stub "$build" "$name" "$act"
  stub "$build" test_passes 'exit 0'
  run "$build"
  code=$?
  [ "$code" -ne 0 ] || fail "a set with $name passed (exit code 0)"
  for mode in order shuffle; do
    if [[ " $failed " == *" $mode "* ]]; then
      grep -q -- "---- $name run whole ($mode) $why" "$build/out.txt" ||
        fail "$name's run ($mode) is not told as \"$why\""
    else
      grep -q -- "---- $name run whole ($mode)" "$build/out.txt" &&
        fail "$name is named for its run ($mode), which passed"
    fi
  done
  grep -q -- "---- test_passes" "$build/out.txt" && fail "test_passes is named beside $name, yet it passed"
  ran_both "$build" "$name"
  ran_both "$build" test_passes
  if [ "$failures" -ne "$before" ]; then
    echo "---- what the script printed over $name and test_passes (exit code $code):"
    cat "$build/out.txt"
  fi
}
bad_set test_fails "$failing" "order shuffle" "failed"
bad_set test_fails_shuffled "[ \$mode = shuffle ] && { $failing; }; exit 0" "shuffle" "failed"
bad_set test_fails_in_order "[ \$mode = order ] && { $failing; }; exit 0" "order" "failed"
bad_set test_hangs 'exec sleep 60' "order shuffle" "timed out"

good="$work/good"
stub "$good" test_one 'exit 0'
stub "$good" test_two 'exit 0'
before=$failures
run "$good"
code=$?
[ "$code" -eq 0 ] || fail "a set of passing programs failed (exit code $code)"
grep -q "^test-whole: 2 test programs passed" "$good/out.txt" || fail "the passing set's closing line is missing"
for name in test_one test_two; do
  ran_both "$good" "$name"
done
if [ "$failures" -ne "$before" ]; then
  echo "---- what the script printed over the good set (exit code $code):"
  cat "$good/out.txt"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the whole-run script failed"
  exit 1
fi
echo "the whole-run script fails on a failing, a shuffled-only failing, an in-order-only failing and a hung program," \
  "and passes a good set"
