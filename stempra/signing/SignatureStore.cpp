/*
 * Reads and writes the signature's settings and its optional placement as keys under
 * SignatureStore's group in any QSettings. Each value is read as text, parsed and clamped to the
 * limits of SignatureLimits. Any key that is missing or does not parse keeps the value of the
 * fallback passed to load, so a partial or hand-edited store still yields usable settings. store
 * and load must use the same key names; PresetStore relies on them inside each preset's group and
 * in its JSON files.
 */
#include "signing/SignatureStore.h"

#include "render/SignatureLimits.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

using namespace SignatureLimits;

QString keyOf(const QString &key)
{
    return SignatureStore::Group + QLatin1Char('/') + key;
}

} // namespace

int SignatureStore::readInt(QSettings &settings, const QString &key, int minimum, int maximum,
                            int fallback)
{
    bool ok = false;
    // Going through toString lets text from an INI file and numbers from JSON parse alike.
    // Clamping as qlonglong before narrowing makes "99999999999" become maximum rather than wrap,
    // while "12.5" does not parse and gives fallback.
    const qlonglong value = settings.value(keyOf(key)).toString().trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    return int(std::clamp<qlonglong>(value, minimum, maximum));
}

double SignatureStore::readReal(QSettings &settings, const QString &key, double minimum,
                                double maximum, double fallback)
{
    bool ok = false;
    const double value = settings.value(keyOf(key)).toString().trimmed().toDouble(&ok);
    // A parsed infinity or NaN falls back rather than reaching clamp.
    if (!ok || !std::isfinite(value))
        return fallback;
    return std::clamp(value, minimum, maximum);
}

bool SignatureStore::readBool(QSettings &settings, const QString &key, bool fallback)
{
    const QString value = settings.value(keyOf(key)).toString().trimmed().toLower();
    // Only "true", "false", "1" and "0" count, in any case; "yes" or an empty value keeps
    // fallback.
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return fallback;
}

QColor SignatureStore::readColor(QSettings &settings, const QString &key, const QColor &fallback)
{
    const QColor value = QColor::fromString(settings.value(keyOf(key)).toString().trimmed());
    // Any colour name QColor parses, such as "red" or "#ff8800", is accepted and converted to RGB;
    // anything else keeps fallback.
    return value.isValid() ? value.toRgb() : fallback;
}

QString SignatureStore::readText(QSettings &settings, const QString &key, int maxLength,
                                 const QString &fallback)
{
    const QVariant value = settings.value(keyOf(key));
    // Only a missing or non-text value falls back: an empty string is returned as it is, which is
    // why load checks the font name for emptiness itself.
    if (!value.isValid() || !value.canConvert<QString>())
        return fallback;
    return value.toString().left(maxLength);
}

void SignatureStore::write(QSettings &settings, const QString &key, const QVariant &value)
{
    settings.setValue(keyOf(key), value);
}

void SignatureStore::store(QSettings &settings, const SignatureSettings &s)
{
    write(settings, QStringLiteral("testo"), s.text);
    write(settings, QStringLiteral("carattere"), s.faceName);
    write(settings, QStringLiteral("punti"), s.pointSize);
    write(settings, QStringLiteral("altezza"), s.glyphHeight);
    // Colours are written as #rrggbb, so their alpha is not kept.
    write(settings, QStringLiteral("colore"), s.textColor.name(QColor::HexRgb));
    write(settings, QStringLiteral("corsivo"), s.italic);
    write(settings, QStringLiteral("sottolineato"), s.underline);
    write(settings, QStringLiteral("ombra"), s.shadow);
    write(settings, QStringLiteral("rotazione"), s.rotation);
    write(settings, QStringLiteral("opacita"), s.opacity);
    write(settings, QStringLiteral("x"), s.posX);
    write(settings, QStringLiteral("y"), s.posY);
    write(settings, QStringLiteral("cornice_larghezza"), s.frameWidth);
    write(settings, QStringLiteral("cornice_colore"), s.frameColor.name(QColor::HexRgb));
    write(settings, QStringLiteral("logo"), s.logoPath);
    write(settings, QStringLiteral("logo_pct"), s.logoPct);
    // The logo's place is stored as a word, not as the enum's number.
    write(settings, QStringLiteral("logo_posto"), logoPlaceCode(s.logoPlace));
    write(settings, QStringLiteral("ripeti"), s.tile);
    write(settings, QStringLiteral("ripeti_distanza"), s.tileGapPct);
    write(settings, QStringLiteral("contorno"), s.outlineWidth);
    write(settings, QStringLiteral("contorno_colore"), s.outlineColor.name(QColor::HexRgb));
    write(settings, QStringLiteral("colore_automatico"), s.autoInk);
}

QString SignatureStore::logoPlaceCode(LogoPlace place)
{
    switch (place) {
    case LogoPlace::Above:
        return QStringLiteral("above");
    case LogoPlace::Alone:
        return QStringLiteral("alone");
    case LogoPlace::Left:
        break;
    }
    // Left, and any value outside the three cases, are written as "left".
    return QStringLiteral("left");
}

bool SignatureStore::codeToLogoPlace(const QString &code, LogoPlace *place)
{
    // Matching is trimmed and case-insensitive; an unknown code leaves *place untouched and
    // returns false.
    for (LogoPlace p : {LogoPlace::Left, LogoPlace::Above, LogoPlace::Alone})
        if (code.trimmed().compare(logoPlaceCode(p), Qt::CaseInsensitive) == 0) {
            *place = p;
            return true;
        }
    return false;
}

SignatureSettings SignatureStore::load(QSettings &settings, const SignatureSettings &fallback)
{
    SignatureSettings s = fallback;
    s.text = readText(settings, QStringLiteral("testo"), MaxTextLength, s.text);
    // An empty or blank font name keeps the fallback's face rather than clearing it.
    const QString face = readText(settings, QStringLiteral("carattere"), 256, s.faceName).trimmed();
    if (!face.isEmpty())
        s.faceName = face;
    s.pointSize =
        readReal(settings, QStringLiteral("punti"), MinPointSize, MaxPointSize, s.pointSize);
    s.glyphHeight =
        readInt(settings, QStringLiteral("altezza"), MinGlyphHeight, MaxGlyphHeight, s.glyphHeight);
    s.textColor = readColor(settings, QStringLiteral("colore"), s.textColor);
    s.italic = readBool(settings, QStringLiteral("corsivo"), s.italic);
    s.underline = readBool(settings, QStringLiteral("sottolineato"), s.underline);
    s.shadow = readBool(settings, QStringLiteral("ombra"), s.shadow);
    s.rotation =
        readInt(settings, QStringLiteral("rotazione"), MinRotation, MaxRotation, s.rotation);
    s.opacity = readInt(settings, QStringLiteral("opacita"), MinOpacity, MaxOpacity, s.opacity);
    s.posX = readInt(settings, QStringLiteral("x"), MinPosition, MaxPosition, s.posX);
    s.posY = readInt(settings, QStringLiteral("y"), MinPosition, MaxPosition, s.posY);
    s.frameWidth = readInt(settings, QStringLiteral("cornice_larghezza"), MinFrameWidth,
                           MaxFrameWidth, s.frameWidth);
    s.frameColor = readColor(settings, QStringLiteral("cornice_colore"), s.frameColor);
    const QString logo = readText(settings, QStringLiteral("logo"), 4096, s.logoPath);
    // A changed path drops the fallback's loaded image so that SignatureLogo::attach loads the new
    // one; the same path keeps it.
    if (logo != s.logoPath) {
        s.logoPath = logo;
        s.logo.reset(); // loaded by whoever signs
    }
    s.logoPct = readReal(settings, QStringLiteral("logo_pct"), MinLogoPct, MaxLogoPct, s.logoPct);
    // The result is ignored: an unknown or missing code leaves the fallback's place.
    codeToLogoPlace(readText(settings, QStringLiteral("logo_posto"), 8, QString()), &s.logoPlace);
    s.tile = readBool(settings, QStringLiteral("ripeti"), s.tile);
    s.tileGapPct = readReal(settings, QStringLiteral("ripeti_distanza"), MinTileGapPct,
                            MaxTileGapPct, s.tileGapPct);
    s.outlineWidth = readInt(settings, QStringLiteral("contorno"), MinOutlineWidth,
                             MaxOutlineWidth, s.outlineWidth);
    s.outlineColor = readColor(settings, QStringLiteral("contorno_colore"), s.outlineColor);
    s.autoInk = readBool(settings, QStringLiteral("colore_automatico"), s.autoInk);
    return s;
}

void SignatureStore::storePlacement(QSettings &settings, const std::optional<Placement> &placement)
{
    write(settings, QStringLiteral("adatta"), placement.has_value());
    // With no placement only "adatta" is written, as false; the other keys are left as they were,
    // and loadPlacement never reads them in that case.
    if (!placement)
        return;
    write(settings, QStringLiteral("ancora"), anchorCode(placement->anchor));
    write(settings, QStringLiteral("distanzaX"), placement->offsetX);
    write(settings, QStringLiteral("distanzaY"), placement->offsetY);
    write(settings, QStringLiteral("altezzaPct"), placement->heightPct);
}

std::optional<Placement> SignatureStore::loadPlacement(QSettings &settings)
{
    if (!readBool(settings, QStringLiteral("adatta"), false))
        return std::nullopt;
    Placement p;
    Anchor anchor;
    // An anchor code that does not match keeps Placement's default anchor.
    if (codeToAnchor(readText(settings, QStringLiteral("ancora"), 2, QString()), &anchor))
        p.anchor = anchor;
    // Centred axes keep a signed shift from the middle.
    p.offsetX = readReal(settings, QStringLiteral("distanzaX"), -50, 50, p.offsetX);
    p.offsetY = readReal(settings, QStringLiteral("distanzaY"), -50, 50, p.offsetY);
    p.heightPct = readReal(settings, QStringLiteral("altezzaPct"), 0, 100, p.heightPct);
    return p;
}
