#!/bin/sh
# The engine core is the ground floor: the subsystems, backends and the program are built on it and register
# themselves with the world, so nothing under engine/core may include them. Prints every offending include
# as FILE:LINE: TEXT and fails when there is one.
core="${1:?usage: check_core_includes.sh ENGINE_CORE_DIR}"
[ -d "$core" ] || { echo "no such folder: $core" >&2; exit 2; }
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]engine/(render|audio|input|physics|headset|backend|program)/'
if grep -rnE "$pattern" "$core"; then
    echo "engine/core includes the layers above it (listed above); register them with the world instead" >&2
    exit 1
fi
exit 0
