/*
 * Declares the description popup, whose widgets are created in initView and whose team is picked
 * up at each appearance, so both are null before those steps.
 */
#pragma once

#include "records/Team.h"
#include "server/Error.h"
#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class QVXRoundedButton;
class TeamDescriptionEdit;

// The captain's popup for the team's description, always the team of the session's summary.
class QVXEditTeamDescriptionViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXEditTeamDescriptionViewController(QWidget* parent = nullptr);
    ~QVXEditTeamDescriptionViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXEditTeamDescriptionViewController"); }

    QLabel* titleLabel() const { return m_titleLabel; }
    TeamDescriptionEdit* textView() const { return m_textView; }
    QLabel* formatLabel() const { return m_formatLabel; }
    QVXRoundedButton* btnValidate() const { return m_btnValidate; }
    QVXRoundedButton* btnCancel() const { return m_btnCancel; }
    // Null before the first appearance with a session summary, and also when that summary has no
    // team.
    const TeamPtr& team() const { return m_team; }

    void viewWillAppear() override;
    // Sends the current text; the popup stays open until the server accepts it.
    void onValidate();
    void onCancel();

    QSize sizeHint() const override { return {520, 360}; }

protected:
    void initView() override;

private:
    // Shows the server's error over the popup and restores what was typed, untrimmed.
    void refused(const ErrorPtr& error);

    QLabel* m_titleLabel = nullptr;
    TeamDescriptionEdit* m_textView = nullptr;
    QLabel* m_formatLabel = nullptr;
    QVXRoundedButton* m_btnValidate = nullptr;
    QVXRoundedButton* m_btnCancel = nullptr;
    // Shared with the session's summary, so writing to it changes the team held there.
    TeamPtr m_team;
};

} // namespace qv
