#!/usr/bin/env bash
# Builds the Debian source package and the binary package from the committed tree (HEAD,
# through git archive, so that nothing a build or an edit left in the working tree goes
# into the source tarball), in a scratch folder (dpkg-buildpackage writes beside the
# source folder), and checks both with lintian, which must report no error and no
# warning. The packages land in build-package/.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-buildpackage names any build dependency that is missing; these it needs itself.
for tool in dpkg-buildpackage dh lintian git; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "Missing packages. Run as root, then run this script again:" >&2
        echo "  apt-get install -y dpkg-dev debhelper lintian git" >&2
        exit 1
    fi
done
if ! git diff --quiet HEAD -- 2>/dev/null; then
    echo "package.sh: packaging HEAD; the changes not committed are left out" >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git archive --format=tar --prefix=tkwbench/ HEAD | tar -x -C "$work"
(cd "$work/tkwbench" && DEB_BUILD_OPTIONS="parallel=${TKW_JOBS:-$(nproc)}" \
    dpkg-buildpackage -us -uc >"$work/build.out" 2>&1) || {
    tail -n 15 "$work/build.out" | cut -c1-300
    exit 1
}

rm -rf build-package
mkdir build-package
cp "$work"/*.deb "$work"/*.dsc "$work"/*.tar.* "$work"/*.changes "$work"/*.buildinfo \
    build-package/
echo "built: $(cd build-package && ls ./*.deb ./*.dsc)"
# The .changes names the source package and the binary one: lintian checks both.
lintian --fail-on error,warning build-package/*.changes
