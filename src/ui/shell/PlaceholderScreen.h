#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

// Stands for a screen whose subsystem is not built yet: carries its class name, so that every
// class test and every road through the window behaves as with the real screen.
class PlaceholderScreen : public QVXViewController {
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString& screenClass, QWidget* parent = nullptr);

    QString screenClass() const override { return m_screenClass; }
    QSize sizeHint() const override { return {480, 320}; }

protected:
    void initView() override;

private:
    QString m_screenClass;
};

} // namespace qv
