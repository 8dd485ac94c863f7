#pragma once

#include <QWidget>

class QLabel;

namespace qv {

class QVXRoundedButton;
class UserDefaults;

// Warns a viewer that North and South are drawn swapped; "NePlusAfficher" silences it for good.
class QVXInvertNSWarningView : public QWidget {
    Q_OBJECT
public:
    static const QString kDontDisplayKey;

    explicit QVXInvertNSWarningView(QWidget* parent = nullptr);

    // Whether the game table shows it: a viewer with the inversion who has not silenced it.
    static bool shouldShow(bool isViewer, bool invertDead, const UserDefaults& defaults);

    void initialize();
    void closePopup();
    void dontdisplay();

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageText() const { return m_message; }
    QVXRoundedButton* button1() const { return m_button1; }
    QVXRoundedButton* button2() const { return m_button2; }
    const QList<QLabel*>& seatLetters() const { return m_letters; }

    QSize sizeHint() const override { return {380, 330}; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QList<QLabel*> m_letters;
    QVXRoundedButton* m_button1 = nullptr;
    QVXRoundedButton* m_button2 = nullptr;
};

} // namespace qv
