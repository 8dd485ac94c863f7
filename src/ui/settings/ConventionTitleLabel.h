#pragma once

#include <QLabel>

namespace qv {

// A screen title on one line beside its back button. Where the page is too narrow for it, it ends
// in "…" and the whole title is in the tooltip; text() stays the whole title.
class ConventionTitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit ConventionTitleLabel(const QString& text, QWidget* parent = nullptr);

    // The title as the label's width shows it.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followWidth();
};

} // namespace qv
