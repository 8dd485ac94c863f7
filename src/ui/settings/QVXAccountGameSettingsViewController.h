#pragma once

#include "ui/settings/SettingsPage.h"

namespace qv {

// The game settings page: how the card table plays and looks. Every change is written into the
// player's settings and saved at once; the changes the open table follows are announced.
class QVXAccountGameSettingsViewController : public SettingsPage {
    Q_OBJECT
public:
    explicit QVXAccountGameSettingsViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return QStringLiteral("QVXAccountGameSettingsViewController"); }

    static constexpr int kRowCount = 14;
    static constexpr int kCardsRowHeight = 210;
    static constexpr int kRowHeight = 48;
    enum Row { modeRow = 0, delayRow = 2, facesRow = 10, backsRow = 11, speedRow = 12, brightnessRow = 13 };

    void reloadData() override;
    // The toggle tag a row carries, -1 for the other rows.
    static int tagOfRow(int row);
    int cardFront() const { return m_cardFront; }

private:
    QWidget* makeCell(int row);
    void onToggle(int tag, bool on);
    void chooseMode(QWidget* sender);
    void chooseDelay(QWidget* sender);
    void onChangeCards(int row, int step);

    int m_cardFront = 0;
};

} // namespace qv
