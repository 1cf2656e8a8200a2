#pragma once

#include "photo/Problem.h"
#include "render/SignatureSettings.h"

#include <QImage>
#include <QString>

#include <memory>

// The logo a signature names, read once for a whole batch or a session: a
// picture with transparency (PNG and the like) or a drawing (SVG).
namespace SignatureLogo {

// The logo of path ready to draw, or why it cannot be used: a missing file,
// one that is no picture, or one too large to hold.
Problem load(const QString &path, std::shared_ptr<const QImage> *logo);

// Loads the logo settings names, unless it is loaded already or none is
// named; on a problem the settings are left without a logo.
Problem attach(SignatureSettings &settings);

} // namespace SignatureLogo
