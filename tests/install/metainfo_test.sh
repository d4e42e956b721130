#!/usr/bin/env bash
# The AppStream entry gets no error, warning or hint short of the pedantic
# ones from AppStream's own validator, without the network.
# Usage: metainfo_test.sh METAINFO_FILE
set -euo pipefail
if ! command -v appstreamcli >/dev/null; then
  echo "skipped: appstreamcli is not installed (Debian's appstream package)"
  exit 77
fi
appstreamcli validate --no-net --strict "$1"
