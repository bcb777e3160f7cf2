// The clip layer's reader: a hand-made clip whose type tree uses a
// recent-value leaf, the shipped three-frame clip, and broken clips refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/sound_lib.h"
#include "platform/video/smacker.h"

namespace {

// Builds and damages clips byte by byte to check how the clip reader opens, decodes, times and
// sounds them. One clip is packed here bit by bit, the others come from the game's video
// directory, and broken ones are copies with a few bytes overwritten at known header offsets. Each
// decoding test follows one order: open, decode the current frame, look at pixels, palette or
// changed area, step on, close. The clock hook, null sound device and sound driver are global
// state, so the tests that set them put them back at the end.
struct Bits {
    std::vector<uint8_t> out;
    int n = 0;
    void bit(int b)
    {
        if (n % 8 == 0)
            out.push_back(0);
        // Bits fill each byte from its lowest bit up, so pushing 0 and then 1 gives 0x02.
        out.back() |= (uint8_t)((b & 1) << (n % 8));
        n++;
    }
    void bits(unsigned v, int count)
    {
        for (int i = 0; i < count; i++)
            bit((int)(v >> i));
    }
};

void put32(std::vector<uint8_t> &v, uint32_t x)
{
    // Lowest byte first whatever the host's byte order: 100 becomes 64 00 00 00 in hex.
    for (int i = 0; i < 4; i++)
        v.push_back((uint8_t)(x >> (8 * i)));
}

// 8 by 4 pixels, one frame: the type tree has a leaf "fill colour 5, one
// block" and a leaf named by the first escape, which repeats the value
// decoded last. The frame is those two leaves.
std::vector<uint8_t> recent_value_clip()
{
    Bits t;
    t.bit(0);   // no MMAP tree
    t.bit(0);   // no MCLR tree
    t.bit(0);   // no FULL tree
    t.bit(1);   // TYPE tree
    t.bit(1);   // low bytes: 0x03 and 0x00
    // A 1 opens a branch and a 0 marks a leaf followed by its 8-bit value; the last 0 ends the
    // tree. Code 0 therefore means 0x03 and code 1 means 0x00.
    t.bit(1), t.bit(0), t.bits(0x03, 8), t.bit(0), t.bits(0x00, 8), t.bit(0);
    t.bit(1);   // high bytes: 0x05 and 0x00
    t.bit(1), t.bit(0), t.bits(0x05, 8), t.bit(0), t.bits(0x00, 8), t.bit(0);
    // The three 16-bit escape values. A leaf equal to one of them stands for a recently decoded
    // value, so the two unused ones are set to values that no leaf here has.
    t.bits(0x0000, 16), t.bits(0xFFFF, 16), t.bits(0xFFFE, 16);
    t.bit(1);
    // A leaf bit, then one code in the low-byte tree and one in the high-byte tree: 0 gives 0x03
    // and 0 gives 0x05, together 0x0503.
    t.bit(0), t.bit(0), t.bit(0);   // 0x0503
    t.bit(0), t.bit(1), t.bit(1);   // 0x0000: the first escape
    t.bit(0);
    std::vector<uint8_t> clip = {'S', 'M', 'K', '2'};
    put32(clip, 8), put32(clip, 4), put32(clip, 1), put32(clip, 100), put32(clip, 0);
    for (int i = 0; i < 7; i++)
        put32(clip, 0);
    // This lands at offset 52: 4 signature bytes, five 32-bit fields and seven zero fields come
    // before it (4 + 20 + 28).
    put32(clip, (uint32_t)t.out.size());
    // Sizes of the four trees in the order of the bits above; only the last, the type tree, is
    // present. The eight zero fields after them bring the header to 104 bytes.
    put32(clip, 0), put32(clip, 0), put32(clip, 0), put32(clip, 24);
    for (int i = 0; i < 8; i++)
        put32(clip, 0);
    // The low two bits of a table entry are flags, so a frame's size has to be a multiple of 4.
    put32(clip, 4 | 1);   // frame 0: 4 bytes, key frame
    clip.push_back(0);    // no palette
    clip.insert(clip.end(), t.out.begin(), t.out.end());
    // Two codes cover the two 4 by 4 blocks: the first fills with colour 5, the second repeats
    // that value through the escape. Three zero bytes then pad the frame to the 4 bytes its table
    // entry promises.
    clip.push_back(0x02);   // codes "0" then "1"
    clip.push_back(0), clip.push_back(0), clip.push_back(0);
    return clip;
}

std::vector<uint8_t> read_all(const char *path)
{
    std::vector<uint8_t> out;
    FILE *f = fopen(path, "rb");
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    if (!f)
        return out;
    // An int, because a char could not tell the byte 0xFF from EOF.
    int c;
    while ((c = fgetc(f)) != EOF)
        out.push_back((uint8_t)c);
    fclose(f);
    return out;
}

const char *kThree = VORTREL_GAME_DIR "/common/video/three.smk";

}  // namespace

TEST(SmackerReader, RecentValueLeafRepeatsTheLastValue)
{
    std::vector<uint8_t> data = recent_value_clip();
    SmkClip *clip = smk_open_memory(data.data(), data.size());
    ASSERT_NE(clip, nullptr) << smk_last_error();
    ASSERT_EQ(smk_do_frame(clip), 1) << smk_last_error();
    const uint8_t *p = smk_pixels(clip);
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(p[i], 5) << i;
    smk_close(clip);
}

TEST(SmackerReader, ThreeFrameClipWithItsPaletteAndChangedParts)
{
    SmkClip *clip = smk_open_file(kThree);
    ASSERT_NE(clip, nullptr) << smk_last_error();
    EXPECT_EQ(smk_width(clip), 64);
    EXPECT_EQ(smk_height(clip), 48);
    ASSERT_EQ(smk_frame_count(clip), 3);
    EXPECT_EQ(smk_frame_period(clip), 100);
    RECT r;
    ASSERT_EQ(smk_do_frame(clip), 1);
    EXPECT_EQ(smk_new_palette(clip), 1);
    ASSERT_EQ(smk_changed_rect(clip, &r), 1);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 48);
    // A copy of all 256 entries of 3 bytes, kept to compare with the palette the last frame sets.
    std::vector<uint8_t> palette(smk_palette(clip), smk_palette(clip) + 768);
    smk_next_frame(clip);
    ASSERT_EQ(smk_current_frame(clip), 1);
    ASSERT_EQ(smk_do_frame(clip), 1);
    EXPECT_EQ(smk_new_palette(clip), 0);
    ASSERT_EQ(smk_changed_rect(clip, &r), 1);
    EXPECT_LT((r.right - r.left) * (r.bottom - r.top), 64 * 48) << "only the smoke changed";
    smk_next_frame(clip);
    ASSERT_EQ(smk_do_frame(clip), 1);
    EXPECT_EQ(smk_new_palette(clip), 1) << "the last frame darkens the palette";
    const uint8_t *dark = smk_palette(clip);
    EXPECT_EQ(memcmp(dark + 220 * 3, palette.data() + 220 * 3, 3), 0) << "black stays black";
    // Byte 2 of entry 34 is its blue part.
    EXPECT_LT(dark[34 * 3 + 2], palette[34 * 3 + 2]);
    smk_next_frame(clip);
    EXPECT_EQ(smk_current_frame(clip), 2) << "the last frame stays the last";
    smk_close(clip);
}

TEST(SmackerReader, BrokenClipsAreRefused)
{
    std::vector<uint8_t> good = read_all(kThree);
    ASSERT_GT(good.size(), 200u);
    // Returns a copy of the good clip with the bytes at one offset overwritten. The length stays
    // the same, so each case differs from a valid clip only in the field it names.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> v = good;
        std::copy(bytes.begin(), bytes.end(), v.begin() + at);
        return v;
    };
    uint32_t trees = good[52] | good[53] << 8;
    // Frame data follows the 104-byte header, a 4-byte size and a 1-byte type for each of the
    // three frames, and the trees.
    size_t first_frame = 104 + 3 * 5 + trees;
    // Offsets patched below: 4 width, 12 frame count, 20 flags, 52 size of all trees, 68 size of
    // the type tree, 104 first frame's table entry. The width bytes 0, 0, 1, 0 read as 65536.
    struct Case {
        const char *what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"too short", std::vector<uint8_t>(good.begin(), good.begin() + 50)},
        {"no signature", with(0, {'R', 'I', 'F', 'F'})},
        {"version 4", with(0, {'S', 'M', 'K', '4'})},
        {"no frames", with(12, {0, 0, 0, 0})},
        {"huge picture", with(4, {0, 0, 1, 0})},
        {"interlaced", with(20, {2, 0, 0, 0})},
        {"frame past the end", with(104, {0xFC, 0xFF, 0, 0})},
        {"trees past the end", with(52, {0xFF, 0xFF, 0, 0})},
        {"frame table past the end", with(12, {0xFF, 0xFF, 0, 0})},
        {"cut inside the frames", std::vector<uint8_t>(good.begin(), good.end() - 40)},
        {"tree larger than its size", with(68, {4, 0, 0, 0})},
    };
    for (const Case &c : cases) {
        SmkClip *clip = smk_open_memory(c.data.data(), c.data.size());
        EXPECT_EQ(clip, nullptr) << c.what;
        EXPECT_NE(strstr(smk_last_error(), "clip"), nullptr) << c.what << ": " << smk_last_error();
        smk_close(clip);
    }
    // A palette chunk of no bytes.
    std::vector<uint8_t> bad_palette = with(first_frame, {0x00});
    SmkClip *clip = smk_open_memory(bad_palette.data(), bad_palette.size());
    // Opening succeeds here, since the fault lies inside the frame and shows only when it is
    // decoded.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(smk_do_frame(clip), 0);
    EXPECT_NE(strstr(smk_last_error(), "palette"), nullptr);
    smk_close(clip);
    // Video data cut short: the frame is refused, nothing is read past it.
    std::vector<uint8_t> cut = recent_value_clip();
    // The frame's four bytes are still in the buffer; only the table says there are none, so the
    // decoder has to go by the table.
    cut[104] = 0 | 1;   // frame 0 holds no bytes
    clip = smk_open_memory(cut.data(), cut.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(smk_do_frame(clip), 0);
    smk_close(clip);
}

TEST(SmackerReader, FrameTimingFollowsTheClock)
{
    // Static, so the lambda can read it without a capture.
    static unsigned now = 1000;
    gSmkClockHook = [] { return now; };
    SmkClip *clip = smk_open_file(kThree);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(smk_wait(clip), 0) << "the first frame is due at once";
    smk_do_frame(clip);
    smk_next_frame(clip);
    EXPECT_EQ(smk_wait(clip), 1);
    // The period is 100 ms: at 1099 the second frame must still wait, at 1100 it is due.
    now += 99;
    EXPECT_EQ(smk_wait(clip), 1);
    now += 1;
    EXPECT_EQ(smk_wait(clip), 0);
    smk_close(clip);
    gSmkClockHook = nullptr;
}

TEST(SmackerSound, TheIntroCarriesItsTrackAndPlaysItThroughTheDriver)
{
    const char *intro = VORTREL_GAME_DIR "/common/video/intro1.smk";
    SmkClip *clip = smk_open_file(intro);
    ASSERT_NE(clip, nullptr) << smk_last_error();
    int rate = 0, bits = 0, channels = 0;
    ASSERT_EQ(1, smk_audio_format(clip, &rate, &bits, &channels));
    EXPECT_EQ(22050, rate);
    EXPECT_EQ(8, bits);
    EXPECT_EQ(1, channels);
    uint32_t size = 0;
    ASSERT_NE(nullptr, smk_audio_data(clip, &size));
    // At 8 bits and one channel a sample is one byte, so bytes equal samples: ten frames of 100 ms
    // would need 22050.
    EXPECT_EQ((uint32_t)(22050 * smk_frame_count(clip) * smk_frame_period(clip) / 1000), size)
        << "the track lasts as long as the clip";
    smk_close(clip);

    // Through a driver, the sound starts with the first frame and ends with
    // the clip.
    gSndNullDevice = 1;
    snd_startup();
    SndDriver *driver = snd_open_driver(22050, 8, 1);
    ASSERT_NE(driver, nullptr);
    smk_sound_use_driver(driver);
    clip = smk_open_file(intro);
    ASSERT_NE(clip, nullptr);
    // Opening a clip starts no sound; the first decoded frame does.
    EXPECT_EQ(0, snd_null_playing_count());
    ASSERT_EQ(1, smk_do_frame(clip));
    EXPECT_EQ(1, snd_null_playing_count());
    smk_next_frame(clip);
    ASSERT_EQ(1, smk_do_frame(clip));
    EXPECT_EQ(1, snd_null_playing_count()) << "started once";
    smk_close(clip);
    EXPECT_EQ(0, snd_null_playing_count());
    // No driver: the clip plays silent.
    smk_sound_use_driver(nullptr);
    clip = smk_open_file(intro);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(1, smk_do_frame(clip));
    EXPECT_EQ(0, snd_null_playing_count());
    smk_close(clip);
    snd_shutdown();
    gSndNullDevice = 0;

    // A clip without a track has no sound.
    clip = smk_open_file(kThree);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(0, smk_audio_format(clip, &rate, &bits, &channels));
    EXPECT_EQ(nullptr, smk_audio_data(clip, &size));
    // The size is set to 0 as well, so a caller never reads a stale length.
    EXPECT_EQ(0u, size);
    smk_close(clip);

    // A sound chunk that runs past its frame is refused at opening.
    std::vector<uint8_t> data = read_all(intro);
    uint32_t frames = data[12] | data[13] << 8;
    uint32_t trees = data[52] | data[53] << 8 | data[54] << 16;
    size_t first = 104 + frames * 5 + trees;
    // The type bytes follow the size table. Bit 0 marks a palette chunk and bit 1 a chunk for
    // sound track 0.
    ASSERT_EQ(data[104 + frames * 4] & 3, 3) << "frame 0 has a palette and a sound chunk";
    // The palette chunk's first byte gives its length in units of 4 bytes, so this skips to the
    // sound chunk, whose length field comes first.
    size_t chunk = first + data[first] * 4;
    data[chunk] = 0xFF;
    data[chunk + 1] = 0xFF;
    EXPECT_EQ(nullptr, smk_open_memory(data.data(), data.size()));
    EXPECT_NE(strstr(smk_last_error(), "sound"), nullptr) << smk_last_error();
}
