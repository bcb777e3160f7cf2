/*
 * Walks the chunks of a RIFF wave image until it reaches the sound data. The "fmt " chunk has to
 * come before "data", and other chunks are skipped. The caller's info is written only on success,
 * and its data pointer points into the image, which must outlive it.
 */
#include "platform/sound/sound_lib.h"

#include <cstring>

static uint32_t get_u32(const uint8_t *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint16_t get_u16(const uint8_t *p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

int snd_parse_wave_image(const void *image, uint32_t size, SndWaveInfo *info)
{
    const uint8_t *p = static_cast<const uint8_t *>(image);
    if (!p || size < 12 || memcmp(p, "RIFF", 4) != 0 || memcmp(p + 8, "WAVE", 4) != 0)
        return 0;
    bool have_format = false;
    SndWaveInfo w = {};
    uint32_t pos = 12;
    // pos never exceeds size here, so the unsigned subtraction cannot wrap.
    while (size - pos >= 8) {
        uint32_t chunk = get_u32(p + pos + 4);
        const uint8_t *body = p + pos + 8;
        uint32_t room = size - pos - 8;
        if (memcmp(p + pos, "fmt ", 4) == 0) {
            if (chunk < 16 || chunk > room)
                return 0;
            if (get_u16(body) != 1)   // PCM only
                return 0;
            w.channels = get_u16(body + 2);
            w.rate = (int)get_u32(body + 4);
            w.bits = get_u16(body + 14);
            have_format = true;
        } else if (memcmp(p + pos, "data", 4) == 0) {
            if (!have_format || chunk > room)
                return 0;
            if ((w.bits != 8 && w.bits != 16) || (w.channels != 1 && w.channels != 2) ||
                w.rate < 1000 || w.rate > 96000)
                return 0;
            w.data = body;
            w.size = chunk;
            *info = w;
            return 1;
        }
        if (chunk > room)
            return 0;
        // Chunks are padded to an even length: one of 5 bytes moves pos by 8 + 5 + 1 = 14.
        pos += 8 + chunk + (chunk & 1);
        if (pos > size)
            return 0;
    }
    return 0;
}
