#!/usr/bin/env bash
# The whole-run script over stub test programs in a build folder of its own: one that passes,
# one that fails, one that fails only when shuffled, one that hangs past the time limit. The
# script must fail and name each bad program (the hung one as timed out), and every program
# must have run from its tests folder in both modes, the shuffled one given a seed. Then over
# two programs that pass it must pass, having run both twice.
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

bad="$work/bad"
stub "$bad" test_fails "$failing"
stub "$bad" test_fails_shuffled "[ \$mode = shuffle ] && { $failing; }; exit 0"
stub "$bad" test_hangs 'exec sleep 60'
stub "$bad" test_passes 'exit 0'
run "$bad"
code=$?
[ "$code" -ne 0 ] || fail "a set with failing programs passed (exit code 0)"
for name in test_fails test_hangs; do
  grep -q -- "---- $name run whole (order)" "$bad/out.txt" || fail "$name's run in order is not named"
done
for name in test_fails test_fails_shuffled test_hangs; do
  grep -q -- "---- $name run whole (shuffle)" "$bad/out.txt" || fail "$name's shuffled run is not named"
done
grep -q -- "---- test_fails_shuffled run whole (order)" "$bad/out.txt" &&
  fail "test_fails_shuffled is named for its run in order, which passed"
grep -q -- "---- test_hangs run whole (order) timed out" "$bad/out.txt" || fail "the hung run is not told as timed out"
grep -q -- "---- test_passes" "$bad/out.txt" && fail "test_passes is named, yet it passed"
for name in test_fails test_fails_shuffled test_hangs test_passes; do
  ran_both "$bad" "$name"
done
if [ "$failures" -ne 0 ]; then
  echo "---- what the script printed over the bad set (exit code $code):"
  cat "$bad/out.txt"
fi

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
echo "the whole-run script fails on a failing, a shuffled-only failing and a hung program, and passes a good set"
