#pragma once

#include "records/PEData.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class QVXMasterPointsViewController;
class QVXRoundedButton;

// The popup that keeps the player's membership number with one federation. A number on file for
// the padded federation is shown locked, with the way to contact us in place of saving.
class QVXMPLicenseEditorViewController : public QVXViewController {
    Q_OBJECT
public:
    QVXMPLicenseEditorViewController(qint64 categoryID, PEDataPtr data, QVXMasterPointsViewController* screen,
                                     QWidget* parent = nullptr);

    QString screenClass() const override { return QStringLiteral("QVXMPLicenseEditorViewController"); }
    QSize sizeHint() const override;

    bool isLocked() const { return m_locked; }
    QLineEdit* field() const { return m_field; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* labelContact() const { return m_contact; }
    QVXRoundedButton* btnCancel() const { return m_cancel; }
    QVXRoundedButton* btnValidate() const { return m_validate; }
    // Null for a player without the serverChange privilege.
    QPushButton* eraseBtn() const { return m_erase; }

    void onValidate();
    void onErase();
    void viewDidAppear() override;

protected:
    void initView() override;

private:
    void textChanged(const QString& text);
    void send(const QString& number, bool erasing);

    qint64 m_categoryID;
    PEDataPtr m_data;
    QPointer<QVXMasterPointsViewController> m_screen;
    bool m_locked = false;
    bool m_sending = false;
    QLabel* m_title = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_contact = nullptr;
    QVXRoundedButton* m_cancel = nullptr;
    QVXRoundedButton* m_validate = nullptr;
    QPushButton* m_erase = nullptr;
};

} // namespace qv
