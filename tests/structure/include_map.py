#!/usr/bin/env python3
"""The game's include map: calls run one way down.

Layers from the bottom: shell, data, rules and board, then screens, ai,
editor and modem, then TOLV. A file may include any header of its own
layer or a lower one. A header of a higher layer may be included only if it
is that subsystem's service header, the one list of what the layers below
it ask of it. A service header includes only system headers, shell headers,
other service headers and plain headers of its own subsystem that themselves
include no more than that, so that a lower layer sees through it only what
it lists.

Usage: include_map.py [ROOT] [--layer NAME]   (prints each breach; exit 1 if any)
"""
import os
import re
import sys

RANK = {
    'shell': 1,
    'data': 2,
    'rules': 3, 'board': 3,
    'screens': 4, 'ai': 4, 'editor': 4, 'modem': 4,
    'TOLV': 5,
}

SERVICES = {
    'data': 'data/data_services.h',
    'rules': 'rules/rules_services.h',
    'board': 'board/board_services.h',
    'screens': 'screens/screen_services.h',
    'ai': 'ai/ai_services.h',
    'editor': 'editor/editor_services.h',
    'modem': 'modem/modem_services.h',
    'TOLV': 'TOLV/tolv_services.h',
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def breaches(root, only=None):
    game = os.path.join(root, 'GAME')
    found = []
    for layer in RANK:
        if only and layer != only:
            continue
        folder = os.path.join(game, layer)
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, errors='replace') as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    target = m.group(1)
                    top = target.split('/', 1)[0]
                    if '/' not in target or top not in RANK:
                        continue
                    if RANK[top] <= RANK[layer]:
                        continue
                    if SERVICES.get(top) == target:
                        continue
                    line = text.count('\n', 0, m.start()) + 1
                    found.append('%s:%d: %s includes %s' % (
                        os.path.relpath(path, root), line, layer, target))
    for top, service in SERVICES.items():
        path = os.path.join(game, service)
        if not os.path.exists(path):
            continue
        for target in includes_of(path):
            if not plain_for_service(game, top, target, True):
                found.append('%s: service header includes %s' % (
                    os.path.relpath(path, root), target))
    return found


def includes_of(path):
    with open(path, errors='replace') as f:
        return INCLUDE.findall(f.read())


def plain_for_service(game, top, target, follow):
    first = target.split('/', 1)[0]
    if '/' not in target or first not in RANK:
        return True
    if first == 'shell' or target in SERVICES.values():
        return True
    if first != top or not follow:
        return False
    path = os.path.join(game, target)
    if not os.path.exists(path):
        return False
    return all(plain_for_service(game, top, t, False) for t in includes_of(path))


def main(argv):
    root = '.'
    only = None
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == '--layer':
            only = args.pop(0)
        else:
            root = a
    found = breaches(root, only)
    for line in found:
        print(line)
    if found:
        print('%d includes climb above their layer outside the service headers' % len(found))
        return 1
    print('include map holds')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
