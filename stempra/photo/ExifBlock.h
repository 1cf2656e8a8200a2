#pragma once

#include <QByteArray>
#include <QSize>

// The TIFF block of a photo's Exif segment, edited where it lies rather than
// encoded afresh: a maker note counts its offsets from wherever its camera or
// a later editor put it, so every byte that is kept stays at the offset it
// had from the block's start. Only the thumbnail (the second directory, its
// values and its picture) and any other JPEG picture inside the block (maker
// notes' previews) go, their bytes zeroed or cut from the end. Entries that
// point outside the block, and directories that loop, are taken out.
class ExifBlock
{
public:
    ExifBlock() = default;
    explicit ExifBlock(const QByteArray &tiff);
    // A block with nothing but an orientation (none when 0) and a print size
    // (none when x is 0; unit as resolution() gives it).
    static ExifBlock minimal(int orientation, int unit, int x, int y);

    // False when there is no readable first directory: nothing to keep.
    bool valid() const { return !m_tiff.isEmpty(); }
    // Something had to be taken out or could not be read.
    bool damaged() const { return m_damaged; }

    struct Edit
    {
        int orientation = 1;
        QSize written;
        bool dropGps = false;
        QByteArray copyright; // written when not empty
    };
    // The block for the copy; *tooLarge when the copyright would not fit in
    // one segment and was left out.
    QByteArray edited(const Edit &edit, bool *tooLarge = nullptr) const;

    // The print size, when the first directory gives one: unit as in JFIF
    // (0 none, 1 inch, 2 cm) and dots per unit.
    bool resolution(int *unit, int *x, int *y) const;

    // The block as kept, for readers that look up values in it.
    const QByteArray &bytes() const { return m_tiff; }

    // The largest block that fits in an Exif segment.
    static constexpr int MaxSize = 65535 - 2 - 6;

private:
    QByteArray m_tiff;
    bool m_damaged = false;
    int m_unit = -1, m_x = 0, m_y = 0;
    QByteArray m_gpsRanges; // one byte per block byte: the GPS directory's; empty without one
};
