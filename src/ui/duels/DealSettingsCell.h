#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// One row of the invitation's criteria: its radio and text, green with white text when chosen.
class DealSettingsCell : public QWidget {
    Q_OBJECT
public:
    explicit DealSettingsCell(const QString& text, QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QLabel* label() const { return m_label; }

    QSize sizeHint() const override { return {220, 34}; }

private:
    QLabel* m_radio = nullptr;
    QLabel* m_label = nullptr;
    bool m_chosen = false;
};

} // namespace qv
