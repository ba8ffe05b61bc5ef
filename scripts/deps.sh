#!/usr/bin/env bash
# Installs the Debian packages Veltrax needs to build, run and test, when any is missing.
#   scripts/deps.sh            installs what is missing (with sudo when not root)
#   scripts/deps.sh --dry-run  only prints what it would install
# When every package is installed it runs no apt command at all.
set -euo pipefail

# fonts-liberation: the Arial-metric face the report layout is measured for (a report printed
# in another face runs longer). Real package names only: a virtual name (one that another package merely provides) is never
# reported installed, so it would ask for an install on every run.
PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev
    libqt6sql6-sqlite libqt6opengl6-dev libgl-dev
    libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core xdg-utils clang-format poppler-utils
    libreoffice-writer-nogui fonts-liberation locales
)

# The locales the cross-locale tests run in: de_DE (a comma as decimal separator, a point
# between thousands) and fr_FR (a comma, and a space between thousands).
TEST_LOCALES=(de_DE fr_FR)

missing_locales() {
    local have
    have="$(locale -a 2> /dev/null || true)"
    for l in "${TEST_LOCALES[@]}"; do
        if ! grep -qix "${l}\.utf-\?8" <<< "$have"; then
            echo "$l"
        fi
    done
}

dry_run=0
if [ "${1:-}" = "--dry-run" ]; then
    dry_run=1
fi

# One query for all of them; a package dpkg does not know is missing too (dpkg-query then
# exits non-zero, which must not end the script).
installed=" $({ dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true; } |
    awk '/ install ok installed$/ { printf "%s ", $1 }') "
missing=()
for p in "${PACKAGES[@]}"; do
    if [[ "$installed" != *" $p "* ]]; then
        missing+=("$p")
    fi
done

locales=()
while read -r l; do
    [ -n "$l" ] && locales+=("$l")
done <<< "$(missing_locales)"
need_locale=0
if [ ${#locales[@]} -gt 0 ]; then
    need_locale=1
fi
if [ ${#missing[@]} -eq 0 ] && [ "$need_locale" -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing packages: ${missing[*]}"
    echo "Would run: ${SUDO:+$SUDO }apt-get update && ${SUDO:+$SUDO }apt-get install -y --no-install-recommends ${missing[*]}"
fi
if [ "$need_locale" -eq 1 ]; then
    for l in "${locales[@]}"; do
        echo "Missing locale: $l.UTF-8"
        echo "Would run: ${SUDO:+$SUDO }localedef -i $l -c -f UTF-8 $l.UTF-8"
    done
fi
if [ "$dry_run" -eq 1 ]; then
    exit 0
fi
if [ -n "$SUDO" ] && ! command -v sudo > /dev/null; then
    echo "Not root and no sudo: install the packages above, then run this again." >&2
    exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
for l in "${locales[@]}"; do
    $SUDO localedef -i "$l" -c -f UTF-8 "$l.UTF-8"
done
