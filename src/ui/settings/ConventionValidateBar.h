#pragma once

#include <QWidget>

namespace qv {

class QVXRoundedButton;

// The bar at the foot of the convention screens that holds the green "Valider" button. Hidden, it
// keeps a given height of empty space and its button is disabled.
class ConventionValidateBar : public QWidget {
    Q_OBJECT
public:
    explicit ConventionValidateBar(QWidget* parent = nullptr);

    QVXRoundedButton* validateBtn() const { return m_button; }
    void setShown(bool shown, int shownHeight, int hiddenHeight);
    bool isShown() const { return m_shown; }
    // The height constraint of the bar.
    int barHeight() const { return maximumHeight(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVXRoundedButton* m_button;
    bool m_shown = true;
};

} // namespace qv
