#pragma once

#include "photo/Problem.h"
#include "render/Placement.h"
#include "render/SignatureSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

// Signatures kept under a name ("Firme"): every setting of the signature and
// of its placement, the logo's file included, and no choice about metadata.
// In the program's settings under "firme/", and as a JSON file that carries
// one to another machine.
namespace PresetStore {

struct Preset
{
    SignatureSettings settings;
    std::optional<Placement> placement;
    bool operator==(const Preset &) const = default;
};

inline const QString Group = QStringLiteral("firme");

// The names kept, sorted as people read them.
QStringList names(QSettings &settings);
void save(QSettings &settings, const QString &name, const Preset &preset);
// PresetMissing when no preset has that name. Fields not kept fall back to
// fallback's, as SignatureStore does.
Problem load(QSettings &settings, const QString &name, Preset *preset,
             const SignatureSettings &fallback = {});
// False when from does not exist or to is taken.
bool rename(QSettings &settings, const QString &from, const QString &to);
void remove(QSettings &settings, const QString &name);

// One preset written to a JSON file, its name with it (a Save problem when
// it cannot be written), and read back (PresetUnreadable, naming the file,
// for anything that is not one).
Problem writeFile(const QString &file, const QString &name, const Preset &preset);
Problem readFile(const QString &file, Preset *preset, QString *name,
                 const SignatureSettings &fallback = {});

} // namespace PresetStore
