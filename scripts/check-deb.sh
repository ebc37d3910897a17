#!/usr/bin/env bash
# Checks a Debian package of an edition: its contents (program, kalvor-cli, data set,
# licence, command on the path, desktop entry, icons), the desktop entry with
# desktop-file-validate, its dependencies, and kalvor-cli info run from the unpacked tree.
#   scripts/check-deb.sh PACKAGE.deb
set -euo pipefail
deb="$1"
name=$(dpkg-deb --field "$deb" Package)
dir="opt/$name"
fail() { echo "check-deb: $*" >&2; exit 1; }

listing=$(dpkg-deb --contents "$deb")
contents=$(awk '{print $6}' <<<"$listing")
for path in "./$dir/kalvor" "./$dir/kalvor-cli" "./$dir/License.txt" "./$dir/Data/" \
    "./usr/bin/kalvor" "./usr/share/applications/$name.desktop" \
    "./usr/share/icons/hicolor/48x48/apps/$name.png" \
    "./usr/share/icons/hicolor/256x256/apps/$name.png"; do
    grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
grep -q "^\./$dir/[^/]*/Database/Data\.kdb$" <<<"$contents" || fail "no data set in $dir"
grep -q "^\./$dir/[^/]*/City\.kmap$" <<<"$contents" || fail "no directory database in $dir"
outside=$(grep -v -e "^\./$dir/" -e "^\./usr/bin/kalvor$" -e "^\./usr/share/applications/" \
    -e "^\./usr/share/icons/hicolor/" -e "^\./usr/share/doc/" -e "/$" <<<"$contents" || true)
[[ -z "$outside" ]] || fail "files outside the package's folder: $outside"
grep -qF "./usr/bin/kalvor -> ../../$dir/kalvor" <<<"$listing" ||
    fail "/usr/bin/kalvor is not a link to the program"

depends=$(dpkg-deb --field "$deb" Depends)
grep -q "libqt6widgets6" <<<"$depends" || fail "dependencies lack Qt (dpkg-shlibdeps?): $depends"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/$name.desktop"
HOME="$tree/home" XDG_DATA_HOME="$tree/home/data" XDG_CONFIG_HOME="$tree/home/config" \
    "$tree/$dir/kalvor-cli" info >"$tree/info.txt" || { cat "$tree/info.txt"; fail "kalvor-cli info failed"; }
grep -q "required files:  16 of 16 present" "$tree/info.txt" || fail "the data set is incomplete"
[[ "$name" == kalvor-demo ]] || grep -q "^source: .*OpenStreetMap contributors, ODbL" "$tree/info.txt" ||
    fail "kalvor-cli info names no source"
echo "check-deb: $deb: contents, desktop entry, dependencies and kalvor-cli info are fine"
echo "Depends: $depends"
