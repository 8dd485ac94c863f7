#pragma once

#include "ui/settings/ConventionCell.h"

#include <functional>

class QLabel;
class QPushButton;

namespace qv {

// A settings row that steps through pictures: a title, a preview with its name under it, and
// previous and next arrows.
class SettingsCardsCell : public ConventionCell {
    Q_OBJECT
public:
    // The handler gets -1 for previous, +1 for next.
    SettingsCardsCell(const QString& title, std::function<void(int step)> handler, QWidget* parent = nullptr);

    // An empty image or name shows nothing there.
    void show(const QString& image, const QString& name);
    QString imageName() const { return m_imageName; }
    QLabel* nameCards() const { return m_name; }
    QLabel* cards() const { return m_cards; }
    QPushButton* previousBtn() const { return m_previous; }
    QPushButton* nextBtn() const { return m_next; }

private:
    QLabel* m_title;
    QLabel* m_cards;
    QLabel* m_name;
    QPushButton* m_previous;
    QPushButton* m_next;
    QString m_imageName;
};

} // namespace qv
