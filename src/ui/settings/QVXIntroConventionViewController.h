#pragma once

#include "model/ProfileGroup.h"
#include "ui/shell/QVXViewController.h"

#include <functional>
#include <optional>

class QLabel;

namespace qv {

class ConventionList;
class ConventionValidateBar;
class QVXRoundedButton;

// A new player's first choice of bidding conventions, shown as a full-window popup on the window's
// popup stack: the systems step (no system set), then the levels of one system. The choice ends when
// the dismiss handler runs.
class QVXIntroConventionViewController : public QVXViewController {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using InfoPopup =
        std::function<void(const QString&, const QString&, const QString&, std::function<void()>)>;

    static constexpr int kRowHeight = 98;
    static constexpr int kValidateShown = 100;
    static constexpr int kValidateHidden = 10;

    explicit QVXIntroConventionViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXIntroConventionViewController"); }

    std::optional<int> selectedSystem() const { return m_selectedSystem; }
    void setSelectedSystem(std::optional<int> system) { m_selectedSystem = system; }
    const Handler& dismissHandler() const { return m_dismissHandler; }
    void setDismissHandler(Handler handler) { m_dismissHandler = std::move(handler); }
    // The session's popups unless replaced; handed on to the levels step.
    void setInfoPopup(InfoPopup popup) { m_infoPopup = std::move(popup); }

    // The marks: the system (-1 for "iDontKnow") or the level row; none before a click.
    std::optional<int> markedSystem() const { return m_markedSystem; }
    std::optional<int> markedLevel() const { return m_markedLevel; }
    bool isLevelsStep() const;

    // A click on a row's button, as the table's selection of that row.
    void selectRow(int row);
    void onBack();
    void onValidate();

    QVXRoundedButton* btnBack() const { return m_btnBack; }
    QVXRoundedButton* validateBtn() const;
    QLabel* titleLabel() const { return m_titleLabel; }
    ConventionList* tableView() const { return m_tableView; }
    ConventionValidateBar* validateBg() const { return m_validateBg; }

    QSize sizeHint() const override { return {800, 600}; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reloadData();
    void finish(std::optional<qint64> profile);
    void keepDefault();
    void openLevels(int system);
    void openGroupsEditor();
    void dismiss();

    std::optional<int> m_selectedSystem;
    std::optional<int> m_markedSystem;
    std::optional<int> m_markedLevel;
    QList<ProfileGroupPtr> m_profileGroups;
    Handler m_dismissHandler;
    InfoPopup m_infoPopup;

    QVXRoundedButton* m_btnBack = nullptr;
    QLabel* m_titleLabel = nullptr;
    ConventionList* m_tableView = nullptr;
    ConventionValidateBar* m_validateBg = nullptr;
};

} // namespace qv
