#!/bin/sh
# Runs a test executable with its fixture databases on the test server;
# exit code 77 (skipped) when no server was started for this run.
if [ -z "${TRENOVA_TEST_SERVER:-}" ]; then
  echo "skipped: no Firebird test server (TRENOVA_TEST_SERVER is not set; scripts/trenova-dev.sh test starts one)"
  exit 77
fi
exec "$@"
