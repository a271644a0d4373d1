#!/usr/bin/env bash
# Runs one end-to-end scenario of the game under its own X server: run-scenario.sh NAME.
#
# The environment names the built program (ROVELLA), the source tree (ROVELLA_SOURCE_DIR) and the
# folder that holds each scenario's work (E2E_WORK_ROOT, kept short: see MakeWorkDir); CTest sets
# all three.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
# shellcheck source=tests/e2e/screen.sh
source "$here/screen.sh"
# shellcheck source=tests/e2e/boards.sh
source "$here/boards.sh"
# shellcheck source=tests/e2e/play-scenarios.sh
source "$here/play-scenarios.sh"
# shellcheck source=tests/e2e/turn-scenarios.sh
source "$here/turn-scenarios.sh"
# shellcheck source=tests/e2e/desktop-scenarios.sh
source "$here/desktop-scenarios.sh"
# shellcheck source=tests/e2e/wayland-scenarios.sh
source "$here/wayland-scenarios.sh"
# shellcheck source=tests/e2e/accessibility-scenarios.sh
source "$here/accessibility-scenarios.sh"

Scenario=${1:?usage: run-scenario.sh SCENARIO}
[[ $(type -t "$Scenario") == function ]] || Fail "no scenario named $Scenario"
: "${ROVELLA:?the built program}" "${ROVELLA_SOURCE_DIR:?the source tree}"
NeedTools

MakeWorkDir "$Scenario"
trap CleanUp EXIT
MakeRuntimeDir
KeepHomeInScenario
StartXServer
"$Scenario"
echo "passed: $Scenario"
