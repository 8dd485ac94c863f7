#pragma once

#include "community/Person.h"
#include "ui/kit/QVXTableViewCell.h"

class QLabel;

namespace qv {

class QVXAvatarView;
class QVXRoundedButton;

// One row of the player search: the avatar, the pseudo over an optional description, and the
// row's button on the right.
class QVXSearchKitSearchCell : public QVXTableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    explicit QVXSearchKitSearchCell(QWidget* parent = nullptr);

    QLabel* pseudo() const { return m_pseudo; }
    QLabel* descr() const { return m_descr; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QVXRoundedButton* button() const { return m_button; }
    // How far the pseudo line sits above the row's centre.
    int pseudoCenterY() const { return m_pseudoCenterY; }
    void setPseudoCenterY(int offset);

    QSize sizeHint() const override { return {360, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QLabel* m_pseudo = nullptr;
    QLabel* m_descr = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    QVXRoundedButton* m_button = nullptr;
    int m_pseudoCenterY = 0;
};

} // namespace qv
