// BitBlt, StretchBlt and the masked sprite draw.
//
// Every blit has one general path that converts each source pixel into the destination's
// format with GDI's rules and applies the raster operation as a truth table; the fast paths
// below it handle the cases the game draws every frame with whole-row loops and must give
// exactly the pixels of the general path (a test holds them to that on random data).
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SpriteRuns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool gFastPaths = true;

constexpr std::uint32_t kWhite = 0x00FFFFFFu;

std::uint8_t RopCode(std::uint32_t rop) {
    return static_cast<std::uint8_t>(rop >> 16);
}

// The truth table of a ternary raster operation: bit (4*P + 2*S + D) of the code is the
// result for those input bits.
bool UsesSource(std::uint8_t code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}
bool UsesPattern(std::uint8_t code) {
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

std::uint32_t Rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (int index = 0; index < 8; ++index) {
        if (((code >> index) & 1) == 0) continue;
        result |= ((index & 4) ? p : ~p) & ((index & 2) ? s : ~s) & ((index & 1) ? d : ~d);
    }
    return result;
}

// Applies a raster operation to a row of values in the destination's domain: colour values
// for a colour destination, 0 or all ones for a monochrome one.
void ApplyRop(std::uint8_t code, std::uint32_t p, const std::uint32_t* s, std::uint32_t* d, int n) {
    switch (code) {
    case 0xCC: // SRCCOPY
        std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
        return;
    case 0x88: // SRCAND
        for (int i = 0; i < n; ++i) d[i] &= s[i];
        return;
    case 0xEE: // SRCPAINT
        for (int i = 0; i < n; ++i) d[i] |= s[i];
        return;
    case 0x66: // SRCINVERT
        for (int i = 0; i < n; ++i) d[i] ^= s[i];
        return;
    case 0x00: // BLACKNESS
        std::fill(d, d + n, 0u);
        return;
    case 0xFF: // WHITENESS
        std::fill(d, d + n, ~0u);
        return;
    case 0xF0: // PATCOPY
        std::fill(d, d + n, p);
        return;
    default:
        for (int i = 0; i < n; ++i) d[i] = Rop3(code, p, s ? s[i] : 0, d[i]);
        return;
    }
}

// Where a blit lands after clipping: destination origin, source origin and size.
struct Span2D {
    int x, y, w, h, sx, sy;
};

// Clips a same-size blit to the destination and, when there is one, the source.
bool Clip(Span2D& c, const Bitmap& dest, const Bitmap* src) {
    // Mended: Extreme coordinates. Each axis is worked out in 64 bits, where moving an origin by
    // the smallest 32-bit number cannot overflow; a blit without a source leaves its (unused)
    // source origin alone.
    auto clipAxis = [](int& pd, int& ps, int& pn, int destSize, int srcSize, bool hasSrc) {
        std::int64_t d = pd, s = ps, n = pn;
        if (d < 0) {
            if (hasSrc) s -= d;
            n += d;
            d = 0;
        }
        if (hasSrc && s < 0) {
            d -= s;
            n += s;
            s = 0;
        }
        n = std::min<std::int64_t>(n, destSize - d);
        if (hasSrc) n = std::min<std::int64_t>(n, srcSize - s);
        if (n <= 0) {
            pn = 0;
            return;
        }
        // Something is left: both origins lie inside their bitmaps.
        pd = static_cast<int>(d);
        if (hasSrc) ps = static_cast<int>(s);
        pn = static_cast<int>(n);
    };
    clipAxis(c.x, c.sx, c.w, dest.width, src ? src->width : 0, src != nullptr);
    clipAxis(c.y, c.sy, c.h, dest.height, src ? src->height : 0, src != nullptr);
    return c.w > 0 && c.h > 0;
}

std::vector<std::uint32_t>& Scratch(int which, std::size_t size) {
    static std::vector<std::uint32_t> buffers[3];
    auto& buffer = buffers[which];
    if (buffer.size() < size) buffer.resize(size);
    return buffer;
}

// Converts source pixels into the destination's domain with GDI's rules: colour to
// monochrome gives 1 where the pixel equals the source context's background colour;
// monochrome to colour gives the destination's background colour for 1 and its text colour
// for 0.
struct SourceReader {
    const DeviceContext& src;
    const DeviceContext& dest;

    void Read(int y, const int* columns, int n, std::uint32_t* out) const {
        const Bitmap& s = *src.bitmap;
        if (dest.bitmap->monochrome) {
            if (s.monochrome) {
                const std::uint8_t* row = s.BitRow(y);
                for (int i = 0; i < n; ++i) out[i] = row[columns[i]] ? ~0u : 0u;
            } else {
                const std::uint32_t key = ToPixel(src.bkColour);
                const std::uint32_t* row = s.ColourRow(y);
                for (int i = 0; i < n; ++i) out[i] = (row[columns[i]] & kWhite) == key ? ~0u : 0u;
            }
        } else {
            if (s.monochrome) {
                const std::uint32_t one = ToPixel(dest.bkColour), zero = ToPixel(dest.textColour);
                const std::uint8_t* row = s.BitRow(y);
                for (int i = 0; i < n; ++i) out[i] = row[columns[i]] ? one : zero;
            } else {
                const std::uint32_t* row = s.ColourRow(y);
                for (int i = 0; i < n; ++i) out[i] = row[columns[i]] & kWhite;
            }
        }
    }
};

std::uint32_t PatternValue(const DeviceContext& dest) {
    if (dest.brush->null) return 0;
    if (dest.bitmap->monochrome) return ToBit(dest.brush->colour) ? ~0u : 0u;
    return ToPixel(dest.brush->colour);
}

// Reads a destination row into the domain, applies the operation and writes it back.
void CombineRow(Bitmap& dest, int y, const int* columns, int n, std::uint8_t code, std::uint32_t p,
                const std::uint32_t* s) {
    auto& d = Scratch(2, static_cast<std::size_t>(n));
    if (dest.monochrome) {
        std::uint8_t* row = dest.BitRow(y);
        for (int i = 0; i < n; ++i) d[i] = row[columns[i]] ? ~0u : 0u;
        ApplyRop(code, p, s, d.data(), n);
        for (int i = 0; i < n; ++i) row[columns[i]] = static_cast<std::uint8_t>(d[i] & 1);
    } else {
        std::uint32_t* row = dest.ColourRow(y);
        for (int i = 0; i < n; ++i) d[i] = row[columns[i]];
        ApplyRop(code, p, s, d.data(), n);
        for (int i = 0; i < n; ++i) row[columns[i]] = d[i] & kWhite;
    }
}

// The general path of both blits: each destination column and row has its source column and
// row (-1 where the source has none, which leaves the destination as it was).
void GeneralBlit(DeviceContext& dest, const DeviceContext* src, std::uint8_t code,
                 const std::vector<int>& destColumns, const std::vector<int>& srcColumns,
                 const std::vector<int>& destRows, const std::vector<int>& srcRows) {
    const int n = static_cast<int>(destColumns.size());
    if (n == 0 || destRows.empty()) return;
    const std::uint32_t p = PatternValue(dest);
    auto& s = Scratch(0, static_cast<std::size_t>(n));
    std::vector<int> dc, sc;
    dc.reserve(destColumns.size());
    sc.reserve(destColumns.size());
    for (std::size_t i = 0; i < destColumns.size(); ++i) {
        if (srcColumns[i] < 0) continue;
        dc.push_back(destColumns[i]);
        sc.push_back(srcColumns[i]);
    }
    if (dc.empty()) return;
    const int m = static_cast<int>(dc.size());
    // Reading a row of the same bitmap before writing it, and walking rows away from the
    // overlap, keeps a blit within one bitmap correct.
    const bool sameBitmap = src != nullptr && src->bitmap == dest.bitmap;
    const bool upward = sameBitmap && destRows.front() > srcRows.front();
    const int rows = static_cast<int>(destRows.size());
    int top = dest.bitmap->height, bottom = 0;
    for (int k = 0; k < rows; ++k) {
        const int r = upward ? rows - 1 - k : k;
        if (srcRows[r] < 0) continue;
        const std::uint32_t* sRow = nullptr;
        if (src != nullptr) {
            SourceReader{*src, dest}.Read(srcRows[r], sc.data(), m, s.data());
            sRow = s.data();
        }
        CombineRow(*dest.bitmap, destRows[r], dc.data(), m, code, p, sRow);
        top = std::min(top, destRows[r]);
        bottom = std::max(bottom, destRows[r] + 1);
    }
    dest.bitmap->Touch(top, bottom);
}

std::vector<int> Sequence(int first, int count) {
    std::vector<int> v(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = first + i;
    return v;
}

// Copy, AND, OR or XOR of a row onto a row of the same format; false for other operations.
template <class T> bool CombineSameFormatRow(T* out, const T* in, int n, std::uint8_t code) {
    switch (code) {
    case 0xCC:
        std::memmove(out, in, static_cast<std::size_t>(n) * sizeof(T));
        return true;
    case 0x88:
        for (int i = 0; i < n; ++i) out[i] &= in[i];
        return true;
    case 0xEE:
        for (int i = 0; i < n; ++i) out[i] |= in[i];
        return true;
    case 0x66:
        for (int i = 0; i < n; ++i) out[i] ^= in[i];
        return true;
    default:
        return false;
    }
}

// Whole-row loops for the blits the game does every frame. Each answers false when it does
// not apply, and the general path runs instead.
bool FastBitBlt(DeviceContext& dest, const DeviceContext* src, std::uint8_t code, const Span2D& c) {
    Bitmap& d = *dest.bitmap;
    if (code == 0x00 || code == 0xFF) {
        // BLACKNESS and WHITENESS ignore the source and the brush.
        const COLORREF fill = code == 0x00 ? RGB(0, 0, 0) : RGB(255, 255, 255);
        for (int r = 0; r < c.h; ++r) {
            if (d.monochrome)
                std::memset(d.BitRow(c.y + r) + c.x, code == 0 ? 0 : 1,
                            static_cast<std::size_t>(c.w));
            else
                std::fill_n(d.ColourRow(c.y + r) + c.x, c.w, ToPixel(fill));
        }
        return true;
    }
    if (src == nullptr) return false;
    const Bitmap& s = *src->bitmap;
    const bool same = &s == &d;
    if (same && code != 0xCC) return false;
    const bool upward = same && c.y > c.sy;
    for (int k = 0; k < c.h; ++k) {
        const int r = upward ? c.h - 1 - k : k;
        const int dy = c.y + r, sy = c.sy + r;
        if (!d.monochrome && !s.monochrome) {
            if (!CombineSameFormatRow(d.ColourRow(dy) + c.x, s.ColourRow(sy) + c.sx, c.w, code))
                return false;
        } else if (!d.monochrome && s.monochrome) {
            std::uint32_t* out = d.ColourRow(dy) + c.x;
            const std::uint8_t* in = s.BitRow(sy) + c.sx;
            const std::uint32_t one = ToPixel(dest.bkColour), zero = ToPixel(dest.textColour);
            switch (code) {
            case 0xCC:
                for (int i = 0; i < c.w; ++i) out[i] = in[i] ? one : zero;
                break;
            case 0x88:
                for (int i = 0; i < c.w; ++i) out[i] &= in[i] ? one : zero;
                break;
            case 0xEE:
                for (int i = 0; i < c.w; ++i) out[i] |= in[i] ? one : zero;
                break;
            default:
                return false;
            }
        } else if (d.monochrome && s.monochrome) {
            if (!CombineSameFormatRow(d.BitRow(dy) + c.x, s.BitRow(sy) + c.sx, c.w, code))
                return false;
        } else {
            if (code != 0xCC) return false;
            // Deriving a mask: 1 exactly where the colour image shows the key colour.
            std::uint8_t* out = d.BitRow(dy) + c.x;
            const std::uint32_t* in = s.ColourRow(sy) + c.sx;
            const std::uint32_t key = ToPixel(src->bkColour);
            for (int i = 0; i < c.w; ++i) out[i] = (in[i] & kWhite) == key ? 1 : 0;
        }
    }
    return true;
}

// A destination this large no longer stays in the last-level cache from one frame to the next
// (a 3840 x 2160 field is 33 MB). Each sprite row then lands in a different page, where the
// hardware prefetcher starts cold, so the copy asks for the rows ahead itself. Smaller fields
// are cache-resident and only pay for the extra instructions (about 15 % at 1920 x 1080).
constexpr std::size_t kUncachedFieldBytes = std::size_t{24} << 20;
// How many rows ahead to ask for: far enough to cover a memory round trip at one row's work.
constexpr int kPrefetchRows = 8;

// Copies the opaque runs of rows [sy, sy + rows) of a sprite, cut to the columns [lo, hi), into
// the destination rows from out. Built twice below, with AVX2 and without: the runs are short,
// and wide moves inlined into this loop copy them faster than a call per run.
__attribute__((always_inline)) inline void CopyRunsBody(std::uint32_t* out, std::size_t outStride,
                                                        const std::uint32_t* in,
                                                        std::size_t inStride,
                                                        const SpriteRuns& runs, int sy, int rows,
                                                        int lo, int hi, int width, bool prefetch) {
    const bool whole = lo == 0 && hi == width;
    for (int r = 0; r < rows; ++r, out += outStride, in += inStride) {
        if (prefetch && r + kPrefetchRows < rows) {
            const auto ahead = runs.Row(sy + r + kPrefetchRows);
            if (!ahead.empty()) {
                const int b = std::max(ahead.front().begin, lo);
                const int e = std::min(ahead.back().end, hi);
                const char* line =
                    reinterpret_cast<const char*>(out + kPrefetchRows * outStride + b);
                const char* last =
                    reinterpret_cast<const char*>(out + kPrefetchRows * outStride + e);
                for (; line < last; line += 64) __builtin_prefetch(line, 1, 3);
            }
        }
        for (const SpriteRuns::Span& span : runs.Row(sy + r)) {
            const int b = whole ? span.begin : std::max(span.begin, lo);
            const int e = whole ? span.end : std::min(span.end, hi);
            std::uint32_t* __restrict o = out + b;
            const std::uint32_t* __restrict i = in + b;
            for (int k = 0; k < e - b; ++k) o[k] = i[k];
        }
    }
}

using CopyRunsFunction = void (*)(std::uint32_t*, std::size_t, const std::uint32_t*, std::size_t,
                                  const SpriteRuns&, int, int, int, int, int, bool);

__attribute__((target("avx2"))) void CopyRunsAvx2(std::uint32_t* out, std::size_t outStride,
                                                  const std::uint32_t* in, std::size_t inStride,
                                                  const SpriteRuns& runs, int sy, int rows, int lo,
                                                  int hi, int width, bool prefetch) {
    CopyRunsBody(out, outStride, in, inStride, runs, sy, rows, lo, hi, width, prefetch);
}

void CopyRunsPlain(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
                   std::size_t inStride, const SpriteRuns& runs, int sy, int rows, int lo, int hi,
                   int width, bool prefetch) {
    CopyRunsBody(out, outStride, in, inStride, runs, sy, rows, lo, hi, width, prefetch);
}

// The processor is asked once, at the first copy, and the answer kept in a pointer of our own
// rather than chosen by the loader's indirect functions, which Windows does not have.
void CopyRuns(std::uint32_t* out, std::size_t outStride, const std::uint32_t* in,
              std::size_t inStride, const SpriteRuns& runs, int sy, int rows, int lo, int hi,
              int width, bool prefetch) {
    static const CopyRunsFunction chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? CopyRunsAvx2 : CopyRunsPlain;
    }();
    chosen(out, outStride, in, inStride, runs, sy, rows, lo, hi, width, prefetch);
}

} // namespace

void SetRasterFastPaths(bool enabled) {
    gFastPaths = enabled;
}
bool RasterFastPaths() {
    return gFastPaths;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
            std::uint32_t rop) {
    if (dest == nullptr) return 0;
    const std::uint8_t code = RopCode(rop);
    const DeviceContext* source = UsesSource(code) ? src : nullptr;
    if (UsesSource(code) && src == nullptr) return 0;
    Span2D c{x, y, width, height, srcX, srcY};
    if (!Clip(c, *dest->bitmap, source ? source->bitmap : nullptr)) return 1;
    // The fast paths never look at the brush; operations that use it take the general path.
    if (gFastPaths && !UsesPattern(code) && FastBitBlt(*dest, source, code, c)) {
        dest->bitmap->Touch(c.y, c.y + c.h);
        return 1;
    }
    // Without a source every destination pixel has something to combine with.
    if (source == nullptr) c.sx = c.sy = 0;
    const std::vector<int> columns = Sequence(c.x, c.w), rows = Sequence(c.y, c.h);
    GeneralBlit(*dest, source, code, columns, Sequence(c.sx, c.w), rows, Sequence(c.sy, c.h));
    return 1;
}

namespace {

// Chosen: StretchBlt samples the nearest source pixel. One axis: destination positions inside the
// bitmap and, for each, the source position it samples (-1 outside the source, which leaves that
// destination pixel as it was). Negative sizes mirror, as in GDI.
void MapAxis(int destOrigin, int destLength, int srcOrigin, int srcLength, int destSize,
             int srcSize, std::vector<int>& dests, std::vector<int>& srcs) {
    dests.clear();
    srcs.clear();
    // Mended: Extreme coordinates. Worked out in 64 bits: mirroring the smallest 32-bit length
    // and adding a length to an origin cannot overflow.
    std::int64_t d = destOrigin, dn = destLength, s = srcOrigin, sn = srcLength;
    bool mirror = false;
    if (dn < 0) {
        d += dn + 1;
        dn = -dn;
        mirror = !mirror;
    }
    if (sn < 0) {
        s += sn + 1;
        sn = -sn;
        mirror = !mirror;
    }
    if (dn == 0 || sn == 0) return;
    const auto first = static_cast<int>(std::clamp<std::int64_t>(d, 0, destSize));
    const auto last = static_cast<int>(std::clamp<std::int64_t>(d + dn, 0, destSize));
    for (int pos = first; pos < last; ++pos) {
        const std::int64_t i = pos - d;
        // Sample at the centre of the destination pixel: a whole-number enlargement turns
        // each source pixel into an exact block.
        std::int64_t j =
            static_cast<std::int64_t>((static_cast<__int128>(2 * i + 1) * sn) / (2 * dn));
        if (mirror) j = sn - 1 - j;
        const std::int64_t sp = s + j;
        dests.push_back(pos);
        srcs.push_back(sp >= 0 && sp < srcSize ? static_cast<int>(sp) : -1);
    }
}

// Enlarging a picture into its tiles: each destination row is a gather from one source row,
// and a row that repeats the one above it is a plain copy of the row above.
bool FastStretchCopy(DeviceContext& dest, const DeviceContext& src, const std::vector<int>& dc,
                     const std::vector<int>& sc, const std::vector<int>& dr,
                     const std::vector<int>& sr) {
    Bitmap& d = *dest.bitmap;
    const Bitmap& s = *src.bitmap;
    if (&d == &s || d.monochrome != s.monochrome || dc.empty() || dr.empty()) return false;
    const int n = static_cast<int>(dc.size());
    const int first = dc.front();
    // Copying a whole row from the one above is right only when every column has a source.
    const bool wholeRows = std::all_of(sc.begin(), sc.end(), [](int c) { return c >= 0; });
    int previous = -1, previousRow = -1;
    for (std::size_t k = 0; k < dr.size(); ++k) {
        if (sr[k] < 0) continue;
        const int y = dr[k];
        if (wholeRows && sr[k] == previous) {
            if (d.monochrome)
                std::memcpy(d.BitRow(y) + first, d.BitRow(previousRow) + first,
                            static_cast<std::size_t>(n));
            else
                std::memcpy(d.ColourRow(y) + first, d.ColourRow(previousRow) + first,
                            static_cast<std::size_t>(n) * 4);
        } else if (d.monochrome) {
            const std::uint8_t* in = s.BitRow(sr[k]);
            std::uint8_t* out = d.BitRow(y);
            for (int i = 0; i < n; ++i)
                if (sc[static_cast<std::size_t>(i)] >= 0)
                    out[dc[static_cast<std::size_t>(i)]] = in[sc[static_cast<std::size_t>(i)]];
        } else {
            const std::uint32_t* in = s.ColourRow(sr[k]);
            std::uint32_t* out = d.ColourRow(y);
            for (int i = 0; i < n; ++i)
                if (sc[static_cast<std::size_t>(i)] >= 0)
                    out[dc[static_cast<std::size_t>(i)]] = in[sc[static_cast<std::size_t>(i)]];
        }
        previous = sr[k];
        previousRow = y;
    }
    d.Touch(dr.front(), dr.back() + 1);
    return true;
}

} // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, std::uint32_t rop) {
    if (dest == nullptr) return 0;
    const std::uint8_t code = RopCode(rop);
    const DeviceContext* source = UsesSource(code) ? src : nullptr;
    if (UsesSource(code) && src == nullptr) return 0;
    if (width == srcWidth && height == srcHeight && width > 0 && height > 0)
        return BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
    const int srcW = source ? source->bitmap->width : 1 << 30;
    const int srcH = source ? source->bitmap->height : 1 << 30;
    std::vector<int> dc, sc, dr, sr;
    MapAxis(x, width, srcX, srcWidth, dest->bitmap->width, srcW, dc, sc);
    MapAxis(y, height, srcY, srcHeight, dest->bitmap->height, srcH, dr, sr);
    if (gFastPaths && code == 0xCC && source != nullptr &&
        FastStretchCopy(*dest, *source, dc, sc, dr, sr))
        return 1;
    GeneralBlit(*dest, source, code, dc, sc, dr, sr);
    return 1;
}

BOOL MaskedBitBlt(HDC dest, int x, int y, int width, int height, HDC colourSrc, HDC maskSrc,
                  int srcX, int srcY) {
    if (dest == nullptr || colourSrc == nullptr || maskSrc == nullptr) return 0;
    Bitmap& d = *dest->bitmap;
    Bitmap& mask = *maskSrc->bitmap;
    const Bitmap& colour = *colourSrc->bitmap;
    // Chosen: Masked sprite draw. Copying the opaque runs gives the two-pass result only when
    // the mask's 1-bits become white and its 0-bits black, and where the see-through pixels of
    // the image are black; otherwise the two blits run.
    const bool runsApply = gFastPaths && !d.monochrome && mask.monochrome && !colour.monochrome &&
                           mask.width == colour.width && mask.height == colour.height &&
                           &d != &colour && dest->bkColour == kWhite && dest->textColour == 0;
    if (runsApply) {
        Span2D c{x, y, width, height, srcX, srcY};
        if (!Clip(c, d, &mask)) return 1;
        if (!mask.runs) mask.runs = std::make_unique<SpriteRuns>();
        SpriteRuns& runs = *mask.runs;
        runs.Update(mask, colour, c.sy, c.sy + c.h);
        bool plain = true;
        if (runs.AnyRowHasSeeThroughColour())
            for (int r = 0; r < c.h && plain; ++r) plain = !runs.RowHasSeeThroughColour(c.sy + r);
        if (plain) {
            CopyRuns(d.ColourRow(c.y) + (c.x - c.sx), static_cast<std::size_t>(d.width),
                     colour.ColourRow(c.sy), static_cast<std::size_t>(colour.width), runs, c.sy,
                     c.h, c.sx, c.sx + c.w, mask.width,
                     d.colour.size() * sizeof(std::uint32_t) > kUncachedFieldBytes);
            d.Touch(c.y, c.y + c.h);
            return 1;
        }
    }
    BitBlt(dest, x, y, width, height, maskSrc, srcX, srcY, SRCAND);
    return BitBlt(dest, x, y, width, height, colourSrc, srcX, srcY, SRCPAINT);
}

} // namespace platform
