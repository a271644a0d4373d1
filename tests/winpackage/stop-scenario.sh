#!/usr/bin/env bash
# A scenario stopped by SIGTERM while Wine runs in it (as CTest stops a test at its time limit, or
# the caller does) ends what it started: stop-scenario.sh SCENARIO. The scenario gets a work root
# of this test's own, which every process it starts inherits in its environment (E2E_WORK_ROOT):
# once it has ended, none may be left. The environment is a scenario's, as CTest sets it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# Its waits and failures are the end-to-end harness's.
# shellcheck source=tests/e2e/harness.sh
source "$here/../e2e/harness.sh"
scenario=${1:?usage: stop-scenario.sh SCENARIO}
: "${E2E_WORK_ROOT:?the folder that holds the work of the scenarios}"
mkdir -p "$E2E_WORK_ROOT"
# Kept after a failure, with the scenario's output.
root=$(mktemp -d "$E2E_WORK_ROOT/stopped.XXXXXX")

# ItsProcesses: the scenario's processes, whose environment names this test's work root, each as
# its number, its name and its command line.
ItsProcesses()
{
    local environment process
    grep -lsxzF "E2E_WORK_ROOT=$root" /proc/[0-9]*/environ | while read -r environment; do
        process=${environment%/environ}
        echo "${process#/proc/} $(cat "$process/comm" 2>/dev/null) $(tr '\0' ' ' <"$process/cmdline" 2>/dev/null)"
    done
    return 0
}
NothingLeft() { [[ -z $(ItsProcesses) ]]; }
WineRuns() { grep -q '^[0-9]* wineserver' <<<"$(ItsProcesses)"; }
ScenarioEnded() { ! Alive "$pid"; }

E2E_WORK_ROOT=$root bash "$here/run-scenario.sh" "$scenario" >"$root/output.log" 2>&1 &
pid=$!
Started "$pid"
WaitUntil $((3 * WineBound)) "the scenario's Wine server to start" eval 'WineRuns || ScenarioEnded'
if ScenarioEnded; then
    status=0
    wait "$pid" || status=$?
    # A scenario that cannot run here says why.
    ((status == 125)) && { cat "$root/output.log"; rm -rf "$root"; exit 125; }
    Fail "the scenario ended with $status before its Wine server was seen: $(cat "$root/output.log")"
fi
kill -TERM "$pid"
WaitUntil "$StartBound" "the stopped scenario to end" ScenarioEnded
status=0
wait "$pid" || status=$?
((status == 143)) || Fail "the stopped scenario ended with $status, not 143 (SIGTERM's): $(cat "$root/output.log")"
grep -q '^FAIL: ended by SIGTERM in ' "$root/output.log" ||
    Fail "the stopped scenario did not say where it was: $(cat "$root/output.log")"
# The prefix's server ends a moment after its last program.
deadline=$(($(Now) + AnswerBound))
until NothingLeft; do
    (($(Now) < deadline)) || Fail "the stopped scenario left these running: $(ItsProcesses | tr '\n' ';')"
    sleep 0.1
done
rm -rf "$root"
echo "passed: a stopped $scenario left nothing running"
