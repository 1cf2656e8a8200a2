/*
 * Reads a logo file into a premultiplied ARGB image shared by pointer, either by decoding a raster
 * picture or by rendering an SVG drawing once to a fixed size. attach() loads the image into the
 * settings only when a path is named and no image is held yet.
 */
#include "signing/SignatureLogo.h"

#include "render/SignatureLimits.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace SignatureLogo {

namespace {

// A drawing is turned into pixels once, large enough that the biggest logo
// a picture asks for is drawn down, never blown up.
constexpr int DrawingSide = 2048;
// No logo needs more than this on disk; a larger file is a wrong choice.
constexpr qint64 MostBytes = 64 * 1024 * 1024;

bool isDrawing(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("svg") || suffix == QLatin1String("svgz");
}

Problem tooLarge(const QString &path, const QSize &size)
{
    return Problem(Problem::Code::LogoTooLarge, path,
                   {QString::number(size.width()), QString::number(size.height()),
                    QString::number(SignatureLimits::MaxLogoSide)});
}

} // namespace

Problem load(const QString &path, std::shared_ptr<const QImage> *logo)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Problem(Problem::Code::LogoMissing, path);
    if (!info.isFile() || !info.isReadable())
        return Problem(Problem::Code::LogoUnreadable, path);
    // The byte limit is checked before anything is read, so the problem then carries no pixel
    // size.
    if (info.size() > MostBytes)
        return tooLarge(path, QSize());
    QImage image;
    if (isDrawing(path)) {
        QSvgRenderer drawing(path);
        const QSizeF own = drawing.defaultSize();
        if (!drawing.isValid() || own.isEmpty())
            return Problem(Problem::Code::LogoUnreadable, path);
        // The drawing is fitted into a 2048 square keeping its shape: a 100 by 50 default size
        // gives 2048 by 1024, and expandedTo keeps a side that rounds to zero at one pixel.
        const QSize size = own.scaled(DrawingSide, DrawingSide, Qt::KeepAspectRatio).toSize();
        image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawing.render(&p);
    } else {
        QImageReader reader(path);
        // The header's size lets an oversized picture be refused before decoding; a format that
        // reports no size passes here, so the decoded image is checked again below.
        const QSize size = reader.size();
        if (size.width() > SignatureLimits::MaxLogoSide ||
            size.height() > SignatureLimits::MaxLogoSide)
            return tooLarge(path, size);
        if (!reader.read(&image))
            return Problem(Problem::Code::LogoUnreadable, path);
        if (image.width() > SignatureLimits::MaxLogoSide ||
            image.height() > SignatureLimits::MaxLogoSide)
            return tooLarge(path, image.size());
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (image.isNull())
        return Problem(Problem::Code::LogoUnreadable, path);
    *logo = std::make_shared<const QImage>(std::move(image));
    return {};
}

Problem attach(SignatureSettings &settings)
{
    if (settings.logoPath.isEmpty()) {
        settings.logo.reset();
        return {};
    }
    // An image already held is kept as it is; SignatureStore::load resets it whenever the stored
    // path changes, so a new path is loaded again.
    if (settings.logo)
        return {};
    Problem problem = load(settings.logoPath, &settings.logo);
    if (problem)
        settings.logo.reset();
    return problem;
}

} // namespace SignatureLogo
