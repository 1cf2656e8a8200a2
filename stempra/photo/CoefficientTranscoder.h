#pragma once

#include "photo/BlockMemory.h"
#include "photo/HuffmanTables.h"
#include "photo/JpegErrorTrap.h"
#include "photo/JpegOutputBuffer.h"
#include "photo/Problem.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <vector>

// One JPEG copied at the level of its coded blocks: read the source's
// coefficients, decode and recode a part of it, write the whole again with
// the source's tables and header segments. Only the few members that call
// libjpeg set a jump point, and they keep nothing on their own stack that a
// jump would skip. Problems name no file; the caller adds it.
class CoefficientTranscoder
{
public:
    struct Geometry
    {
        int width = 0, height = 0; // stored
        int unitW = 8, unitH = 8;  // pixels of one MCU
        int maxH = 1, maxV = 1;
    };

    explicit CoefficientTranscoder(const QByteArray &source);
    ~CoefficientTranscoder();
    CoefficientTranscoder(const CoefficientTranscoder &) = delete;
    CoefficientTranscoder &operator=(const CoefficientTranscoder &) = delete;

    // From the headers alone, before any memory is taken for the picture:
    // a note when the source cannot be copied faithfully.
    Problem readHeader();
    const Geometry &geometry() const { return m_geometry; }
    // The MCU-aligned rectangle that covers stored, within the picture.
    QRect aligned(const QRect &stored) const;

    // Reads every block into memory; a note when that fails.
    Problem readCoefficients(KeptMemory &memory);

    // The clean pixels of area (stored, MCU-aligned), decoded from the
    // coefficients around it; null when memory runs out.
    QImage decode(const QRect &area) const;
    // Codes afresh every MCU of area whose pixels differ between clean and
    // signed.
    void recode(const QRect &area, const QImage &clean, const QImage &signedPixels);

    // The header segments the copy gets: the source's APP and comment
    // segments, or replacement (a run of whole segments) when given.
    void chooseSegments(const QByteArray *replacement);

    // Codes the copy into output: an error, or a note when the blocks
    // cannot be coded faithfully.
    Outcome write(JpegOutputBuffer &output);

private:
    bool header();
    bool coefficients();
    bool encode();
    // Whether the source's Huffman tables can be kept, and the tables the
    // copy codes with then; a note when a block cannot be coded at all.
    Problem chooseTables();
    JBLOCKROW blockRow(int component, int row) const;
    const UINT16 *quantOf(int component) const;

    const QByteArray &m_source;
    JpegErrorTrap m_inErrors;
    JpegErrorTrap m_outErrors;
    jpeg_decompress_struct m_in{};
    jpeg_compress_struct m_out{};
    bool m_inCreated = false;
    bool m_outCreated = false;
    BlockArrays m_arraysMemory;
    jvirt_barray_ptr *m_arrays = nullptr;
    JpegOutputBuffer *m_output = nullptr;
    Geometry m_geometry;
    struct Segment
    {
        int marker;
        const JOCTET *data;
        unsigned int length;
    };
    std::vector<Segment> m_segments;
    // The copy keeps the source's Huffman tables, widened where the blocks
    // it codes need codes they lack; these are those tables, by slot.
    bool m_keepTables = false;
    std::array<JHUFF_TBL, NUM_HUFF_TBLS> m_dcTables{}, m_acTables{};
    std::array<bool, NUM_HUFF_TBLS> m_hasDc{}, m_hasAc{};
};
