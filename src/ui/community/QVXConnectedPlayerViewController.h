/*
 * Ties one screen to one paged table of players: the class is at once the view, the table's data
 * source and its delegate, so the table calls back into it for cells and row decisions. The
 * current filter is kept in four fields (type, series, country code, friends) next to the widgets.
 * Other classes can read both through plain getters, but no setter is offered for either.
 */
#pragma once

#include "ui/community/QVXPopupSeriesBids.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/ConnectedPlayerSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace qv {

class FlagViewX;
class QVXClickableTextField;
class QVXTableView;

// The players connected now, page by page, optionally of one series, one country or the friends.
class QVXConnectedPlayerViewController : public QVXViewController,
                                         public QVXTableViewDataSource,
                                         public QVXTableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXConnectedPlayerViewController");
    static inline const QString kKey = QStringLiteral("connected");

    // The default setup lets the screen be created with no arguments, and explicit keeps a
    // ConnectedPlayerSetup from turning into a screen by implicit conversion.
    explicit QVXConnectedPlayerViewController(const ConnectedPlayerSetup& setup = {},
                                              QWidget* parent = nullptr);
    ~QVXConnectedPlayerViewController() override;

    QString screenClass() const override { return kScreenClass; }

    qint32 type() const { return m_type; }
    const std::optional<QString>& serie() const { return m_serie; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    bool myFriends() const { return m_myFriends; }

    QLabel* pageTitle() const { return m_pageTitle; }
    QComboBox* comboBox() const { return m_comboBox; }
    QWidget* comboBoxView() const { return m_comboBoxView; }
    FlagViewX* flagView() const { return m_flagView; }
    QWidget* comboBidView() const { return m_comboBidView; }
    QPushButton* comboBidButton() const { return m_comboBidButton; }
    QVXClickableTextField* comboBidLabel() const { return m_comboBidLabel; }
    QVXTableView* tableView() const { return m_tableView; }
    int tableViewWidth() const { return m_tableViewWidth; }
    const QStringList& sortedCountryCodes() const { return m_sortedCountryCodes; }
    QVXPopupSeriesBids* seriesPopup() const { return m_seriesPopup; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void updateTableViewFrame(bool animated);

    void comboBoxModified();
    void comboBidModified(QWidget* sender);
    void refreshSerieButton();

    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    // Both callbacks are deliberately inert: nothing on this screen runs when a result arrives or
    // the last cell is in.
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    // Refusing each row means a click never selects one, whatever the row or table passed in.
    bool shouldSelectRow(QVXTableView*, qint64) override { return false; }

    QSize sizeHint() const override { return {600, 600}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void configureComboBox();
    void showCountry();
    // The page comes back through completion, not as a return value; its list is optional, so a
    // missing list can be told from an empty one.
    void loadPage(qint64 offset, qint64 count,
                  const std::function<void(const std::optional<QVariantList>&, qint64, qint64,
                                           const QVariant&)>& completion);

    qint32 m_type = 0;
    // Unset and empty string are different states here, so test the optional itself before reading
    // its value.
    std::optional<QString> m_serie;
    std::optional<QString> m_countryCode;
    bool m_myFriends = false;
    QStringList m_sortedCountryCodes;
    int m_tableViewWidth = 0;

    // The widget pointers start null and the getters return them unchecked, so a caller must allow
    // for null until the view is built.
    QWidget* m_column = nullptr;
    QLabel* m_pageTitle = nullptr;
    QWidget* m_comboBoxView = nullptr;
    QComboBox* m_comboBox = nullptr;
    FlagViewX* m_flagView = nullptr;
    QWidget* m_comboBidView = nullptr;
    QPushButton* m_comboBidButton = nullptr;
    QVXClickableTextField* m_comboBidLabel = nullptr;
    QVXTableView* m_tableView = nullptr;
    // Becomes null by itself when the popup is destroyed, so seriesPopup() never returns a
    // dangling pointer.
    QPointer<QVXPopupSeriesBids> m_seriesPopup;
};

} // namespace qv
