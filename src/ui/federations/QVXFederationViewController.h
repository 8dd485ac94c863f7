#pragma once

#include "records/Club.h"
#include "records/Federation.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QVBoxLayout;

namespace qv {

// Where the player sees, changes and removes the federation and club the server holds for them: a
// dark-blue header and one child below it (the status, the club selector or the federation
// selector), chosen from the session and two flags the children set.
class QVXFederationViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXFederationViewController");
    static constexpr int kHeaderHeight = 60;

    explicit QVXFederationViewController(QWidget* parent = nullptr);
    QString screenClass() const override { return kScreenClass; }

    QWidget* header() const { return m_header; }
    QVXViewController* currentVC() const { return m_currentVC; }
    const FederationPtr& federation() const { return m_federation; }
    void setFederation(FederationPtr federation) { m_federation = std::move(federation); }
    const ClubPtr& club() const { return m_club; }
    bool inFederationEdit() const { return m_inFederationEdit; }
    void setInFederationEdit(bool on) { m_inFederationEdit = on; }
    bool inClubEdit() const { return m_inClubEdit; }
    void setInClubEdit(bool on) { m_inClubEdit = on; }

    // Reads the session's federation and club and replaces the child by the one they call for.
    void updateContent();

    // The removals of the status screen and the club selector: on the server, then in the session,
    // then back to the screen that opened this one.
    void removeFederation();
    void removeClub();

    void viewWillAppear() override;
    void viewWillDisappear() override;

protected:
    void initView() override;

private:
    void removed(bool clubOnly);

    QWidget* m_header = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QVXViewController> m_currentVC;
    FederationPtr m_federation;
    ClubPtr m_club;
    bool m_inFederationEdit = false;
    bool m_inClubEdit = false;
    bool m_shown = false;
};

} // namespace qv
