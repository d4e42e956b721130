#!/usr/bin/env python3
"""Builds the icon library of the stand-in Windows folder.

The bar's group settings offer "icon 0 of system/Shell32.dll under the
Windows folder" as a group's default icon, and "<" and ">" step through the
other icons of that file. On this desktop the file is a resource-only
Windows library of our own: a 32-bit PE DLL with one .rsrc section whose
icon groups are, in this order,

  0  an application window with a blue title bar (the default icon)
  1  a yellow folder
  2  a document page with a folded corner
  3  a monitor
  4  a gear

each as a 16 x 16 and a 32 x 32 image of 32 bits a pixel with alpha and a
matching AND mask. The output depends on nothing but these scripts: no time
stamps, fixed layout, so a rerun gives the same bytes.

The pictures are drawn in shell32_icons.py beside this script. Run it from
anywhere; it rewrites data/windows/system/Shell32.dll. The build only copies
the committed file.
"""

import pathlib
import struct
import sys

sys.dont_write_bytecode = True  # leave no cache of the pictures in the source tree
from shell32_icons import ICONS  # noqa: E402


def dib(canvas):
    """A bitmap image of an icon: header, bottom-up BGRA rows, AND mask."""
    side = canvas.side
    mask_stride = (side + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0,
                         side * side * 4 + side * mask_stride, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    for row in reversed(canvas.pixels):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


# The resource section, loaded at this address of the image.
RSRC_RVA = 0x1000
RT_ICON = 3
RT_GROUP_ICON = 14
LANG_NEUTRAL = 0


def align(value, multiple):
    return (value + multiple - 1) // multiple * multiple


def directory(entries):
    """A resource directory of numbered entries: (id, offset, is a directory)."""
    out = struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries))
    for number, offset, subdirectory in sorted(entries):
        out += struct.pack("<II", number, offset | (0x80000000 if subdirectory else 0))
    return out


def resource_section(groups):
    """The .rsrc bytes for a list of groups, each a list of canvases.

    Icon images are numbered 1, 2, ... across all groups and the groups 1, 2,
    ... in order, so that group index i is resource number i + 1.
    """
    icons = []  # (id, bytes)
    group_data = []  # (id, bytes)
    for group_number, canvases in enumerate(groups, start=1):
        entries = b""
        for canvas in canvases:
            image = dib(canvas)
            icon_id = len(icons) + 1
            icons.append((icon_id, image))
            entries += struct.pack("<BBBBHHIH", canvas.side % 256, canvas.side % 256, 0, 0, 1,
                                   32, len(image), icon_id)
        group_data.append((group_number, struct.pack("<HHH", 0, 1, len(canvases)) + entries))

    # Three levels (type, name, language), then the data entries, then the data.
    leaves = [(RT_ICON, number, data) for number, data in icons] + \
             [(RT_GROUP_ICON, number, data) for number, data in group_data]
    root_size = 16 + 2 * 8
    icon_dir = root_size
    group_dir = icon_dir + 16 + 8 * len(icons)
    language_dirs = group_dir + 16 + 8 * len(group_data)
    data_entries = language_dirs + 24 * len(leaves)
    blobs = data_entries + 16 * len(leaves)

    blob_offsets = []
    offset = blobs
    for _, _, data in leaves:
        offset = align(offset, 8)
        blob_offsets.append(offset)
        offset += len(data)
    size = offset

    out = directory([(RT_ICON, icon_dir, True), (RT_GROUP_ICON, group_dir, True)])
    for kind in (RT_ICON, RT_GROUP_ICON):
        out += directory([(number, language_dirs + 24 * i, True)
                          for i, (leaf_kind, number, _) in enumerate(leaves) if leaf_kind == kind])
    for i in range(len(leaves)):
        out += directory([(LANG_NEUTRAL, data_entries + 16 * i, False)])
    for (_, _, data), blob in zip(leaves, blob_offsets):
        out += struct.pack("<IIII", RSRC_RVA + blob, len(data), 0, 0)
    for (_, _, data), blob in zip(leaves, blob_offsets):
        out += bytes(blob - len(out)) + data
    assert len(out) == size
    return out


FILE_ALIGNMENT = 0x200
SECTION_ALIGNMENT = 0x1000
PE_OFFSET = 0x80
IMAGE_BASE = 0x10000000


def dos_header():
    """The MZ header and a stub that tells a DOS user what the file is."""
    message = b"This file holds icons for Windows.\r\n$"
    # push cs; pop ds; mov dx, message; mov ah, 9; int 21h; mov ax, 4C01h; int 21h
    code = bytes((0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21,
                  0xB8, 0x01, 0x4C, 0xCD, 0x21))
    stub = code + message
    header = struct.pack("<2sHHHHHHHHHHHHH8sHH20sI", b"MZ", PE_OFFSET, 1, 0, 4, 0, 0xFFFF, 0,
                         0xB8, 0, 0, 0, 0x40, 0, bytes(8), 0, 0, bytes(20), PE_OFFSET)
    out = header + stub
    assert len(out) <= PE_OFFSET
    return out + bytes(PE_OFFSET - len(out))


def pe_headers(rsrc_size):
    raw_size = align(rsrc_size, FILE_ALIGNMENT)
    image_size = RSRC_RVA + align(rsrc_size, SECTION_ALIGNMENT)
    machine_i386 = 0x014C
    executable, machine_32bit, dll = 0x0002, 0x0100, 0x2000
    coff = struct.pack("<HHIIIHH", machine_i386, 1, 0, 0, 0, 224,
                       executable | machine_32bit | dll)
    windows_gui = 2
    dynamic_base, nx_compatible, no_seh = 0x0040, 0x0100, 0x0400
    optional = struct.pack(
        "<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII",
        0x10B, 1, 0,  # PE32, linker version
        0, raw_size, 0,  # code, initialised and uninitialised data
        0,  # no entry point: nothing runs when the library is loaded
        RSRC_RVA, RSRC_RVA,  # bases of code and data
        IMAGE_BASE, SECTION_ALIGNMENT, FILE_ALIGNMENT,
        6, 0, 1, 0, 6, 0,  # operating system, image and subsystem versions
        0, image_size, FILE_ALIGNMENT,
        0,  # checksum, filled in last
        windows_gui, dynamic_base | nx_compatible | no_seh,
        0x100000, 0x1000, 0x100000, 0x1000,  # stack and heap
        0, 16)
    directories = [(0, 0)] * 16
    directories[2] = (RSRC_RVA, rsrc_size)
    optional += b"".join(struct.pack("<II", *d) for d in directories)
    assert len(optional) == 224
    initialised_data, readable = 0x00000040, 0x40000000
    section = struct.pack("<8sIIIIIIHHI", b".rsrc", rsrc_size, RSRC_RVA, raw_size,
                          FILE_ALIGNMENT, 0, 0, 0, 0, initialised_data | readable)
    headers = dos_header() + b"PE\0\0" + coff + optional + section
    assert len(headers) <= FILE_ALIGNMENT
    return headers + bytes(FILE_ALIGNMENT - len(headers))


def checksum_offset():
    return PE_OFFSET + 4 + 20 + 64


def pe_checksum(image):
    """The image checksum: 16-bit one's-complement-style sum plus the length."""
    total = 0
    skip = checksum_offset()
    for i in range(0, len(image), 2):
        if skip <= i < skip + 4:
            continue
        total += image[i] | (image[i + 1] << 8 if i + 1 < len(image) else 0)
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image)) & 0xFFFFFFFF


def library(groups):
    rsrc = resource_section(groups)
    image = bytearray(pe_headers(len(rsrc)) + rsrc)
    image += bytes(align(len(image), FILE_ALIGNMENT) - len(image))
    struct.pack_into("<I", image, checksum_offset(), pe_checksum(image))
    return bytes(image)


def main():
    target = pathlib.Path(__file__).resolve().parent.parent / "data/windows/system/Shell32.dll"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(library([[small(), large()] for small, large in ICONS]))


if __name__ == "__main__":
    main()
