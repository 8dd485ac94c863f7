/*
 * Declares the screen that the host shows when FederationRules::childFor() answers status. It
 * holds shared pointers to the two records and a guarded pointer to the host, to which the four
 * handlers pass their work. The widgets are created in initView(), so the accessors for them
 * return null before that.
 */
#pragma once

#include "records/Club.h"
#include "records/Federation.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QLabel;

namespace qv {

class FederationButton;

// The player's federation and club, each with a change and a remove button. A club that awaits
// validation can be neither changed nor removed here. Keeps what the host gave it.
class QVXFederationStatusViewController : public QVXViewController {
    Q_OBJECT
public:
    // Height in pixels of the whole club block while it has no buttons, separators and title
    // included.
    static constexpr int kPendingClubHeight = 80;

    // Both records must be set, because building the view dereferences them.
    QVXFederationStatusViewController(QVXFederationViewController* parentVC, FederationPtr federation,
                                      ClubPtr club, QWidget* parent = nullptr);
    QString screenClass() const override { return QStringLiteral("QVXFederationStatusViewController"); }

    // Null once the host has been destroyed.
    QVXFederationViewController* parentVC() const { return m_parentVC; }
    QLabel* labelFederation1() const { return m_labelFederation1; }
    QLabel* labelFederation2() const { return m_labelFederation2; }
    QLabel* labelClub1() const { return m_labelClub1; }
    QLabel* iconFederation() const { return m_iconFederation; }
    QWidget* clubView() const { return m_clubView; }
    FederationButton* modifyFederationBtn() const { return m_modifyFederationBtn; }
    FederationButton* deleteFederationBtn() const { return m_deleteFederationBtn; }
    // None while the club awaits validation.
    FederationButton* modifyClubBtn() const { return m_modifyClubBtn; }
    FederationButton* deleteClubBtn() const { return m_deleteClubBtn; }

    // All four handlers do nothing when the host is gone.
    void onModifyFederation();
    void onDeleteFederation();
    void onModifyClub();
    void onDeleteClub();

protected:
    void initView() override;

private:
    // Guarded, since this object does not own the host.
    QPointer<QVXFederationViewController> m_parentVC;
    FederationPtr m_federation;
    ClubPtr m_club;
    QLabel* m_labelFederation1 = nullptr;
    QLabel* m_labelFederation2 = nullptr;
    QLabel* m_labelClub1 = nullptr;
    QLabel* m_iconFederation = nullptr;
    QWidget* m_clubView = nullptr;
    FederationButton* m_modifyFederationBtn = nullptr;
    FederationButton* m_deleteFederationBtn = nullptr;
    // Unlike the federation's buttons, these two can stay null after the view is built, so test
    // them before use.
    FederationButton* m_modifyClubBtn = nullptr;
    FederationButton* m_deleteClubBtn = nullptr;
};

} // namespace qv
