#pragma once

#include <QByteArray>

// Photoshop's image resources (an APP13 block, its signature taken off),
// copied resource by resource as they are, but for the thumbnails.
namespace PhotoshopResources {

struct Edit
{
    bool dropGps = false; // the resources that repeat EXIF and XMP go too
    QByteArray copyright; // UTF-8, written to IPTC when not empty
};

// The resources for the copy; *damaged when part of them could not be
// read (what follows the fault is left out).
QByteArray edited(const QByteArray &resources, const Edit &edit, bool *damaged = nullptr);

} // namespace PhotoshopResources
