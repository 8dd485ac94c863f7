#pragma once

#include <QString>
#include <QWidget>

namespace qv {

// The badge of a championship division. Only a new division redraws: set white first.
class DivisionViewX : public QWidget {
    Q_OBJECT
public:
    explicit DivisionViewX(QWidget* parent = nullptr);

    bool white() const { return m_white; }
    void setWhite(bool white) { m_white = white; }
    const QString& division() const { return m_division; }
    void setDivision(const QString& division);
    // No division and no picture, as a new badge.
    void clear();
    // "division" and the digit (0 for none or unknown), "w" for the white form; empty before any
    // division was set.
    const QString& imageName() const { return m_imageName; }

    static QString titleForDivision(const QString& division);
    static QString numberForDivision(const QString& division);
    // The short label of a division where a number alone stands for it.
    static QString shortLabel(const QString& division) { return numberForDivision(division); }

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_white = true;
    QString m_division;
    QString m_imageName;
};

} // namespace qv
