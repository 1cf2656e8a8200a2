#pragma once

#include <QImage>
#include <QSize>

// A new picture of size and format, or a null picture when there is no
// memory for it. The large pictures of the render layer come from here so
// that running out can be provoked at will.
QImage allocateImage(const QSize &size, QImage::Format format);

// Makes allocateImage() fail for any picture of more than bytes (a negative
// value lifts the limit). Lets tests see how callers cope with no memory.
void setImageAllocationLimit(qint64 bytes);
