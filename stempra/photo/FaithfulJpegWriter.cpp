/*
 * Makes a signed JPEG copy by working on coded coefficients rather than pixels. faithfulCopy reads
 * the source's header and coefficients into the thread's memory and decodes only the aligned
 * signing area. It turns that area upright for the signer, turns the result back and recodes it,
 * then writes the chosen segments into the thread's output buffer. encode names the file in the
 * outcome's problems, copies the output out when there is no error or note, and trims the thread's
 * buffers. The buffers are thread_local, so concurrent encodes never share them and each thread
 * reuses its own on the next call.
 */
#include "photo/FaithfulJpegWriter.h"

#include "photo/BufferPolicy.h"
#include "photo/CoefficientTranscoder.h"
#include "photo/Orientation.h"
#include "photo/PhotoMetadata.h"

namespace {

using Code = Problem::Code;

// What a thread keeps between pictures, as BufferPolicy says.
struct ThreadMemory
{
    static constexpr size_t KeptCoefficients = size_t(BufferPolicy::CoefficientBytes);
    static constexpr size_t KeptOutput = size_t(BufferPolicy::CodedBytes);

    KeptMemory coefficients;
    JpegOutputBuffer output;

    void trim()
    {
        coefficients.trim(KeptCoefficients);
        output.trim(KeptOutput);
    }
};

ThreadMemory &threadMemory()
{
    // One instance per thread, created on first use and kept for the thread's lifetime.
    thread_local ThreadMemory memory;
    return memory;
}

// The copy coded into memory.output; the outcome's problems name no file.
Outcome faithfulCopy(const QByteArray &source, Orientation turn,
                     const FaithfulJpegWriter::Signer &signer, const PhotoMetadata *metadata,
                     ThreadMemory &memory)
{
    CoefficientTranscoder t(source);
    if (Problem note = t.readHeader())
        return {{}, {}, note};
    if (Problem note = t.readCoefficients(memory.coefficients))
        return {{}, {}, note};

    const CoefficientTranscoder::Geometry &g = t.geometry();
    const QSize storedSize(g.width, g.height);
    // The signer speaks upright coordinates, so the wanted rectangle is mapped back to stored
    // ones. Without an area callback the wanted rectangle is an empty QRect.
    const QRect wanted = signer.area ? signer.area(turn.uprightSize(storedSize)) : QRect();
    const QRect area = t.aligned(turn.toStored(wanted, storedSize));
    if (!area.isEmpty()) {
        const QImage clean = t.decode(area);
        if (clean.isNull())
            return {Code::SaveNoMemory, {}, {}};
        // Tag 1 needs no turn, but a deep copy is still taken so that signing in place leaves
        // clean as it was decoded; recode is given both.
        QImage pixels = turn.tag() == 1 ? clean.copy() : turn.upright(clean);
        if (pixels.isNull())
            return {Code::SaveNoMemory, {}, {}};
        // A missing sign callback counts as a failed signature.
        if (!signer.sign || !signer.sign(pixels, turn.toUpright(area, storedSize)))
            return {Code::SaveSignFailed, {}, {}};
        // The inverse turn brings the pixels back to stored orientation; a size other than clean's
        // cannot be recoded over the area.
        const QImage signedPixels = turn.tag() == 1 ? pixels : turn.inverse().upright(pixels);
        if (signedPixels.isNull() || signedPixels.size() != clean.size())
            return {Code::SaveNoMemory, {}, {}};
        t.recode(area, clean, signedPixels);
    }
    QByteArray segments;
    Problem warning;
    if (metadata) {
        Problem left;
        segments = metadata->segments(storedSize, &left, turn, PhotoMetadata::Coding::Kept);
        // The metadata's own warning comes before what segments() reports as left out.
        warning = metadata->warning() ? metadata->warning() : left;
    }
    // With no metadata, a null pointer is passed, so the source's segments are kept as they are.
    t.chooseSegments(metadata ? &segments : nullptr);
    Outcome written = t.write(memory.output);
    // A warning is attached only to a successful write without a note.
    if (written.ok() && !written.note)
        written.warning = warning;
    return written;
}

} // namespace

FaithfulJpegWriter::Result FaithfulJpegWriter::encode(const QByteArray &source, const QString &name,
                                                      Orientation orientation,
                                                      const Signer &signer,
                                                      const PhotoMetadata *metadata) const
{
    ThreadMemory &memory = threadMemory();
    Result r;
    r.outcome = faithfulCopy(source, orientation, signer, metadata, memory);
    // The metadata names its own file.
    for (Problem *p : {&r.outcome.error, &r.outcome.note})
        if (*p)
            p->file = name;
    // The output buffer is copied out here because trim() below may shrink it.
    if (!r.outcome.error && !r.outcome.note)
        r.bytes = QByteArray(reinterpret_cast<const char *>(memory.output.data()),
                             qsizetype(memory.output.size()));
    memory.trim();
    return r;
}
