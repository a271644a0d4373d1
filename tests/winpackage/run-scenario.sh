#!/usr/bin/env bash
# Runs one scenario of the Windows packages: run-scenario.sh NAME. Those that start Wine get an X
# server and a Wine prefix of their own.
#
# The environment names the packages (ROVELLA_ZIP, ROVELLA_SETUP), the version they carry
# (ROVELLA_VERSION), the source tree (ROVELLA_SOURCE_DIR) and the folder that holds each
# scenario's work (E2E_WORK_ROOT); CTest sets them all.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/harness.sh
source "$here/../e2e/harness.sh"
# shellcheck source=tests/e2e/screen.sh
source "$here/../e2e/screen.sh"
# shellcheck source=tests/winpackage/wine-harness.sh
source "$here/wine-harness.sh"
# shellcheck source=tests/winpackage/package-scenarios.sh
source "$here/package-scenarios.sh"

Scenario=${1:?usage: run-scenario.sh SCENARIO}
[[ $(type -t "$Scenario") == function ]] || Fail "no scenario named $Scenario"
: "${ROVELLA_ZIP:?the zip}" "${ROVELLA_SETUP:?the installer}" "${ROVELLA_VERSION:?the version}"
: "${ROVELLA_SOURCE_DIR:?the source tree}"
NeedTools

MakeWorkDir "$Scenario"
trap WineCleanUp EXIT
"$Scenario"
echo "passed: $Scenario"
