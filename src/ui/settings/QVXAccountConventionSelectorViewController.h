#pragma once

#include "settings/ConventionSelectorRows.h"
#include "ui/shell/QVXViewController.h"

#include <functional>

class QLabel;

namespace qv {

class ConventionCloseButton;
class ConventionList;

// The profiles of the catalogue in groups; a click on a profile makes it the player's at once, saves
// the settings and says which profile is now in use. The free profile, while current, offers to edit
// its values through the opener.
class QVXAccountConventionSelectorViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(bool cardsMode READ cardsMode WRITE setCardsMode)
    Q_PROPERTY(qint64 selectedProfileID READ selectedProfileID WRITE setSelectedProfileID)
public:
    using Handler = std::function<void()>;
    using EditHandler = std::function<void(QVXAccountConventionSelectorViewController*)>;
    // Title, message, button, what the button does.
    using InfoPopup =
        std::function<void(const QString&, const QString&, const QString&, std::function<void()>)>;

    explicit QVXAccountConventionSelectorViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override {
        return QStringLiteral("QVXAccountConventionSelectorViewController");
    }

    bool cardsMode() const { return m_cardsMode; }
    void setCardsMode(bool cards) { m_cardsMode = cards; }
    qint64 selectedProfileID() const { return m_selectedProfileID; }
    void setSelectedProfileID(qint64 id) { m_selectedProfileID = id; }
    void setCloseHandler(Handler handler) { m_closeHandler = std::move(handler); }
    void setEditHandler(EditHandler handler) { m_editHandler = std::move(handler); }
    // The session's popups unless replaced.
    void setInfoPopup(InfoPopup popup) { m_infoPopup = std::move(popup); }

    const ConventionSelectorRows::Entries& data() const { return m_data; }
    const QList<ConventionSelectorRow>& rows() const { return m_rows; }
    ProfileGroupPtr getGroupForProfile(qint64 profileID) const {
        return ConventionSelectorRows::getGroupForProfile(m_data, profileID);
    }
    ConventionList* tableView() const { return m_tableView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    ConventionCloseButton* closeBtn() const { return m_closeBtn; }

    void onCloseConvSelector();
    void onEditConvention();
    void viewWillAppear() override;
    void viewDidAppear() override;
    void rowClicked(int row);

    QSize sizeHint() const override { return {520, 640}; }

protected:
    void initView() override;

private:
    void reloadData();
    void showChangeInfo(const QString& name);

    bool m_cardsMode = false;
    qint64 m_selectedProfileID = 0;
    Handler m_closeHandler;
    EditHandler m_editHandler;
    InfoPopup m_infoPopup;
    ConventionSelectorRows::Entries m_data;
    QList<ConventionSelectorRow> m_rows;
    ConventionList* m_tableView = nullptr;
    QLabel* m_titleLabel = nullptr;
    ConventionCloseButton* m_closeBtn = nullptr;
};

} // namespace qv
