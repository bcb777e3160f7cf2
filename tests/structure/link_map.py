#!/usr/bin/env python3
"""The game's link map: each library's calls run one way down.

Reads the symbols of the built game libraries (nm). A symbol that one
library uses and a library of a higher layer defines must be declared in
that higher subsystem's service header; any other upward call is a breach.

Usage: link_map.py BUILD_DIR SOURCE_DIR [NM]   (prints each breach; exit 1 if any)
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from include_map import RANK, SERVICES, includes_of  # noqa: E402

LIBRARY = {'TOLV': 'tolv'}
NM = 'i686-w64-mingw32-nm'


def base_name(symbol):
    """refresh_unit_panel(int) -> refresh_unit_panel; ns::x -> x."""
    s = re.sub(r'\(.*$', '', symbol).strip()
    s = s.split('::')[-1]
    return s


def symbols(archive):
    out = subprocess.run([NM, '-C', archive], capture_output=True, text=True,
                         check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        m = re.match(r'^\s*(?:[0-9a-fA-F]+)?\s+([A-Za-z])\s+(.+)$', line)
        if not m:
            continue
        kind, name = m.group(1), m.group(2)
        if kind == 'U':
            undefined.add(name)
        elif kind.isupper() or kind in 'bdrt':
            if kind not in 'UN':
                defined.add(name)
    return defined, undefined - defined


def header_words(path):
    with open(path, errors='replace') as f:
        text = f.read()
    text = re.sub(r'//[^\n]*|/\*.*?\*/', '', text, flags=re.S)
    return set(re.findall(r'[A-Za-z_]\w*', text))


def service_words(source_dir, top):
    """The names a service header lists, with those of the plain headers
    of its own subsystem that it includes (its tables and records)."""
    path = os.path.join(source_dir, 'GAME', SERVICES[top])
    if not os.path.exists(path):
        return set()
    words = header_words(path)
    for target in includes_of(path):
        if target.split('/', 1)[0] == top and target != SERVICES[top]:
            plain = os.path.join(source_dir, 'GAME', target)
            if os.path.exists(plain):
                words |= header_words(plain)
    return words


def main(argv):
    global NM
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    build, source = argv[:2]
    if len(argv) == 3:
        NM = argv[2]
    defined_by = {}
    needs = {}
    for layer in RANK:
        lib = LIBRARY.get(layer, layer)
        archive = os.path.join(build, 'GAME', layer, 'lib%s.a' % lib)
        if not os.path.exists(archive):
            print('missing library %s' % archive)
            return 1
        d, u = symbols(archive)
        needs[layer] = u
        for name in d:
            defined_by.setdefault(name, set()).add(layer)
    words = {top: service_words(source, top) for top in SERVICES}
    breaches = []
    for layer, used in needs.items():
        for name in sorted(used):
            owners = defined_by.get(name)
            if not owners:
                continue
            if any(RANK[o] <= RANK[layer] for o in owners):
                continue
            for owner in sorted(owners):
                if base_name(name) not in words.get(owner, ()):
                    breaches.append('%s calls %s of %s outside %s' % (
                        layer, name, owner, SERVICES.get(owner)))
    for line in breaches:
        print(line)
    if breaches:
        print('%d upward calls outside the service headers' % len(breaches))
        return 1
    print('link map holds')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
