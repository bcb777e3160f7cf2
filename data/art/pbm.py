"""IFF PBM pictures: FORM PBM with BMHD, CMAP and BODY, 8 planes, ByteRun1."""
import struct


def byterun1_row(row):
    out = bytearray()
    i, n = 0, len(row)
    while i < n:
        j = i + 1
        while j < n and j - i < 128 and row[j] == row[i]:
            j += 1
        run = j - i
        if run >= 3 or (run == 2 and (i + 2 >= n or row[i + 2] != row[i])):
            out.append(257 - run)
            out.append(row[i])
            i = j
            continue
        # Literal: up to the next run of three, at most 128 bytes.
        j = i
        while j < n and j - i < 128:
            if j + 2 < n and row[j] == row[j + 1] == row[j + 2]:
                break
            j += 1
        out.append(j - i - 1)
        out += row[i:j]
        i = j
    return bytes(out)


def encode(width, height, pixels, cmap):
    assert len(pixels) == width * height and len(cmap) == 768
    body = b"".join(byterun1_row(pixels[y * width:(y + 1) * width]) for y in range(height))
    bmhd = struct.pack(">HHhhBBBBHBBhh", width, height, 0, 0, 8, 0, 1, 0, 0, 1, 1, width, height)
    chunks = b""
    for name, data in ((b"BMHD", bmhd), (b"CMAP", cmap), (b"BODY", body)):
        chunks += name + struct.pack(">I", len(data)) + data
        if len(data) & 1:
            chunks += b"\0"
    return b"FORM" + struct.pack(">I", 4 + len(chunks)) + b"PBM " + chunks


def decode_byterun1(data, size):
    out = bytearray()
    i = 0
    while i < len(data) and len(out) < size:
        n = data[i]
        i += 1
        if n < 128:
            out += data[i:i + n + 1]
            i += n + 1
        elif n > 128:
            out += bytes([data[i]]) * (257 - n)
            i += 1
    if len(out) != size:
        raise ValueError("BODY decodes to %d pixels, not %d" % (len(out), size))
    return bytes(out)


def parse(blob):
    """(width, height, planes, compression, cmap, pixels); strict about structure."""
    if blob[0:4] != b"FORM" or blob[8:12] != b"PBM ":
        raise ValueError("not a FORM PBM")
    if struct.unpack(">I", blob[4:8])[0] != len(blob) - 8:
        raise ValueError("form length does not match the file")
    pos, names, chunks = 12, [], {}
    while pos < len(blob):
        name = blob[pos:pos + 4]
        size = struct.unpack(">I", blob[pos + 4:pos + 8])[0]
        chunks[name] = blob[pos + 8:pos + 8 + size]
        names.append(name)
        pos += 8 + size + (size & 1)
    if names != [b"BMHD", b"CMAP", b"BODY"]:
        raise ValueError("chunks are %r" % names)
    w, h, _, _, planes, _, comp = struct.unpack(">HHhhBBB", chunks[b"BMHD"][:11])
    cmap = chunks[b"CMAP"]
    if len(cmap) != 768:
        raise ValueError("CMAP has %d bytes" % len(cmap))
    if comp != 1:
        raise ValueError("not ByteRun1")
    return w, h, planes, comp, cmap, decode_byterun1(chunks[b"BODY"], w * h)
