#pragma once

#include <QWidget>

namespace qv {

class QVXRoundedButton;

// A row of the first choice of a bidding system: one large toggle button with a radio mark.
class QVXIntroConvCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXIntroConvCell(QWidget* parent = nullptr);

    QVXRoundedButton* btn() const { return m_btn; }
    // The radio mark, the selected state and the colours follow the mark.
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    QString imageName() const { return m_imageName; }

    QSize sizeHint() const override { return {560, 98}; }

private:
    QVXRoundedButton* m_btn;
    bool m_marked = false;
    QString m_imageName;
};

} // namespace qv
