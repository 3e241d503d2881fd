#!/usr/bin/env bash
# Fails when a weak placeholder hides a real routine: a symbol that one
# object of the game's libraries defines weak and another defines strong
# (a static library never pulls the strong one in once the weak one
# satisfied the reference). Also fails when a routine of the game's C++
# code is defined with two different parameter lists (the wrong one stays
# in use without a link error).
# Usage: check_placeholders.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_placeholders.sh BUILD_DIR}
mapfile -t libs < <(find "$build" -name 'libvv_*.a' -not -path '*/_deps/*' | sort)
if [ ${#libs[@]} -eq 0 ]; then
    echo "check_placeholders: no libvv_*.a under $build" >&2
    exit 2
fi
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
# lib:object: address type symbol (mangled), then its demangled form.
for lib in "${libs[@]}"; do
    nm -A --defined-only "$lib" 2>/dev/null | awk -v lib="$(basename "$lib")" '
        NF >= 3 { n = split($1, a, ":"); print lib ":" a[n-1] "\t" $2 "\t" $3 }'
done > "$tmp"

status=0
# 1. Weak in one object, strong in another.
hidden=$(awk -F'\t' '
    $2 ~ /^[VW]$/ { weak[$3] = weak[$3] " " $1; next }
    $2 ~ /^[TDBRGS]$/ { strong[$3] = strong[$3] " " $1 }
    END { for (s in weak) if (s in strong) print s "\tweak in" weak[s] "; strong in" strong[s] }' "$tmp")
if [ -n "$hidden" ]; then
    echo "Weak placeholders that hide a real definition:"
    while IFS=$'\t' read -r sym where; do
        echo "  $(echo "$sym" | c++filt): $where"
    done <<< "$hidden"
    status=1
fi

# 2. The same routine or variable defined strong in two objects of the
# game's libraries: whichever object the linker pulls first wins.
twice=$(awk -F'\t' '$1 !~ /^libvv_(records|adpcm)\.a:/ && $2 ~ /^[TDBR]$/ {
        if (!(($3, $1) in seen)) { seen[$3, $1] = 1; n[$3]++; where[$3] = where[$3] " " $1 } }
    END { for (s in n) if (n[s] > 1) print s "\t" where[s] }' "$tmp")
if [ -n "$twice" ]; then
    echo "Defined in two objects:"
    while IFS=$'\t' read -r sym where; do
        echo "  $(echo "$sym" | c++filt):$where"
    done <<< "$twice"
    status=1
fi

# 3. One routine name defined in two objects with different parameter lists
# (overloads kept side by side in one module are deliberate).
dups=$(awk -F'\t' '$2 ~ /^[TW]$/ && $3 ~ /^_Z[0-9]/ { print $3 "\t" $1 }' "$tmp" | sort -u |
    while IFS=$'\t' read -r sym where; do
        printf '%s\t%s\n' "$(echo "$sym" | c++filt)" "$where"
    done | awk -F'\t' '$1 !~ /::/ && match($1, /^[A-Za-z_][A-Za-z0-9_]*\(/) {
        name = substr($1, 1, RLENGTH - 1)
        if (!((name, $2) in seenObj)) { seenObj[name, $2] = 1; objs[name]++ }
        if (!((name, $1) in seenSig)) { seenSig[name, $1] = 1; sigs[name]++ }
        list[name] = list[name] "\n    " $1 "  (" $2 ")"
    }
    END { for (k in objs) if (objs[k] > 1 && sigs[k] > 1) print k ":" list[k] }')
if [ -n "$dups" ]; then
    echo "Routines defined in two modules with different parameter lists:"
    echo "$dups" | sed 's/^/  /'
    status=1
fi

[ $status -eq 0 ] && echo "check_placeholders: ${#libs[@]} libraries, no hidden or mismatched routine"
exit $status
