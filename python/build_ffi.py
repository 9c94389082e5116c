"""Generates the C source of the cffi extension module pyzaret._zaret_ffi.

The declarations are the public header's text between its cffi markers.
Struct fields tagged "internal" are hidden: cffi is told that the struct
has more fields ("...;") and takes the real offsets from the compiler.

usage: build_ffi.py path/to/zaret.h output.c
"""
import re
import sys

import cffi


def declarations(header_text: str) -> str:
    body = header_text.split("/* cffi:begin */", 1)[1].split("/* cffi:end */", 1)[0]
    body = re.sub(r"/\*(?!\s*internal\s*\*/).*?\*/", "", body, flags=re.S)
    out = []
    hidden = False
    for line in body.splitlines():
        if re.search(r"/\*\s*internal\s*\*/", line):
            hidden = True
            continue
        if hidden and line.lstrip().startswith("}"):
            out.append("    ...;")
            hidden = False
        out.append(line)
    # Strings returned by the library are released with the C allocator.
    out.append("void free(void *ptr);")
    return "\n".join(out)


def main() -> None:
    header, output = sys.argv[1], sys.argv[2]
    with open(header, encoding="utf-8") as f:
        cdef = declarations(f.read())
    ffibuilder = cffi.FFI()
    ffibuilder.cdef(cdef)
    ffibuilder.set_source("pyzaret._zaret_ffi", '#include <stdlib.h>\n#include "zaret.h"\n')
    ffibuilder.emit_c_code(output)


if __name__ == "__main__":
    main()
