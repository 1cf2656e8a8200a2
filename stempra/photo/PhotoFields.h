#pragma once

#include <QDateTime>
#include <QString>

// What a photo says about itself that a signature or a copy's name may
// quote: read from EXIF first, XMP where EXIF is silent. Empty (or an
// invalid date) where the photo says nothing.
struct PhotoFields
{
    QDateTime taken; // when the picture was taken, as the camera's clock said
    QString artist;
    QString copyright;
    QString make;
    QString model;
    QString lens;

    // Make and model as people say them: "Canon EOS 40D", not
    // "Canon Canon EOS 40D"; either alone when the other is missing.
    QString camera() const;
};
