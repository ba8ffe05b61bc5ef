#!/usr/bin/env bash
# scripts/deps.sh against stand-ins for dpkg-query, apt-get and sudo: with every package
# installed it runs no apt command; with one missing it names it, and --dry-run installs
# nothing.
set -euo pipefail
deps="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT

cat > "$fake/dpkg-query" <<'SH'
#!/usr/bin/env bash
# Prints every asked package as installed except the one named in MISSING.
for a in "$@"; do
    case "$a" in -*) continue ;; esac
    if [ "$a" = "${MISSING:-}" ]; then
        echo "$a unknown ok not-installed"
    else
        echo "$a install ok installed"
    fi
done
SH
for cmd in apt-get sudo; do
    printf '#!/usr/bin/env bash\necho "%s $*" >> "%s/calls"\n' "$cmd" "$fake" > "$fake/$cmd"
done
chmod +x "$fake"/*

out="$(PATH="$fake:$PATH" "$deps")"
if [ -e "$fake/calls" ] || [ -n "$out" ]; then
    echo "FAIL: with everything installed deps.sh printed '$out' and ran: $(cat "$fake/calls" 2> /dev/null)"
    exit 1
fi

out="$(MISSING=qt6-svg-dev PATH="$fake:$PATH" "$deps" --dry-run)"
if [ -e "$fake/calls" ] || [[ "$out" != *"Missing packages: qt6-svg-dev"* ]]; then
    echo "FAIL: the dry run printed '$out' and ran: $(cat "$fake/calls" 2> /dev/null)"
    exit 1
fi

MISSING=qt6-svg-dev PATH="$fake:$PATH" "$deps" > /dev/null
if ! grep -q "apt-get install .*qt6-svg-dev" "$fake/calls"; then
    echo "FAIL: a missing package was not installed: $(cat "$fake/calls")"
    exit 1
fi
echo "deps.sh: no apt command when nothing is missing; installs only what is missing"
