#!/usr/bin/env python3
# Every relative link in README.md and docs/*.md must name a file or folder
# that exists; an anchor must name a heading of its file.
import os, re, sys, glob
root = sys.argv[1]
files = [os.path.join(root, 'README.md')] + sorted(glob.glob(os.path.join(root, 'docs', '*.md')))
def anchors(path):
    out = set()
    for line in open(path, encoding='utf-8'):
        m = re.match(r'#+\s+(.*)', line)
        if m:
            a = re.sub(r'[^\w\- ]', '', m.group(1).strip().lower()).replace(' ', '-')
            out.add(a)
    return out
bad = 0
for f in files:
    text = open(f, encoding='utf-8').read()
    for target in re.findall(r'\]\(([^)\s]+)\)', text):
        if re.match(r'[a-z]+:', target):
            continue
        path, _, anchor = target.partition('#')
        full = os.path.normpath(os.path.join(os.path.dirname(f), path)) if path else f
        if not os.path.exists(full):
            print(f'{os.path.relpath(f, root)}: {target}: no such file'); bad = 1
        elif anchor and full.endswith('.md') and anchor not in anchors(full):
            print(f'{os.path.relpath(f, root)}: {target}: no such heading'); bad = 1
print('links: all found' if not bad else 'links: some missing')
sys.exit(bad)
