#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// Small shared operations: country names, the HTTP caches, the light appearance, the ranking
// screens' friends filter, the felt's brightness and the icon of a server message.
class QVXUtils {
public:
    QVXUtils() = default;

    // The country's name in the current locale; Macau, Hong Kong and Taiwan add " - " and China's.
    static std::optional<QString> localizedCountryNameWithCountryCode(const std::optional<QString>& code);

    // Empties every HTTP cache whose owner registered a clearer, and stops it caching.
    void clearURLCache();
    // The clearer goes with its owner.
    static void registerURLCacheClearer(QObject* owner, std::function<void()> clearer);

    // Fusion with a light palette, whatever the desktop theme.
    static void setupAppearence();
    // Stored under "friends" and written to disk at once.
    static void setFriendsSelected(bool selected);
    // The felt's brightness factor of the table-brightness setting.
    static double convertTableBrightnessWithValue(double value);
    // The picture name of a message's icon key (exact case); none for an unknown key.
    static std::optional<QString> imageNameForNotifKeyWithKey(const QString& key);

    // Same hue, saturation and alpha; the HSV value moves by brightness − 1, kept within 0..1.
    static QColor colorWithBrightness(const QColor& color, double brightness);
};

} // namespace qv
