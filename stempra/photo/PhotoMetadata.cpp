#include "photo/PhotoMetadata.h"

#include "photo/ExifBlock.h"
#include "photo/HeifReader.h"
#include "photo/JpegSegments.h"
#include "photo/PhotoshopResources.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// A segment of the source that the copy gets, in the source's order.
struct Piece
{
    enum Kind
    {
        Jfif,
        Exif,
        Xmp,
        ExtendedXmp,
        Icc,       // where the profile's chunks went
        Photoshop, // where the first of its segments went
        Adobe,
        Other,
    };
    Kind kind;
    uchar marker;
    QByteArray payload; // signature included; none for Exif, Xmp, Icc, Photoshop
    int index = 0;      // Exif and Xmp: which of the Data's blocks
};

struct XmpPacket
{
    QByteArray raw;                               // the packet, signature taken off
    std::shared_ptr<const Exiv2::XmpData> parsed; // null when it does not parse
};

} // namespace

struct PhotoMetadata::Data
{
    QString name;
    std::vector<Piece> pieces;
    std::vector<ExifBlock> exif;
    std::vector<XmpPacket> xmp;
    QByteArray icc;
    QByteArray photoshop; // the resources, thumbnails taken out
    MetadataChoice choice;
    bool damaged = false;
};

namespace {

// A JPEG's head rarely passes a few hundred kB; this bounds what a file
// that never reaches its picture data can make us read.
constexpr qint64 MaxHeadBytes = 16 << 20;
constexpr qsizetype MaxSegment = JpegSegments::MaxPayload;
constexpr uchar App0 = 0xE0, App1 = 0xE1, App2 = 0xE2, App13 = 0xED, App14 = 0xEE, Com = 0xFE;
const QByteArray &ExifSignature = JpegSegments::ExifSignature;
const QByteArray &XmpSignature = JpegSegments::XmpSignature;
const QByteArray ExtendedXmpSignature("http://ns.adobe.com/xmp/extension/\0", 35);
const QByteArray &IccSignature = JpegSegments::IccSignature;
const QByteArray PhotoshopSignature("Photoshop 3.0\0", 14);
const QByteArray JfifSignature("JFIF\0", 5);
const QByteArray JfxxSignature("JFXX\0", 5);
const QByteArray FlashPixSignature("FPXR\0", 5);
const QByteArray MpfSignature("MPF\0", 4);
constexpr int JfifBytes = 14; // signature, version, unit, densities, no thumbnail

thread_local bool t_exiv2Complained = false;

// exiv2 prints to stderr by default; the command line must print only our
// own lines, and a complaint while reading means something was left out.
void quietLog(int level, const char *message)
{
    if (level >= Exiv2::LogMsg::error ||
        std::string_view(message).find("Failed to decode") != std::string_view::npos)
        t_exiv2Complained = true;
}

std::recursive_mutex xmpToolkitMutex;

void lockXmpToolkit(void *, bool lock)
{
    if (lock)
        xmpToolkitMutex.lock();
    else
        xmpToolkitMutex.unlock();
}

void setUpExiv2()
{
    // The XMP toolkit is not thread-safe by itself; batch workers share it.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(quietLog);
        Exiv2::XmpParser::initialize(lockXmpToolkit, nullptr);
    });
}

bool isJpeg(const char *data, qint64 size)
{
    return JpegSegments::isJpeg(reinterpret_cast<const uchar *>(data), size);
}

enum : qint64
{
    NeedMore = 0,
    Malformed = -1
};

// Offset just past the start-of-scan marker, where the picture data begins;
// NeedMore when data stops before it.
qint64 headLength(const char *data, qint64 size)
{
    qint64 at = 0;
    switch (JpegSegments::walk(reinterpret_cast<const uchar *>(data), size, &at)) {
    case JpegSegments::End::Scan:
    case JpegSegments::End::EndOfImage:
        return at + 2;
    case JpegSegments::End::Cut:
        return NeedMore;
    default:
        return Malformed;
    }
}

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

QByteArray jfif(int unit, int x, int y)
{
    QByteArray j = JfifSignature;
    j += char(1);
    j += char(1);
    j += char(unit);
    for (int v : {x, y}) {
        j += char(v >> 8);
        j += char(v & 0xFF);
    }
    return j + QByteArray(2, '\0');
}

// The profile's numbered chunks joined in their order; empty when one is
// missing or repeated.
QByteArray joinIcc(std::vector<std::pair<int, QByteArray>> chunks, bool *damaged)
{
    if (chunks.empty())
        return {};
    std::sort(chunks.begin(), chunks.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray icc;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].first != int(i + 1)) {
            *damaged = true;
            return {};
        }
        icc += chunks[i].second;
    }
    return icc;
}

// The XMP thumbnail is a picture of the unsigned photo, in base64.
bool isXmpThumbnail(const Exiv2::Xmpdatum &datum)
{
    return startsWith(datum.key(), "Xmp.xmp.Thumbnails");
}

bool isXmpGps(const Exiv2::Xmpdatum &datum)
{
    return startsWith(datum.key(), "Xmp.exif.GPS");
}

// A packet exiv2 cannot parse keeps its bytes; its orientation, a single
// digit, is still set where it is written in one of the two usual forms.
QByteArray withOrientation(QByteArray packet, int tag)
{
    for (const char *form : {"tiff:Orientation=\"", "<tiff:Orientation>"}) {
        const qsizetype at = packet.indexOf(form);
        const qsizetype digit = at + qsizetype(std::strlen(form));
        if (at >= 0 && digit + 1 < packet.size() && packet[digit] >= '1' && packet[digit] <= '8' &&
            (packet[digit + 1] == '"' || packet[digit + 1] == '<'))
            packet[digit] = char('0' + tag);
    }
    return packet;
}

struct XmpEdit
{
    int orientation;
    QSize written;
    bool dropGps;
    QString copyright;
};

// The packet for the copy; empty when it must go. *leftOut when it could
// not be edited as asked.
QByteArray xmpFor(const XmpPacket &packet, const XmpEdit &edit, bool *leftOut)
{
    if (!packet.parsed) {
        const bool unsafe = packet.raw.contains("xmpGImg:image") ||
                            (edit.dropGps && packet.raw.contains("exif:GPS"));
        if (unsafe)
            *leftOut = true;
        return unsafe ? QByteArray() : withOrientation(packet.raw, edit.orientation);
    }
    const Exiv2::XmpData &xmp = *packet.parsed;
    const std::pair<const char *, long> numbers[] = {
        {"Xmp.tiff.Orientation", edit.orientation},
        {"Xmp.tiff.ImageWidth", edit.written.width()},
        {"Xmp.tiff.ImageLength", edit.written.height()},
        {"Xmp.exif.PixelXDimension", edit.written.width()},
        {"Xmp.exif.PixelYDimension", edit.written.height()},
    };
    bool change = !edit.copyright.isEmpty();
    for (const Exiv2::Xmpdatum &datum : xmp)
        change = change || isXmpThumbnail(datum) || (edit.dropGps && isXmpGps(datum));
    for (const auto &[key, value] : numbers) {
        const auto i = xmp.findKey(Exiv2::XmpKey(key));
        change = change || (i != xmp.end() && value > 0 && i->toString() != std::to_string(value));
    }
    if (!change)
        return packet.raw;
    try {
        Exiv2::XmpData copy = xmp;
        for (auto i = copy.begin(); i != copy.end();)
            i = isXmpThumbnail(*i) || (edit.dropGps && isXmpGps(*i)) ? copy.erase(i) : i + 1;
        for (const auto &[key, value] : numbers)
            if (value > 0 && copy.findKey(Exiv2::XmpKey(key)) != copy.end())
                copy[key] = std::to_string(value);
        if (!edit.copyright.isEmpty()) {
            const Exiv2::XmpKey rights("Xmp.dc.rights");
            if (const auto old = copy.findKey(rights); old != copy.end())
                copy.erase(old);
            Exiv2::LangAltValue value;
            value.value_["x-default"] = edit.copyright.toStdString();
            copy.add(rights, &value);
        }
        std::string encoded;
        if (Exiv2::XmpParser::encode(encoded, copy, Exiv2::XmpParser::useCompactFormat) == 0 &&
            encoded.size() <= size_t(MaxSegment - XmpSignature.size()))
            return QByteArray::fromStdString(encoded);
    } catch (...) {
    }
    *leftOut = true;
    // Unedited is better than lost, unless what had to go is in it.
    const bool unsafe = std::any_of(xmp.begin(), xmp.end(), [&](const Exiv2::Xmpdatum &d) {
        return isXmpThumbnail(d) || (edit.dropGps && isXmpGps(d));
    });
    return unsafe ? QByteArray() : packet.raw;
}

XmpPacket parseXmp(const QByteArray &raw, bool *damaged)
{
    XmpPacket packet{raw, {}};
    try {
        auto parsed = std::make_shared<Exiv2::XmpData>();
        if (Exiv2::XmpParser::decode(*parsed, raw.toStdString()) == 0)
            packet.parsed = std::move(parsed);
    } catch (...) {
    }
    if (!packet.parsed)
        *damaged = true; // copied as it is, and said once
    return packet;
}

} // namespace

PhotoMetadata::PhotoMetadata() : m_data(std::make_shared<const Data>()) {}

PhotoMetadata::PhotoMetadata(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}

PhotoMetadata PhotoMetadata::read(const QString &path, const QColorSpace &loadedColours)
{
    QByteArray head;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        head = file.read(64 << 10);
        if (isJpeg(head.constData(), head.size())) {
            while (headLength(head.constData(), head.size()) == NeedMore && !file.atEnd() &&
                   head.size() < MaxHeadBytes) {
                const QByteArray more = file.read(std::min<qint64>(head.size(), MaxHeadBytes));
                if (more.isEmpty())
                    break;
                head += more;
            }
        } else if (HeifReader::isHeif(head.constData(), head.size())) {
            // Its metadata comes laid out as a JPEG's head, so that it
            // reaches a copy the way a JPEG's does.
            if (QByteArray laidOut = HeifReader::metadataAsJpegHead(path); !laidOut.isEmpty())
                head = std::move(laidOut);
        }
    }
    return fromBytes(head.constData(), head.size(), path, loadedColours);
}

PhotoMetadata PhotoMetadata::fromBytes(const char *data, qint64 size, const QString &name,
                                       const QColorSpace &loadedColours)
{
    auto d = std::make_shared<Data>();
    d->name = name;
    if (isJpeg(data, size)) {
        setUpExiv2();
        t_exiv2Complained = false;
        std::vector<std::pair<int, QByteArray>> iccChunks;
        int iccCount = 0;
        QByteArray photoshop;
        JpegSegments walker(reinterpret_cast<const uchar *>(data), size);
        JpegSegments::Segment s;
        while (walker.next(s)) {
            const bool app = s.marker >= App0 && s.marker <= App0 + 15;
            if (!app && s.marker != Com)
                continue;
            // Deep copies: the caller's buffer does not outlive this call.
            const QByteArray payload(reinterpret_cast<const char *>(s.payload),
                                     qsizetype(s.payloadSize));
            const auto is = [&](uchar marker, const QByteArray &signature) {
                return s.marker == marker && payload.startsWith(signature);
            };
            if (is(App0, JfifSignature)) {
                if (payload.size() < JfifBytes) {
                    d->damaged = true;
                    continue;
                }
                // Its thumbnail, if any, is cut off; a version decoders
                // would warn about becomes the one they know.
                QByteArray header = payload.left(JfifBytes);
                header[12] = header[13] = '\0';
                if (header[5] != 1) {
                    header[5] = 1;
                    header[6] = 2;
                }
                const bool first =
                    std::none_of(d->pieces.begin(), d->pieces.end(),
                                 [](const Piece &p) { return p.kind == Piece::Jfif; });
                d->pieces.push_back({first ? Piece::Jfif : Piece::Other, App0, header});
            } else if (is(App0, JfxxSignature) || is(App2, FlashPixSignature) ||
                       is(App2, MpfSignature)) {
                // Thumbnails, previews and the secondary pictures' index.
            } else if (is(App1, ExifSignature)) {
                ExifBlock block(payload.mid(ExifSignature.size()));
                d->damaged = d->damaged || block.damaged();
                if (block.valid()) {
                    d->pieces.push_back({Piece::Exif, App1, {}, int(d->exif.size())});
                    d->exif.push_back(std::move(block));
                }
            } else if (is(App1, XmpSignature)) {
                d->pieces.push_back({Piece::Xmp, App1, {}, int(d->xmp.size())});
                d->xmp.push_back(parseXmp(payload.mid(XmpSignature.size()), &d->damaged));
            } else if (is(App1, ExtendedXmpSignature)) {
                d->pieces.push_back({Piece::ExtendedXmp, App1, payload});
            } else if (is(App2, IccSignature)) {
                const int count = payload.size() > 13 ? uchar(payload[13]) : 0;
                if (count == 0 || (iccCount && count != iccCount)) {
                    d->damaged = true;
                    continue;
                }
                if (!iccCount)
                    d->pieces.push_back({Piece::Icc, App2, {}});
                iccCount = count;
                iccChunks.push_back({uchar(payload[12]), payload.mid(14)});
            } else if (is(App13, PhotoshopSignature)) {
                if (photoshop.isEmpty())
                    d->pieces.push_back({Piece::Photoshop, App13, {}});
                photoshop += payload.mid(PhotoshopSignature.size());
            } else if (s.marker == App14 && payload.size() >= 12 && payload.startsWith("Adobe")) {
                d->pieces.push_back({Piece::Adobe, App14, payload});
            } else {
                // Whatever an application left: kept, but for any picture in it.
                QByteArray kept = payload;
                JpegSegments::zeroEmbeddedPictures(reinterpret_cast<uchar *>(kept.data()),
                                                   kept.size());
                d->pieces.push_back({Piece::Other, s.marker, kept});
            }
        }
        if (iccCount && int(iccChunks.size()) != iccCount)
            d->damaged = true;
        else
            d->icc = joinIcc(std::move(iccChunks), &d->damaged);
        if (!photoshop.isEmpty()) {
            d->photoshop = PhotoshopResources::edited(photoshop, {}, &d->damaged);
            JpegSegments::zeroEmbeddedPictures(reinterpret_cast<uchar *>(d->photoshop.data()),
                                               d->photoshop.size());
        }
        d->damaged = d->damaged || t_exiv2Complained;
    }
    if (d->icc.isEmpty() && loadedColours.isValid()) {
        d->icc = loadedColours.iccProfile();
        if (std::none_of(d->pieces.begin(), d->pieces.end(),
                         [](const Piece &p) { return p.kind == Piece::Icc; }))
            d->pieces.push_back({Piece::Icc, App2, {}});
    }
    return PhotoMetadata(std::move(d));
}

PhotoMetadata PhotoMetadata::chosen(const MetadataChoice &choice) const
{
    auto d = std::make_shared<Data>(*m_data);
    d->choice = choice;
    return PhotoMetadata(std::move(d));
}

bool PhotoMetadata::isEmpty() const
{
    const Data &d = *m_data;
    if (!d.icc.isEmpty() || !d.choice.copyright.isEmpty())
        return false;
    if (!d.choice.strip)
        return d.pieces.empty();
    int unit, x, y;
    return std::none_of(d.pieces.begin(), d.pieces.end(), [&](const Piece &p) {
        return p.kind == Piece::Jfif ||
               (p.kind == Piece::Exif && d.exif[size_t(p.index)].resolution(&unit, &x, &y));
    });
}

Problem PhotoMetadata::warning() const
{
    if (!m_data->damaged)
        return {};
    return {Problem::Code::MetadataDamaged, m_data->name};
}

bool PhotoMetadata::startsWithJfif(const QByteArray &segments)
{
    return segments.size() >= 4 + JfifSignature.size() && uchar(segments[1]) == App0 &&
           segments.mid(4, JfifSignature.size()) == JfifSignature;
}

QByteArray PhotoMetadata::segments(QSize written, Problem *leftOutProblem, Orientation orientation,
                                   Coding coding) const
{
    const Data &d = *m_data;
    const MetadataChoice &choice = d.choice;
    const QByteArray copyright = choice.copyright.toUtf8();
    QByteArray out;
    bool leftOut = false;
    setUpExiv2();

    // The print size: the source's JFIF header, else its EXIF resolution.
    int unit = 0, x = 0, y = 0;
    bool exifPrintSize = false;
    const Piece *jfifPiece = nullptr;
    for (const Piece &p : d.pieces) {
        if (p.kind == Piece::Jfif)
            jfifPiece = &p;
        else if (p.kind == Piece::Exif && !exifPrintSize)
            exifPrintSize = d.exif[size_t(p.index)].resolution(&unit, &x, &y);
    }
    if (jfifPiece)
        JpegSegments::append(out, App0, jfifPiece->payload);
    else if (exifPrintSize && coding == Coding::Fresh)
        JpegSegments::append(out, App0, jfif(unit, x, y)); // ours is YCbCr: JFIF says so rightly
    // A JFIF header would make a kept RGB picture read as YCbCr; there EXIF
    // alone carries the print size.
    const bool exifForPrintSize = !jfifPiece && exifPrintSize && coding == Coding::Kept;

    auto appendExif = [&](const ExifBlock &block) {
        bool tooLarge = false;
        const QByteArray tiff =
            block.edited({orientation.tag(), written, choice.stripGps, copyright}, &tooLarge);
        leftOut = leftOut || tooLarge;
        if (!tiff.isEmpty())
            JpegSegments::append(out, App1, ExifSignature + tiff);
    };
    const XmpEdit xmpEdit{orientation.tag(), written, choice.stripGps, choice.copyright};
    auto appendXmp = [&](const XmpPacket &packet) {
        const QByteArray xmp = xmpFor(packet, xmpEdit, &leftOut);
        if (!xmp.isEmpty())
            JpegSegments::append(out, App1, XmpSignature + xmp);
    };
    auto appendPhotoshop = [&](const QByteArray &resources) {
        const QByteArray edited =
            PhotoshopResources::edited(resources, {choice.stripGps, copyright});
        // Readers join the resources of consecutive segments.
        const qsizetype chunk = MaxSegment - PhotoshopSignature.size();
        for (qsizetype from = 0; from < edited.size(); from += chunk)
            JpegSegments::append(out, App13, PhotoshopSignature + edited.mid(from, chunk));
    };
    auto appendIcc = [&] {
        if (!JpegSegments::appendIcc(out, d.icc))
            leftOut = true;
    };

    bool exifDone = false, xmpDone = false, photoshopDone = false;
    if (choice.strip) {
        // Kept pixels keep their turn, which only the tag undoes.
        const int turn = coding == Coding::Kept && orientation.tag() != 1 ? orientation.tag() : 0;
        if (exifForPrintSize || turn || !copyright.isEmpty()) {
            appendExif(ExifBlock::minimal(turn, unit, exifForPrintSize ? x : 0, y));
            exifDone = true;
        }
    }
    for (const Piece &p : d.pieces) {
        switch (p.kind) {
        case Piece::Jfif:
            break;
        case Piece::Icc:
            appendIcc();
            break;
        case Piece::Adobe:
            if (coding == Coding::Kept) {
                JpegSegments::append(out, App14, p.payload); // it tells how the kept data is coded
            } else if (!choice.strip) {
                QByteArray adobe = p.payload;
                adobe[11] = char(1); // YCbCr, as our encoder writes it
                JpegSegments::append(out, App14, adobe);
            }
            break;
        case Piece::Exif:
            if (!choice.strip)
                appendExif(d.exif[size_t(p.index)]);
            exifDone = exifDone || !choice.strip;
            break;
        case Piece::Xmp:
            if (!choice.strip)
                appendXmp(d.xmp[size_t(p.index)]);
            xmpDone = xmpDone || !choice.strip;
            break;
        case Piece::ExtendedXmp:
            if (!choice.strip && !(choice.stripGps && p.payload.contains("exif:GPS")))
                JpegSegments::append(out, p.marker, p.payload);
            break;
        case Piece::Photoshop:
            if (!choice.strip)
                appendPhotoshop(d.photoshop);
            photoshopDone = !choice.strip;
            break;
        case Piece::Other:
            if (!choice.strip)
                JpegSegments::append(out, p.marker, p.payload);
            break;
        }
    }
    // A copyright the source had no block for.
    if (!copyright.isEmpty()) {
        if (!exifDone)
            appendExif(ExifBlock::minimal(0, 0, 0, 0));
        if (!xmpDone) {
            try {
                auto none = std::make_shared<Exiv2::XmpData>();
                appendXmp({QByteArray(), none});
            } catch (...) {
                leftOut = true;
            }
        }
        if (!photoshopDone)
            appendPhotoshop({});
    }

    if (leftOut && leftOutProblem)
        *leftOutProblem = {Problem::Code::MetadataPartlyKept, d.name};
    return out;
}

qint64 PhotoMetadata::insertionPoint(const char *data, qint64 size)
{
    if (!isJpeg(data, size))
        return 0;
    // Readers expect the JFIF header first, then EXIF.
    JpegSegments walker(reinterpret_cast<const uchar *>(data), size);
    JpegSegments::Segment first;
    if (walker.next(first) && first.offset == 2 && first.marker == 0xE0 && first.payloadSize >= 5 &&
        std::memcmp(first.payload, "JFIF", 5) == 0)
        return first.offset + 4 + first.payloadSize;
    return 2;
}

namespace {

QString exifText(const Exiv2::ExifData &exif, const char *key)
{
    const auto i = exif.findKey(Exiv2::ExifKey(key));
    if (i == exif.end())
        return {};
    // Cameras pad their strings with spaces and NULs.
    return QString::fromStdString(i->toString()).remove(QChar(0)).trimmed();
}

QString xmpText(const Exiv2::XmpData &xmp, const char *key)
{
    const auto i = xmp.findKey(Exiv2::XmpKey(key));
    if (i == xmp.end() || i->count() == 0)
        return {};
    // A language alternative or a list quotes its first (default) entry.
    QString text = QString::fromStdString(i->toString(0));
    if (text.startsWith(QLatin1String("lang=")))
        text = text.section(QLatin1Char(' '), 1);
    return text.trimmed();
}

QDateTime exifDate(const QString &text)
{
    // "YYYY:MM:DD HH:MM:SS"; XMP writes "YYYY-MM-DDTHH:MM:SS" with an
    // optional zone, of which only the camera's clock time counts.
    QDateTime taken = QDateTime::fromString(text.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!taken.isValid())
        taken = QDateTime::fromString(text.left(19), Qt::ISODate);
    if (!taken.isValid())
        taken = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    return taken;
}

} // namespace

PhotoFields PhotoMetadata::fields() const
{
    PhotoFields fields;
    setUpExiv2();
    try {
        Exiv2::ExifData exif;
        if (!m_data->exif.empty() && m_data->exif.front().valid()) {
            const QByteArray &tiff = m_data->exif.front().bytes();
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte *>(tiff.constData()),
                                      uint32_t(tiff.size()));
        }
        Exiv2::XmpData xmp;
        for (const XmpPacket &packet : m_data->xmp)
            if (packet.parsed) {
                xmp = *packet.parsed;
                break;
            }
        auto first = [](std::initializer_list<QString> texts) {
            for (const QString &text : texts)
                if (!text.isEmpty())
                    return text;
            return QString();
        };
        for (const QString &date :
             {exifText(exif, "Exif.Photo.DateTimeOriginal"), exifText(exif, "Exif.Photo.DateTimeDigitized"),
              exifText(exif, "Exif.Image.DateTime"), xmpText(xmp, "Xmp.exif.DateTimeOriginal"),
              xmpText(xmp, "Xmp.photoshop.DateCreated"), xmpText(xmp, "Xmp.xmp.CreateDate")}) {
            if (!date.isEmpty() && (fields.taken = exifDate(date)).isValid())
                break;
        }
        fields.artist = first({exifText(exif, "Exif.Image.Artist"), xmpText(xmp, "Xmp.dc.creator")});
        fields.copyright =
            first({exifText(exif, "Exif.Image.Copyright"), xmpText(xmp, "Xmp.dc.rights")});
        fields.make = first({exifText(exif, "Exif.Image.Make"), xmpText(xmp, "Xmp.tiff.Make")});
        fields.model = first({exifText(exif, "Exif.Image.Model"), xmpText(xmp, "Xmp.tiff.Model")});
        QString lens = first({exifText(exif, "Exif.Photo.LensModel"), xmpText(xmp, "Xmp.aux.Lens"),
                              xmpText(xmp, "Xmp.exifEX.LensModel")});
        if (lens.isEmpty()) {
            // Older cameras name the lens only in their maker note.
            const auto i = Exiv2::lensName(exif);
            if (i != exif.end())
                lens = QString::fromStdString(i->print(&exif)).trimmed();
        }
        // exiv2 prints a lens it cannot name as a number or "Unknown".
        bool number = false;
        lens.toDouble(&number);
        if (!number && !lens.startsWith(QLatin1String("Unknown")) && !lens.startsWith(QLatin1Char('(')))
            fields.lens = lens;
    } catch (...) {
        // A field that cannot be read is one the photo does not give.
    }
    return fields;
}
