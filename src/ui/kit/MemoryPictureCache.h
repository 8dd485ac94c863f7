#pragma once

#include "ui/kit/PictureCache.h"

#include <QHash>

namespace qv {

// A picture cache in memory only: the stand-in while no session cache is installed, and the tests'.
class MemoryPictureCache : public PictureCache {
public:
    QPixmap picture(const QString& key) const override { return m_pictures.value(key); }
    void storePicture(const QPixmap& picture, const QString& key) override {
        m_pictures.insert(key, picture);
        ++m_storeCount;
    }

    bool contains(const QString& key) const { return m_pictures.contains(key); }
    int storeCount() const { return m_storeCount; }

private:
    QHash<QString, QPixmap> m_pictures;
    int m_storeCount = 0;
};

} // namespace qv
