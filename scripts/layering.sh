#!/usr/bin/env bash
# Fails when a file in src/ includes one of our headers from a module it may not use,
# when a header declares a type of such a module, or when includes go round in a circle
# larger than a header and its source.
# Each module may include itself, the modules listed here and Qt.
set -euo pipefail
src=${1:?usage: layering.sh SRC_DIR}

declare -A allowed=(
    [platform]=""
    [core]="platform"
    [results]="core platform"
    [sysinfo]="core platform"
    [output]="results core platform"
    [records]="results sysinfo output core platform"
    [history]="records results sysinfo output core platform"
    [bench]="history results records sysinfo output core platform"
    [dialogs]="results sysinfo core platform"
    [tools]="results sysinfo core platform"
    [help]="results sysinfo core platform"
    [app]="bench history records output results sysinfo dialogs tools help core platform"
    [main.cpp]="app"
)

status=0
while IFS= read -r file; do
    rel=${file#"$src"/}
    module=${rel%%/*}
    if [[ -z ${allowed[$module]+set} ]]; then
        echo "$rel: not in a known module" >&2
        status=1
        continue
    fi
    while IFS= read -r target; do
        [[ $target == "$module" ]] && continue
        if [[ " ${allowed[$module]} " != *" $target "* ]]; then
            echo "$rel: includes $target/, which $module/ may not use" >&2
            status=1
        fi
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file")
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

# A header may not name, even by a forward declaration, a type that a module it may not
# use defines: such a name ties it to that module as an include would.
declare -A owner=()
while IFS= read -r file; do
    rel=${file#"$src"/}
    while IFS= read -r type; do
        owner[$type]=${rel%%/*}
    done < <(sed -n 's/^\(class\|struct\)[[:space:]]\+\([A-Za-z_0-9]\+\)\([[:space:]]*[:{].*\)\?$/\2/p' "$file")
done < <(find "$src" -name '*.h' | sort)
while IFS= read -r file; do
    rel=${file#"$src"/}
    module=${rel%%/*}
    [[ -n ${allowed[$module]+set} ]] || continue
    while IFS= read -r type; do
        defined=${owner[$type]:-}
        [[ -z $defined || $defined == "$module" ]] && continue
        if [[ " ${allowed[$module]} " != *" $defined "* ]]; then
            echo "$rel: declares $type of $defined/, which $module/ may not use" >&2
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*\(class\|struct\)[[:space:]]\+\([A-Za-z_0-9]\+\)\b.*/\2/p' "$file")
done < <(find "$src" -name '*.h' | sort)

# A header and its source are one unit; an edge is a unit including another.
edges=()
while IFS= read -r file; do
    rel=${file#"$src"/}
    unit=${rel%.*}
    dir=$(dirname "$rel")
    while IFS= read -r included; do
        if [[ -f $src/$included ]]; then
            target=$included
        elif [[ -f $src/$dir/$included ]]; then
            target=$dir/$included
        else
            continue
        fi
        target=${target%.*}
        [[ $target == "$unit" ]] || edges+=("$unit $target")
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*|\1|p' "$file")
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)
if ((${#edges[@]})) && ! loops=$(printf '%s\n' "${edges[@]}" | tsort 2>&1 >/dev/null); then
    echo "includes go round in a circle:" >&2
    echo "$loops" >&2
    status=1
fi
exit $status
