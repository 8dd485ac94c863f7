#pragma once

#include <QString>

#include <functional>

namespace qv {

// One row of the main menu; type 0 is a section header.
struct QVXMenuItem {
    int type = 0;
    QString name;
    QString image;
    std::function<void()> handler;
    std::function<qint64()> badgeHandler;
};

} // namespace qv
