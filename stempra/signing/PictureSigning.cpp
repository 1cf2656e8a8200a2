#include "signing/PictureSigning.h"

#include "photo/BufferPolicy.h"
#include "photo/JpegWriter.h"
#include "photo/PictureLoader.h"
#include "render/Compositor.h"
#include "render/DisplayShrink.h"
#include "render/PictureFrame.h"
#include "render/Resample.h"
#include "signing/FaithfulSigning.h"
#include "signing/SignatureText.h"

#include <QFileInfo>

namespace PictureSigning {

namespace {

// A usual photo's bytes stay for the next file, a huge one's go at once.
void releaseLargeSource(QByteArray &bytes)
{
    if (!BufferPolicy::keeps(bytes.capacity(), BufferPolicy::CodedBytes))
        bytes = QByteArray();
}

QImage fittedPreview(const QImage &picture, const QSize &box)
{
    if (!box.isValid() || picture.isNull())
        return {};
    return shrinkForDisplay(picture, picture.size().scaled(box, Qt::KeepAspectRatio));
}

// The faithful copy written; false when it cannot be faithful, with the
// reason in result.note and nothing written.
bool signFaithfully(const QString &source, const QString &output, const AtomicSave::Folder *folder,
                    const Request &request, Buffers &buffers, Result &result, QImage *preview,
                    QImage *clean)
{
    bool whole = true;
    const SignatureSettings settings =
        SignatureText::hasFields(request.settings.text)
            ? settingsFor(request.settings,
                          PhotoMetadata::fromBytes(buffers.source.constData(),
                                                   buffers.source.size(), source),
                          source, &result.fields)
            : request.settings;
    FaithfulJpegWriter::Result coded = FaithfulSigning::encodeBytes(
        buffers.source, source, settings, request.metadata, request.placement, &whole);
    if (coded.outcome.note) {
        result.note = coded.outcome.note;
        return false;
    }
    result.read = coded.outcome.ok();
    if (!coded.outcome.ok()) {
        result.status = Status::Failed;
        result.problem = coded.outcome.error;
        return true;
    }
    result.warning = coded.outcome.warning;
    const QByteArray bytes = std::exchange(coded.bytes, QByteArray());
    result.problem = FaithfulSigning::write(bytes, output, folder);
    if (result.problem) {
        result.status = Status::Failed;
        return true;
    }
    result.status = whole ? Status::Signed : Status::Clipped;
    if (!whole)
        result.problem = Problem(Problem::Code::Clipped, source);
    if (preview && request.previewSize.isValid()) {
        // The copy as written, decoded at a fraction of its size.
        const QImage small = PictureLoader::loadReduced(output, request.previewSize).image;
        *preview = fittedPreview(small, request.previewSize);
    }
    if (clean && request.keepClean)
        *clean = PictureLoader::decode(buffers.source, source).image;
    return true;
}

// The picture decoded no larger than the copy needs.
PictureLoader::Result load(const QString &source, const Request &request, Buffers &buffers,
                           bool haveBytes, QSize *fullSize)
{
    if (request.resize.isNone())
        return haveBytes ? PictureLoader::decode(buffers.source, source, std::move(buffers.picture))
                         : PictureLoader::loadInto(source, std::move(buffers.picture));
    const auto wanted = [&request](QSize full) { return request.resize.outputSize(full); };
    return haveBytes
               ? PictureLoader::decodeForSize(buffers.source, source, wanted,
                                              std::move(buffers.picture), fullSize)
               : PictureLoader::loadForSize(source, wanted, std::move(buffers.picture), fullSize);
}

// buffers.picture, decoded for a picture of full size, reduced into
// buffers.resized; factor says by how much, 1 when the copy keeps the size
// (and buffers.resized is not used).
Problem shrink(const ResizeRule &resize, QSize full, Buffers &buffers, const QString &source,
               double *factor)
{
    if (!full.isValid())
        full = buffers.picture.size();
    const QSize size = resize.outputSize(full);
    *factor = size == full ? 1.0 : resize.factor(full);
    if (*factor >= 1.0)
        return {};
    if (buffers.picture.size() == size) {
        // The decoder's reduction landed on the size itself.
        std::swap(buffers.picture, buffers.resized);
        return {};
    }
    if (!lanczosShrink(buffers.picture, size, buffers.resized))
        return Problem(Problem::Code::NoMemoryToSign, source);
    return {};
}

} // namespace

SignatureSettings settingsFor(const SignatureSettings &settings, const PhotoMetadata &metadata,
                              const QString &source, Problem *missing)
{
    if (!SignatureText::hasFields(settings.text))
        return settings;
    SignatureSettings s = settings;
    const SignatureText::Filled filled = SignatureText::fill(s.text, metadata.fields(), source);
    s.text = filled.text;
    if (missing)
        *missing = filled.missing.isEmpty()
                       ? Problem()
                       : Problem(Problem::Code::FieldsMissing, source, filled.missing);
    return s;
}

void Buffers::release()
{
    resized = QImage();
    picture = QImage();
    framed = QImage();
    source = QByteArray();
}

Result sign(const QString &source, const QString &output, const AtomicSave::Folder *folder,
            const Request &request, Buffers &buffers, QImage *preview, QImage *clean)
{
    Result result;
    bool haveBytes = false;
    // A smaller copy has every block coded afresh: the batch says so once.
    if (request.faithful && request.resize.isNone()) {
        // Read once: the same bytes serve the normal path should the copy
        // not be faithful.
        if (Problem error = PictureLoader::readBytes(source, buffers.source)) {
            result.status = Status::Failed;
            result.problem = std::move(error);
            releaseLargeSource(buffers.source);
            return result;
        }
        haveBytes = true;
        const bool done =
            signFaithfully(source, output, folder, request, buffers, result, preview, clean);
        if (done) {
            releaseLargeSource(buffers.source);
            return result;
        }
    }

    QSize fullSize;
    PictureLoader::Result loaded = load(source, request, buffers, haveBytes, &fullSize);
    if (haveBytes)
        releaseLargeSource(buffers.source);
    result.read = loaded.ok();
    if (!result.read) {
        result.status = Status::Failed;
        result.problem = loaded.error;
        // A picture that was never made is no note's concern.
        result.note = Problem();
        // Whatever the loader left behind must not be written for the next file.
        buffers.picture = QImage();
        return result;
    }
    const QColorSpace colours = loaded.image.colorSpace();
    buffers.picture = std::move(loaded.image);
    double factor = 1.0;
    if (!request.resize.isNone()) {
        if (Problem failed = shrink(request.resize, fullSize, buffers, source, &factor)) {
            result.status = Status::Failed;
            result.problem = std::move(failed);
            result.note = Problem();
            return result;
        }
    }
    QImage &picture = factor < 1.0 ? buffers.resized : buffers.picture;
    // Only the file's head is read again, from the cache the load just filled.
    const PhotoMetadata read = PhotoMetadata::read(source, colours);
    result.fields = Problem();
    const SignatureSettings base =
        scaledSignature(settingsFor(request.settings, read, source, &result.fields), factor);
    // The framed copy is signed elsewhere, so the clean one can be shared.
    if (clean && request.keepClean)
        *clean = base.frameOn ? picture : picture.copy();
    QImage *target = &picture;
    if (base.frameOn) {
        framePicture(picture, base.frameWidth, base.frameColor, buffers.framed);
        target = &buffers.framed;
    }
    const SignatureSettings settings =
        request.placement ? placeSignature(*request.placement, base, target->size()) : base;
    if (target->isNull() || !signInPlace(*target, settings)) {
        result.status = Status::Failed;
        result.problem = Problem(Problem::Code::NoMemoryToSign, source);
        result.note = Problem();
        return result;
    }
    if (preview)
        *preview = fittedPreview(*target, request.previewSize);
    const PhotoMetadata metadata = read.chosen(request.metadata);
    const JpegWriter writer;
    const Outcome saved = folder ? writer.saveIn(*folder, QFileInfo(output).fileName(), output,
                                                 *target, request.quality, metadata)
                                 : writer.save(*target, output, request.quality, metadata);
    result.problem = saved.error;
    result.warning = saved.warning;
    if (result.problem) {
        result.status = Status::Failed;
        result.note = Problem();
    } else if (!signatureFitsWhole(target->size(), settings)) {
        result.status = Status::Clipped;
        result.problem = Problem(Problem::Code::Clipped, source);
    } else {
        result.status = Status::Signed;
    }
    return result;
}

} // namespace PictureSigning
