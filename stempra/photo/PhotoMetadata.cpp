#include "photo/PhotoMetadata.h"

#include "photo/JpegSegments.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <string_view>

struct PhotoMetadata::Data
{
    QString name;
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    Exiv2::ByteOrder byteOrder = Exiv2::littleEndian;
    QByteArray icc;
    bool damaged = false;
};

namespace {

// A JPEG's head rarely passes a few hundred kB; this bounds what a file
// that never reaches its picture data can make us read.
constexpr qint64 MaxHeadBytes = 16 << 20;
// Payload limits of one JPEG segment once its marker, length and
// signature are taken off.
constexpr int MaxSegment = 65535 - 2;
const char ExifSignature[] = "Exif\0\0";
const char XmpSignature[] = "http://ns.adobe.com/xap/1.0/";
const char IccSignature[] = "ICC_PROFILE";
const char PhotoshopSignature[] = "Photoshop 3.0";

thread_local bool t_exiv2Complained = false;

// exiv2 prints to stderr by default; the command line must print only our
// own lines, and a complaint while reading means something was left out.
void quietLog(int level, const char *message)
{
    if (level >= Exiv2::LogMsg::error || std::string_view(message).find("Failed to decode") != std::string_view::npos)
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

bool eraseIf(Exiv2::ExifData &exif, auto &&drop)
{
    bool erased = false;
    for (auto i = exif.begin(); i != exif.end();) {
        if (drop(*i)) {
            i = exif.erase(i);
            erased = true;
        } else {
            ++i;
        }
    }
    return erased;
}

void eraseXmpIf(Exiv2::XmpData &xmp, auto &&drop)
{
    for (auto i = xmp.begin(); i != xmp.end();) {
        if (drop(*i))
            i = xmp.erase(i);
        else
            ++i;
    }
}

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A thumbnail or preview would show the unsigned photo to anyone who
// looks at the copy's metadata.
bool isPreview(const Exiv2::Exifdatum &datum)
{
    const std::string group = datum.groupName();
    if (group == "Thumbnail" || group == "NikonPreview")
        return true;
    const std::string tag = datum.tagName();
    return tag.find("Thumbnail") != std::string::npos ||
           tag.find("PreviewImage") != std::string::npos;
}

// The value's C++ type picks the tag's EXIF type, which readers check.
template <typename T> void setIfPresent(Exiv2::ExifData &exif, const char *key, T value)
{
    const auto i = exif.findKey(Exiv2::ExifKey(key));
    if (i != exif.end())
        exif[key] = value;
}

void setIfPresent(Exiv2::XmpData &xmp, const char *key, uint32_t value)
{
    const auto i = xmp.findKey(Exiv2::XmpKey(key));
    if (i != xmp.end())
        xmp[key] = std::to_string(value);
}

void appendSegment(QByteArray &out, uchar marker, const char *signature, int signatureSize,
                   const char *payload, qsizetype payloadSize)
{
    const qsizetype length = 2 + signatureSize + payloadSize;
    out.append(char(0xFF));
    out.append(char(marker));
    out.append(char(length >> 8));
    out.append(char(length & 0xFF));
    out.append(signature, signatureSize);
    out.append(payload, payloadSize);
}

// IPTC fields have fixed maximum lengths; cut on a character boundary.
std::string iptcText(const QString &text, qsizetype maxBytes)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > maxBytes) {
        qsizetype end = maxBytes;
        while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        utf8.truncate(end);
    }
    return utf8.toStdString();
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
        const qint64 head = headLength(data, size);
        if (head > 0)
            size = head;
        setUpExiv2();
        t_exiv2Complained = false;
        try {
            auto image =
                Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(data), long(size));
            if (image.get()) {
                try {
                    image->readMetadata();
                } catch (...) {
                    d->damaged = true;
                }
                // Whatever was decoded before a fault is kept.
                d->exif = image->exifData();
                d->iptc = image->iptcData();
                d->xmp = image->xmpData();
                if (image->byteOrder() != Exiv2::invalidByteOrder)
                    d->byteOrder = image->byteOrder();
                if (image->iccProfileDefined()) {
                    const Exiv2::DataBuf *icc = image->iccProfile();
                    d->icc = QByteArray(reinterpret_cast<const char *>(icc->pData_),
                                        qsizetype(icc->size_));
                }
            }
        } catch (...) {
            d->damaged = true;
        }
        d->damaged = d->damaged || t_exiv2Complained;
    }
    if (d->icc.isEmpty() && loadedColours.isValid())
        d->icc = loadedColours.iccProfile();
    return PhotoMetadata(std::move(d));
}

PhotoMetadata PhotoMetadata::chosen(const MetadataChoice &choice) const
{
    if (!choice.strip && !choice.stripGps && choice.copyright.isEmpty())
        return *this;
    auto d = std::make_shared<Data>(*m_data);
    setUpExiv2();
    try {
        if (choice.strip) {
            d->exif.clear();
            d->iptc.clear();
            d->xmp.clear();
        }
        if (choice.stripGps) {
            eraseIf(d->exif, [](const Exiv2::Exifdatum &datum) {
                return datum.groupName() == "GPSInfo" || datum.key() == "Exif.Image.GPSTag";
            });
            eraseXmpIf(d->xmp, [](const Exiv2::Xmpdatum &datum) {
                return startsWith(datum.key(), "Xmp.exif.GPS");
            });
        }
        if (!choice.copyright.isEmpty()) {
            const std::string text = choice.copyright.toStdString();
            d->exif["Exif.Image.Copyright"] = text;

            const Exiv2::XmpKey rights("Xmp.dc.rights");
            const auto old = d->xmp.findKey(rights);
            if (old != d->xmp.end())
                d->xmp.erase(old);
            Exiv2::LangAltValue value;
            value.value_["x-default"] = text;
            d->xmp.add(rights, &value);

            d->iptc["Iptc.Application2.Copyright"] = iptcText(choice.copyright, 128);
            const bool ascii =
                std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
            if (!ascii)
                d->iptc["Iptc.Envelope.CharacterSet"] = std::string("\x1b%G"); // UTF-8
        }
    } catch (...) {
        d->damaged = true;
    }
    return PhotoMetadata(std::move(d));
}

bool PhotoMetadata::isEmpty() const
{
    return m_data->exif.empty() && m_data->iptc.empty() && m_data->xmp.empty() &&
           m_data->icc.isEmpty();
}

Problem PhotoMetadata::warning() const
{
    if (!m_data->damaged)
        return {};
    return {Problem::Code::MetadataDamaged, m_data->name};
}

QByteArray PhotoMetadata::segments(QSize written, Problem *leftOutProblem,
                                   Orientation orientation) const
{
    const Data &d = *m_data;
    QByteArray out;
    bool leftOut = false;
    setUpExiv2();

    if (!d.exif.empty()) {
        try {
            Exiv2::ExifData exif = d.exif;
            eraseIf(exif, isPreview);
            setIfPresent(exif, "Exif.Image.Orientation", uint16_t(orientation.tag()));
            setIfPresent(exif, "Exif.Image.ImageWidth", uint32_t(written.width()));
            setIfPresent(exif, "Exif.Image.ImageLength", uint32_t(written.height()));
            exif["Exif.Photo.PixelXDimension"] = uint32_t(written.width());
            exif["Exif.Photo.PixelYDimension"] = uint32_t(written.height());
            Exiv2::Blob blob;
            Exiv2::ExifParser::encode(blob, d.byteOrder, exif);
            if (blob.empty() || blob.size() > MaxSegment - 6)
                leftOut = true;
            else
                appendSegment(out, 0xE1, ExifSignature, 6,
                              reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
        } catch (...) {
            leftOut = true;
        }
    }

    if (!d.xmp.empty()) {
        try {
            Exiv2::XmpData xmp = d.xmp;
            eraseXmpIf(xmp, [](const Exiv2::Xmpdatum &datum) {
                return startsWith(datum.key(), "Xmp.xmp.Thumbnails");
            });
            setIfPresent(xmp, "Xmp.tiff.Orientation", uint32_t(orientation.tag()));
            setIfPresent(xmp, "Xmp.tiff.ImageWidth", uint32_t(written.width()));
            setIfPresent(xmp, "Xmp.tiff.ImageLength", uint32_t(written.height()));
            setIfPresent(xmp, "Xmp.exif.PixelXDimension", uint32_t(written.width()));
            setIfPresent(xmp, "Xmp.exif.PixelYDimension", uint32_t(written.height()));
            std::string packet;
            const int signatureSize = int(sizeof XmpSignature); // with its terminating zero
            if (Exiv2::XmpParser::encode(packet, xmp, Exiv2::XmpParser::useCompactFormat) != 0 ||
                packet.size() > size_t(MaxSegment - signatureSize))
                leftOut = true;
            else
                appendSegment(out, 0xE1, XmpSignature, signatureSize, packet.data(),
                              qsizetype(packet.size()));
        } catch (...) {
            leftOut = true;
        }
    }

    if (!d.icc.isEmpty()) {
        // Split over numbered APP2 segments, which readers join back in order.
        const int signatureSize = int(sizeof IccSignature) + 2;
        const qsizetype chunk = MaxSegment - signatureSize;
        const qsizetype count = (d.icc.size() + chunk - 1) / chunk;
        if (count > 255) {
            leftOut = true;
        } else {
            for (qsizetype i = 0; i < count; ++i) {
                char signature[sizeof IccSignature + 2];
                std::memcpy(signature, IccSignature, sizeof IccSignature);
                signature[sizeof IccSignature] = char(i + 1);
                signature[sizeof IccSignature + 1] = char(count);
                const qsizetype from = i * chunk;
                appendSegment(out, 0xE2, signature, signatureSize, d.icc.constData() + from,
                              std::min(chunk, d.icc.size() - from));
            }
        }
    }

    if (!d.iptc.empty()) {
        try {
            const Exiv2::DataBuf irb = Exiv2::Photoshop::setIptcIrb(nullptr, 0, d.iptc);
            const int signatureSize = int(sizeof PhotoshopSignature);
            if (irb.size_ <= 0 || irb.size_ > MaxSegment - signatureSize)
                leftOut = true;
            else
                appendSegment(out, 0xED, PhotoshopSignature, signatureSize,
                              reinterpret_cast<const char *>(irb.pData_), qsizetype(irb.size_));
        } catch (...) {
            leftOut = true;
        }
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
        const Exiv2::ExifData &exif = m_data->exif;
        const Exiv2::XmpData &xmp = m_data->xmp;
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
