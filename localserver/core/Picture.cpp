/*
 * Builds small PNG files by hand: a callback gives the colour of each pixel, the rows are gathered
 * into one raw buffer, compressed, and wrapped in length- and checksum-framed chunks behind the
 * signature. The public functions differ only in the callback they pass, with colours worked out
 * once from hue, saturation and value. The signature test for incoming bytes stands apart and
 * shares no state.
 */
#include "Picture.h"

#include <QtEndian>

#include <array>
#include <cmath>
#include <functional>

namespace qv::local::Picture {

namespace {

struct Rgb {
    uchar r = 0, g = 0, b = 0;
};

Rgb fromHsv(int hue, int saturation, int value) {
    // The double remainder brings negative hues into range: -30 becomes 330, so h is 5.5 and falls
    // into the last sector.
    const double h = double(((hue % 360) + 360) % 360) / 60.0;
    const double s = saturation / 255.0;
    const double v = value / 255.0;
    const double c = v * s;
    const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
    const double m = v - c;
    std::array<double, 3> rgb{};
    switch (int(h)) {
    case 0:
        rgb = {c, x, 0};
        break;
    case 1:
        rgb = {x, c, 0};
        break;
    case 2:
        rgb = {0, c, x};
        break;
    case 3:
        rgb = {0, x, c};
        break;
    case 4:
        rgb = {x, 0, c};
        break;
    default:
        rgb = {c, 0, x};
        break;
    }
    // m lifts all three parts so that the largest equals v. For hue 120, saturation 90 and value
    // 210 this gives 136, 210, 136.
    const auto byte = [m](double part) { return uchar(std::lround((part + m) * 255)); };
    return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2])};
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value) {
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray chunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type, 4) + data;
    // The length counts the data alone, but the checksum covers the four type letters too; readers
    // reject a chunk where either differs.
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// An RGB picture from the colour of each pixel.
QByteArray png(int width, int height, const std::function<Rgb(int, int)>& pixel) {
    QByteArray raw;
    raw.reserve(height * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            raw.append(char(c.r)).append(char(c.g)).append(char(c.b));
        }
    }
    QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height));
    // The three zeros are the compression, filter and interlace methods.
    header.append(char(8)).append(char(2)).append(3, '\0'); // 8 bits, RGB
    // qCompress writes a zlib stream after four bytes of length.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(raw).mid(4)) +
           chunk("IEND", {});
}

bool inEllipse(int x, int y, double left, double top, double width, double height) {
    // The half moves the test to the pixel's centre, which keeps the shape symmetric.
    const double dx = (x + 0.5 - (left + width / 2)) / (width / 2);
    const double dy = (y + 0.5 - (top + height / 2)) / (height / 2);
    return dx * dx + dy * dy <= 1.0;
}

} // namespace

QByteArray solidPng(int width, int height, int hue, int saturation, int value) {
    const Rgb colour = fromHsv(hue, saturation, value);
    return png(width, height, [colour](int, int) { return colour; });
}

QByteArray portraitPng(int size, int hue) {
    const Rgb back = fromHsv(hue, 90, 210);
    const Rgb figure = fromHsv(hue, 140, 120);
    // The shapes are laid out on a 96-unit square. The body reaches from 58 to 118, so the lower
    // edge of the picture cuts it off at the shoulders.
    const double k = size / 96.0;
    return png(size, size, [&](int x, int y) {
        const bool head = inEllipse(x, y, 30 * k, 16 * k, 36 * k, 36 * k);
        const bool body = inEllipse(x, y, 14 * k, 58 * k, 68 * k, 60 * k);
        return head || body ? figure : back;
    });
}

bool looksLikePicture(const QByteArray& bytes) {
    if (bytes.size() < 16)
        return false;
    return bytes.startsWith("\xff\xd8\xff") || bytes.startsWith("\x89PNG\r\n\x1a\n") ||
           bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

} // namespace qv::local::Picture
