/*
 * Declares the table row that QVXClubSelectorViewController registers under kIdentifier. The
 * controller calls setParentVC() and configure() on it before its button can have an effect.
 */
#pragma once

#include "records/Club.h"
#include "ui/federations/QVXClubSelectorViewController.h"
#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

class QLabel;

namespace qv {

class FederationButton;

// A club of the club selector: its name, its address on one line and its "Choose" button.
class ClubSelectorViewControllerCell : public QVXTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ClubSelectorViewControllerCell");
    // Also the table's default row height, so the row and its size hint agree.
    static constexpr int kHeight = 60;

    explicit ClubSelectorViewControllerCell(QWidget* parent = nullptr);

    void setParentVC(QVXClubSelectorViewController* parentVC) { m_parentVC = parentVC; }
    void configure(const ClubPtr& club);
    const ClubPtr& club() const { return m_club; }
    QLabel* name() const { return m_name; }
    QLabel* address() const { return m_address; }
    FederationButton* btn() const { return m_btn; }

    void onBtn();

    QSize sizeHint() const override { return {400, kHeight}; }

private:
    // Becomes null when the controller is destroyed, which onBtn() checks before calling it.
    QPointer<QVXClubSelectorViewController> m_parentVC;
    ClubPtr m_club;
    QLabel* m_name = nullptr;
    QLabel* m_address = nullptr;
    FederationButton* m_btn = nullptr;
};

} // namespace qv
