/*
 * Ties a form row to its screen and data, and shows its check mark.
 */
#include "ui/private/QVXPTCreateCell.h"

#include "ui/private/PTArt.h"
#include "ui/private/QVXPTCreateViewController.h"

#include <QLabel>

namespace qv {

void QVXPTCreateCell::setup(QVXPTCreateViewController* vc, const QWeakPointer<PTCreateCellData>& data) {
    m_vc = vc;
    m_data = data;
    updateDisplay();
}

void QVXPTCreateCell::setCheckImage(const QString& name) {
    m_checkImageName = name;
    // The label stays null until a derived constructor makes it.
    if (m_imgCheck)
        m_imgCheck->setPixmap(name.isEmpty() ? QPixmap() : PTArt::named(name, QSizeF(22, 22)));
}

} // namespace qv
