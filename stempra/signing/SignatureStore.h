#pragma once

#include "render/Placement.h"
#include "render/SignatureSettings.h"

#include <QColor>
#include <QString>

#include <optional>

class QSettings;

// The signature remembered between sessions, in the program's settings file
// under "firma/". The window stores it at exit and restores it at start; the
// command line's --saved signs with it. A value that is missing or cannot be
// read falls back to the one passed in; numbers are clamped to the ranges
// the window's controls allow.
class SignatureStore
{
public:
    static inline const QString Group = QStringLiteral("firma");
    // The "Metadati" menu's choices and the faithful copy, kept next to the
    // signature they go with (the window and --saved read them).
    static inline const QString StripMetadataKey = QStringLiteral("metadati_rimuovi");
    static inline const QString StripGpsKey = QStringLiteral("metadati_rimuovi_gps");
    static inline const QString WriteCopyrightKey = QStringLiteral("metadati_copyright");
    static inline const QString FaithfulCopyKey = QStringLiteral("copia_fedele");

    // Every field but the loaded logo itself: its file is stored instead.
    static void store(QSettings &settings, const SignatureSettings &signature);
    // The stored signature over fallback: fields not stored keep fallback's.
    static SignatureSettings load(QSettings &settings, const SignatureSettings &fallback = {});

    // Single readers for choices kept next to the signature (key relative to
    // Group), with the same fall-back rule.
    static int readInt(QSettings &settings, const QString &key, int minimum, int maximum,
                       int fallback);
    static double readReal(QSettings &settings, const QString &key, double minimum, double maximum,
                           double fallback);
    static bool readBool(QSettings &settings, const QString &key, bool fallback);
    static QColor readColor(QSettings &settings, const QString &key, const QColor &fallback);
    static QString readText(QSettings &settings, const QString &key, int maxLength,
                            const QString &fallback);
    // Writes value under Group.
    static void write(QSettings &settings, const QString &key, const QVariant &value);

    // "Adatta la firma a ogni immagine": the placement while the check is on,
    // nothing when it is off. A field that cannot be read falls back to
    // Placement's initial one.
    static void storePlacement(QSettings &settings, const std::optional<Placement> &placement);
    static std::optional<Placement> loadPlacement(QSettings &settings);

    // The logo's place as stored and typed ("left", "above", "alone") and back.
    static QString logoPlaceCode(LogoPlace place);
    static bool codeToLogoPlace(const QString &code, LogoPlace *place);
};
