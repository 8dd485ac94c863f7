#pragma once

#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace qv {

class ConventionCloseButton;
class ConventionList;

// The settings window: the list of pages on the left, the selected page on the right with its help
// anchor on the screen's help button. Its pages are made once and kept while it lives. As a popup it
// has a close button (and Esc, Ctrl+W) that empties the popup stack.
class QVXSettingsViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(int currentItem READ currentItem)
    Q_PROPERTY(bool inPopup READ inPopup WRITE setInPopup)
public:
    explicit QVXSettingsViewController(QWidget* parent = nullptr);
    ~QVXSettingsViewController() override;

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXSettingsViewController"); }

    // The selected row, -1 when none.
    int currentItem() const { return m_selected; }
    // Only page rows select; anything else shows the first page with no row selected.
    Q_INVOKABLE void selectTab(int row);
    // Opened again on another page.
    void screenSetupChanged() override;
    bool inPopup() const { return m_inPopup; }
    void setInPopup(bool inPopup) { m_inPopup = inPopup; }

    QVXViewController* currentViewController() const { return m_current; }
    QVXViewController* page(int row) const;
    ConventionList* tableView() const { return m_list; }
    QLabel* titleLabel() const { return m_title; }
    ConventionCloseButton* closeBtn() const { return m_closeBtn; }
    void closePopup();

    QSize sizeHint() const override { return {800, 600}; }

protected:
    void initView() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void makePages();
    void rowClicked(int row);
    // A page over the popup (the robots' page, the help) gives it back once closed.
    void openOverPopup(const std::function<void()>& open);
    void showViewController(QVXViewController* page, const QString& helpAnchor);

    bool m_inPopup = false;
    int m_selected = -1;
    QLabel* m_title = nullptr;
    ConventionCloseButton* m_closeBtn = nullptr;
    ConventionList* m_list = nullptr;
    QWidget* m_contentView = nullptr;
    QVBoxLayout* m_content = nullptr;
    QPointer<QVXViewController> m_current;
    // By row; none for the headers.
    std::array<QVXViewController*, 9> m_pages{};
};

} // namespace qv
