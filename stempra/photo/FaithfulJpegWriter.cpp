#include "photo/FaithfulJpegWriter.h"

#include "photo/PhotoMetadata.h"
#include "photo/PictureLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

constexpr int Block = 8;

// ---- libjpeg errors: a jump back to the call that failed ------------------

struct ErrorTrap
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void trapError(j_common_ptr c)
{
    auto *trap = reinterpret_cast<ErrorTrap *>(c->err);
    c->err->format_message(c, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings (damaged data) are counted, never printed.
void countWarning(j_common_ptr c, int level)
{
    if (level < 0)
        ++c->err->num_warnings;
}

void silence(j_common_ptr) {}

void initTrap(ErrorTrap &trap)
{
    jpeg_std_error(&trap.pub);
    trap.pub.error_exit = trapError;
    trap.pub.emit_message = countWarning;
    trap.pub.output_message = silence;
    trap.message[0] = '\0';
}

// ---- memory kept between pictures ----------------------------------------

// The coefficients of a 12-megapixel photograph take 36 to 72 MB. Having
// the system clear that much fresh memory for every file costs more than the
// entropy coding itself, so each thread keeps its block memory for the next.
class KeptMemory
{
public:
    KeptMemory() = default;
    KeptMemory(const KeptMemory &) = delete;
    KeptMemory &operator=(const KeptMemory &) = delete;
    ~KeptMemory() { std::free(m_start); }

    void *get(size_t bytes)
    {
        if (bytes <= m_length)
            return m_start;
        std::free(m_start);
        m_length = 0;
        // Room for a slightly larger picture next time.
        const size_t wanted = (bytes + bytes / 8 + Huge - 1) / Huge * Huge;
        m_start = std::aligned_alloc(Huge, wanted);
        if (!m_start)
            return nullptr;
#ifdef Q_OS_LINUX
        madvise(m_start, wanted, MADV_HUGEPAGE); // a hint; fine if refused
#endif
        m_length = wanted;
        return m_start;
    }

private:
    static constexpr size_t Huge = 2 * 1024 * 1024;
    void *m_start = nullptr;
    size_t m_length = 0;
};

// The encoded copy, grown as needed and kept.
struct OutputBuffer
{
    uchar *data = nullptr;
    size_t capacity = 0;
    size_t size = 0;
    ~OutputBuffer() { std::free(data); }
    bool reserve(size_t bytes)
    {
        if (bytes <= capacity)
            return true;
        auto *grown = static_cast<uchar *>(std::realloc(data, bytes));
        if (!grown)
            return false;
        data = grown;
        capacity = bytes;
        return true;
    }
};

struct ThreadMemory
{
    KeptMemory coefficients;
    OutputBuffer output;
};

ThreadMemory &threadMemory()
{
    thread_local ThreadMemory memory;
    return memory;
}

// ---- coefficient arrays in the kept memory --------------------------------
// libjpeg asks its memory manager for whole-picture block arrays; these three
// functions take the manager's place for them, so that both the decoder that
// fills the arrays and the encoder that reads them use the kept memory.

struct BlockArray
{
    JDIMENSION blocksPerRow;
    JDIMENSION rows;
    bool zero;
    JBLOCKROW *rowStarts;
    BlockArray *next;
};

struct ArrayKeeper
{
    BlockArray *first = nullptr;
    KeptMemory *memory = nullptr;
    void (*realizeOthers)(j_common_ptr) = nullptr;
};

ArrayKeeper *keeperOf(j_common_ptr c)
{
    return static_cast<ArrayKeeper *>(c->client_data);
}

jvirt_barray_ptr requestBlocks(j_common_ptr c, int pool, boolean preZero, JDIMENSION blocksPerRow,
                               JDIMENSION rows, JDIMENSION)
{
    if (pool != JPOOL_IMAGE)
        ERREXIT1(c, JERR_BAD_POOL_ID, pool);
    auto *a = static_cast<BlockArray *>(c->mem->alloc_small(c, JPOOL_IMAGE, sizeof(BlockArray)));
    ArrayKeeper *keeper = keeperOf(c);
    *a = BlockArray{blocksPerRow, rows, preZero != 0, nullptr, keeper->first};
    keeper->first = a;
    return reinterpret_cast<jvirt_barray_ptr>(a);
}

size_t arrayBytes(const BlockArray &a)
{
    const size_t bytes = size_t(a.blocksPerRow) * a.rows * sizeof(JBLOCK);
    return (bytes + 63) / 64 * 64;
}

void realizeBlocks(j_common_ptr c)
{
    ArrayKeeper *keeper = keeperOf(c);
    keeper->realizeOthers(c);
    size_t total = 0;
    for (BlockArray *a = keeper->first; a; a = a->next)
        total += arrayBytes(*a);
    auto *base = static_cast<char *>(keeper->memory->get(total));
    if (!base)
        ERREXIT1(c, JERR_OUT_OF_MEMORY, 10);
    for (BlockArray *a = keeper->first; a; a = a->next) {
        a->rowStarts = static_cast<JBLOCKROW *>(
            c->mem->alloc_small(c, JPOOL_IMAGE, std::max<size_t>(1, a->rows) * sizeof(JBLOCKROW)));
        const size_t rowBytes = size_t(a->blocksPerRow) * sizeof(JBLOCK);
        for (JDIMENSION r = 0; r < a->rows; ++r)
            a->rowStarts[r] = reinterpret_cast<JBLOCKROW>(base + r * rowBytes);
        if (a->zero)
            std::memset(base, 0, rowBytes * a->rows);
        base += arrayBytes(*a);
    }
}

JBLOCKARRAY accessBlocks(j_common_ptr c, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                         boolean)
{
    auto *a = reinterpret_cast<BlockArray *>(array);
    if (!a->rowStarts || start + count > a->rows || start + count < start)
        ERREXIT(c, JERR_BAD_VIRTUAL_ACCESS);
    return a->rowStarts + start;
}

// ---- where the output goes ------------------------------------------------

struct BufferDestination
{
    jpeg_destination_mgr pub;
    OutputBuffer *buffer;
};

void startOutput(j_compress_ptr c)
{
    auto *d = reinterpret_cast<BufferDestination *>(c->dest);
    d->pub.next_output_byte = d->buffer->data;
    d->pub.free_in_buffer = d->buffer->capacity;
}

boolean growOutput(j_compress_ptr c)
{
    auto *d = reinterpret_cast<BufferDestination *>(c->dest);
    const size_t used = d->buffer->capacity;
    if (!d->buffer->reserve(used * 2))
        ERREXIT1(c, JERR_OUT_OF_MEMORY, 11);
    d->pub.next_output_byte = d->buffer->data + used;
    d->pub.free_in_buffer = d->buffer->capacity - used;
    return TRUE;
}

void endOutput(j_compress_ptr c)
{
    auto *d = reinterpret_cast<BufferDestination *>(c->dest);
    d->buffer->size = d->buffer->capacity - d->pub.free_in_buffer;
}

// ---- the 8x8 transform ----------------------------------------------------

// Rounds half away from zero, as libjpeg's quantiser does, without a call.
inline int rounded(float v)
{
    return int(v < 0 ? v - 0.5f : v + 0.5f);
}

inline int toByte(float v)
{
    return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5f);
}

// basis[x][u]: the orthonormal DCT-II matrix, so that the forward transform
// is B^T f B and the inverse B F B^T.
const std::array<std::array<float, Block>, Block> &basis()
{
    static const auto table = [] {
        std::array<std::array<float, Block>, Block> t{};
        for (int x = 0; x < Block; ++x)
            for (int u = 0; u < Block; ++u)
                t[x][u] = float((u == 0 ? std::sqrt(0.5) : 1.0) / 2.0 *
                                std::cos((2 * x + 1) * u * M_PI / 16.0));
        return t;
    }();
    return table;
}

// Dequantised coefficients to samples, stored with a row stride.
void inverseDct(const JCOEF *coef, const UINT16 *quant, uchar *out, int stride)
{
    bool flat = true;
    for (int i = 1; i < 64 && flat; ++i)
        flat = coef[i] == 0;
    if (flat) {
        const float dc = float(coef[0]) * quant[0] / 8.0f + 128.0f;
        const auto v = uchar(toByte(dc));
        for (int y = 0; y < Block; ++y)
            std::memset(out + y * stride, v, Block);
        return;
    }
    const auto &b = basis();
    float f[64];
    for (int i = 0; i < 64; ++i)
        f[i] = float(coef[i]) * quant[i];
    float rows[64]; // rows[v][x] = sum_u F[v][u] b[x][u]
    for (int v = 0; v < Block; ++v)
        for (int x = 0; x < Block; ++x) {
            float s = 0;
            for (int u = 0; u < Block; ++u)
                s += f[v * Block + u] * b[x][u];
            rows[v * Block + x] = s;
        }
    for (int y = 0; y < Block; ++y)
        for (int x = 0; x < Block; ++x) {
            float s = 128.0f;
            for (int v = 0; v < Block; ++v)
                s += b[y][v] * rows[v * Block + x];
            out[y * stride + x] = uchar(toByte(s));
        }
}

// Samples (0..255, 64 in a row) to quantised coefficients.
void forwardDct(const float *samples, const UINT16 *quant, JCOEF *coef)
{
    const auto &b = basis();
    float cols[64]; // cols[y][u] = sum_x (f[y][x]-128) b[x][u]
    for (int y = 0; y < Block; ++y)
        for (int u = 0; u < Block; ++u) {
            float s = 0;
            for (int x = 0; x < Block; ++x)
                s += (samples[y * Block + x] - 128.0f) * b[x][u];
            cols[y * Block + u] = s;
        }
    for (int v = 0; v < Block; ++v)
        for (int u = 0; u < Block; ++u) {
            float s = 0;
            for (int y = 0; y < Block; ++y)
                s += b[y][v] * cols[y * Block + u];
            // Baseline Huffman codes reach 10 bits of magnitude.
            const int q = rounded(s / float(quant[v * Block + u]));
            coef[v * Block + u] = JCOEF(std::clamp(q, -1023, 1023));
        }
}

// ---- orientation ----------------------------------------------------------

// Where stored pixel (x, y) of a w x h picture lands in the upright picture.
QPoint uprightPoint(int x, int y, int w, int h, int orientation)
{
    switch (orientation) {
    case 2:
        return {w - 1 - x, y};
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {h - 1 - y, x};
    case 7:
        return {h - 1 - y, w - 1 - x};
    case 8:
        return {y, w - 1 - x};
    default:
        return {x, y};
    }
}

// The Exif orientation that turns an upright picture back to how it is
// stored: the two quarter turns undo each other, the rest undo themselves.
int inverseOrientation(int orientation)
{
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

bool turned(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// ---- the source's picture structure ---------------------------------------

struct Geometry
{
    int width = 0, height = 0; // stored
    int unitW = 8, unitH = 8;  // pixels of one MCU
    int maxH = 1, maxV = 1;
};

Geometry geometryOf(const jpeg_decompress_struct &in)
{
    Geometry g;
    g.width = int(in.image_width);
    g.height = int(in.image_height);
    g.maxH = in.max_h_samp_factor;
    g.maxV = in.max_v_samp_factor;
    g.unitW = Block * g.maxH;
    g.unitH = Block * g.maxV;
    return g;
}

QRect aligned(const QRect &r, const Geometry &g)
{
    const QRect picture(0, 0, g.width, g.height);
    const QRect clipped = r.intersected(picture);
    if (clipped.isEmpty())
        return {};
    const int x0 = clipped.left() / g.unitW * g.unitW;
    const int y0 = clipped.top() / g.unitH * g.unitH;
    const int x1 = (clipped.right() / g.unitW + 1) * g.unitW;
    const int y1 = (clipped.bottom() / g.unitH + 1) * g.unitH;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(picture);
}

QString checkStructure(const jpeg_decompress_struct &in)
{
    if (in.arith_code)
        return QStringLiteral("il file usa la codifica aritmetica");
    if (in.data_precision != 8)
        return QStringLiteral("il file ha %1 bit per campione").arg(in.data_precision);
    if (in.num_components == 4)
        return QStringLiteral("il file è in quadricromia (CMYK)");
    const bool grey = in.num_components == 1 && in.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour = in.num_components == 3 && in.jpeg_color_space == JCS_YCbCr;
    if (!grey && !colour)
        return QStringLiteral("lo spazio colore del file non è gestito");
    for (int c = 0; c < in.num_components; ++c) {
        const jpeg_component_info &comp = in.comp_info[c];
        const int rh = in.max_h_samp_factor / comp.h_samp_factor;
        const int rv = in.max_v_samp_factor / comp.v_samp_factor;
        if (in.max_h_samp_factor % comp.h_samp_factor ||
            in.max_v_samp_factor % comp.v_samp_factor || rh > 2 || rv > 2)
            return QStringLiteral("il campionamento del colore del file non è gestito");
    }
    if (qint64(in.image_width) * in.image_height > PictureLoader::DefaultPixelBudget)
        return QStringLiteral("l'immagine è troppo grande");
    return {};
}

// Coefficients in the order the entropy coder takes them.
constexpr int ZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                            35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                            58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

int magnitudeBits(int v)
{
    int n = 0;
    for (v = std::abs(v); v; v >>= 1)
        ++n;
    return n;
}

// The symbols a Huffman table has a code for.
std::array<bool, 256> symbolsOf(const JHUFF_TBL &table)
{
    std::array<bool, 256> have{};
    int count = 0;
    for (int i = 1; i <= 16; ++i)
        count += table.bits[i];
    for (int i = 0; i < std::min(count, 256); ++i)
        have[table.huffval[i]] = true;
    return have;
}

// A Huffman table for these symbol counts (JPEG's Annex K.2: codes of at
// most 16 bits, the all-ones code left unused).
void fitTable(std::array<long, 257> freq, JHUFF_TBL &table)
{
    std::array<int, 257> codeSize{}, others;
    others.fill(-1);
    freq[256] = 1;
    for (;;) {
        int c1 = -1, c2 = -1;
        long v1 = 1000000000L, v2 = 1000000000L;
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] && freq[size_t(i)] <= v1) {
                v1 = freq[size_t(i)];
                c1 = i;
            }
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] && freq[size_t(i)] <= v2 && i != c1) {
                v2 = freq[size_t(i)];
                c2 = i;
            }
        if (c2 < 0)
            break;
        freq[size_t(c1)] += freq[size_t(c2)];
        freq[size_t(c2)] = 0;
        ++codeSize[size_t(c1)];
        while (others[size_t(c1)] >= 0) {
            c1 = others[size_t(c1)];
            ++codeSize[size_t(c1)];
        }
        others[size_t(c1)] = c2;
        ++codeSize[size_t(c2)];
        while (others[size_t(c2)] >= 0) {
            c2 = others[size_t(c2)];
            ++codeSize[size_t(c2)];
        }
    }
    std::array<int, 33> bits{};
    for (int i = 0; i <= 256; ++i)
        if (codeSize[size_t(i)])
            ++bits[size_t(std::min(codeSize[size_t(i)], 32))];
    for (int i = 32; i > 16; --i)
        while (bits[size_t(i)] > 0) {
            int j = i - 2;
            while (bits[size_t(j)] == 0)
                --j;
            bits[size_t(i)] -= 2;
            ++bits[size_t(i - 1)];
            bits[size_t(j + 1)] += 2;
            --bits[size_t(j)];
        }
    int longest = 16;
    while (bits[size_t(longest)] == 0)
        --longest;
    --bits[size_t(longest)]; // the reserved code
    std::memset(table.bits, 0, sizeof table.bits);
    for (int i = 1; i <= 16; ++i)
        table.bits[i] = UINT8(bits[size_t(i)]);
    int p = 0;
    for (int length = 1; length <= 32; ++length)
        for (int symbol = 0; symbol < 256; ++symbol)
            if (codeSize[size_t(symbol)] == length)
                table.huffval[p++] = UINT8(symbol);
}

// The source's table with codes added for the symbols it lacks: the lengths
// it had stand for how often its symbols came, the new ones are rare.
void widenTable(const JHUFF_TBL &source, const std::array<bool, 256> &needed, JHUFF_TBL &out)
{
    std::array<long, 257> freq{};
    int p = 0;
    for (int length = 1; length <= 16; ++length)
        for (int n = 0; n < source.bits[length]; ++n)
            if (p < 256)
                freq[source.huffval[p++]] = 1L << (17 - length);
    for (int symbol = 0; symbol < 256; ++symbol)
        if (needed[size_t(symbol)] && !freq[size_t(symbol)])
            freq[size_t(symbol)] = 1;
    fitTable(freq, out);
}

bool isJpeg(const QByteArray &source)
{
    return source.size() > 3 && uchar(source[0]) == 0xFF && uchar(source[1]) == 0xD8;
}

// The frame marker's type and sample precision, for files libjpeg refuses
// to read.
int frameType(const QByteArray &source, int *precision)
{
    const auto *d = reinterpret_cast<const uchar *>(source.constData());
    const qsizetype n = source.size();
    qsizetype pos = 2;
    while (pos + 3 < n) {
        if (d[pos] != 0xFF) {
            ++pos;
            continue;
        }
        const uchar m = d[pos + 1];
        if (m == 0xFF) {
            ++pos;
            continue;
        }
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            *precision = pos + 4 < n ? d[pos + 4] : 8;
            return m;
        }
        if (m == 0xDA || m == 0xD9)
            return -1;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            pos += 2;
            continue;
        }
        pos += 2 + ((qsizetype(d[pos + 2]) << 8) | d[pos + 3]);
    }
    return -1;
}

QString unreadableReason(const QByteArray &source)
{
    if (!isJpeg(source))
        return QStringLiteral("il file non è un JPEG");
    int precision = 8;
    const int frame = frameType(source, &precision);
    if (frame >= 0 && precision != 8)
        return QStringLiteral("il file ha %1 bit per campione").arg(precision);
    switch (frame) {
    case 0xC3:
    case 0xC7:
    case 0xCB:
    case 0xCF:
        return QStringLiteral("il file è un JPEG senza perdita (lossless)");
    case 0xC9:
    case 0xCA:
    case 0xCD:
    case 0xCE:
        return QStringLiteral("il file usa la codifica aritmetica");
    default:
        return QStringLiteral("il file JPEG non si può leggere");
    }
}

// ---- one copy -------------------------------------------------------------

// Holds the libjpeg objects of one copy. Only the few members that call
// libjpeg set a jump point, and they keep nothing on their own stack that a
// jump would skip.
class Transcoder
{
public:
    explicit Transcoder(const QByteArray &source) : m_source(source)
    {
        initTrap(m_inErrors);
        initTrap(m_outErrors);
    }
    ~Transcoder()
    {
        if (m_outCreated)
            jpeg_destroy_compress(&m_out);
        if (m_inCreated)
            jpeg_destroy_decompress(&m_in);
    }
    Transcoder(const Transcoder &) = delete;
    Transcoder &operator=(const Transcoder &) = delete;

    // Empty, or why the source cannot be copied faithfully.
    QString readHeader()
    {
        if (!isJpeg(m_source))
            return unreadableReason(m_source);
        if (!header())
            return unreadableReason(m_source);
        m_geometry = geometryOf(m_in);
        return checkStructure(m_in);
    }

    const Geometry &geometry() const { return m_geometry; }

    QString readCoefficients(KeptMemory &memory)
    {
        m_keeper.memory = &memory;
        if (!coefficients())
            return QStringLiteral("il file JPEG non si può leggere (%1)")
                .arg(QString::fromLocal8Bit(m_inErrors.message));
        if (m_inErrors.pub.num_warnings > 0)
            return QStringLiteral("il file JPEG è danneggiato");
        return {};
    }

    // The clean pixels of area (stored, MCU-aligned), decoded from the
    // coefficients around it.
    QImage decode(const QRect &area) const;

    // Codes afresh every MCU of area whose pixels differ between clean and
    // signed.
    void recode(const QRect &area, const QImage &clean, const QImage &signedPixels);

    // The header segments the copy gets: the source's, with its metadata
    // segments replaced by replacement (a run of whole segments) when given.
    void chooseSegments(const QByteArray *replacement);

    // Empty, or an error.
    QString write(OutputBuffer &output)
    {
        const size_t guess = size_t(m_source.size()) + size_t(m_source.size()) / 4 + 65536;
        if (!output.reserve(guess))
            return QStringLiteral("memoria insufficiente");
        m_destination.buffer = &output;
        m_keepTables = collectSymbols();
        if (!encode())
            return QStringLiteral("compressione non riuscita (%1)")
                .arg(QString::fromLocal8Bit(m_outErrors.message));
        return {};
    }

private:
    bool header()
    {
        if (setjmp(m_inErrors.jump))
            return false;
        m_in.err = &m_inErrors.pub;
        jpeg_create_decompress(&m_in);
        m_inCreated = true;
        jpeg_mem_src(&m_in, reinterpret_cast<const unsigned char *>(m_source.constData()),
                     static_cast<unsigned long>(m_source.size()));
        jpeg_save_markers(&m_in, JPEG_COM, 0xFFFF);
        for (int i = 0; i < 16; ++i)
            jpeg_save_markers(&m_in, JPEG_APP0 + i, 0xFFFF);
        jpeg_read_header(&m_in, TRUE);
        return true;
    }

    bool coefficients()
    {
        if (setjmp(m_inErrors.jump))
            return false;
        m_in.client_data = &m_keeper;
        m_keeper.realizeOthers = m_in.mem->realize_virt_arrays;
        m_in.mem->request_virt_barray = requestBlocks;
        m_in.mem->realize_virt_arrays = realizeBlocks;
        m_in.mem->access_virt_barray = accessBlocks;
        m_arrays = jpeg_read_coefficients(&m_in);
        return m_arrays != nullptr;
    }

    bool encode()
    {
        if (setjmp(m_outErrors.jump))
            return false;
        m_out.err = &m_outErrors.pub;
        jpeg_create_compress(&m_out);
        m_outCreated = true;
        m_out.mem->access_virt_barray = accessBlocks;
        m_destination.pub.init_destination = startOutput;
        m_destination.pub.empty_output_buffer = growOutput;
        m_destination.pub.term_destination = endOutput;
        m_out.dest = &m_destination.pub;
        jpeg_copy_critical_parameters(&m_in, &m_out);
        // The source's own header segments, in their order, stand for these.
        m_out.write_JFIF_header = FALSE;
        m_out.write_Adobe_marker = FALSE;
        m_out.restart_interval = m_in.restart_interval;
        if (m_in.progressive_mode)
            jpeg_simple_progression(&m_out);
        if (m_keepTables) {
            // The source's own tables, with codes added for whatever new
            // symbol the signature brings: one pass, and the file keeps the
            // size its encoder gave it.
            m_out.optimize_coding = FALSE;
            for (int c = 0; c < m_in.num_components; ++c) {
                jpeg_component_info &to = m_out.comp_info[c];
                const jpeg_component_info &from = m_in.comp_info[c];
                to.dc_tbl_no = from.dc_tbl_no;
                to.ac_tbl_no = from.ac_tbl_no;
            }
            for (int slot = 0; slot < NUM_HUFF_TBLS; ++slot) {
                const std::pair<JHUFF_TBL **, const JHUFF_TBL *> pairs[] = {
                    {&m_out.dc_huff_tbl_ptrs[slot], m_in.dc_huff_tbl_ptrs[slot]},
                    {&m_out.ac_huff_tbl_ptrs[slot], m_in.ac_huff_tbl_ptrs[slot]}};
                const std::array<bool, 256> *needed[] = {&m_neededDc[size_t(slot)],
                                                         &m_neededAc[size_t(slot)]};
                for (int kind = 0; kind < 2; ++kind) {
                    const auto [target, source] = pairs[kind];
                    if (!source)
                        continue;
                    if (!*target)
                        *target = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&m_out));
                    const std::array<bool, 256> have = symbolsOf(*source);
                    bool lacking = false;
                    for (int symbol = 0; symbol < 256; ++symbol)
                        lacking =
                            lacking || ((*needed[kind])[size_t(symbol)] && !have[size_t(symbol)]);
                    if (lacking) {
                        widenTable(*source, *needed[kind], **target);
                    } else {
                        std::memcpy((*target)->bits, source->bits, sizeof source->bits);
                        std::memcpy((*target)->huffval, source->huffval, sizeof source->huffval);
                    }
                    (*target)->sent_table = FALSE;
                }
            }
        } else {
            m_out.optimize_coding = TRUE;
        }
        jpeg_write_coefficients(&m_out, m_arrays);
        for (const Segment &segment : m_segments)
            jpeg_write_marker(&m_out, segment.marker, segment.data, segment.length);
        jpeg_finish_compress(&m_out);
        return true;
    }

    JBLOCKROW blockRow(int component, int row) const
    {
        const auto *a = reinterpret_cast<const BlockArray *>(m_arrays[component]);
        return a->rowStarts[row];
    }

    const UINT16 *quantOf(int component) const
    {
        const jpeg_component_info &comp = m_in.comp_info[component];
        const JQUANT_TBL *q =
            comp.quant_table ? comp.quant_table : m_in.quant_tbl_ptrs[comp.quant_tbl_no];
        return q->quantval;
    }

    const QByteArray &m_source;
    ErrorTrap m_inErrors;
    ErrorTrap m_outErrors;
    jpeg_decompress_struct m_in{};
    jpeg_compress_struct m_out{};
    bool m_inCreated = false;
    bool m_outCreated = false;
    ArrayKeeper m_keeper;
    BufferDestination m_destination{};
    jvirt_barray_ptr *m_arrays = nullptr;
    Geometry m_geometry;
    struct Segment
    {
        int marker;
        const JOCTET *data;
        unsigned int length;
    };
    std::vector<Segment> m_segments;
    // The blocks recode() made, by component.
    std::vector<std::pair<int, const JCOEF *>> m_recoded;
    // Symbols each Huffman table slot must code, when the source's tables
    // are kept (widened where they lack some).
    bool m_keepTables = false;
    std::array<std::array<bool, 256>, NUM_HUFF_TBLS> m_neededDc{}, m_neededAc{};

    bool collectSymbols();
};

bool Transcoder::collectSymbols()
{
    // One sequential scan holding every component, coded with the tables
    // that are in the header at its end.
    if (m_in.progressive_mode || m_in.comps_in_scan != m_in.num_components)
        return false;
    for (auto &table : m_neededDc)
        table.fill(false);
    for (auto &table : m_neededAc)
        table.fill(false);
    for (int c = 0; c < m_in.num_components; ++c) {
        const jpeg_component_info &comp = m_in.comp_info[c];
        if (comp.dc_tbl_no < 0 || comp.dc_tbl_no >= NUM_HUFF_TBLS || comp.ac_tbl_no < 0 ||
            comp.ac_tbl_no >= NUM_HUFF_TBLS || !m_in.dc_huff_tbl_ptrs[comp.dc_tbl_no] ||
            !m_in.ac_huff_tbl_ptrs[comp.ac_tbl_no])
            return false;
        // A DC value is coded as its difference from the block before, so
        // every difference the component's values allow must have a code.
        int lowest = 0, highest = 0;
        for (JDIMENSION row = 0; row < comp.height_in_blocks; ++row) {
            const JBLOCKROW blocks = blockRow(c, int(row));
            for (JDIMENSION col = 0; col < comp.width_in_blocks; ++col) {
                lowest = std::min<int>(lowest, blocks[col][0]);
                highest = std::max<int>(highest, blocks[col][0]);
            }
        }
        auto &dc = m_neededDc[size_t(comp.dc_tbl_no)];
        const int widest = magnitudeBits(std::max(highest - lowest, std::max(-lowest, highest)));
        for (int bits = 0; bits <= widest; ++bits)
            dc[size_t(bits)] = true;
        // Padding blocks past the picture's edge have no AC at all.
        auto &ac = m_neededAc[size_t(comp.ac_tbl_no)];
        ac[0x00] = true;
        for (const auto &[component, block] : m_recoded) {
            if (component != c)
                continue;
            int run = 0;
            for (int k = 1; k < 64; ++k) {
                const int v = block[ZigZag[k]];
                if (v == 0) {
                    ++run;
                    continue;
                }
                for (; run > 15; run -= 16)
                    ac[0xF0] = true;
                ac[size_t((run << 4) | magnitudeBits(v))] = true;
                run = 0;
            }
        }
    }
    return true;
}

bool isMetadataSegment(int marker)
{
    // EXIF and XMP, the ICC profile, IPTC.
    return marker == JPEG_APP0 + 1 || marker == JPEG_APP0 + 2 || marker == JPEG_APP0 + 13;
}

void Transcoder::chooseSegments(const QByteArray *replacement)
{
    m_segments.clear();
    std::vector<Segment> fresh;
    if (replacement) {
        const auto *d = reinterpret_cast<const JOCTET *>(replacement->constData());
        const qsizetype n = replacement->size();
        for (qsizetype pos = 0; pos + 4 <= n;) {
            const unsigned int length = (unsigned(d[pos + 2]) << 8 | d[pos + 3]);
            if (d[pos] != 0xFF || length < 2 || pos + 2 + qsizetype(length) > n)
                break;
            fresh.push_back({d[pos + 1], d + pos + 4, length - 2});
            pos += 2 + length;
        }
    }
    bool placed = !replacement;
    for (jpeg_saved_marker_ptr m = m_in.marker_list; m; m = m->next) {
        const bool metadata = isMetadataSegment(m->marker);
        // The new metadata takes the place of the old, or follows the JFIF
        // header when the source had none.
        if (!placed && (metadata || m->marker != JPEG_APP0)) {
            m_segments.insert(m_segments.end(), fresh.begin(), fresh.end());
            placed = true;
        }
        if (replacement && metadata)
            continue;
        m_segments.push_back({m->marker, m->data, m->data_length});
    }
    if (!placed)
        m_segments.insert(m_segments.end(), fresh.begin(), fresh.end());
}

// One component's samples decoded over a range of its blocks.
struct Plane
{
    int x0 = 0, y0 = 0, width = 0, height = 0; // in component samples
    int limitW = 0, limitH = 0;                // the component's real size
    std::vector<uchar> samples;
};

QImage Transcoder::decode(const QRect &area) const
{
    const int components = m_in.num_components;
    std::vector<Plane> planes(static_cast<size_t>(components));
    std::vector<int> ratioH(static_cast<size_t>(components)),
        ratioV(static_cast<size_t>(components));
    for (int c = 0; c < components; ++c) {
        const jpeg_component_info &comp = m_in.comp_info[c];
        const int rh = m_geometry.maxH / comp.h_samp_factor;
        const int rv = m_geometry.maxV / comp.v_samp_factor;
        ratioH[size_t(c)] = rh;
        ratioV[size_t(c)] = rv;
        // One block more on every side: smooth chroma needs its neighbours.
        const int bx0 = std::max(0, area.left() / rh / Block - 1);
        const int by0 = std::max(0, area.top() / rv / Block - 1);
        const int bx1 = std::min(int(comp.width_in_blocks), (area.right() / rh) / Block + 2);
        const int by1 = std::min(int(comp.height_in_blocks), (area.bottom() / rv) / Block + 2);
        Plane &p = planes[size_t(c)];
        p.x0 = bx0 * Block;
        p.y0 = by0 * Block;
        p.width = (bx1 - bx0) * Block;
        p.height = (by1 - by0) * Block;
        p.limitW = std::min(int(comp.downsampled_width), p.x0 + p.width);
        p.limitH = std::min(int(comp.downsampled_height), p.y0 + p.height);
        p.samples.resize(size_t(p.width) * p.height);
        const UINT16 *quant = quantOf(c);
        for (int by = by0; by < by1; ++by) {
            const JBLOCKROW row = blockRow(c, by);
            for (int bx = bx0; bx < bx1; ++bx)
                inverseDct(row[bx], quant,
                           p.samples.data() + size_t(by - by0) * Block * p.width +
                               size_t(bx - bx0) * Block,
                           p.width);
        }
    }

    QImage pixels(area.size(), QImage::Format_RGB32);
    if (pixels.isNull())
        return pixels;
    // Chroma samples sit at the centre of the pixels they cover and are
    // interpolated between, as libjpeg's smooth upsampling does. The taps of
    // every column and row are found once.
    struct Taps
    {
        std::vector<int> near, far;
        std::vector<float> weight; // of far
    };
    auto tapsFor = [](int start, int count, int ratio, int first, int limit) {
        Taps t;
        t.near.resize(size_t(count));
        t.far.resize(size_t(count));
        t.weight.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            const float f = (start + i + 0.5f) / float(ratio) - 0.5f;
            const int n = int(std::floor(f));
            t.near[size_t(i)] = std::clamp(n, 0, limit - 1) - first;
            t.far[size_t(i)] = std::clamp(n + 1, 0, limit - 1) - first;
            t.weight[size_t(i)] = f - float(n);
        }
        return t;
    };
    std::vector<Taps> columns, rows;
    for (int c = 0; c < components; ++c) {
        const Plane &p = planes[size_t(c)];
        columns.push_back(tapsFor(area.left(), area.width(), ratioH[size_t(c)], p.x0, p.limitW));
        rows.push_back(tapsFor(area.top(), area.height(), ratioV[size_t(c)], p.y0, p.limitH));
    }
    std::vector<float> values(size_t(components) * area.width());
    for (int y = 0; y < area.height(); ++y) {
        for (int c = 0; c < components; ++c) {
            const Plane &p = planes[size_t(c)];
            const Taps &cols = columns[size_t(c)];
            const uchar *top = p.samples.data() + size_t(rows[size_t(c)].near[size_t(y)]) * p.width;
            const uchar *bottom =
                p.samples.data() + size_t(rows[size_t(c)].far[size_t(y)]) * p.width;
            const float wy = rows[size_t(c)].weight[size_t(y)];
            float *out = values.data() + size_t(c) * area.width();
            for (int x = 0; x < area.width(); ++x) {
                const int n = cols.near[size_t(x)], f = cols.far[size_t(x)];
                const float wx = cols.weight[size_t(x)];
                const float a = top[n] + (top[f] - top[n]) * wx;
                const float b = bottom[n] + (bottom[f] - bottom[n]) * wx;
                out[x] = a + (b - a) * wy;
            }
        }
        auto *line = reinterpret_cast<QRgb *>(pixels.scanLine(y));
        const float *luma = values.data();
        if (components == 1) {
            for (int x = 0; x < area.width(); ++x) {
                const int g = toByte(luma[x]);
                line[x] = qRgb(g, g, g);
            }
            continue;
        }
        const float *cb = luma + area.width(), *cr = cb + area.width();
        for (int x = 0; x < area.width(); ++x) {
            const float u = cb[x] - 128.0f, v = cr[x] - 128.0f;
            line[x] =
                qRgb(toByte(luma[x] + 1.402f * v), toByte(luma[x] - 0.344136f * u - 0.714136f * v),
                     toByte(luma[x] + 1.772f * u));
        }
    }
    return pixels;
}

// libjpeg's own colour conversion, in its fixed point, so that recoded
// blocks match what its encoder would make of the same pixels.
constexpr int Fix(double x)
{
    return int(x * 65536 + 0.5);
}

void toYCbCr(QRgb p, float *out)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    constexpr int Half = 1 << 15, Offset = 128 << 16;
    out[0] = float((Fix(0.299) * r + Fix(0.587) * g + Fix(0.114) * b + Half) >> 16);
    out[1] = float((-Fix(0.16874) * r - Fix(0.33126) * g + Fix(0.5) * b + Offset + Half - 1) >> 16);
    out[2] = float((Fix(0.5) * r - Fix(0.41869) * g - Fix(0.08131) * b + Offset + Half - 1) >> 16);
}

bool unitChanged(const QImage &clean, const QImage &signedPixels, const QRect &unit)
{
    const auto bytes = size_t(unit.width()) * sizeof(QRgb);
    for (int y = unit.top(); y <= unit.bottom(); ++y)
        if (std::memcmp(reinterpret_cast<const QRgb *>(clean.constScanLine(y)) + unit.left(),
                        reinterpret_cast<const QRgb *>(signedPixels.constScanLine(y)) + unit.left(),
                        bytes) != 0)
            return true;
    return false;
}

void Transcoder::recode(const QRect &area, const QImage &clean, const QImage &signedPixels)
{
    const Geometry &g = m_geometry;
    const int components = m_in.num_components;
    // The MCU's pixels in YCbCr, edge pixels repeated past the picture's end
    // as the encoder does.
    std::vector<float> ycc(size_t(g.unitW) * g.unitH * 3);
    float samples[64];
    for (int uy = area.top(); uy <= area.bottom(); uy += g.unitH)
        for (int ux = area.left(); ux <= area.right(); ux += g.unitW) {
            const QRect unit =
                QRect(ux, uy, g.unitW, g.unitH).intersected(area).translated(-area.topLeft());
            if (!unitChanged(clean, signedPixels, unit))
                continue;
            for (int y = 0; y < g.unitH; ++y) {
                const int sy = std::min(unit.top() + y, unit.bottom());
                const auto *line = reinterpret_cast<const QRgb *>(signedPixels.constScanLine(sy));
                for (int x = 0; x < g.unitW; ++x)
                    toYCbCr(line[std::min(unit.left() + x, unit.right())],
                            &ycc[(size_t(y) * g.unitW + x) * 3]);
            }
            const int mcuX = ux / g.unitW, mcuY = uy / g.unitH;
            for (int c = 0; c < components; ++c) {
                const jpeg_component_info &comp = m_in.comp_info[c];
                const int rh = g.maxH / comp.h_samp_factor, rv = g.maxV / comp.v_samp_factor;
                const UINT16 *quant = quantOf(c);
                for (int by = 0; by < comp.v_samp_factor; ++by) {
                    const int row = mcuY * comp.v_samp_factor + by;
                    if (row >= int(comp.height_in_blocks))
                        continue;
                    const JBLOCKROW blocks = blockRow(c, row);
                    for (int bx = 0; bx < comp.h_samp_factor; ++bx) {
                        const int col = mcuX * comp.h_samp_factor + bx;
                        if (col >= int(comp.width_in_blocks))
                            continue;
                        for (int y = 0; y < Block; ++y)
                            for (int x = 0; x < Block; ++x) {
                                float sum = 0;
                                for (int j = 0; j < rv; ++j)
                                    for (int i = 0; i < rh; ++i) {
                                        const int px = (bx * Block + x) * rh + i;
                                        const int py = (by * Block + y) * rv + j;
                                        sum += ycc[(size_t(py) * g.unitW + px) * 3 + c];
                                    }
                                samples[y * Block + x] = sum / float(rh * rv);
                            }
                        forwardDct(samples, quant, blocks[col]);
                        m_recoded.emplace_back(c, blocks[col]);
                    }
                }
            }
        }
}

struct Copy
{
    QString error;
    QString fallback;
    Problem warning;
};

Copy faithfulCopy(const QByteArray &source, const QString &name, int orientation,
                  const FaithfulJpegWriter::Signer &signer, const PhotoMetadata *metadata,
                  OutputBuffer &output)
{
    ThreadMemory &memory = threadMemory();
    Transcoder t(source);
    if (QString reason = t.readHeader(); !reason.isEmpty())
        return {{}, reason, {}};
    if (QString reason = t.readCoefficients(memory.coefficients); !reason.isEmpty())
        return {{}, reason, {}};

    const Geometry &g = t.geometry();
    const QSize storedSize(g.width, g.height);
    const QSize uprightSize = turned(orientation) ? storedSize.transposed() : storedSize;
    const QRect wanted = signer.area ? signer.area(uprightSize) : QRect();
    const QRect area = aligned(FaithfulJpegWriter::toStored(wanted, orientation, storedSize), g);
    const auto cannot = [&](const QString &reason) {
        return Copy{QStringLiteral("Impossibile salvare l'immagine \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(name), reason),
                    {},
                    {}};
    };
    if (!area.isEmpty()) {
        const QImage clean = t.decode(area);
        if (clean.isNull())
            return cannot(QStringLiteral("memoria insufficiente"));
        QImage pixels =
            orientation == 1 ? clean.copy() : PictureLoader::upright(clean, orientation);
        if (pixels.isNull())
            return cannot(QStringLiteral("memoria insufficiente"));
        if (!signer.sign ||
            !signer.sign(pixels, FaithfulJpegWriter::toUpright(area, orientation, storedSize)))
            return cannot(QStringLiteral("la firma non si può applicare"));
        const QImage signedPixels =
            orientation == 1 ? pixels
                             : PictureLoader::upright(pixels, inverseOrientation(orientation));
        if (signedPixels.isNull() || signedPixels.size() != clean.size())
            return cannot(QStringLiteral("memoria insufficiente"));
        t.recode(area, clean, signedPixels);
    }
    QByteArray segments;
    Problem warning;
    if (metadata) {
        warning = metadata->warning();
        Problem left;
        segments = metadata->segments(storedSize, &left, orientation);
        if (!warning)
            warning = left;
    }
    t.chooseSegments(metadata ? &segments : nullptr);
    if (QString error = t.write(output); !error.isEmpty())
        return cannot(error);
    return {{}, {}, warning};
}

QString writeAtomically(const uchar *data, size_t size, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto cannot = [&](const QString &reason) {
        return QStringLiteral("Impossibile salvare l'immagine \"%1\": %2.").arg(shown, reason);
    };
    if (QFileInfo(path).isDir())
        return cannot(QStringLiteral("esiste già una cartella con questo nome"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannot(QFileInfo(QFileInfo(path).absolutePath()).isDir()
                          ? QStringLiteral("accesso negato")
                          : QStringLiteral("la cartella non esiste"));
    if (file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        const bool full = file.error() == QFileDevice::ResourceError;
        file.cancelWriting();
        return cannot(full ? QStringLiteral("spazio su disco esaurito")
                           : QStringLiteral("errore di scrittura"));
    }
    if (!file.commit())
        return cannot(QStringLiteral("errore di scrittura"));
    return {};
}

} // namespace

QString FaithfulJpegWriter::unsupported(const QByteArray &source)
{
    Transcoder t(source);
    return t.readHeader();
}

FaithfulJpegWriter::Result FaithfulJpegWriter::encode(const QByteArray &source, const QString &name,
                                                      int orientation, const Signer &signer,
                                                      const PhotoMetadata *metadata) const
{
    OutputBuffer &output = threadMemory().output;
    const Copy copy = faithfulCopy(source, name, orientation, signer, metadata, output);
    Result r{copy.error, copy.fallback, {}, copy.warning};
    if (r.ok())
        r.bytes = QByteArray(reinterpret_cast<const char *>(output.data), qsizetype(output.size));
    return r;
}

FaithfulJpegWriter::Result FaithfulJpegWriter::save(const QByteArray &source, const QString &path,
                                                    int orientation, const Signer &signer,
                                                    const PhotoMetadata *metadata) const
{
    if (path.isEmpty())
        return {QStringLiteral("Nessun nome di file indicato per salvare l'immagine."), {}, {}, {}};
    OutputBuffer &output = threadMemory().output;
    const Copy copy = faithfulCopy(source, path, orientation, signer, metadata, output);
    if (!copy.error.isEmpty() || !copy.fallback.isEmpty())
        return {copy.error, copy.fallback, {}, {}};
    return {writeAtomically(output.data, output.size, path), {}, {}, copy.warning};
}

QRect FaithfulJpegWriter::alignedArea(const QByteArray &source, const QRect &stored)
{
    Transcoder t(source);
    if (!t.readHeader().isEmpty())
        return {};
    return aligned(stored, t.geometry());
}

QRect FaithfulJpegWriter::toUpright(const QRect &stored, int orientation, const QSize &storedSize)
{
    if (stored.isEmpty())
        return {};
    const int w = storedSize.width(), h = storedSize.height();
    const QPoint a = uprightPoint(stored.left(), stored.top(), w, h, orientation);
    const QPoint b = uprightPoint(stored.right(), stored.bottom(), w, h, orientation);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRect FaithfulJpegWriter::toStored(const QRect &upright, int orientation, const QSize &storedSize)
{
    if (upright.isEmpty())
        return {};
    const QSize uprightSize = turned(orientation) ? storedSize.transposed() : storedSize;
    return toUpright(upright, inverseOrientation(orientation), uprightSize);
}

QString FaithfulJpegWriter::fallbackMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Copia fedele non possibile per \"%1\": %2; salvata con la codifica "
                          "normale.")
        .arg(QDir::toNativeSeparators(path), reason);
}
