#!/usr/bin/env python3
"""Checks the shared libraries a program names in its ELF dynamic section
(DT_NEEDED), as the dynamic loader reads them before main().

    check_needed.py FILE --absent libcurl libssl libcrypto
    check_needed.py FILE --present libcurl

A name matches a NEEDED entry when the entry is that name followed by "." or
"-" ("libssl" matches "libssl.so.3", not "libssl3x.so"). --absent fails when
any of the names is needed, --present when one of them is not. With --ldd the
libraries that those pull in (as `ldd` lists them) count too.

Run by CTest ("tessrix_loads_no_network_libraries"): Tessrix reaches libcurl
and OpenSSL only through the network module, loaded on first use.
"""
import argparse
import shutil
import struct
import subprocess
import sys

SHT_DYNAMIC = 6
DT_NULL = 0
DT_NEEDED = 1


def needed(path):
    """The DT_NEEDED entries of an ELF file, in order."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF":
        raise ValueError(f"{path} is no ELF file")
    wide = {1: False, 2: True}.get(data[4])
    order = {1: "<", 2: ">"}.get(data[5])
    if wide is None or order is None:
        raise ValueError(f"{path}: unknown ELF class or byte order")
    if wide:
        shoff, = struct.unpack_from(order + "Q", data, 0x28)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x3A)
        section = order + "IIQQQQIIQQ"
        entry = order + "qQ"
    else:
        shoff, = struct.unpack_from(order + "I", data, 0x20)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x2E)
        section = order + "IIIIIIIIII"
        entry = order + "iI"
    sections = [struct.unpack_from(section, data, shoff + i * shentsize) for i in range(shnum)]
    names = []
    for _name, kind, _flags, _addr, offset, size, link, _info, _align, entsize in sections:
        if kind != SHT_DYNAMIC:
            continue
        strtab = sections[link]
        str_offset = strtab[4]
        step = entsize or struct.calcsize(entry)
        for pos in range(offset, offset + size, step):
            tag, value = struct.unpack_from(entry, data, pos)
            if tag == DT_NULL:
                break
            if tag == DT_NEEDED:
                start = str_offset + value
                names.append(data[start:data.index(b"\0", start)].decode())
    return names


def ldd_names(path):
    """Sonames that `ldd` lists for the file (the whole tree of libraries)."""
    out = subprocess.run(["ldd", path], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in out.splitlines() if line.strip()]


def matches(entry, name):
    return entry == name or entry.startswith(name + ".") or entry.startswith(name + "-")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("file")
    parser.add_argument("--absent", nargs="*", default=[])
    parser.add_argument("--present", nargs="*", default=[])
    parser.add_argument("--ldd", action="store_true", help="also check what ldd lists (when ldd exists)")
    args = parser.parse_args()

    lists = [("NEEDED", needed(args.file))]
    if args.ldd and shutil.which("ldd"):
        lists.append(("ldd", ldd_names(args.file)))
    faults = []
    for what, entries in lists:
        for name in args.absent:
            hits = [e for e in entries if matches(e, name)]
            if hits:
                faults.append(f"{args.file}: {what} names {', '.join(hits)}")
        for name in args.present:
            if not any(matches(e, name) for e in entries):
                faults.append(f"{args.file}: {what} does not name {name}")
    print(f"{args.file} NEEDED: {' '.join(lists[0][1])}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
