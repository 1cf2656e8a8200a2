/*
 * Re-encodes a JPEG from its own DCT coefficients, so only the changed parts of a picture lose
 * quality. readHeader checks the file and sets m_geometry. readCoefficients then loads the
 * coefficient arrays into kept memory. decode renders an area of those arrays to RGB pixels.
 * recode quantises changed MCUs of edited pixels back into the same arrays. chooseSegments picks
 * the APP and comment segments to write. write picks Huffman tables and encodes. The calls must
 * come in that order, since each later step reads the state the earlier ones fill.
 */
#include "photo/CoefficientTranscoder.h"

#include "photo/BlockTransform.h"
#include "photo/JpegSegments.h"
#include "photo/PictureLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// clang-format off
#include <jerror.h>
// clang-format on

using BlockTransform::Block;
using BlockTransform::toByte;
using Code = Problem::Code;

namespace {

bool isJpeg(const QByteArray &source)
{
    return JpegSegments::isJpeg(reinterpret_cast<const uchar *>(source.constData()), source.size());
}

// The frame marker's type and sample precision, for files libjpeg refuses
// to read; -1 when there is no frame header in front of the first scan.
int frameType(const QByteArray &source, int *precision)
{
    // Frame markers are C0 to CF except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // conditioning); the first byte of their payload is the sample precision.
    JpegSegments walk(reinterpret_cast<const uchar *>(source.constData()), source.size());
    JpegSegments::Segment s;
    while (walk.next(s)) {
        const uchar m = s.marker;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            *precision = s.payloadSize > 0 ? s.payload[0] : 8;
            return m;
        }
    }
    return -1;
}

Problem unreadable(const QByteArray &source)
{
    if (!isJpeg(source))
        return Code::FaithfulNotJpeg;
    int precision = 8;
    const int frame = frameType(source, &precision);
    // Precision is checked first, so a lossless 12-bit file is reported by its precision.
    if (frame >= 0 && precision != 8)
        return {Code::FaithfulPrecision, {}, {QString::number(precision)}};
    // C3, C7, CB and CF frames are lossless; C9, CA, CD and CE are arithmetic-coded.
    switch (frame) {
    case 0xC3:
    case 0xC7:
    case 0xCB:
    case 0xCF:
        return Code::FaithfulLossless;
    case 0xC9:
    case 0xCA:
    case 0xCD:
    case 0xCE:
        return Code::FaithfulArithmetic;
    default:
        return Code::FaithfulUnreadable;
    }
}

Problem checkStructure(const jpeg_decompress_struct &in)
{
    if (in.arith_code)
        return Code::FaithfulArithmetic;
    if (in.data_precision != 8)
        return {Code::FaithfulPrecision, {}, {QString::number(in.data_precision)}};
    if (in.num_components == 4)
        return Code::FaithfulCmyk;
    const bool grey = in.num_components == 1 && in.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour = in.num_components == 3 && in.jpeg_color_space == JCS_YCbCr;
    if (!grey && !colour)
        return Code::FaithfulColourSpace;
    for (int c = 0; c < in.num_components; ++c) {
        const jpeg_component_info &comp = in.comp_info[c];
        // 4:2:0 chroma has max factor 2 over its own 1, so a ratio of 2; a ratio of 4, or factors
        // such as 3 over 2 that don't divide, are refused.
        const int rh = in.max_h_samp_factor / comp.h_samp_factor;
        const int rv = in.max_v_samp_factor / comp.v_samp_factor;
        if (in.max_h_samp_factor % comp.h_samp_factor ||
            in.max_v_samp_factor % comp.v_samp_factor || rh > 2 || rv > 2)
            return Code::FaithfulSampling;
    }
    // Widened to 64 bits so width times height cannot overflow.
    if (qint64(in.image_width) * in.image_height > PictureLoader::DefaultPixelBudget)
        return Code::FaithfulTooLarge;
    return {};
}

// One component's samples decoded over a range of its blocks.
struct Plane
{
    int x0 = 0, y0 = 0, width = 0, height = 0; // in component samples
    int limitW = 0, limitH = 0;                // the component's real size
    std::vector<uchar> samples;
};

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

} // namespace

CoefficientTranscoder::CoefficientTranscoder(const QByteArray &source) : m_source(source) {}

CoefficientTranscoder::~CoefficientTranscoder()
{
    if (m_outCreated)
        jpeg_destroy_compress(&m_out);
    if (m_inCreated)
        jpeg_destroy_decompress(&m_in);
}

Problem CoefficientTranscoder::readHeader()
{
    // Bytes that are not JPEG never reach libjpeg.
    if (!isJpeg(m_source) || !header())
        return unreadable(m_source);
    m_geometry.width = int(m_in.image_width);
    m_geometry.height = int(m_in.image_height);
    m_geometry.maxH = m_in.max_h_samp_factor;
    m_geometry.maxV = m_in.max_v_samp_factor;
    m_geometry.unitW = Block * m_geometry.maxH;
    // Example: 4:2:0 has maxH = maxV = 2, so an MCU covers 16×16 pixels.
    m_geometry.unitH = Block * m_geometry.maxV;
    if (Problem p = checkStructure(m_in))
        return p;
    // A header can claim a huge picture over a few bytes of data; the
    // loader's check, before the blocks' memory is asked for.
    const auto *data = reinterpret_cast<const uchar *>(m_source.constData());
    if (const qint64 least = JpegSegments::leastScanBytes(data, m_source.size());
        least > 0 && JpegSegments::scanBytes(data, m_source.size()) < least)
        return Code::FaithfulDamaged;
    return {};
}

QRect CoefficientTranscoder::aligned(const QRect &r) const
{
    const Geometry &g = m_geometry;
    const QRect picture(0, 0, g.width, g.height);
    const QRect clipped = r.intersected(picture);
    if (clipped.isEmpty())
        return {};
    // Widens to whole MCUs: with unitW 16, left 20 and right 35 give 16 to 47, then cut back to
    // the picture.
    const int x0 = clipped.left() / g.unitW * g.unitW;
    const int y0 = clipped.top() / g.unitH * g.unitH;
    const int x1 = (clipped.right() / g.unitW + 1) * g.unitW;
    const int y1 = (clipped.bottom() / g.unitH + 1) * g.unitH;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(picture);
}

Problem CoefficientTranscoder::readCoefficients(KeptMemory &memory)
{
    // The hooks must be in place before the coefficients are read, or libjpeg would allocate the
    // arrays itself.
    m_arraysMemory.keepIn(m_in, memory);
    if (!coefficients()) {
        // libjpeg's last message code tells running out of memory apart from a broken file.
        if (m_inErrors.pub.msg_code == JERR_OUT_OF_MEMORY)
            return Code::FaithfulNoMemory;
        return {Code::FaithfulUnreadable, {}, {QString::fromLocal8Bit(m_inErrors.message)}};
    }
    // libjpeg warns on corrupt data it recovers from; such a file is not copied faithfully.
    if (m_inErrors.pub.num_warnings > 0)
        return Code::FaithfulDamaged;
    // A component no scan brought has no table, and its blocks were never
    // written. JPEG allows no zero divisor; such a file is damaged, and the
    // blocks recoded here could not be quantised by it.
    for (int c = 0; c < m_in.num_components; ++c) {
        if (!m_in.comp_info[c].quant_table)
            return Code::FaithfulDamaged;
        const UINT16 *quant = quantOf(c);
        if (std::find(quant, quant + 64, 0) != quant + 64)
            return Code::FaithfulDamaged;
    }
    return {};
}

Outcome CoefficientTranscoder::write(JpegOutputBuffer &output)
{
    // Room for the source plus a quarter plus 64 KiB: a 4 MB file reserves about 5.06 MB.
    const size_t guess = size_t(m_source.size()) + size_t(m_source.size()) / 4 + 65536;
    if (!output.reserve(guess))
        return {Code::SaveNoMemory, {}, {}};
    // A table problem comes back in its own place of the Outcome, apart from a save failure, and
    // nothing is encoded.
    if (Problem note = chooseTables())
        return {{}, {}, note};
    m_output = &output;
    if (!encode())
        return {
            {Code::SaveEncodeFailed, {}, {QString::fromLocal8Bit(m_outErrors.message)}}, {}, {}};
    return {};
}

bool CoefficientTranscoder::header()
{
    // setjmp returns nonzero when a libjpeg error jumps back here; m_inCreated is set before
    // reading, so the destructor frees the decoder even after a jump.
    if (setjmp(m_inErrors.jump))
        return false;
    m_in.err = &m_inErrors.pub;
    jpeg_create_decompress(&m_in);
    m_inCreated = true;
    jpeg_mem_src(&m_in, reinterpret_cast<const unsigned char *>(m_source.constData()),
                 static_cast<unsigned long>(m_source.size()));
    // The comment and APP0 to APP15 segments are kept in full for chooseSegments to copy.
    jpeg_save_markers(&m_in, JPEG_COM, 0xFFFF);
    for (int i = 0; i < 16; ++i)
        jpeg_save_markers(&m_in, JPEG_APP0 + i, 0xFFFF);
    jpeg_read_header(&m_in, TRUE);
    return true;
}

bool CoefficientTranscoder::coefficients()
{
    if (setjmp(m_inErrors.jump))
        return false;
    m_arrays = jpeg_read_coefficients(&m_in);
    return m_arrays != nullptr;
}

Problem CoefficientTranscoder::chooseTables()
{
    using namespace HuffmanTables;
    // Cleared on every call, so an early return leaves the tables fitted afresh.
    m_keepTables = false;
    // One sequential scan holding every component; anything else is coded
    // with tables fitted afresh.
    if (m_in.progressive_mode || m_in.comps_in_scan != m_in.num_components)
        return {};
    std::array<Symbols, NUM_HUFF_TBLS> wantedDc{}, wantedAc{};
    for (int c = 0; c < m_in.num_components; ++c) {
        const jpeg_component_info &comp = m_in.comp_info[c];
        if (comp.dc_tbl_no < 0 || comp.dc_tbl_no >= NUM_HUFF_TBLS || comp.ac_tbl_no < 0 ||
            comp.ac_tbl_no >= NUM_HUFF_TBLS || !m_in.dc_huff_tbl_ptrs[comp.dc_tbl_no] ||
            !m_in.ac_huff_tbl_ptrs[comp.ac_tbl_no])
            return {};
        // Every block the copy codes is checked, not only the recoded ones:
        // the tables at the end of the source need not be those its blocks
        // were coded with, and libjpeg writes a missing code without a word.
        Symbols &ac = wantedAc[size_t(comp.ac_tbl_no)];
        // 0x00 is end-of-block, the only AC symbol such a block needs.
        ac[0x00] = true; // padding blocks past the picture's edge have no AC
        // Both start at zero, so the range always contains zero.
        int lowest = 0, highest = 0;
        for (JDIMENSION row = 0; row < comp.height_in_blocks; ++row) {
            const JBLOCKROW blocks = blockRow(c, int(row));
            for (JDIMENSION col = 0; col < comp.width_in_blocks; ++col) {
                lowest = std::min<int>(lowest, blocks[col][0]);
                highest = std::max<int>(highest, blocks[col][0]);
                // addAcSymbols is given every block of the component; false means a block holds
                // something no code can carry.
                if (!addAcSymbols(blocks[col], ac))
                    return Code::FaithfulDamaged;
            }
        }
        // A DC value is coded as its difference from the block before, so
        // every difference the component's values allow must have a code.
        if (!addDcSymbols(lowest, highest, wantedDc[size_t(comp.dc_tbl_no)]))
            return Code::FaithfulDamaged;
    }
    // Each table slot's source table is copied and widened only when it lacks a wanted symbol; a
    // table still short after widening means the file cannot be copied with its own codes.
    for (int slot = 0; slot < NUM_HUFF_TBLS; ++slot) {
        const JHUFF_TBL *sources[] = {m_in.dc_huff_tbl_ptrs[slot], m_in.ac_huff_tbl_ptrs[slot]};
        JHUFF_TBL *targets[] = {&m_dcTables[size_t(slot)], &m_acTables[size_t(slot)]};
        bool *present[] = {&m_hasDc[size_t(slot)], &m_hasAc[size_t(slot)]};
        const Symbols *wanted[] = {&wantedDc[size_t(slot)], &wantedAc[size_t(slot)]};
        for (int kind = 0; kind < 2; ++kind) {
            *present[kind] = sources[kind] != nullptr;
            if (!sources[kind])
                continue;
            *targets[kind] = *sources[kind];
            if (!covers(symbolsOf(*sources[kind]), *wanted[kind]))
                widen(*sources[kind], *wanted[kind], *targets[kind]);
            if (!covers(symbolsOf(*targets[kind]), *wanted[kind]))
                return Code::FaithfulCodesMissing;
        }
    }
    m_keepTables = true;
    return {};
}

bool CoefficientTranscoder::encode()
{
    if (setjmp(m_outErrors.jump))
        return false;
    m_out.err = &m_outErrors.pub;
    jpeg_create_compress(&m_out);
    m_outCreated = true;
    // The access hook must be set before jpeg_write_coefficients, which reads the decoder's
    // arrays.
    BlockArrays::shareWith(m_out);
    m_output->receive(m_out);
    // Copies quantisation tables, sampling factors and size, so the coefficients keep their
    // meaning in the new file.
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
            m_out.comp_info[c].dc_tbl_no = m_in.comp_info[c].dc_tbl_no;
            m_out.comp_info[c].ac_tbl_no = m_in.comp_info[c].ac_tbl_no;
        }
        for (int slot = 0; slot < NUM_HUFF_TBLS; ++slot) {
            const std::pair<JHUFF_TBL **, const JHUFF_TBL *> pairs[] = {
                {&m_out.dc_huff_tbl_ptrs[slot],
                 m_hasDc[size_t(slot)] ? &m_dcTables[size_t(slot)] : nullptr},
                {&m_out.ac_huff_tbl_ptrs[slot],
                 m_hasAc[size_t(slot)] ? &m_acTables[size_t(slot)] : nullptr}};
            for (const auto &[target, source] : pairs) {
                if (!source)
                    continue;
                // A slot that has no table yet gets one from libjpeg before the copy.
                if (!*target)
                    *target = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&m_out));
                std::memcpy((*target)->bits, source->bits, sizeof source->bits);
                std::memcpy((*target)->huffval, source->huffval, sizeof source->huffval);
                (*target)->sent_table = FALSE;
            }
        }
    } else {
        // Optimised coding fits the tables to the data in an extra pass.
        m_out.optimize_coding = TRUE;
    }
    jpeg_write_coefficients(&m_out, m_arrays);
    // Segments are written after jpeg_write_coefficients, which has started the file, and before
    // finishing, so they follow its first markers.
    for (const Segment &segment : m_segments)
        jpeg_write_marker(&m_out, segment.marker, segment.data, segment.length);
    jpeg_finish_compress(&m_out);
    return true;
}

JBLOCKROW CoefficientTranscoder::blockRow(int component, int row) const
{
    return BlockArrays::row(m_arrays[component], row);
}

const UINT16 *CoefficientTranscoder::quantOf(int component) const
{
    const jpeg_component_info &comp = m_in.comp_info[component];
    // The component's latched table when there is one, otherwise the table its number names.
    const JQUANT_TBL *q =
        comp.quant_table ? comp.quant_table : m_in.quant_tbl_ptrs[comp.quant_tbl_no];
    return q->quantval;
}

void CoefficientTranscoder::chooseSegments(const QByteArray *replacement)
{
    m_segments.clear();
    // The saved segments are the APP and comment segments, every one of
    // which the metadata gives when it is given.
    if (replacement) {
        const auto *d = reinterpret_cast<const JOCTET *>(replacement->constData());
        const qsizetype n = replacement->size();
        for (qsizetype pos = 0; pos + 4 <= n;) {
            // The length counts its own two bytes: FF E1 00 10 carries a 14-byte payload, and the
            // next segment starts 18 bytes on.
            const unsigned int length = (unsigned(d[pos + 2]) << 8 | d[pos + 3]);
            if (d[pos] != 0xFF || length < 2 || pos + 2 + qsizetype(length) > n)
                break;
            // The payload is pointed to, not copied, so replacement must outlive the write.
            m_segments.push_back({d[pos + 1], d + pos + 4, length - 2});
            pos += 2 + length;
        }
        return;
    }
    for (jpeg_saved_marker_ptr m = m_in.marker_list; m; m = m->next)
        m_segments.push_back({m->marker, m->data, m->data_length});
}

QImage CoefficientTranscoder::decode(const QRect &area) const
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
        // The limits stop interpolation from reaching padding samples past the component's real
        // edge.
        p.limitW = std::min(int(comp.downsampled_width), p.x0 + p.width);
        p.limitH = std::min(int(comp.downsampled_height), p.y0 + p.height);
        p.samples.resize(size_t(p.width) * p.height);
        const UINT16 *quant = quantOf(c);
        for (int by = by0; by < by1; ++by) {
            const JBLOCKROW row = blockRow(c, by);
            for (int bx = bx0; bx < bx1; ++bx)
                BlockTransform::inverse(row[bx], quant,
                                        p.samples.data() + size_t(by - by0) * Block * p.width +
                                            size_t(bx - bx0) * Block,
                                        p.width);
        }
    }

    QImage pixels(area.size(), QImage::Format_RGB32);
    // A null image means the pixels could not be allocated; it is returned as is.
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
            // With ratio 2, pixel 0 gives f = −0.25: both taps clamp to sample 0. Pixel 1 gives f
            // = 0.25: taps 0 and 1, weight 0.25 on 1. With ratio 1, f is a whole number and the
            // weight is 0.
            const float f = (start + i + 0.5f) / float(ratio) - 0.5f;
            const int n = int(std::floor(f));
            // The tap is shifted by first to index the plane, which starts at that sample.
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
            // The JFIF YCbCr to RGB equations, with chroma centred on 128.
            const float u = cb[x] - 128.0f, v = cr[x] - 128.0f;
            line[x] =
                qRgb(toByte(luma[x] + 1.402f * v), toByte(luma[x] - 0.344136f * u - 0.714136f * v),
                     toByte(luma[x] + 1.772f * u));
        }
    }
    return pixels;
}

void CoefficientTranscoder::recode(const QRect &area, const QImage &clean,
                                   const QImage &signedPixels)
{
    const Geometry &g = m_geometry;
    const int components = m_in.num_components;
    // The MCU's pixels in YCbCr, edge pixels repeated past the picture's end
    // as the encoder does.
    std::vector<float> ycc(size_t(g.unitW) * g.unitH * 3);
    float samples[64];
    // area comes from aligned(), so it steps MCU by MCU; clean and signedPixels are the area's own
    // size, hence the translation.
    for (int uy = area.top(); uy <= area.bottom(); uy += g.unitH)
        for (int ux = area.left(); ux <= area.right(); ux += g.unitW) {
            const QRect unit =
                QRect(ux, uy, g.unitW, g.unitH).intersected(area).translated(-area.topLeft());
            // An unchanged MCU keeps its original coefficients, so it is not quantised again.
            if (!unitChanged(clean, signedPixels, unit))
                continue;
            for (int y = 0; y < g.unitH; ++y) {
                // Rows and columns past the clipped unit repeat its last pixel.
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
                    // The last MCUs can have blocks past the component's block count; those are
                    // left alone.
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
                                // Each sample averages the rh × rv pixels it covers: four for
                                // 4:2:0 chroma, one for luma.
                                for (int j = 0; j < rv; ++j)
                                    for (int i = 0; i < rh; ++i) {
                                        const int px = (bx * Block + x) * rh + i;
                                        const int py = (by * Block + y) * rv + j;
                                        sum += ycc[(size_t(py) * g.unitW + px) * 3 + c];
                                    }
                                samples[y * Block + x] = sum / float(rh * rv);
                            }
                        // The new coefficients go straight into the kept arrays, which encode()
                        // later reads.
                        BlockTransform::forward(samples, quant, blocks[col]);
                    }
                }
            }
        }
}
