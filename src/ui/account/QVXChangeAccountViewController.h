#pragma once

#include "accounts/Account.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qv {

// The other accounts stored for the targeted server, to switch to or to remove from this machine,
// then two rows: sign in with an account not stored yet, and create one.
class QVXChangeAccountViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;

    explicit QVXChangeAccountViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXChangeAccountViewController"); }

    // Rebuilds the list from the stored accounts; the rows follow when reload is true.
    void updateAccountsWithReload(bool reload);
    void showChangedData(bool reload) override { updateAccountsWithReload(reload); }

    const QList<AccountPtr>& accounts() const { return m_accounts; }
    int numberOfRows() const { return int(m_accounts.size()) + 2; }
    // The row's button as shown, or none.
    QVXRoundedButton* rowButton(int row) const;
    // Runs the row's action, then clears the selection so that the row can be chosen again.
    void selectRow(int row);
    int selectedRow() const { return m_selectedRow; }
    // Asks before removing the account from this machine.
    void removeAccount(const AccountPtr& account);

    QLabel* titleLabel() const { return m_titleLabel; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadRows();
    int rowWidth() const;
    QVXRoundedButton* makeRow(int row);
    void openAccount(const AccountPtr& account);

    QList<AccountPtr> m_accounts;
    int m_selectedRow = -1;
    QPointer<QWidget> m_header;
    QPointer<QLabel> m_titleLabel;
    QPointer<QScrollArea> m_tableview;
    QPointer<QWidget> m_rowsView;
    QVBoxLayout* m_rows = nullptr;
    QList<QPointer<QVXRoundedButton>> m_rowButtons;
};

} // namespace qv
