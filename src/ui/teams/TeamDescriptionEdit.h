#pragma once

#include <QTextEdit>

namespace qv {

// The team description: its hint is a true placeholder, so the content is only what was typed,
// and a change that would pass the limit is refused whole.
class TeamDescriptionEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TeamDescriptionEdit(QWidget* parent = nullptr);

    // The text as typed.
    QString text() const { return toPlainText(); }
    // Replaces the text without counting as the player's change.
    void setText(const QString& text);

    QSize sizeHint() const override { return {500, 120}; }

Q_SIGNALS:
    // The player tried a change, kept or refused.
    void changeAttempted();

private:
    void checkChange();

    QString m_accepted;
    bool m_setting = false;
};

} // namespace qv
