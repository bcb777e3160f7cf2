// Row copies of 8-bit pictures in which colour 0 is transparent, sixteen
// pixels at a time where a run is all set or all clear.
#pragma once
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

// The set pixels of src[0..w) over dest.
inline void copy_set_pixels(uint8_t *dest, const uint8_t *src, int w)
{
    int c = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; c + 16 <= w; c += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + c));
        const __m128i clear = _mm_cmpeq_epi8(s, zero);
        const int mask = _mm_movemask_epi8(clear);
        if (mask == 0xFFFF)
            continue;
        __m128i *d = reinterpret_cast<__m128i *>(dest + c);
        if (mask == 0)
            _mm_storeu_si128(d, s);
        else
            _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(clear, _mm_loadu_si128(d)), _mm_andnot_si128(clear, s)));
    }
    for (; c < w; c++)
        if (src[c])
            dest[c] = src[c];
}

// colour over dest wherever src[0..w) is set.
inline void fill_set_pixels(uint8_t *dest, const uint8_t *src, int w, uint8_t colour)
{
    int c = 0;
    const __m128i zero = _mm_setzero_si128(), fill = _mm_set1_epi8(static_cast<char>(colour));
    for (; c + 16 <= w; c += 16) {
        const __m128i clear = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + c)), zero);
        const int mask = _mm_movemask_epi8(clear);
        if (mask == 0xFFFF)
            continue;
        __m128i *d = reinterpret_cast<__m128i *>(dest + c);
        if (mask == 0)
            _mm_storeu_si128(d, fill);
        else
            _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(clear, _mm_loadu_si128(d)), _mm_andnot_si128(clear, fill)));
    }
    for (; c < w; c++)
        if (src[c])
            dest[c] = colour;
}
