#pragma once

#include "ui/kit/ScaledImageView.h"

namespace qv {

// The badge of a player's series level.
class QVXSerieView : public ScaledImageView {
    Q_OBJECT
public:
    explicit QVXSerieView(QWidget* parent = nullptr);

    bool largeImage() const { return m_largeImage; }
    void setLargeImage(bool large) { m_largeImage = large; }
    // A code without a picture leaves the one shown.
    void displaySerie(const QString& serie);

    QSize sizeHint() const override;

private:
    bool m_largeImage = false;
};

} // namespace qv
