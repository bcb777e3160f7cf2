"""A small encoder of Smacker (version 2) clips: 8-bit frames of 4 by 4
blocks, each block kept (skip), one colour (fill), two colours (mono) or
sixteen pixels (full), the four Huffman trees built from the clip itself,
values repeated from the last three through the trees' escape leaves.
Sound track 0 may carry plain (uncompressed) 8-bit mono samples."""

import heapq
import struct

BLOCK_RUNS = list(range(1, 60)) + [128, 256, 512, 1024, 2048]
MONO, FULL, SKIP, FILL = 0, 1, 2, 3


class BitWriter:
    """Bits go into each byte from its lowest bit up."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def bit(self, b):
        self.acc |= (b & 1) << self.count
        self.count += 1
        if self.count == 8:
            self.out.append(self.acc)
            self.acc = self.count = 0

    def bits(self, value, n):
        for i in range(n):
            self.bit(value >> i)

    def code(self, code):
        for c in code:
            self.bit(c)

    def data(self):
        out = bytearray(self.out)
        if self.count:
            out.append(self.acc)
        return bytes(out)


def symbol_key(symbol):
    return (1, symbol[1]) if isinstance(symbol, tuple) else (0, symbol)


def huffman(freq):
    """Tree of nested lists over the symbols, left 0, right 1."""
    heap = [(count, i, symbol) for i, (symbol, count) in
            enumerate(sorted(freq.items(), key=lambda item: symbol_key(item[0])))]
    heapq.heapify(heap)
    order = len(heap)
    while len(heap) > 1:
        a = heapq.heappop(heap)
        b = heapq.heappop(heap)
        heapq.heappush(heap, (a[0] + b[0], order, [a[2], b[2]]))
        order += 1
    return heap[0][2]


def codes_of(tree, prefix=(), out=None):
    out = {} if out is None else out
    if isinstance(tree, list):
        codes_of(tree[0], prefix + (0,), out)
        codes_of(tree[1], prefix + (1,), out)
    else:
        out[tree] = prefix
    return out


def count_entries(tree):
    if isinstance(tree, list):
        return 1 + count_entries(tree[0]) + count_entries(tree[1])
    return 1


def recent_symbols(values):
    """The values of one tree in one frame as symbols: a value equal to one
    of the three decoded last becomes the leaf ("recent", k) that repeats it."""
    recent = [0, 0, 0]
    out = []
    for v in values:
        out.append(("recent", recent.index(v)) if v in recent else v)
        if v != recent[0]:
            recent = [v, recent[0], recent[1]]
    return out


class BigTree:
    """A tree of 16-bit values whose leaves are written as a code of the
    low-byte tree and a code of the high-byte tree; the leaves named by the
    three escape values give back the values decoded last."""

    def __init__(self, symbols):
        self.present = bool(symbols)
        if not self.present:
            self.codes = {}
            self.entries = 0
            return
        freq = {}
        for sym in symbols:
            freq[sym] = freq.get(sym, 0) + 1
        literals = {v for v in freq if not isinstance(v, tuple)}
        low, high = {}, {}
        for v in literals:
            low[v & 0xFF] = low.get(v & 0xFF, 0) + freq[v]
            high[v >> 8] = high.get(v >> 8, 0) + freq[v]
        self.escapes = []
        for k in range(3):
            used = ("recent", k) in freq
            e = self.pick_escape(literals, low, high, used)
            if used:
                low[e & 0xFF] = low.get(e & 0xFF, 0) + freq[("recent", k)]
                high[e >> 8] = high.get(e >> 8, 0) + freq[("recent", k)]
            self.escapes.append(e)
        self.low = huffman(low)
        self.high = huffman(high)
        self.tree = huffman(freq)
        self.codes = codes_of(self.tree)
        self.low_codes = codes_of(self.low)
        self.high_codes = codes_of(self.high)
        self.entries = count_entries(self.tree)

    def pick_escape(self, literals, low, high, used):
        taken = literals | set(self.escapes)
        if used:
            # Built from bytes the byte trees hold when one such value is free.
            for hi in sorted(high):
                for lo in sorted(low):
                    if (lo | hi << 8) not in taken:
                        return lo | hi << 8
        for v in range(0xFFFF, -1, -1):
            if v not in taken:
                return v
        raise ValueError("no free escape value")

    def leaf_value(self, symbol):
        return self.escapes[symbol[1]] if isinstance(symbol, tuple) else symbol

    def write_small(self, w, tree):
        if isinstance(tree, list):
            w.bit(1)
            self.write_small(w, tree[0])
            self.write_small(w, tree[1])
        else:
            w.bit(0)
            w.bits(tree, 8)

    def write_big(self, w, tree):
        if isinstance(tree, list):
            w.bit(1)
            self.write_big(w, tree[0])
            self.write_big(w, tree[1])
        else:
            w.bit(0)
            v = self.leaf_value(tree)
            w.code(self.low_codes[v & 0xFF])
            w.code(self.high_codes[v >> 8])

    def write(self, w):
        if not self.present:
            w.bit(0)
            return
        w.bit(1)
        for small in (self.low, self.high):
            w.bit(1)
            self.write_small(w, small)
            w.bit(0)
        for e in self.escapes:
            w.bits(e, 16)
        self.write_big(w, self.tree)
        w.bit(0)

    def alloc_size(self):
        return 4 * (self.entries + 3) if self.present else 0


def block_pixels(frame, width, bx, by):
    rows = []
    for y in range(4):
        start = (by * 4 + y) * width + bx * 4
        rows.append(frame[start:start + 4])
    return rows


def classify(frame, previous, width, height):
    """(kind, payload) for each block in order."""
    out = []
    for by in range(height // 4):
        for bx in range(width // 4):
            rows = block_pixels(frame, width, bx, by)
            if previous is not None and rows == block_pixels(previous, width, bx, by):
                out.append((SKIP, None))
                continue
            colours = sorted(set(p for r in rows for p in r))
            if len(colours) == 1:
                out.append((FILL, colours[0]))
            elif len(colours) == 2:
                lo, hi = colours
                bitmap = 0
                for y in range(4):
                    for x in range(4):
                        if rows[y][x] == hi:
                            bitmap |= 1 << (y * 4 + x)
                out.append((MONO, (lo | hi << 8, bitmap)))
            else:
                values = []
                for r in rows:
                    values += [r[2] | r[3] << 8, r[0] | r[1] << 8]
                out.append((FULL, values))
    return out


def runs_of(blocks):
    """Type values with the blocks they cover."""
    out = []
    i = 0
    while i < len(blocks):
        kind, payload = blocks[i]
        j = i + 1
        while j < len(blocks) and blocks[j][0] == kind and (kind != FILL or blocks[j][1] == payload):
            j += 1
        length = j - i
        while length > 0:
            index = max(k for k, r in enumerate(BLOCK_RUNS) if r <= length)
            run = BLOCK_RUNS[index]
            value = kind | index << 2 | ((payload << 8) if kind == FILL else 0)
            out.append((value, blocks[i:i + run]))
            i += run
            length -= run
    return out


def palette_chunk(palette, previous):
    """palette: 256 (r, g, b) of 6-bit values. Unchanged runs are skipped."""
    body = bytearray()
    i = 0
    while i < 256:
        if previous is not None and palette[i] == previous[i]:
            j = i
            while j < 256 and j - i < 128 and palette[j] == previous[j]:
                j += 1
            body.append(0x80 | (j - i - 1))
            i = j
        else:
            r, g, b = palette[i]
            body += bytes((r & 0x3F, g & 0x3F, b & 0x3F))
            i += 1
    size = len(body) + 1
    size = (size + 3) & ~3
    assert size // 4 <= 255
    return bytes([size // 4]) + bytes(body) + bytes(size - 1 - len(body))


def largest_share(audio, frames):
    """The largest of the frames' shares of the sound (the header's buffer size)."""
    return max(len(audio) * (n + 1) // frames - len(audio) * n // frames for n in range(frames))


def encode(width, height, frames, palettes, ms_per_frame=100, use_recent=True, audio=None, audio_rate=22050):
    """frames: lists of palette indexes; palettes: a palette for each frame
    (None keeps the previous one; the first must be given). use_recent
    writes repeated values as the leaves that give back the last three.
    audio: 8-bit unsigned mono samples for sound track 0, stored plain
    (uncompressed), shared out over the frames in order."""
    assert width % 4 == 0 and height % 4 == 0 and frames and palettes[0] is not None
    names = ("mmap", "mclr", "full", "type")
    runs_per_frame = []
    symbols = {k: [] for k in names}        # all frames, for the trees
    frame_symbols = []                      # each frame's, in decoding order
    previous = None
    for frame in frames:
        runs = runs_of(classify(frame, previous, width, height))
        runs_per_frame.append(runs)
        values = {k: [] for k in names}
        for value, blocks in runs:
            values["type"].append(value)
            for kind, payload in blocks:
                if kind == MONO:
                    values["mclr"].append(payload[0])
                    values["mmap"].append(payload[1])
                elif kind == FULL:
                    values["full"] += payload
        per_frame = {k: (recent_symbols(v) if use_recent else list(v)) for k, v in values.items()}
        for k in names:
            symbols[k] += per_frame[k]
        frame_symbols.append({k: iter(v) for k, v in per_frame.items()})
        previous = frame
    trees = {k: BigTree(v) for k, v in symbols.items()}
    w = BitWriter()
    for k in ("mmap", "mclr", "full", "type"):
        trees[k].write(w)
    tree_bytes = w.data()

    chunks, types = [], []
    last_palette = None
    for n, runs in enumerate(runs_per_frame):
        next_code = {k: (lambda it=frame_symbols[n][k], k=k: trees[k].codes[next(it)]) for k in names}
        data = b""
        flags = 0
        if palettes[n] is not None and palettes[n] != last_palette:
            data += palette_chunk(palettes[n], last_palette)
            last_palette = palettes[n]
            flags |= 1
        if audio:
            share = len(audio) * (n + 1) // len(frames) - len(audio) * n // len(frames)
            start = len(audio) * n // len(frames)
            data += struct.pack("<I", 4 + share) + bytes(audio[start:start + share])
            flags |= 2
        v = BitWriter()
        for value, blocks in runs:
            v.code(next_code["type"]())
            for kind, payload in blocks:
                if kind == MONO:
                    v.code(next_code["mclr"]())
                    v.code(next_code["mmap"]())
                elif kind == FULL:
                    for _ in payload:
                        v.code(next_code["full"]())
        video = v.data() + b"\0"
        data += video
        data += bytes((-len(data)) % 4)
        chunks.append(data)
        types.append(flags)

    header = b"SMK2" + struct.pack("<IIIiI", width, height, len(frames), ms_per_frame, 0)
    header += struct.pack("<7I", *(([largest_share(audio, len(frames))] + [0] * 6) if audio else [0] * 7))
    header += struct.pack("<I", len(tree_bytes))
    header += struct.pack("<4I", *(trees[k].alloc_size() for k in ("mmap", "mclr", "full", "type")))
    rates = [0x40000000 | audio_rate] + [0] * 6 if audio else [0] * 7
    header += struct.pack("<7I", *rates)
    header += struct.pack("<I", 0)
    assert len(header) == 104
    sizes = b"".join(struct.pack("<I", len(c) | (1 if i == 0 else 0)) for i, c in enumerate(chunks))
    return header + sizes + bytes(types) + tree_bytes + b"".join(chunks)
