// Decodes a clip with the clip layer and writes every frame as 24-bit RGB
// (red, green, blue) and as palette indexes: smk_dump clip.smk rgb idx
#include <cstdio>

#include "platform/video/smacker.h"

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: smk_dump clip rgb indexes\n");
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
    fclose(rgb);
    fclose(idx);
    smk_close(clip);
    return 0;
}
