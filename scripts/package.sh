#!/usr/bin/env bash
# Builds the Debian package from the committed sources in a scratch copy of the tree
# (dpkg-buildpackage writes beside the source folder) and checks it with lintian, which
# must report no error and no warning. The package lands in build-package/.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-buildpackage names any build dependency that is missing; these it needs itself.
for tool in dpkg-buildpackage dh lintian; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "Missing packages. Run as root, then run this script again:" >&2
        echo "  apt-get install -y dpkg-dev debhelper lintian" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tkwbench"
git ls-files -z | xargs -0 cp --parents -t "$work/tkwbench"
(cd "$work/tkwbench" && DEB_BUILD_OPTIONS="parallel=${TKW_JOBS:-$(nproc)}" \
    dpkg-buildpackage -us -uc -b >"$work/build.out" 2>&1) || {
    tail -n 15 "$work/build.out" | cut -c1-300
    exit 1
}

rm -rf build-package
mkdir build-package
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo build-package/
echo "built: $(cd build-package && ls ./*.deb)"
lintian --fail-on error,warning build-package/*.changes
