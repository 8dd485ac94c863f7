#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class QVXRoundedButton;

// Stands for a screen whose subsystem is not built yet: carries its class name, so that every
// class test and every road through the window behaves as with the real screen. The user sees
// that this part is coming and always has Back.
class PlaceholderScreen : public QVXViewController {
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString& screenClass, QWidget* parent = nullptr);

    QString screenClass() const override { return m_screenClass; }
    QSize sizeHint() const override { return {480, 320}; }

    QLabel* titleLabel() const { return m_title; }
    QVXRoundedButton* backButton() const { return m_back; }
    // Leaves the screen by the road it came: its popup closes, or the screen below it shows.
    void goBack();

protected:
    void initView() override;

private:
    QString m_screenClass;
    QLabel* m_title = nullptr;
    QVXRoundedButton* m_back = nullptr;
};

} // namespace qv
