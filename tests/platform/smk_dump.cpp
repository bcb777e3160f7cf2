// Decodes a clip with the clip layer and writes every frame as 24-bit RGB
// (red, green, blue) and as palette indexes, and the samples of its sound
// track 0 when it has one: smk_dump clip.smk rgb idx [sound]
#include <cstdio>

#include "platform/video/smacker.h"

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: smk_dump clip rgb indexes [sound]\n");
        return 2;
    }
    SmkClip *clip = smk_open_file(argv[1]);
    if (!clip) {
        fprintf(stderr, "%s\n", smk_last_error());
        return 1;
    }
    FILE *rgb = fopen(argv[2], "wb");
    FILE *idx = fopen(argv[3], "wb");
    if (!rgb || !idx)
        return 1;
    int w = smk_width(clip), h = smk_height(clip);
    for (int f = 0; f < smk_frame_count(clip); f++) {
        if (!smk_do_frame(clip)) {
            fprintf(stderr, "%s\n", smk_last_error());
            return 1;
        }
        const uint8_t *p = smk_pixels(clip);
        const uint8_t *pal = smk_palette(clip);
        fwrite(p, 1, (size_t)w * h, idx);
        for (int i = 0; i < w * h; i++)
            fwrite(pal + p[i] * 3, 1, 3, rgb);
        smk_next_frame(clip);
    }
    printf("%d %d %d\n", w, h, smk_frame_count(clip));
    int rate, bits, channels;
    if (argc == 5 && smk_audio_format(clip, &rate, &bits, &channels)) {
        uint32_t size;
        const uint8_t *samples = smk_audio_data(clip, &size);
        FILE *sound = fopen(argv[4], "wb");
        if (!sound)
            return 1;
        fwrite(samples, 1, size, sound);
        fclose(sound);
        printf("sound %d %d %d\n", rate, bits, channels);
    }
    fclose(rgb);
    fclose(idx);
    smk_close(clip);
    return 0;
}
