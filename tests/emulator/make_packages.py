"""Makes the package fixtures of the plugin-host tests in OUT:

  make_packages.py OUT PART LIBRARY CRASHING_LIBRARY HOSTILE_LIBRARY

zip.xojo_plugin         LIBRARY in PART, a second part, a help page
folder.xojo_plugin/     the same as a folder
link.xojo_plugin/       a folder whose library is a link to a file outside
no_part.xojo_plugin     only a part for another platform
truncated.xojo_plugin   zip.xojo_plugin cut short: no ZIP archive left
corrupt.xojo_plugin     a ZIP whose library's bytes fail their check
escape_N.xojo_plugin    a good part, and an entry whose name leaves the
                        folder: ../x, /x, C:/x, a\\..\\x, SdkStyle/../../x
crash.xojo_plugin       CRASHING_LIBRARY in PART
hostile.xojo_plugin     HOSTILE_LIBRARY in PART
control.xojo_plugin     LIBRARY in PART, and a part and a library whose
                        names hold control characters
big.xojo_plugin         a library in PART of 257 MB of zeros (1 MB packed),
                        past the longest plugin-host writes out
text.xojo_plugin        a text file as the library in PART

and two files that are no libraries for the loader, given as LIBRARY:

cut.so                  LIBRARY's first 4096 bytes
fifo.so                 a FIFO (where the system has them)
"""
import os
import shutil
import sys
import zipfile

out, part, library, crashing, hostile = sys.argv[1:6]
name = "SdkStyle"


def entry(part_name, file_name):
    return f"{name}/Build Resources/{part_name}/{file_name}"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_zip(path, entries, compress=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w", compress) as archive:
        for entry_name, data in entries:
            info = zipfile.ZipInfo(entry_name, date_time=(1980, 1, 1, 0, 0, 0))
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            archive.writestr(info, data)


os.makedirs(out, exist_ok=True)
lib_name = os.path.basename(library)
good = [
    (entry(part, lib_name), read(library)),
    (entry("Mac arm64", "libSdkStyle.dylib"), b"not for this platform"),
    (f"{name}/IDE Resources/Help/index.html", b"<html></html>"),
]
write_zip(os.path.join(out, "zip.xojo_plugin"), good)

folder = os.path.join(out, "folder.xojo_plugin")
shutil.rmtree(folder, ignore_errors=True)
for entry_name, data in good:
    path = os.path.join(folder, *entry_name.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)

link = os.path.join(out, "link.xojo_plugin")
shutil.rmtree(link, ignore_errors=True)
link_path = os.path.join(link, *entry(part, lib_name).split("/"))
os.makedirs(os.path.dirname(link_path))
try:
    os.symlink(os.path.abspath(library), link_path)
except OSError:
    pass  # no links here: the test that needs one is left out too

write_zip(os.path.join(out, "no_part.xojo_plugin"), good[1:])

whole = read(os.path.join(out, "zip.xojo_plugin"))
with open(os.path.join(out, "truncated.xojo_plugin"), "wb") as f:
    f.write(whole[: len(whole) // 2])

# Stored, so that the library's bytes lie in the archive as they are.
corrupt = os.path.join(out, "corrupt.xojo_plugin")
write_zip(corrupt, good[:1], zipfile.ZIP_STORED)
data = bytearray(read(corrupt))
middle = data.find(read(library)[:64]) + 4096
data[middle] ^= 0xFF
with open(corrupt, "wb") as f:
    f.write(data)

leaving = ["../x", "/x", "C:/x", "a\\..\\x", f"{name}/../../x"]
for number, leaving_name in enumerate(leaving, 1):
    write_zip(os.path.join(out, f"escape_{number}.xojo_plugin"),
              good[:1] + [(leaving_name, b"outside")])

write_zip(os.path.join(out, "crash.xojo_plugin"),
          [(entry(part, os.path.basename(crashing)), read(crashing))])
write_zip(os.path.join(out, "hostile.xojo_plugin"),
          [(entry(part, os.path.basename(hostile)), read(hostile))])

write_zip(os.path.join(out, "control.xojo_plugin"),
          good[:1] + [(entry("Mac\narm64", "lib\x1b[2JSdkStyle.dylib"), b"not for this platform")])

with open(os.path.join(out, "cut.so"), "wb") as f:
    f.write(read(library)[:4096])
fifo = os.path.join(out, "fifo.so")
if hasattr(os, "mkfifo") and not os.path.exists(fifo):
    os.mkfifo(fifo)

big = os.path.join(out, "big.xojo_plugin")
with zipfile.ZipFile(big, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
    info = zipfile.ZipInfo(entry(part, "big" + os.path.splitext(lib_name)[1]),
                           date_time=(1980, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with archive.open(info, "w", force_zip64=True) as f:
        megabyte = bytes(1 << 20)
        for _ in range(257):
            f.write(megabyte)

write_zip(os.path.join(out, "text.xojo_plugin"),
          [(entry(part, "text" + os.path.splitext(lib_name)[1]), b"this is text, not a library\n")])
