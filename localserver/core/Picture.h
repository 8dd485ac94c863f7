#pragma once

#include <QByteArray>

namespace qv::local::Picture {

// A PNG of the given size in one colour (hue 0-359, saturation and value 0-255), made without a
// picture library so that the server needs no GUI module.
QByteArray solidPng(int width, int height, int hue, int saturation, int value);

// The same background with a head and shoulders in a darker shade, as the authors' portraits.
QByteArray portraitPng(int size, int hue);

// Whether the bytes start as a JPEG, PNG or GIF file and are long enough to hold a picture.
bool looksLikePicture(const QByteArray& bytes);

} // namespace qv::local::Picture
