#pragma once

#include "records/Federation.h"

#include <QPixmap>
#include <QSizeF>

namespace qv {

// The picture of a federation's logo rule: the application's logo, or the country's flag fitted
// into the size. A null pixmap when the federation has none.
class FederationLogoPicture {
public:
    FederationLogoPicture() = delete;

    static QPixmap pixmap(const Federation& federation, const QSizeF& size);
};

} // namespace qv
