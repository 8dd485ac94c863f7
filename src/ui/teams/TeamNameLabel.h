#pragma once

#include "ui/kit/QVXClickableTextField.h"

#include <QLabel>

namespace qv {

// A team's name on one line of a championship row. A name the row leaves too little room for ends
// in "…" and is whole in the tooltip; text() stays the whole name.
class TeamNameLabel : public QLabel {
    Q_OBJECT
public:
    explicit TeamNameLabel(QWidget* parent = nullptr);

    void setName(const QString& name);
    // The text as the label's width shows it.
    QString shownText() const;
    // As a screen's centred title: as far from both sides as the main screen's back button, lying
    // over the screen's top left corner, and the screen's help button, if any, need.
    void keepClearOf(const QWidget* screen, const QWidget* back, const QWidget* help);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The same, as the link to the team's page of the rankings.
class TeamNameLink : public QVXClickableTextField {
    Q_OBJECT
public:
    explicit TeamNameLink(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace qv
