#!/usr/bin/python3
"""Checks the release's build record as Debian's tools read it (python3-debian's Deb822): every
artefact SHA256SUMS names is named in one paragraph with that sum and its size, and nothing
else is; each paragraph lists every package of one Debian root the release made, at its version
there, and no other: no artefact's tool is this machine's own.
Usage: check-buildinfo.py DIST RECORD ROOTS"""
import os
import sys

from debian.deb822 import Deb822

dist, record, roots = sys.argv[1:]


def fail(why):
    sys.exit(f"{record}: {why}")


sums = {}
with open(os.path.join(dist, "SHA256SUMS"), encoding="ascii") as listed:
    for line in listed:
        digest, name = line.split()
        sums[name] = digest
packages_of = {}
for root in sorted(os.listdir(roots)):
    with open(os.path.join(roots, root, "packages"), encoding="utf-8") as listed:
        packages_of[root] = [line.strip() for line in listed if line.strip()]

named = {}
with open(record, encoding="utf-8") as text:
    paragraphs = list(Deb822.iter_paragraphs(text))
if not paragraphs:
    fail("no paragraph")
for paragraph in paragraphs:
    for field in ("Format", "Source", "Binary", "Architecture", "Version", "Checksums-Sha256",
                  "Build-Architecture", "Installed-Build-Depends"):
        if field not in paragraph:
            fail(f"a paragraph has no {field}")
    for line in paragraph["Checksums-Sha256"].split("\n"):
        if line.strip():
            digest, size, name = line.split()
            if name in named:
                fail(f"{name} is named twice")
            named[name] = digest
            if digest != sums.get(name):
                fail(f"{name}: {digest}, where SHA256SUMS says {sums.get(name)}")
            if int(size) != os.path.getsize(os.path.join(dist, name)):
                fail(f"{name}: size {size}")
    depends = [entry.strip() for entry in paragraph["Installed-Build-Depends"].split(",")]
    if depends not in packages_of.values():
        fail(f"the paragraph of {', '.join(named)} lists the packages of no root in {roots}")
if set(named) != set(sums):
    fail(f"names {sorted(named)}, where SHA256SUMS names {sorted(sums)}")
print(f"{record}: {len(paragraphs)} paragraphs, every artefact with its sum, every package "
      "of the root that built it")
