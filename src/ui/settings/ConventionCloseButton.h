#pragma once

#include "ui/kit/QVXRoundedButton.h"

namespace qv {

// The flat close button of the convention screens: "Close" with a cross, or "Back" with an arrow.
class ConventionCloseButton : public QVXRoundedButton {
    Q_OBJECT
public:
    explicit ConventionCloseButton(QWidget* parent = nullptr);

    void setCross(bool cross);
    QString imageName() const { return m_imageName; }

private:
    QString m_imageName;
};

} // namespace qv
