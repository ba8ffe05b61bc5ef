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

# The locale the cross-locale tests open analyses in (a comma as decimal separator).
TEST_LOCALE=de_DE.UTF-8

locale_missing() {
    ! locale -a 2> /dev/null | grep -qix 'de_DE\.utf-\?8'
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

need_locale=0
if locale_missing; then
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
    echo "Missing locale: $TEST_LOCALE"
    echo "Would run: ${SUDO:+$SUDO }localedef -i de_DE -c -f UTF-8 $TEST_LOCALE"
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
if locale_missing; then
    $SUDO localedef -i de_DE -c -f UTF-8 "$TEST_LOCALE"
fi
