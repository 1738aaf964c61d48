#!/usr/bin/env bash
# Sets up, builds and runs every test, under a private virtual X display when no display
# answers.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
tools/with-display.sh tools/run-tests.sh
