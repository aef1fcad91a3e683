/*
 * Converts packed Y/Cb/Cr video words to B G R texture pixels with fixed-point BT.601 arithmetic,
 * using convertPixel as the reference formula. The row routines apply it one pixel at a time or,
 * when the build defines __SSE2__, eight pixels at a time through an exact 16-bit split, with
 * leftover pixels finished by the scalar routine. Each routine has one variant that keeps the
 * destination's alpha byte and one that writes 255. The picture functions walk the rows, advancing
 * the source by the width and the destination by the pitch; the scaled one samples the nearest
 * source pixel instead.
 */
#include "pr/PictureConversion.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pr {

namespace {

// Integer BT.601 (studio range) to RGB; results clamp to 0..255.
enum : int {
    LumaOffset = 16,
    ChromaOffset = 128,
    LumaFactor = 298,
    RedFromCr = 409,
    GreenFromCb = -100,
    GreenFromCr = -208,
    BlueFromCb = 516,
    Rounding = 128,
    Shift = 8,
};
enum : uint32_t { AlphaMask = 0xFF000000u };

inline uint8_t clampByte(int value) {
    return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Writes bytes 0, 1 and 2 of `pixel` as blue, green and red; byte 3, the alpha, is never touched.
inline void convertPixel(uint32_t word, uint8_t* pixel) {
    const int v = int(word & 0xFF) - ChromaOffset;
    const int u = int((word >> 8) & 0xFF) - ChromaOffset;
    const int y = int((word >> 16) & 0xFF) - LumaOffset;
    // Worked example: Y 235, Cb 128, Cr 128 gives y 219 and u = v = 0, so luma is 298 x 219 + 128
    // = 65390, and 65390 >> 8 = 255 in all three channels; Y 16 gives 128 >> 8 = 0.
    const int luma = LumaFactor * y + Rounding;
    // >> of a negative int is arithmetic on every compiler we build with.
    pixel[0] = clampByte((luma + BlueFromCb * u) >> Shift);
    pixel[1] = clampByte((luma + GreenFromCb * u + GreenFromCr * v) >> Shift);
    pixel[2] = clampByte((luma + RedFromCr * v) >> Shift);
}

} // namespace

void convertRowScalar(const uint32_t* source, int count, uint8_t* destination) {
    for (int i = 0; i < count; ++i) {
        convertPixel(source[i], destination + 4 * i);
    }
}

// The alpha byte is written after the colour, so every pixel ends fully opaque.
void convertRowOpaqueScalar(const uint32_t* source, int count, uint8_t* destination) {
    for (int i = 0; i < count; ++i) {
        convertPixel(source[i], destination + 4 * i);
        destination[4 * i + 3] = 0xFF;
    }
}

#if defined(__SSE2__)

// Answers at compile time: this branch of the file is built only when __SSE2__ is defined.
bool hasSSE2Routine() {
    return true;
}

// Eight pixels at a time in 16-bit lanes. Each sum is split so that every
// partial result fits 16 bits and the shift stays exact:
//   298y + 409v + 128        = 256(y + v)  + (42y + 153v + 128)
//   298y - 100u - 208v + 128 = 256(y - v)  + (42y - 100u + 48v + 128)
//   298y + 516u + 128        = 256(y + 2u) + (42y + 4u + 128)
// so each colour is the first part plus the second shifted right by 8
// (arithmetic, as the formula's shift); saturating packs then clamp.
template <bool KeepAlpha>
void convertRowEight(const uint32_t* source, int count, uint8_t* destination) {
    const __m128i lowByte = _mm_set1_epi32(0xFF);
    const __m128i lumaOffset = _mm_set1_epi16(LumaOffset);
    const __m128i chromaOffset = _mm_set1_epi16(ChromaOffset);
    const __m128i rounding = _mm_set1_epi16(Rounding);
    // These factors are 42, 153 and 48, the second-part factors of the split formulas; blue's
    // factor of 4 is applied as a shift by 2.
    const __m128i lumaRest = _mm_set1_epi16(LumaFactor - 256);
    const __m128i redRest = _mm_set1_epi16(RedFromCr - 256);
    const __m128i greenFromCb = _mm_set1_epi16(GreenFromCb);
    const __m128i greenRest = _mm_set1_epi16(GreenFromCr + 256);
    const __m128i alphaMask = _mm_set1_epi32(int32_t(AlphaMask));
    const __m128i zero = _mm_setzero_si128();
    static_assert(BlueFromCb - 512 == 4, "blue's rest is u << 2");

    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // Two unaligned loads hold pixels 0..3 and 4..7. Each byte is masked to 0..255 before the
        // saturating 32-to-16 pack, which keeps the pack exact and the lanes in pixel order.
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 4));
        const __m128i v = _mm_sub_epi16(
            _mm_packs_epi32(_mm_and_si128(low, lowByte), _mm_and_si128(high, lowByte)),
            chromaOffset);
        const __m128i u =
            _mm_sub_epi16(_mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(low, 8), lowByte),
                                          _mm_and_si128(_mm_srli_epi32(high, 8), lowByte)),
                          chromaOffset);
        const __m128i y =
            _mm_sub_epi16(_mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(low, 16), lowByte),
                                          _mm_and_si128(_mm_srli_epi32(high, 16), lowByte)),
                          lumaOffset);
        // The largest partial sums stay below 32767, so no lane wraps: for red, 42 x 239 + 153 x
        // 127 + 128 = 29597, and for green, 42 x 239 + 12800 + 6096 + 128 = 29062. The smallest,
        // for red, is -20128.
        const __m128i luma = _mm_add_epi16(_mm_mullo_epi16(y, lumaRest), rounding);
        const __m128i red =
            _mm_add_epi16(_mm_add_epi16(y, v),
                          _mm_srai_epi16(_mm_add_epi16(luma, _mm_mullo_epi16(v, redRest)), Shift));
        const __m128i green = _mm_add_epi16(
            _mm_sub_epi16(y, v),
            _mm_srai_epi16(_mm_add_epi16(luma, _mm_add_epi16(_mm_mullo_epi16(u, greenFromCb),
                                                             _mm_mullo_epi16(v, greenRest))),
                           Shift));
        const __m128i blue =
            _mm_add_epi16(_mm_add_epi16(y, _mm_add_epi16(u, u)),
                          _mm_srai_epi16(_mm_add_epi16(luma, _mm_slli_epi16(u, 2)), Shift));
        // B0..B7 R0..R7 and G0..G7, interleaved to B G R 0 per pixel.
        const __m128i blueRed = _mm_packus_epi16(blue, red);
        const __m128i greens = _mm_packus_epi16(green, zero);
        const __m128i blueGreen = _mm_unpacklo_epi8(blueRed, greens);
        const __m128i redZero = _mm_unpackhi_epi8(blueRed, zero);
        // `first` holds pixels 0..3 and `second` holds pixels 4..7, each with a zero alpha byte
        // still to be filled.
        __m128i first = _mm_unpacklo_epi16(blueGreen, redZero);
        __m128i second = _mm_unpackhi_epi16(blueGreen, redZero);
        __m128i* out = reinterpret_cast<__m128i*>(destination + 4 * i);
        if (KeepAlpha) {
            // Reads the destination's existing words and keeps only their alpha byte, so this
            // variant both reads and writes every pixel.
            first = _mm_or_si128(first, _mm_and_si128(_mm_loadu_si128(out), alphaMask));
            second = _mm_or_si128(second, _mm_and_si128(_mm_loadu_si128(out + 1), alphaMask));
        } else {
            first = _mm_or_si128(first, alphaMask);
            second = _mm_or_si128(second, alphaMask);
        }
        _mm_storeu_si128(out, first);
        _mm_storeu_si128(out + 1, second);
    }
    // The remaining count - i pixels, 0 to 7 of them, go through the scalar routine: a row of 13
    // runs one SSE2 block and then 5 scalar pixels.
    if (KeepAlpha) {
        convertRowScalar(source + i, count - i, destination + 4 * i);
    } else {
        convertRowOpaqueScalar(source + i, count - i, destination + 4 * i);
    }
}

void convertRowSSE2(const uint32_t* source, int count, uint8_t* destination) {
    convertRowEight<true>(source, count, destination);
}

void convertRowOpaqueSSE2(const uint32_t* source, int count, uint8_t* destination) {
    convertRowEight<false>(source, count, destination);
}

#else

bool hasSSE2Routine() {
    return false;
}

// Without SSE2 the SSE2 names forward to the scalar routines, so callers need not consult
// hasSSE2Routine.
void convertRowSSE2(const uint32_t* source, int count, uint8_t* destination) {
    convertRowScalar(source, count, destination);
}

void convertRowOpaqueSSE2(const uint32_t* source, int count, uint8_t* destination) {
    convertRowOpaqueScalar(source, count, destination);
}

#endif

void convertPicture(const uint32_t* source, int width, int height, uint8_t* destination,
                    ptrdiff_t pitch) {
    for (int row = 0; row < height; ++row) {
        // The source offset is widened before the multiplication so that large pictures do not
        // overflow int. Source rows are packed `width` words apart, while destination rows follow
        // the pitch.
        convertRowSSE2(source + ptrdiff_t(row) * width, width, destination + row * pitch);
    }
}

void convertPictureOpaque(const uint32_t* source, int width, int height, uint8_t* destination,
                          ptrdiff_t pitch) {
    for (int row = 0; row < height; ++row) {
        convertRowOpaqueSSE2(source + ptrdiff_t(row) * width, width, destination + row * pitch);
    }
}

void convertPictureScaled(const uint32_t* source, int width, int height, uint8_t* destination,
                          ptrdiff_t pitch, int toWidth, int toHeight) {
    if (width <= 0 || height <= 0) {
        return;
    }
    for (int row = 0; row < toHeight; ++row) {
        // Picks the nearest source row and column: fitting a 3000-row picture into 2048 rows, row
        // 2047 samples source row 2047 x 3000 / 2048 = 2998. Because row < toHeight, the index
        // stays below height; the products are 64-bit so they cannot overflow.
        const uint32_t* sourceRow = source + ptrdiff_t(int64_t(row) * height / toHeight) * width;
        uint8_t* out = destination + row * pitch;
        for (int column = 0; column < toWidth; ++column) {
            convertPixel(sourceRow[int64_t(column) * width / toWidth], out + 4 * column);
        }
    }
}

} // namespace pr
