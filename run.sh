#!/usr/bin/env bash
# Installs what is missing, builds, and starts Sumbly.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
sumbly_install_missing
sumbly_build
exec "$SUMBLY_BUILD/sumbly/sumbly"
