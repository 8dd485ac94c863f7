#pragma once

#include "records/PEData.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;

namespace qv {

class QVXMasterPointsViewController;
class QVXRoundedButton;

// The popup that keeps the player's membership number with one federation.
class QVXMPLicenseEditorViewController : public QVXViewController {
    Q_OBJECT
public:
    QVXMPLicenseEditorViewController(qint64 categoryID, PEDataPtr data, QVXMasterPointsViewController* screen,
                                     QWidget* parent = nullptr);

    QString screenClass() const override { return QStringLiteral("QVXMPLicenseEditorViewController"); }
    QSize sizeHint() const override { return {460, 240}; }

    QLineEdit* field() const { return m_field; }
    QLabel* message() const { return m_message; }
    QVXRoundedButton* okButton() const { return m_ok; }
    void confirm();

protected:
    void initView() override;

private:
    void showError(const QString& text);

    qint64 m_categoryID;
    PEDataPtr m_data;
    QPointer<QVXMasterPointsViewController> m_screen;
    QLineEdit* m_field = nullptr;
    QLabel* m_message = nullptr;
    QVXRoundedButton* m_ok = nullptr;
    bool m_sending = false;
};

} // namespace qv
