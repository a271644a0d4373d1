#!/usr/bin/env bash
# Runs one scenario of the Windows packages: run-scenario.sh NAME. Those that start Wine get an X
# server and a Wine prefix of their own.
#
# The environment names the packages (ROVELLA_ZIP, ROVELLA_SETUP), the version they carry
# (ROVELLA_VERSION), the installers of an older and of a newer version (ROVELLA_OLDER_SETUP,
# ROVELLA_NEWER_SETUP, whose versions are ROVELLA_OLDER_VERSION and ROVELLA_NEWER_VERSION), the
# source tree (ROVELLA_SOURCE_DIR) and the folder that holds each scenario's work (E2E_WORK_ROOT);
# CTest sets them all.
#
# Whatever ends the scenario, its clean-up ends what it started: a failure, the end of the
# scenario's time limit (CTest runs it under `timeout`, which signals the scenario's whole process
# group before CTest's own limit, whose SIGKILL no clean-up would survive), or a signal from the
# caller. The signal's trap says where the scenario was.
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
: "${ROVELLA_OLDER_SETUP:?an older installer}" "${ROVELLA_OLDER_VERSION:?its version}"
: "${ROVELLA_NEWER_SETUP:?a newer installer}" "${ROVELLA_NEWER_VERSION:?its version}"
: "${ROVELLA_SOURCE_DIR:?the source tree}"
NeedTools

MakeWorkDir "$Scenario"
trap WineCleanUp EXIT
for signal in TERM INT HUP; do
    # shellcheck disable=SC2064 # the signal's name, as it is now
    trap "EndedBy $signal" $signal
done
"$Scenario"
echo "passed: $Scenario"
