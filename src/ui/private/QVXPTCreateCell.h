#pragma once

#include "private/PTCreateForm.h"

#include <QPointer>
#include <QWeakPointer>
#include <QWidget>

class QLabel;

namespace qv {

class QVXPTCreateViewController;

// What the two cells of the creation form share: the screen and the row they edit, both held
// weakly, and the check mark.
class QVXPTCreateCell : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    void setup(QVXPTCreateViewController* vc, const QWeakPointer<PTCreateCellData>& data);
    const QString& checkImageName() const { return m_checkImageName; }
    virtual void updateDisplay() = 0;

protected:
    void setCheckImage(const QString& name);
    QSharedPointer<PTCreateCellData> data() const { return m_data.toStrongRef(); }

    QPointer<QVXPTCreateViewController> m_vc;
    QWeakPointer<PTCreateCellData> m_data;
    QLabel* m_imgCheck = nullptr;
    QString m_checkImageName;
};

} // namespace qv
