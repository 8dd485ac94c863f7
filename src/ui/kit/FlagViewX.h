#pragma once

#include "ui/kit/ScaledImageView.h"

namespace qv {

// A country flag picture by ISO code; the neutral flag "00" for a code without a picture.
class FlagViewX : public ScaledImageView {
    Q_OBJECT
public:
    explicit FlagViewX(QWidget* parent = nullptr);

    void setFlag(const QString& code);
    QString shownName() const { return m_shownName; }

    // The picture name a code maps to, aliases resolved.
    static QString imageNameForCountry(const QString& code);
    static QPixmap imageForCountry(const QString& code);

private:
    QString m_shownName;
};

} // namespace qv
