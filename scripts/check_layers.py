#!/usr/bin/env python3
"""Keeps the include directions of the build honest.

The build writes a manifest (one line per fact):
    target <name> <kind>        a target and its layer
    dep <name> <dependency>     a declared dependency (library or imported target)
    src <name> <absolute path>  a file the target lists

The check fails when
  - a source file under src/, app/, tests/, bench/ or fuzz/ is listed by no target,
    or by more than one;
  - a file includes a project header of a target that its own target does not
    depend on (directly or through its dependencies);
  - a file includes a header of a layer its layer may not see;
  - a file of a headless layer (platform, logic, headless tests) includes a
    Qt header;
  - a library or program of the system (platform, logic, ui, forms, app)
    depends on libcurl or OpenSSL, or on the network module: those are only
    reached through the module, which the platform layer loads on first use
    (a program that linked them would load them at every start);
  - a file includes a libcurl or OpenSSL header while its target does not
    depend on that library.

Run by CTest as "layer_check"; "layer_check_self_test" shows that each rule
catches what it should.
"""
import argparse
import os
import re
import sys
import tempfile

# Which layers a layer may include.
ALLOWED = {
    "platform": {"platform"},
    # The network module: platform headers only (its link fails on any call
    # into a project library), and no target includes it.
    "net": {"platform", "net"},
    "logic": {"platform", "logic"},
    "ui": {"platform", "ui"},
    "forms": {"platform", "logic", "ui", "forms"},
    "app": {"platform", "logic", "ui", "forms", "app"},
    "test": {"platform", "logic", "test"},
    "formtest": {"platform", "logic", "ui", "forms", "app", "test", "formtest"},
}
QT_LAYERS = {"ui", "forms", "app", "formtest"}
# The libraries that only the network module (and the tests' own peers) link,
# and the header folders that belong to them.
NET_LIBRARIES = {"CURL::libcurl", "OpenSSL::SSL", "OpenSSL::Crypto"}
NET_HEADERS = {"curl": {"CURL::libcurl"}, "openssl": {"OpenSSL::SSL", "OpenSSL::Crypto"}}
SYSTEM_KINDS = {"platform", "logic", "ui", "forms", "app"}
SOURCE_FOLDERS = ("src", "app", "tests", "bench", "fuzz")
SOURCE_EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*(/.*)?)$")


def read_manifest(path):
    kinds, deps, sources = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.strip().split(" ", 2)
            if len(parts) != 3:
                continue
            what, target, value = parts
            if what == "target":
                kinds[target] = value
                deps.setdefault(target, set())
                sources.setdefault(target, [])
            elif what == "dep":
                deps.setdefault(target, set()).add(value)
            elif what == "src":
                sources.setdefault(target, []).append(os.path.normpath(value))
    return kinds, deps, sources


def closure(target, deps, kinds):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        for d in deps.get(t, ()):
            if d in kinds and d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def libraries(target, reach, deps, kinds):
    """The libraries outside the project that a target links, directly or
    through the project targets it depends on."""
    found = set()
    for t in {target} | reach:
        found |= {d for d in deps.get(t, ()) if d not in kinds}
    return found


def project_files(root):
    found = []
    for folder in SOURCE_FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = [d for d in dirnames if d != "data"]
            for name in filenames:
                if name.endswith(SOURCE_EXTENSIONS):
                    found.append(os.path.normpath(os.path.join(dirpath, name)))
    return found


def check(manifest, root):
    """Returns the list of faults found (empty when all is well)."""
    kinds, deps, sources = read_manifest(manifest)
    faults = []
    owner = {}
    for target, files in sources.items():
        for f in files:
            if f in owner and owner[f] != target:
                faults.append(f"{rel(f, root)} is listed by both {owner[f]} and {target}")
            owner.setdefault(f, target)

    for f in project_files(root):
        if f not in owner:
            faults.append(f"{rel(f, root)} is listed by no target (add it to its CMakeLists.txt)")

    include_roots = [os.path.join(root, "src"), os.path.join(root, "tests"), os.path.join(root, "fuzz")]
    for target, files in sorted(sources.items()):
        kind = kinds[target]
        reach = closure(target, deps, kinds)
        linked = libraries(target, reach, deps, kinds)
        if kind in SYSTEM_KINDS:
            for d in sorted(deps.get(target, ())):
                if d in NET_LIBRARIES:
                    faults.append(f"{target} links {d}; only the network module may (it is loaded on first use)")
                elif kinds.get(d) == "net":
                    faults.append(f"{target} links the network module {d}; it is loaded on first use, never linked")
        for f in files:
            if not os.path.isfile(f):
                faults.append(f"{rel(f, root)} (listed by {target}) does not exist")
                continue
            with open(f, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    name = m.group(2)
                    where = f"{rel(f, root)}:{number}"
                    if m.group(1) == "<" and QT_HEADER.match(name):
                        if kind not in QT_LAYERS:
                            faults.append(f"{where}: <{name}> is Qt, and {target} is a {kind} library")
                        continue
                    needs = NET_HEADERS.get(name.split("/", 1)[0]) if "/" in name else None
                    if m.group(1) == "<" and needs is not None:
                        if not (needs & linked):
                            faults.append(f"{where}: <{name}> belongs to {' or '.join(sorted(needs))}, "
                                          f"which {target} does not link (only the network module does)")
                        continue
                    found = resolve(name, f, include_roots)
                    if found is None:
                        if m.group(1) == '"':
                            faults.append(f"{where}: \"{name}\" is no file of the project")
                        continue
                    other = owner.get(found)
                    if other is None or other == target:
                        continue
                    if kind == "net" and kinds[other] == "platform":
                        continue  # the interface it is loaded through; -z defs keeps it to headers
                    if kinds[other] in ("test", "formtest") and kinds[other] in ALLOWED[kind]:
                        continue  # test suites share their fixtures
                    if other not in reach:
                        faults.append(f"{where}: includes {rel(found, root)} of {other}, "
                                      f"which {target} does not depend on")
                    elif kinds[other] not in ALLOWED[kind]:
                        faults.append(f"{where}: includes {rel(found, root)} of {other} ({kinds[other]}); "
                                      f"a {kind} library may not see that layer")
    return faults


def resolve(name, including_file, include_roots):
    for base in [os.path.dirname(including_file)] + include_roots:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def rel(path, root):
    return os.path.relpath(path, root)


def self_test():
    """Builds small trees, each with one fault, and expects the check to see it."""
    cases = [
        ("clean", {}, 0),
        ("logic includes ui", {"src/l/L.cpp": '#include "u/U.h"\n'}, 1),
        ("logic includes Qt", {"src/l/L.cpp": "#include <QString>\n"}, 1),
        ("platform includes logic", {"src/p/P.cpp": '#include "l/L.h"\n'}, 1),
        ("ui includes logic", {"src/u/U.cpp": '#include "l/L.h"\n'}, 1),
        ("undeclared dependency", {"src/l/L.cpp": '#include "m/M.h"\n'}, 1),
        ("unknown project header", {"src/l/L.cpp": '#include "l/Gone.h"\n'}, 1),
        ("unlisted file", {"src/l/Extra.cpp": "\n"}, 1),
        ("headless test includes a widget header", {"tests/l/T.cpp": '#include "u/U.h"\n'}, 1),
        ("headless test includes Qt", {"tests/l/T.cpp": "#include <QApplication>\n"}, 1),
        ("forms may see logic and ui", {"src/f/F.cpp": '#include "l/L.h"\n#include "u/U.h"\n#include <QWidget>\n'}, 0),
        ("platform includes OpenSSL", {"src/p/P.cpp": "#include <openssl/evp.h>\n"}, 1),
        ("logic includes libcurl", {"src/l/L.cpp": "#include <curl/curl.h>\n"}, 1),
        ("net module includes logic", {"src/n/N.cpp": '#include "l/L.h"\n'}, 1),
        ("logic includes the net module", {"src/l/L.cpp": '#include "n/N.h"\n'}, 1),
        ("a test may include OpenSSL", {"tests/l/T.cpp": '#include "l/L.h"\n#include <openssl/ssl.h>\n'}, 0),
    ]
    base_files = {
        "src/p/P.h": "", "src/p/P.cpp": '#include "p/P.h"\n',
        "src/l/L.h": '#include "p/P.h"\n', "src/l/L.cpp": '#include "l/L.h"\n',
        "src/m/M.h": "", "src/m/M.cpp": "",
        "src/u/U.h": "#include <QWidget>\n", "src/u/U.cpp": '#include "u/U.h"\n',
        "src/f/F.cpp": '#include "l/L.h"\n',
        "tests/l/T.cpp": '#include "l/L.h"\n',
        "src/n/N.h": '#include "p/P.h"\n#include <openssl/x509.h>\n',
        "src/n/N.cpp": '#include "n/N.h"\n#include <curl/curl.h>\n',
    }
    targets = [
        ("tx_p", "platform", ["src/p/P.h", "src/p/P.cpp"], []),
        ("tx_l", "logic", ["src/l/L.h", "src/l/L.cpp"], ["tx_p"]),
        ("tx_m", "logic", ["src/m/M.h", "src/m/M.cpp"], ["tx_p"]),
        ("tx_u", "ui", ["src/u/U.h", "src/u/U.cpp"], ["tx_p", "Qt6::Widgets"]),
        ("tx_f", "forms", ["src/f/F.cpp"], ["tx_l", "tx_u"]),
        ("test_l", "test", ["tests/l/T.cpp"], ["tx_l", "tx_u", "OpenSSL::SSL"]),
        ("tx_n", "net", ["src/n/N.h", "src/n/N.cpp"], ["CURL::libcurl", "OpenSSL::SSL"]),
    ]
    # Cases that change what a target links: (title, target, extra deps, faults).
    link_cases = [
        ("platform links OpenSSL", "tx_p", ["OpenSSL::Crypto"], 1),
        ("logic links libcurl", "tx_m", ["CURL::libcurl"], 1),
        ("a program links the net module", "tx_f", ["tx_n"], 1),
        ("a test links the net module", "test_l", ["tx_n"], 0),
    ]
    cases = [(title, changes, expected, {}) for title, changes, expected in cases]
    cases += [(title, {}, expected, {target: extra}) for title, target, extra, expected in link_cases]
    failures = 0
    for title, changes, expected, extra_deps in cases:
        with tempfile.TemporaryDirectory() as root:
            files = dict(base_files)
            files.update(changes)
            for path, content in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as out:
                    out.write(content)
            manifest = os.path.join(root, "manifest.txt")
            with open(manifest, "w", encoding="utf-8") as out:
                for name, kind, srcs, ds in targets:
                    out.write(f"target {name} {kind}\n")
                    for d in ds + extra_deps.get(name, []):
                        out.write(f"dep {name} {d}\n")
                    for s in srcs:
                        out.write(f"src {name} {os.path.join(root, s)}\n")
            faults = check(manifest, root)
            if len(faults) != expected:
                failures += 1
                print(f"FAIL {title}: expected {expected} fault(s), got {len(faults)}: {faults}")
            else:
                print(f"ok   {title}")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--manifest")
    parser.add_argument("--root")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.manifest or not args.root:
        parser.error("--manifest and --root are needed")
    faults = check(args.manifest, os.path.abspath(args.root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layer fault(s)")
        return 1
    print("layers ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
