#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Reads a QuickDraw picture file (version 2) made of pixel maps: 8-bit indexed
// maps (PackBitsRect) and 32-bit direct maps packed by component
// (DirectBitsRect). A null image for anything else, damaged or cut short.
// The image is opaque, the size of the picture's frame, white where no pixel
// map draws.
QImage readPict(const QByteArray &fileBytes);

}
