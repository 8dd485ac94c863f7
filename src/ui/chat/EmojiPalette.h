#pragma once

#include <QFrame>

namespace qv {

// A small pop-up grid of common emoji and the four suits; Linux offers no system palette.
class EmojiPalette : public QFrame {
    Q_OBJECT
public:
    static constexpr int kColumns = 8;

    explicit EmojiPalette(QWidget* parent = nullptr);

    static const QStringList& characters();
    // Opens above the anchor, inside its screen.
    void popUpOver(QWidget* anchor);

Q_SIGNALS:
    void chosen(const QString& character);
};

} // namespace qv
