#pragma once

#include "ui/kit/AttributedText.h"

#include <QLabel>

#include <optional>

namespace qv {

// A player's pseudo that opens the player's profile when clicked, with an optional captain mark.
// The pseudo is shown as plain text.
class QVXPlayerPseudo : public QLabel {
    Q_OBJECT
public:
    explicit QVXPlayerPseudo(QWidget* parent = nullptr);

    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 playerID) { m_playerID = playerID; }
    bool clickable() const { return m_clickable; }
    void setClickable(bool clickable) { m_clickable = clickable; }

    // Drops the captain mark.
    void setText(const QString& text);
    // On: the captain picture before the pseudo. Off leaves the mark; set the text again to drop it.
    void setCaptain(bool captain);
    bool hasCaptainMark() const { return m_attributed.has_value(); }
    std::optional<AttributedText> attributedText() const { return m_attributed; }
    // The plain pseudo as drawn: cut with an ellipsis where the label is too narrow for it.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_playerID = -1;
    bool m_clickable = true;
    std::optional<AttributedText> m_attributed;
};

} // namespace qv
