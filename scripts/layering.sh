#!/usr/bin/env bash
# Fails when a file in src/ includes one of our headers from a module it may not use, when
# a room of the platform layer includes another room, when the program includes a test
# double, when a file names a type of such a module (a forward declaration or an
# elaborated name such as `class X *`), or when includes go round in a circle larger than a
# header and its source.
#   layering.sh SRC_DIR [COMPILER]
# The compiler resolves the includes (-H under -MM -MG: every spelling, <...> or "../",
# lands on the file it opens; Qt's headers are not needed), so the rules below see files,
# not spellings. Each module may include itself, the modules listed here and Qt.
set -euo pipefail
src=$(cd "${1:?usage: layering.sh SRC_DIR [COMPILER]}" && pwd)
cxx=${2:-${CXX:-c++}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$src"
find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort >"$work/files"

# One line per header the compiler opens: FILE DEPTH PATH (PATH as it spelled it).
# shellcheck disable=SC2016
# Each batch writes a file of its own: parallel writers to one file split lines.
xargs -P "$(nproc)" -n 16 sh -c '
    out=$1; cxx=$2; shift 2
    for f; do
        if ! "$cxx" -std=c++20 -x c++ -MM -MG -H -w -I. "$f" >/dev/null 2>"$out.err.$$"; then
            cat "$out.err.$$" >&2
            exit 1
        fi
        sed -n "s|^\(\.*\) \(.*\)|$f \1 \2|p" "$out.err.$$"
    done >"$out.$$"' sh "$work/opened" "$cxx" <"$work/files"
cat "$work"/opened.[0-9]* >"$work/opened"

perl -e '
use strict;
use warnings;

my %allowed = (
    "platform" => [],
    "core"     => [qw(platform)],
    "results"  => [qw(core platform)],
    "sysinfo"  => [qw(core platform)],
    "output"   => [qw(results core platform)],
    "records"  => [qw(results sysinfo output core platform)],
    "history"  => [qw(records results sysinfo output core platform)],
    "bench"    => [qw(history results records sysinfo output core platform)],
    "dialogs"  => [qw(results sysinfo core platform)],
    "tools"    => [qw(results sysinfo core platform)],
    "help"     => [qw(results sysinfo core platform)],
    "compare"  => [qw(results records sysinfo output core platform)],
    "app"      => [qw(compare bench history records output results sysinfo dialogs tools help core platform)],
    "main.cpp" => [qw(app)],
);

# The place of a file: its module, or for the platform layer its room ("platform/dos"),
# "platform/testing" for the doubles and "platform" for the files at its root.
sub place {
    my ($rel) = @_;
    return "platform/$1" if $rel =~ m{^platform/([^/]+)/};
    return $1 if $rel =~ m{^([^/]+)/};
    return $rel;
}
sub module { my ($p) = @_; $p =~ s{/.*}{}; return $p; }
sub room { my ($p) = @_; return $p =~ m{^platform/(?!testing$)} ? 1 : 0; }

# Whether a file of place $from may use a file or type of place $to.
sub mayUse {
    my ($from, $to) = @_;
    return 1 if $from eq $to;
    return 0 if $to eq "platform/testing" && $from ne "platform/testing";
    my ($fm, $tm) = (module($from), module($to));
    if ($fm eq "platform") {
        return 0 if $tm ne "platform";
        # A room uses its own room and the root; the root and the doubles use every room.
        return room($from) ? $to eq "platform" : 1;
    }
    return 1 if $fm eq $tm;
    return scalar grep { $_ eq $tm } @{ $allowed{$fm} };
}

sub normal {
    my ($path) = @_;
    my @parts;
    for my $part (split m{/+}, $path) {
        next if $part eq "." || $part eq "";
        if ($part eq "..") { pop @parts; next; }
        push @parts, $part;
    }
    return join "/", @parts;
}

my $status = 0;
sub fail { print STDERR "$_[0]\n"; $status = 1; }

open my $list, "<", "$ARGV[0]/files" or die;
chomp(my @files = <$list>);
my %known = map { $_ => 1 } @files;
for my $rel (@files) {
    fail("$rel: not in a known module") unless exists $allowed{ module(place($rel)) };
}

# Includes. Modules: each include the file itself makes (depth 1). Rooms: every file the
# compiler opens for it, so that a room reaching another room through a root header fails
# too. A header already opened is not opened again; the allowed sets are closed under
# inclusion, so where it is first opened decides.
my %edges;
open my $opened, "<", "$ARGV[0]/opened" or die;
while (<$opened>) {
    chomp;
    my ($rel, $dots, $path) = split / /, $_, 3;
    my $target = normal($path);
    next unless $known{$target};
    my ($from, $to) = (place($rel), place($target));
    next unless exists $allowed{ module($from) };
    my $depth = length $dots;
    if ($depth == 1) {
        (my $unit = $rel) =~ s/\.[^.]*$//;
        (my $other = $target) =~ s/\.[^.]*$//;
        $edges{"$unit $other"} = 1 if $unit ne $other;
        fail("$rel: includes $target, which $from/ may not use") unless mayUse($from, $to);
    } elsif (room($from) && !mayUse($from, $to)) {
        fail("$rel: reaches $target (through its includes), which $from/ may not use");
    }
}

# Names. A file may not name, even by a forward declaration or an elaborated type name, a
# type that a module it may not use defines: the name ties it to that module as an include
# would. Comments and literals are left out first.
sub code {
    my ($rel) = @_;
    open my $in, "<", $rel or die "$rel: $!";
    local $/;
    my $text = <$in>;
    # Newlines stay, so that a line number still names the line.
    $text =~ s{//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27}{(my $gone = $&) =~ tr/\n//cd; " $gone"}gse;
    return $text;
}
my %owners;
my %texts = map { $_ => code($_) } @files;
for my $rel (grep { /\.h$/ } @files) {
    while ($texts{$rel} =~ m{^(?:template\s*<[^>\n]*>\s*)?(?:class|struct|union|enum(?:\s+(?:class|struct))?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\b\s*)?(?::|\{|$)}mg) {
        $owners{$1}{ place($rel) } = 1;
    }
}
for my $rel (@files) {
    my $from = place($rel);
    next unless exists $allowed{ module($from) };
    my %seen;
    while ($texts{$rel} =~ m{\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:::)?(?:\w+\s*::\s*)*(\w+)}g) {
        my $type = $1;
        next if $seen{$type}++ || !$owners{$type};
        my @places = sort keys %{ $owners{$type} };
        next if grep { mayUse($from, $_) } @places;
        fail("$rel: names $type of $places[0]/, which $from/ may not use");
    }
}

# File calls. Every call that reaches the file system goes through the file operations seam
# (platform/dos/fileoperations.h), so that tests can put a faulty disk under it; only its
# host side, the test doubles and the host services of the system/, devices/ and progress/
# rooms (progress/: the line on a terminal, the socket of the session bus) make them, and
# the history/ room, whose database engine opens its file itself. Qt file classes count,
# but for their name and path helpers; the common POSIX names count where called as ::name
# (a member of the same name is no file call).
my $hostSide = qr{^platform/(?:dos/fileoperations\.cpp$|testing/|system/|devices/|progress/|history/)};
my $qtFiles = qr{\b(?:QFile|QDir|QFileInfo|QSaveFile|QTemporaryFile|QTemporaryDir|QDirIterator|QLockFile|QFileSystemWatcher|QStorageInfo)\b(?!::(?:encodeName|decodeName|cleanPath|homePath)\b)};
my $posix = qr{(?<![\w.>:])(?:::)?(?:openat2?|creat|readdir(?:_r)?|opendir|fdopendir|closedir|scandir|renameat2?|lstat|fstat|fstatat|statx|statvfs|fstatvfs|unlinkat|mkdirat|rmdir|getcwd|chdir|fchdir|faccessat|readlink(?:at)?|linkat|symlink(?:at)?|chmod|fchmod|chown|fchown|lchown|fsync|fdatasync|flock|truncate|ftruncate|realpath|mkstemp|mkdtemp|nftw|fopen|fdopen|freopen)\s*\(|(?<![\w.>:])::(?:open|read|write|close|stat|rename|unlink|remove|mkdir|access|link)\s*\(};
my $standard = qr{\bstd::(?:filesystem\b|[io]?fstream\b)};
for my $rel (@files) {
    next if $rel =~ $hostSide;
    (my $text = $texts{$rel}) =~ s{^[ \t]*#[^\n]*}{}mg;
    my $line = 0;
    for (split /\n/, $text) {
        ++$line;
        fail("$rel:$line: calls the file system past the file operations seam: $&")
            if /$qtFiles|$posix|$standard/;
    }
}

# A header and its source are one unit; an edge is a unit including another.
my %next;
for (keys %edges) { my ($a, $b) = split / /; push @{ $next{$a} }, $b; }
my (%state, @path);
sub visit {
    my ($unit) = @_;
    $state{$unit} = 1;
    push @path, $unit;
    for my $to (sort @{ $next{$unit} || [] }) {
        if (($state{$to} // 0) == 1) {
            my @ring = @path;
            shift @ring while $ring[0] ne $to;
            fail("includes go round in a circle: " . join(" -> ", @ring, $to));
        } elsif (!$state{$to}) {
            visit($to);
        }
    }
    pop @path;
    $state{$unit} = 2;
}
visit($_) for sort keys %next;
exit $status;
' "$work"
