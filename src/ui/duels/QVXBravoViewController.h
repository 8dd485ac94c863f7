/*
 * Declares a popup view whose text is settled at construction from one pseudo, with getters for
 * its parts and a fixed preferred size.
 */
#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class QVXRoundedButton;

// The congratulation popup of a won duel, naming the beaten opponent.
class QVXBravoViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXBravoViewController(const QString& pseudo, QWidget* parent = nullptr);

    QString screenClass() const override { return QStringLiteral("QVXBravoViewController"); }
    const QString& pseudo() const { return m_pseudo; }

    void onClose();

    // The views are children of this widget, so Qt deletes them with it and callers must not.
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QVXRoundedButton* closeBtn() const { return m_closeBtn; }

    QSize sizeHint() const override { return {380, 190}; }

protected:
    void initView() override;

private:
    // Copied from the constructor's argument, with no setter to change it later.
    QString m_pseudo;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QVXRoundedButton* m_closeBtn = nullptr;
};

} // namespace qv
