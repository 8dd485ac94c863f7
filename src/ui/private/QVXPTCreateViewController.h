/*
 * Holds the form from construction on, while the widgets are made only in initView and their
 * pointers stay null until then. The reload, button and row height methods check for that, so they
 * may be called before the view exists.
 */
#pragma once

#include "private/PTCreateForm.h"
#include "ui/shell/QVXViewController.h"

#include <memory>

class QLabel;
class QListWidget;
class QTimer;

namespace qv {

class QVXPTCreateCell;
class QVXPTHeader;
class QVXRoundedButton;

// The screen on which a player creates a private tournament from a nine-row form.
class QVXPTCreateViewController : public QVXViewController {
    Q_OBJECT
public:
    // Picks the colour of the create button through UIDefs::colorForCategory.
    static constexpr qint64 kCategory = 15;

    explicit QVXPTCreateViewController(QWidget* parent = nullptr);
    ~QVXPTCreateViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXPTCreateViewController"); }
    void viewWillDisappear() override;

    void reloadForm();
    void reloadTable();
    void updateCreateButton();
    void setTextViewRowHeight(double height);
    void checkTime();
    void onCreate();
    // Selecting a row as the user would: its choices or its message.
    void selectRow(int index);

    PTCreateForm& form() { return *m_form; }
    QListWidget* tableView() const { return m_table; }
    QVXPTCreateCell* cellAt(int index) const;
    QVXRoundedButton* createBtn() const { return m_createBtn; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QVXPTHeader* header() const { return m_header; }
    int rowHeight(int index) const;
    bool isCheckingTime() const;

    QSize sizeHint() const override { return {1280, 760}; }

protected:
    void initView() override;

private:
    // Owned by the screen alone; the callbacks stored in the form capture this screen and die with
    // it.
    std::unique_ptr<PTCreateForm> m_form;
    QVXPTHeader* m_header = nullptr;
    QLabel* m_titleLabel = nullptr;
    QListWidget* m_table = nullptr;
    QLabel* m_noteLabel = nullptr;
    QVXRoundedButton* m_createBtn = nullptr;
    QTimer* m_checkTimeTimer = nullptr;
    // Last height passed to setTextViewRowHeight; at 50 or less, as with the initial 0, the row
    // keeps its standard height of 50.
    double m_rowTextViewH = 0;
};

} // namespace qv
